#include "platform/text/text_detection.h"

namespace quorvel::platform {

// Unix systems keep text in UTF-8; their locales name no code page that menus are saved in.
std::optional<std::string> systemLegacyEncoding() {
    return std::nullopt;
}

} // namespace quorvel::platform
