/*
 * Picks the help page: the program's own page is the first existing candidate, as a canonical
 * path, and the current folder's choice is left to core::HelpPageFor, which gets that page as
 * file-system bytes.
 */
#include "app/help_page.h"

#include "app/core/menu_selection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace quorvel::app {

QString InstalledHelpPage() {
    // The installed location is tried before the source tree, so an installed copy wins.
    const QString candidates[] = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVEL_HELP_PAGE_FROM_BINDIR),
        QStringLiteral(QUORVEL_SOURCE_HELP_PAGE),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    return {};
}

std::string HelpPageForCurrentFolder() {
    // On failure current_path gives an empty path instead of throwing.
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    return core::HelpPageFor(folder, QFile::encodeName(InstalledHelpPage()).toStdString());
}

} // namespace quorvel::app
