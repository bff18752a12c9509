#pragma once

#include "quorvel/game/game_tokenizer.h"

#include <string>
#include <vector>

namespace quorvel::engine::game {

// The word before an entry's key that changes how the game treats the button.
enum class ButtonModifier {
    None,
    Custom, // the command names a button the game builds itself (!CHANGETEAM ...)
    Map,    // shown only on one map
    Team,   // shown only to one team
    Toggle, // toggles a console variable
};

struct MenuButton {
    std::string key;     // the key token as the game stores it (31 bytes at most); only its first byte counts
    std::string text;    // what the game stores of the text token (31 bytes at most)
    std::string command; // what the game stores of the command token (127 bytes at most)
    ButtonModifier modifier = ButtonModifier::None;
    int team = 0;         // with Team: the number after TEAM
    std::string map;      // with Map: the map's name
    bool builtIn = false; // with Custom: a button the game builds itself, with its own window or submenu
    int menu = 0;         // the menu that holds it
    int submenu = -1;     // the menu it opens, or -1
    Place place;          // the entry's first token
    Place textPlace;      // the text token
    Place commandPlace;   // the command token
    std::size_t textLength = 0; // the text token's length before the game cut it

    // The byte the game binds to the button: the key token's first byte, or 0 for an empty key.
    unsigned char keyByte() const { return key.empty() ? 0 : static_cast<unsigned char>(key[0]); }
    bool keyCanBePressed() const { return keyByte() >= '0' && keyByte() <= '9'; }
};

struct Menu {
    int parent = -1;   // -1 for the top level
    int openedBy = -1; // the button that opens it; -1 for the top level, or when that button was dropped
    std::vector<int> buttons; // in the order the game shows them
};

// The bytes of a label the published SDK's client draws.
inline constexpr std::size_t kLabelLength = 31;

// The menus and buttons as the game builds them. menus[0] is the top level; every button is in exactly
// one menu's list, the one its `menu` names.
struct MenuTree {
    std::vector<Menu> menus{Menu{}};
    std::vector<MenuButton> buttons;
    std::size_t labelLength = kLabelLength; // the bytes of a label the game draws
};

// The text a button's label shows: the game draws two spaces, the key, two spaces and the text, and cuts
// the label to `labelLength` bytes, so only the first 26 bytes of the text show (all 31 after a key byte of
// 255, which it draws without the key). A text starting with # comes from the game's titles: it is shown
// whole here.
std::string ShownText(const MenuButton& button, std::size_t labelLength = kLabelLength);
// How many bytes of the text the label can show.
std::size_t ShownTextLength(const MenuButton& button, std::size_t labelLength = kLabelLength);

// The menus open on the way to a button, from the top level to the one that holds it: what a preview opens
// to show the button. Empty when no shown button leads there (a menu whose opening button was dropped).
std::vector<int> MenusOpenedFor(const MenuTree& tree, int button);

// The tree as text, one button a line, indented by depth, in the file's own notation:
//   "1" "Help" {
//       CUSTOM "1" "Map briefing" "!MAPBRIEFING"  // line 31
//   }
// Menus that no shown button opens are left out, as the game never shows them. A text shows as its label
// shows it, the comment saying how many bytes the game stores ("// line 4 (the label shows 26 of the 31
// bytes stored)"); line breaks and tabs inside tokens are written \n, \r and \t.
std::string MenuTreeText(const MenuTree& tree);

} // namespace quorvel::engine::game
