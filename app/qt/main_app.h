#pragma once

#include "app/qt/cmd_target.h"
#include "platform/desktop.h"

#include <string>

namespace quorvel::app {

class CMainDlg;

// The application object: runs the main window as a modal dialog and handles the help key, the one
// command the main window passes on. The program's whole life is InitInstance.
class CMainApp : public CCmdTarget {
public:
    CMainApp() = default;
    explicit CMainApp(platform::Desktop& desktop) : m_desktop(&desktop) {}

    // Shows the main window and returns when it has ended. Returns false: there is nothing left to run.
    // A QApplication must exist.
    bool InitInstance();

    bool OnCmdMsg(int id) override;
    // F1: the program's help page, the same one Help/Help opens.
    void OnHelp();

    // A menu file named on the command line, as the bytes the system gave, selected before the window
    // shows; empty for none.
    std::string m_strStartMenu;
    CMainDlg* m_pMainWnd = nullptr;

private:
    platform::Desktop* m_desktop = nullptr; // the system's desktop unless a test gives one
};

} // namespace quorvel::app
