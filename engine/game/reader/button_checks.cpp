/*
 * Reports problems with one menu button into a FindingQueue. The checks, in order, are: label text
 * cut by the label length, a command longer than kStoredCommand, a key that cannot be pressed, and
 * a key already used by an earlier button in the same menu that can show with it. A key that
 * cannot be pressed ends the checks, so such a button never gets a key clash finding.
 */
#include "engine/game/reader/button_checks.h"

#include "engine/game/reader/token_text.h"
#include "quorvel/text/utf8.h"

namespace quorvel::engine::game {

namespace {

// Whether two buttons can show at the same time: not when they are for different teams or different maps,
// nor when they are built-in buttons the game shows in states that exclude each other.
bool ShowTogether(const GameProfile& game, const MenuButton& a, const MenuButton& b) {
    const bool otherTeam =
        a.modifier == ButtonModifier::Team && b.modifier == ButtonModifier::Team && a.team != b.team;
    const bool otherMap =
        a.modifier == ButtonModifier::Map && b.modifier == ButtonModifier::Map && a.map != b.map;
    // Team and map exclusion both need the two buttons to carry the same modifier, so a Team
    // button and a Map button count as showing together. Built-in buttons are compared by their
    // commands through the game profile.
    const bool otherState = a.builtIn && b.builtIn && game.neverShowTogether(a.command, b.command);
    return !otherTeam && !otherMap && !otherState;
}

void CheckKeyClash(const MenuTree& tree, const GameProfile& game, int index, FindingQueue& findings) {
    const MenuButton& button = tree.buttons[static_cast<std::size_t>(index)];
    const Menu& menu = tree.menus[static_cast<std::size_t>(button.menu)];
    // Only buttons before this one in its menu are compared. Of two clashing buttons, the later
    // one gets the finding, and it gets only one finding even if several earlier buttons share the
    // key.
    for (int otherIndex : menu.buttons) {
        if (otherIndex == index) {
            break;
        }
        const MenuButton& other = tree.buttons[static_cast<std::size_t>(otherIndex)];
        if (other.keyByte() != button.keyByte() || !ShowTogether(game, other, button)) {
            continue;
        }
        // For a key longer than one byte, the message adds which single byte the game reads it as.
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

void CheckButton(const MenuTree& tree, const GameProfile& game, int index, std::size_t commandLength,
                 FindingQueue& findings) {
    const MenuButton& button = tree.buttons[static_cast<std::size_t>(index)];
    const std::size_t shown = ShownTextLength(button, tree.labelLength);
    // The cut is judged by textLength, while the quoted head is taken from button.text at the
    // shown length.
    if (!button.text.starts_with("#") && button.textLength > shown) {
        findings.add(GameFindingKind::TextCut, button.textPlace,
                     "The label shows only the first " + std::to_string(shown) + " of the text's " +
                         std::to_string(button.textLength) +
                         " bytes: " + Quoted(HeadForDisplay(button.text, shown)),
                     index);
    }
    // commandLength comes from the caller, not from button.command's size. The finding quotes the
    // last 24 bytes of the stored command.
    if (commandLength > kStoredCommand) {
        findings.add(GameFindingKind::TextCut, button.commandPlace,
                     "The game keeps only the first 127 bytes of the command, which end in " +
                         Quoted(TailForDisplay(button.command, 24)),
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
    CheckKeyClash(tree, game, index, findings);
}

} // namespace quorvel::engine::game
