/*
 * Finds the program's help page by trying each place in order and taking the first one that is a
 * file. It then hands the result to the core as bytes, with the current folder, to choose the page
 * Help opens.
 */
#include "app/qt/help_page.h"

#include "app/core/menu_selection.h"
#include "platform/file_path.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace quorvel::app {

QStringList HelpPagePlaces() {
    return {
        QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVEL_HELP_PAGE_FROM_BINDIR),
        QStringLiteral(QUORVEL_SOURCE_HELP_PAGE),
    };
}

QString InstalledHelpPage() {
    for (const QString& candidate : HelpPagePlaces()) {
        if (QFileInfo(candidate).isFile()) {
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    return {};
}

std::string HelpPageForCurrentFolder() {
    return core::HelpPageFor(platform::currentFolder(), QFile::encodeName(InstalledHelpPage()).toStdString());
}

} // namespace quorvel::app
