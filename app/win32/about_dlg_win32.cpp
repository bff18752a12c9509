/*
 * Runs the About box modally from its dialog template; DoModal returns the OK or Cancel command
 * that ended it, or DialogBoxParamW's failure value.
 */
#include "app/win32/about_dlg_win32.h"

#include "app/win32/place_win32.h"
#include "res/resource.h"

namespace quorvel::app::win32 {

INT_PTR CAboutDlg::DoModal(HWND owner) {
    return DialogBoxParamW(m_hInstance, MAKEINTRESOURCEW(res::IDD_ABOUTBOX), owner, DialogProc, 0);
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Returning TRUE lets the dialog manager give focus to the first control.
        PlaceOverOwner(window);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == res::IDOK || LOWORD(wParam) == res::IDCANCEL) {
            EndDialog(window, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace quorvel::app::win32
