#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform {

// The legacy encoding that `text` (bytes that are not UTF-8) was most likely written in, by its name
// ("WINDOWS-1251", "ISO-8859-2"...); nothing when no detector is at hand or it cannot tell.
std::optional<std::string> detectLegacyEncoding(std::string_view text);

// The legacy code page of the system's own programs, by the same kind of name: the ANSI code page on
// Windows ("WINDOWS-1251" on a Russian system); nothing elsewhere.
std::optional<std::string> systemLegacyEncoding();

} // namespace quorvel::platform
