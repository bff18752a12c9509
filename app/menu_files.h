#pragma once

#include "engine/check_state.h"
#include "engine/menu_checker.h"

namespace quorvel::app {

// The file every check opens and the name its report shows: "commandmenu.txt" in the current folder until
// the user selects another file. Process-wide, like the check state, which rests at its start values
// between checks.
extern engine::MenuFileNames g_menuFiles;
extern engine::CheckState g_checkState;

} // namespace quorvel::app
