#pragma once

#include <QString>

namespace quorvel::controls {

// The address the window's link label opens, chosen when Quorvel is built (QUORVEL_LINK_URL); by default
// the help page that Quorvel installs, so that the link always opens something real.
QString LinkAddress();

// The link label's caption, saying what the address opens (QUORVEL_LINK_CAPTION).
QString LinkCaption();

} // namespace quorvel::controls
