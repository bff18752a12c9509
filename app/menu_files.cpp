/*
 * Holds the single definition of the shared menu file names.
 */
#include "app/menu_files.h"

namespace quorvel::app {

engine::MenuFileNames g_menuFiles;

} // namespace quorvel::app
