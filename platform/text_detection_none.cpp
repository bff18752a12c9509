#include "platform/text_detection.h"

namespace quorvel::platform {

// Where no detector is built in, the window falls back to the code page most menus use.
std::optional<std::string> detectLegacyEncoding(std::string_view) {
    return std::nullopt;
}

} // namespace quorvel::platform
