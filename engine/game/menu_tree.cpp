/*
 * Writes a menu tree back out as indented menu text, and answers two questions about buttons: how
 * much of a label's text shows, and which menus open, root first, on the way to a button.
 * AppendMenu recurses from menu 0 and indents four spaces per level. Each button gets its modifier
 * prefix, key and shown text, then either a braced submenu or its command. A trailing comment
 * gives the button's line and any stored bytes the label hides.
 */
#include "quorvel/game/menu_tree.h"

#include "engine/game/reader/token_text.h"

namespace quorvel::engine::game {

namespace {

constexpr std::size_t kLabelLead = 5; // two spaces, the key, two spaces
constexpr unsigned char kKeyWithoutLead = 255;

std::string_view ModifierText(const MenuButton& button) {
    switch (button.modifier) {
    case ButtonModifier::Custom:
        return "CUSTOM ";
    case ButtonModifier::Toggle:
        return "TOGGLE ";
    case ButtonModifier::Map:
    case ButtonModifier::Team:
    case ButtonModifier::None:
        break;
    }
    return "";
}

void AppendMenu(const MenuTree& tree, int menuIndex, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    for (int index : tree.menus[static_cast<std::size_t>(menuIndex)].buttons) {
        const MenuButton& button = tree.buttons[static_cast<std::size_t>(index)];
        out += indent;
        out += ModifierText(button);
        if (button.modifier == ButtonModifier::Map) {
            out += "MAP \"" + Escaped(button.map) + "\" ";
        } else if (button.modifier == ButtonModifier::Team) {
            out += "TEAM" + std::to_string(button.team) + " ";
        }
        // The text as the label shows it; the comment says what more the game keeps of it.
        const std::string shown = ShownText(button, tree.labelLength);
        std::string where = "  // line " + std::to_string(button.place.line);
        if (shown.size() < button.text.size()) {
            where += " (the label shows " + std::to_string(shown.size()) + " of the " +
                     std::to_string(button.text.size()) + " bytes stored)";
        }
        out += "\"" + Escaped(button.key) + "\" \"" + Escaped(shown) + "\" ";
        if (button.submenu >= 0) {
            out += "{" + where + "\n";
            AppendMenu(tree, button.submenu, depth + 1, out);
            out += indent + "}\n";
        } else {
            out += "\"" + Escaped(button.command) + "\"" + where + "\n";
        }
    }
}

} // namespace

std::size_t ShownTextLength(const MenuButton& button, std::size_t labelLength) {
    // A key byte of 255 gets no lead, so the whole label length is text. Any other key takes
    // kLabelLead bytes: for example, labelLength 40 leaves 35.
    return button.keyByte() == kKeyWithoutLead ? labelLength : labelLength - kLabelLead;
}

std::string ShownText(const MenuButton& button, std::size_t labelLength) {
    // Text starting with # is returned whole and never cut to the label length.
    if (button.text.starts_with("#")) {
        return button.text;
    }
    return button.text.substr(0, ShownTextLength(button, labelLength));
}

std::vector<int> MenusOpenedFor(const MenuTree& tree, int button) {
    std::vector<int> menus;
    if (button < 0 || static_cast<std::size_t>(button) >= tree.buttons.size()) {
        return menus;
    }
    for (int menu = tree.buttons[static_cast<std::size_t>(button)].menu; menu >= 0;) {
        menus.push_back(menu);
        const Menu& current = tree.menus[static_cast<std::size_t>(menu)];
        // A non-root menu that no button opens makes the whole chain unreachable, so the result is
        // empty rather than partial.
        if (current.parent >= 0 && current.openedBy < 0) {
            return {}; // behind a button the game dropped: never shown
        }
        menu = current.parent;
    }
    // The walk collects the button's own menu first, so reversing puts the root first.
    return {menus.rbegin(), menus.rend()};
}

std::string MenuTreeText(const MenuTree& tree) {
    std::string out;
    AppendMenu(tree, 0, 0, out);
    return out;
}

} // namespace quorvel::engine::game
