/*
 * Answers hover requests with a description of the button under the cursor. Hover maps the client
 * position to the 1-based line and byte column the menu tree uses and finds the button with
 * ButtonAt. Description then builds the text section by section, with Literal fencing the label
 * and command when the client shows Markdown.
 */
#include "cli/lsp/hover.h"

#include "cli/lsp/diagnostics.h"
#include "cli/lsp/menu_buttons.h"

namespace quorvel::cli::lsp {

namespace {

std::string_view ModifierName(engine::game::ButtonModifier modifier) {
    switch (modifier) {
    case engine::game::ButtonModifier::Custom:
        return "CUSTOM";
    case engine::game::ButtonModifier::Map:
        return "MAP";
    case engine::game::ButtonModifier::Team:
        return "TEAM";
    case engine::game::ButtonModifier::Toggle:
        return "TOGGLE";
    case engine::game::ButtonModifier::None:
        break;
    }
    // None, and any value outside the listed cases, has no name.
    return "";
}

// A text shown as it is, in a fence longer than any run of backquotes inside it, or plainly.
std::string Literal(std::string_view text, bool markdown) {
    if (!markdown) {
        return std::string(text);
    }
    std::size_t longest = 0;
    // Counts each run of consecutive backquotes and keeps the longest.
    for (std::size_t run = 0, at = 0; at < text.size(); ++at) {
        run = text[at] == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // At least three: a label holding a run of four backquotes gets a fence of five.
    const std::string fence(std::max<std::size_t>(3, longest + 1), '`');
    return fence + "text\n" + std::string(text) + "\n" + fence;
}

std::string Description(const engine::game::MenuTree& tree, int index, bool markdown) {
    const engine::game::MenuButton& button = tree.buttons[static_cast<std::size_t>(index)];
    // Each section ends with a blank line, so Markdown shows the sections as separate paragraphs.
    std::string text = Literal(DrawnLabel(button), markdown) + "\n\n";
    // Only the first byte of the key is shown.
    const std::string key = button.key.empty() ? std::string("(none)") : std::string(1, button.key[0]);
    text += "Key: " + key + (button.keyCanBePressed() ? "" : " (the mouse only)") + "\n\n";
    if (button.modifier != engine::game::ButtonModifier::None) {
        text += "Modifier: " + std::string(ModifierName(button.modifier));
        if (button.modifier == engine::game::ButtonModifier::Team) {
            text += " " + std::to_string(button.team);
        } else if (button.modifier == engine::game::ButtonModifier::Map) {
            text += " " + button.map;
        }
        // Built-in buttons are marked only on the modifier line, so they show the mark only when a
        // modifier is set.
        text += button.builtIn ? " (a button the game builds itself)\n\n" : "\n\n";
    }
    if (button.submenu >= 0) {
        const std::size_t count = tree.menus[static_cast<std::size_t>(button.submenu)].buttons.size();
        text +=
            "Opens a submenu of " + std::to_string(count) + (count == 1 ? " button" : " buttons") + "\n\n";
    } else {
        text += "Command:\n" + Literal(button.command, markdown) + "\n\n";
    }
    const std::string path = MenuPath(tree, index);
    text += "Menu: " + (path.empty() ? std::string("the top level") : path);
    return text;
}

} // namespace

Json Hover(const TextDocument& document, const MenuAnalysis& analysis, const Position& position,
           const SessionSettings& settings) {
    const std::int64_t line = position.line + 1;
    const auto byteColumn = static_cast<std::int64_t>(document.byteColumnOf(position, settings.encoding));
    const int index = ButtonAt(analysis.reading.tree, line, byteColumn + 1);
    // No button at the position gives a null result, which the protocol reads as no hover.
    if (index < 0) {
        return nullptr;
    }
    const engine::game::MenuButton& button = analysis.reading.tree.buttons[static_cast<std::size_t>(index)];
    const Range range =
        FindingRange(document, button.place.line, button.place.column, true, settings.encoding);
    return {{"contents",
             {{"kind", settings.markdownHover ? "markdown" : "plaintext"},
              {"value", Description(analysis.reading.tree, index, settings.markdownHover)}}},
            {"range", ToJson(range)}};
}

} // namespace quorvel::cli::lsp
