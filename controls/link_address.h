#pragma once

#include <QString>

namespace quorvel::controls {

// The address the window's link label opens, as chosen when Quorvel is built (QUORVEL_LINK_URL); empty
// when the build chose none, and the window then points the label at the help page it finds.
QString ConfiguredLinkAddress();

// The link label's caption, saying what the address opens (QUORVEL_LINK_CAPTION).
QString LinkCaption();

} // namespace quorvel::controls
