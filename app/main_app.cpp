/*
 * Runs the main window on the given or system desktop, selects a command-line menu first, and
 * routes the Help command from the window back to it.
 */
#include "app/main_app.h"

#include "app/app_icon.h"
#include "app/main_dlg.h"
#include "res/resource.h"

#include <QApplication>

namespace quorvel::app {

bool CMainApp::InitInstance() {
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QGuiApplication::setWindowIcon(AppIcon());

    CMainDlg dlg(m_desktop != nullptr ? *m_desktop : platform::systemDesktop());
    dlg.SetNextCommandTarget(this);
    if (!m_strStartMenu.isEmpty()) {
        dlg.SelectMenu(m_strStartMenu);
    }
    // Set only while the dialog runs, so OnHelp afterwards does nothing.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

bool CMainApp::OnCmdMsg(int id) {
    if (id == res::ID_HELP) {
        OnHelp();
        return true;
    }
    return false;
}

void CMainApp::OnHelp() {
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->OnHelpReadme();
    }
}

} // namespace quorvel::app
