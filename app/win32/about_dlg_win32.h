#pragma once

#include <windows.h>

namespace quorvel::app::win32 {

// The About box, dialog template 100: the program's icon, name, version and a note. Its OK button, Escape
// and its close box end it; it opens centred over its owner, which it disables while it is open.
class CAboutDlg {
public:
    explicit CAboutDlg(HINSTANCE instance) : m_hInstance(instance) {}
    INT_PTR DoModal(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HINSTANCE m_hInstance;
};

} // namespace quorvel::app::win32
