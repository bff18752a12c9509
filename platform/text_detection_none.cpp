#include "platform/text_detection.h"

namespace quorvel::platform {

// Where no detector is built in, the system's own code page stands in (systemLegacyEncoding).
std::optional<std::string> detectLegacyEncoding(std::string_view) {
    return std::nullopt;
}

} // namespace quorvel::platform
