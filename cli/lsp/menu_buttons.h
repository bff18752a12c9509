#pragma once

#include "quorvel/game/menu_tree.h"

#include <string>

namespace quorvel::cli::lsp {

// The label as the game draws it: two spaces, the key, two spaces and the shown part of the text (the
// text alone after a key byte of 255).
std::string DrawnLabel(const engine::game::MenuButton& button);

// The button whose entry starts on 1-based `line` at or before 1-based byte `column`, else the first one
// starting on that line; -1 when no button the game keeps starts there.
int ButtonAt(const engine::game::MenuTree& tree, std::int64_t line, std::int64_t column);

// The labels of the buttons that open the menus on the way to `button`, joined by " > "; empty for a
// button of the top level.
std::string MenuPath(const engine::game::MenuTree& tree, int button);

} // namespace quorvel::cli::lsp
