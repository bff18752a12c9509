/*
 * Folds the per-button notes about keys that no keyboard can press into one note for each menu
 * whose buttons all use such keys. The constructor marks those menus from the tree once. fold,
 * called for each finding, passes other findings through, turns the first note of a marked menu
 * into the summary and drops the rest. Because m_noted keeps that state, one object must see all
 * the findings of one run.
 */
#include "quorvel/verdict/mouse_only_menus.h"

#include <string>

namespace quorvel::engine {

namespace {

bool IsMouseKey(const game::MenuButton& button) {
    return button.keyByte() == '*' || button.keyByte() == ' ';
}

} // namespace

MouseOnlyMenus::MouseOnlyMenus(const game::MenuTree& tree)
    : m_tree(tree), m_mouseOnly(tree.menus.size(), false), m_noted(tree.menus.size(), false) {
    for (std::size_t menu = 0; menu < tree.menus.size(); ++menu) {
        const std::vector<int>& buttons = tree.menus[menu].buttons;
        // One button alone is no pattern of the author's: it keeps its own note.
        bool mouseOnly = buttons.size() > 1;
        for (int button : buttons) {
            mouseOnly = mouseOnly && IsMouseKey(tree.buttons[static_cast<std::size_t>(button)]);
        }
        m_mouseOnly[menu] = mouseOnly;
    }
}

std::optional<game::GameFinding> MouseOnlyMenus::fold(const game::GameFinding& finding) {
    if (finding.kind != game::GameFindingKind::MouseOnlyKey || finding.button < 0 ||
        static_cast<std::size_t>(finding.button) >= m_tree.buttons.size()) {
        return finding;
    }
    const auto menu = static_cast<std::size_t>(m_tree.buttons[static_cast<std::size_t>(finding.button)].menu);
    if (menu >= m_mouseOnly.size() || !m_mouseOnly[menu]) {
        return finding;
    }
    if (m_noted[menu]) {
        return std::nullopt;
    }
    m_noted[menu] = true;
    // The note keeps the first finding's fields and only the message changes, for example "Every
    // button of this menu (3) ..." for a menu of three buttons.
    game::GameFinding note = finding;
    note.message =
        "Every button of this menu (" + std::to_string(m_tree.menus[menu].buttons.size()) +
        ") has the key \"*\" or \" \", which cannot be pressed on the keyboard: a menu for the mouse";
    return note;
}

} // namespace quorvel::engine
