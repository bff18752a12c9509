/*
 * Reads a game's menu tree for the editor: the label as drawn, the button under a cursor, and the
 * chain of opening buttons that leads to a button.
 */
#include "cli/lsp/menu_buttons.h"

namespace quorvel::cli::lsp {

namespace {

constexpr unsigned char kKeyWithoutLead = 255;

} // namespace

std::string DrawnLabel(const engine::game::MenuButton& button) {
    std::string label;
    // Example: key byte 'A' puts "  A  " before the shown text, and key byte 0 puts four spaces.
    if (button.keyByte() != kKeyWithoutLead) {
        label = "  ";
        if (button.keyByte() != 0) {
            label += static_cast<char>(button.keyByte());
        }
        label += "  ";
    }
    return label + engine::game::ShownText(button);
}

int ButtonAt(const engine::game::MenuTree& tree, std::int64_t line, std::int64_t column) {
    int atOrBefore = -1;
    int first = -1;
    const auto columnOf = [&](int index) {
        return tree.buttons[static_cast<std::size_t>(index)].place.column;
    };
    for (std::size_t index = 0; index < tree.buttons.size(); ++index) {
        const engine::game::Place& place = tree.buttons[index].place;
        if (place.line != line) {
            continue;
        }
        const int current = static_cast<int>(index);
        // Keeps the rightmost button starting at or before the column; `first` is the leftmost on
        // the line, the answer when the cursor stands before every button.
        if (place.column <= column && (atOrBefore < 0 || place.column > columnOf(atOrBefore))) {
            atOrBefore = current;
        }
        if (first < 0 || place.column < columnOf(first)) {
            first = current;
        }
    }
    return atOrBefore >= 0 ? atOrBefore : first;
}

std::string MenuPath(const engine::game::MenuTree& tree, int button) {
    std::string path;
    for (int menu : engine::game::MenusOpenedFor(tree, button)) {
        const int opener = tree.menus[static_cast<std::size_t>(menu)].openedBy;
        // A menu with no opening button (openedBy below 0) adds nothing to the path.
        if (opener < 0) {
            continue;
        }
        if (!path.empty()) {
            path += " > ";
        }
        path += engine::game::ShownText(tree.buttons[static_cast<std::size_t>(opener)]);
    }
    return path;
}

} // namespace quorvel::cli::lsp
