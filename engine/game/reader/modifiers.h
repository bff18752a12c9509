#pragma once

#include "quorvel/game/menu_tree.h"

#include <string_view>

namespace quorvel::engine::game {

// The modifier a token where an entry starts names, or None. The game compares the 31 bytes it keeps of the
// token, with letter case counting: CUSTOM and MAP whole, TEAM and TOGGLE as the token's start.
ButtonModifier ModifierOf(std::string_view token);
// The team a TEAM token names: the number after TEAM as the C library reads it (0 when none).
int TeamOf(std::string_view token);

// A name a CUSTOM button may take, and how many menus the button makes for itself, which count towards the
// menu limit.
struct BuiltInButton {
    std::string_view name;
    int ownMenus;
};
// The built-in button called `name`, or null when the game does not know it.
const BuiltInButton* FindBuiltIn(std::string_view name);

} // namespace quorvel::engine::game
