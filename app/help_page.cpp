#include "app/help_page.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorvel::app {

QString InstalledHelpPage() {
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

QString HelpPageFor(const QDir& folder) {
    const QFileInfo packPage(folder, QStringLiteral("readme.html"));
    if (packPage.isFile()) {
        return packPage.absoluteFilePath();
    }
    const QString installed = InstalledHelpPage();
    return installed.isEmpty() ? packPage.absoluteFilePath() : installed;
}

} // namespace quorvel::app
