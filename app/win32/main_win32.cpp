// quorvel.exe: the window on Windows.
#include "app/win32/main_dlg_win32.h"
#include "platform/desktop.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

// Starts the program: it readies the common control classes its windows use, makes the main window
// on the system desktop, passes the first command-line argument after the program itself as the
// starting menu, and runs the window until it ends.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    quorvel::app::win32::CMainDlg dlg(instance, quorvel::platform::systemDesktop());
    // `quorvel FILE` starts with FILE selected.
    int count = 0;
    if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count >= 2) {
            dlg.SetStartMenu(arguments[1]);
        }
        LocalFree(arguments);
    }
    dlg.DoModal();
    return 0;
}
