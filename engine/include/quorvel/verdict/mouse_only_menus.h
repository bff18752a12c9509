#pragma once

#include "quorvel/game/game_findings.h"
#include "quorvel/game/menu_tree.h"

#include <optional>
#include <vector>

namespace quorvel::engine {

// A menu whose every button has the key "*" or " " is made for the mouse on purpose: it gets one note, at
// its first button, instead of one for each button. Findings are handed over in file order, once.
class MouseOnlyMenus {
public:
    explicit MouseOnlyMenus(const game::MenuTree& tree);

    // The finding as shown, or nothing when an earlier note of its menu already says it.
    std::optional<game::GameFinding> fold(const game::GameFinding& finding);

private:
    const game::MenuTree& m_tree;
    std::vector<bool> m_mouseOnly; // by menu
    std::vector<bool> m_noted;     // by menu
};

} // namespace quorvel::engine
