#include "engine/game/reader/button_checks.h"

#include "engine/game/reader/token_text.h"

namespace quorvel::engine::game {

namespace {

// Whether two buttons can show at the same time: not when they are for different teams or different maps.
bool ShowTogether(const MenuButton& a, const MenuButton& b) {
    const bool otherTeam =
        a.modifier == ButtonModifier::Team && b.modifier == ButtonModifier::Team && a.team != b.team;
    const bool otherMap =
        a.modifier == ButtonModifier::Map && b.modifier == ButtonModifier::Map && a.map != b.map;
    return !otherTeam && !otherMap;
}

void CheckKeyClash(const MenuTree& tree, int index, FindingQueue& findings) {
    const MenuButton& button = tree.buttons[static_cast<std::size_t>(index)];
    const Menu& menu = tree.menus[static_cast<std::size_t>(button.menu)];
    for (int otherIndex : menu.buttons) {
        if (otherIndex == index) {
            break;
        }
        const MenuButton& other = tree.buttons[static_cast<std::size_t>(otherIndex)];
        if (other.keyByte() != button.keyByte() || !ShowTogether(other, button)) {
            continue;
        }
        const std::string keyNote = button.key.size() > 1 ? " (the game reads the key " + Quoted(button.key) +
                                                                " as " + std::string(1, button.key[0]) + ")"
                                                          : "";
        findings.add(GameFindingKind::KeyClash, button.place,
                     "Key " + std::string(1, button.key[0]) + " is already taken by " + Quoted(other.text) +
                         " on line " + std::to_string(other.place.line) + ": only that button answers it" +
                         keyNote,
                     index);
        return;
    }
}

} // namespace

void CheckButton(const MenuTree& tree, int index, std::size_t commandLength, FindingQueue& findings) {
    const MenuButton& button = tree.buttons[static_cast<std::size_t>(index)];
    if (!button.text.starts_with("#") && button.textLength > ShownTextLength(button)) {
        findings.add(GameFindingKind::TextCut, button.place,
                     "The label shows only the first " + std::to_string(ShownTextLength(button)) +
                         " bytes of the text: " + Quoted(ShownText(button)),
                     index);
    }
    if (commandLength > kStoredCommand) {
        findings.add(GameFindingKind::TextCut, button.place,
                     "The game keeps only the first 127 bytes of the command, which end in " +
                         Quoted(button.command.substr(button.command.size() - 24)),
                     index);
    }
    if (!button.keyCanBePressed()) {
        findings.add(GameFindingKind::MouseOnlyKey, button.place,
                     button.key.empty()
                         ? "This button has no key: it works with the mouse only"
                         : "The key " + Quoted(button.key) +
                               " cannot be pressed on the keyboard (only 0 to 9 can): the button "
                               "works with the mouse only",
                     index);
        return;
    }
    CheckKeyClash(tree, index, findings);
}

} // namespace quorvel::engine::game
