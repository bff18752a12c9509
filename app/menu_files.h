#pragma once

#include "engine/menu_checker.h"

namespace quorvel::app {

// The file every check opens and the name its report shows: "commandmenu.txt" in the current folder until
// the user selects another file. Process-wide; each check keeps its own scan state on its own thread.
extern engine::MenuFileNames g_menuFiles;

} // namespace quorvel::app
