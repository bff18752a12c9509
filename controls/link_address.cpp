/*
 * Turns the two build-time macros into the link label's address and caption strings.
 */
#include "controls/link_address.h"

namespace quorvel::controls {

QString ConfiguredLinkAddress() {
    return QStringLiteral(QUORVEL_LINK_URL);
}

QString LinkCaption() {
    return QStringLiteral(QUORVEL_LINK_CAPTION);
}

} // namespace quorvel::controls
