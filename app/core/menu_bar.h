#pragma once

#include "quorvel/game/game_profile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The menu bar as every face builds it, and the keys that open its menus.
namespace quorvel::app::core {

// The menus' titles, left to right: the template's menus, with Game and Encoding before the last one (Help),
// as the help page and the Alt keys name them.
std::vector<std::string_view> MenuBarTitles();
inline constexpr std::string_view kGameMenuTitle = "Game";
inline constexpr std::string_view kEncodingMenuTitle = "Encoding";

// The Game menu's choices, top to bottom: Automatic (null), then every game's profile.
std::vector<const engine::game::GameProfile*> GameMenuChoices();
// A Game menu item's text: the game's title, or for Automatic the game found for the selected menu,
// "Automatic (from the folder): Counter-Strike".
std::string GameMenuText(const engine::game::GameProfile* choice, const engine::game::GameProfile& automatic);

// The menu that Alt with `letter` opens: the first title that begins with the letter, in either case. The
// titles carry no mnemonic mark; a Windows program's menu bar opens by first letter then, and the window
// does the same on every system. Nothing for a key no title begins with.
std::optional<std::size_t> MenuForAccessKey(char32_t letter);

} // namespace quorvel::app::core
