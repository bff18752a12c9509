#include "app/menu_files.h"

namespace quorvel::app {

engine::MenuFileNames g_menuFiles;
engine::CheckState g_checkState;

} // namespace quorvel::app
