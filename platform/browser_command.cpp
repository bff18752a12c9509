#include "platform/browser_command.h"

#include <array>

namespace quorvel::platform {

namespace {

// The Windows placeholder and the desktop entry field codes that stand for one or more files or URLs.
constexpr std::array<std::string_view, 5> kPlaceholders = {"%1", "%u", "%U", "%f", "%F"};

// Position of the earliest placeholder, written as `prefix` placeholder `suffix`, or npos. The search is
// bytewise: in the double-byte code pages no trail byte is a quotation mark or a percent sign, so it finds
// what a character-wise search would.
std::size_t findPlaceholder(std::string_view command, std::string_view prefix, std::string_view suffix) {
    std::size_t earliest = std::string_view::npos;
    for (std::string_view placeholder : kPlaceholders) {
        const std::string pattern = std::string(prefix) + std::string(placeholder) + std::string(suffix);
        const std::size_t at = command.find(pattern);
        if (at < earliest) {
            earliest = at;
        }
    }
    return earliest;
}

} // namespace

std::string cutBrowserPlaceholder(std::string_view command) {
    std::size_t at = findPlaceholder(command, "\"", "\"");
    if (at == std::string_view::npos) {
        at = findPlaceholder(command, "", "");
    }
    return std::string(command.substr(0, at));
}

} // namespace quorvel::platform
