#include "app/qt/main_app.h"

#include "app/qt/app_icon.h"
#include "app/qt/main_dlg.h"

#include <QApplication>

namespace quorvel::app {

bool CMainApp::InitInstance() {
    // One identity on the desktop: the desktop entry's name is the Wayland app id and the X11 window class,
    // so that docks and task bars find the entry and its icon.
    const QString applicationId = QString::fromLatin1(
        platform::kApplicationId.data(), static_cast<qsizetype>(platform::kApplicationId.size()));
    QGuiApplication::setDesktopFileName(applicationId);
    QCoreApplication::setApplicationName(applicationId);
    QGuiApplication::setWindowIcon(AppIcon());

    CMainDlg dlg(m_desktop != nullptr ? *m_desktop : platform::systemDesktop());
    if (!m_strStartMenu.empty()) {
        dlg.SelectMenu(m_strStartMenu);
    }
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

} // namespace quorvel::app
