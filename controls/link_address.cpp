#include "controls/link_address.h"

#include <QUrl>

namespace quorvel::controls {

QString LinkAddress() {
    const QString configured = QStringLiteral(QUORVEL_LINK_URL);
    if (!configured.isEmpty()) {
        return configured;
    }
    // Built from the path so that spaces and other characters of the install folder are encoded.
    return QUrl::fromLocalFile(QStringLiteral(QUORVEL_HELP_PAGE)).toString(QUrl::FullyEncoded);
}

QString LinkCaption() {
    return QStringLiteral(QUORVEL_LINK_CAPTION);
}

} // namespace quorvel::controls
