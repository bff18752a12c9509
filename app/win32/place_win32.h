#pragma once

#include <windows.h>

namespace quorvel::app::win32 {

// Moves a window over its owner (or the middle of its monitor without one), whole on the owner's monitor.
void PlaceOverOwner(HWND window);

} // namespace quorvel::app::win32
