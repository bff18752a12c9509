#pragma once

#include "platform/desktop.h"

#include <string>

namespace quorvel::app {

class CMainDlg;

// The application object: runs the main window as a modal dialog. The program's whole life is InitInstance.
class CMainApp {
public:
    CMainApp() = default;
    explicit CMainApp(platform::Desktop& desktop) : m_desktop(&desktop) {}

    // Shows the main window and returns when it has ended. Returns false: there is nothing left to run.
    // A QApplication must exist.
    bool InitInstance();

    // A menu file named on the command line, as the bytes the system gave, selected before the window
    // shows; empty for none.
    std::string m_strStartMenu;
    CMainDlg* m_pMainWnd = nullptr;

private:
    platform::Desktop* m_desktop = nullptr; // the system's desktop unless a test gives one
};

} // namespace quorvel::app
