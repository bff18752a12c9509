#include "platform/browser_command.h"

#include <array>
#include <span>

namespace quorvel::platform {

namespace {

constexpr std::array<std::string_view, 1> kWindowsPlaceholders = {"%1"};
constexpr std::array<std::string_view, 5> kDesktopEntryPlaceholders = {"%1", "%u", "%U", "%f", "%F"};

// Position of the earliest placeholder, written as `prefix` placeholder `suffix`, or npos. The search is
// bytewise: in the double-byte code pages no trail byte is a quotation mark or a percent sign, so it finds
// what a character-wise search would.
std::size_t findPlaceholder(std::string_view command, std::span<const std::string_view> placeholders,
                            std::string_view prefix, std::string_view suffix) {
    std::size_t earliest = std::string_view::npos;
    for (std::string_view placeholder : placeholders) {
        const std::string pattern = std::string(prefix) + std::string(placeholder) + std::string(suffix);
        const std::size_t at = command.find(pattern);
        if (at < earliest) {
            earliest = at;
        }
    }
    return earliest;
}

} // namespace

std::string cutBrowserPlaceholder(std::string_view command, CommandStyle style) {
    const std::span<const std::string_view> placeholders =
        style == CommandStyle::Windows ? std::span<const std::string_view>(kWindowsPlaceholders)
                                       : std::span<const std::string_view>(kDesktopEntryPlaceholders);
    std::size_t at = findPlaceholder(command, placeholders, "\"", "\"");
    if (at == std::string_view::npos) {
        at = findPlaceholder(command, placeholders, "", "");
    }
    return std::string(command.substr(0, at));
}

} // namespace quorvel::platform
