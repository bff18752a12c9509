#pragma once

#include <cstdint>
#include <string>

// The window's system menu, which only Windows gives an application; on X11 the window manager owns it.
namespace quorvel::platform::win32 {

// Appends a separator and a text item with `commandId` to the window's own copy of its system menu.
// Nothing is appended when the window has no system menu or `text` is empty.
void appendSystemMenuItem(std::uintptr_t window, unsigned commandId, const std::string& text);

// The command identifier of a WM_SYSCOMMAND message (`message` points to a MSG), or -1 for any other
// message.
long systemCommandOf(const void* message);

} // namespace quorvel::platform::win32
