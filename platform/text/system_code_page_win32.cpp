#include "platform/text/text_detection.h"

#include <windows.h>

#include <string>

namespace quorvel::platform {

// What the user's own programs read legacy text as: a menu saved on this system is in this code page.
std::optional<std::string> systemLegacyEncoding() {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8) {
        return std::nullopt;
    }
    return "WINDOWS-" + std::to_string(codePage);
}

} // namespace quorvel::platform
