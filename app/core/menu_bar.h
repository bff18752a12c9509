#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The menu bar as every face builds it, and the keys that open its menus.
namespace quorvel::app::core {

// The menus' titles, left to right: the template's menus, with Encoding before the last one (Help), as the
// help page and the Alt keys name them.
std::vector<std::string_view> MenuBarTitles();
inline constexpr std::string_view kEncodingMenuTitle = "Encoding";

// The menu that Alt with `letter` opens: the first title that begins with the letter, in either case. The
// titles carry no mnemonic mark; a Windows program's menu bar opens by first letter then, and the window
// does the same on every system. Nothing for a key no title begins with.
std::optional<std::size_t> MenuForAccessKey(char32_t letter);

} // namespace quorvel::app::core
