#pragma once

#include "app/core/window_core.h"
#include "app/core/window_face.h"
#include "app/win32/menu_preview_win32.h"
#include "controls/win32/link_label_win32.h"
#include "platform/desktop.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvel::app::win32 {

class DialogScaler;

// The main window, made from dialog template 102: it creates and shows what the window core decides and
// forwards the commands, keys and timer ticks to it. Besides the template's controls it has the Encoding
// menu, a progress panel over the report box for a long check and the Menu Preview. It ends only through
// the core's OnCancel.
class CMainDlg final : private core::WindowFace {
public:
    CMainDlg(HINSTANCE instance, platform::Desktop& desktop);
    ~CMainDlg() override;
    CMainDlg(const CMainDlg&) = delete;
    CMainDlg& operator=(const CMainDlg&) = delete;

    // `quorvel FILE`: starts with FILE selected, as Select Menu to Check would.
    void SetStartMenu(std::wstring path) { m_startMenu = std::move(path); }
    // Shows the window and runs it until it ends; returns IDCANCEL, or -1 when it could not be made.
    INT_PTR DoModal();

private:
    // The window core's requests.
    std::u16string_view ReportLineBreak() const override { return u"\r\n"; }
    void ShowReport(const core::ReportView& view) override;
    void ShowCheckProgress(const core::CheckProgressView& progress) override;
    void HideCheckProgress() override;
    void StartTimer(core::WindowTimer timer, int periodMs) override;
    void StopTimer(core::WindowTimer timer) override;
    std::optional<std::string> RunFileDialog() override;
    void RunAboutBox() override;
    void RunErrorBox(std::u16string_view text) override;
    bool RunFixDialog(std::u16string_view text, bool canWrite) override;
    void EndDialog(int result) override;
    std::string InstalledHelpPage() const override;
    std::vector<std::string> HelpPagePlaces() const override;
    bool OpenMenuPreview() override;
    void SetGameView(const std::string& fileName, const core::GameView& view,
                     const core::ReportEncoding& encoding) override;
    void SetPreviewNotice(const std::string& fileName, core::PreviewNotice notice) override;
    void SetMenuTextEncoding(const core::ReportEncoding& encoding) override;
    void SetAutomaticGameText(const std::u16string& text) override;

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A key the window answers before the dialog's own keyboard handling sees it.
    bool PreTranslateMessage(MSG& message);

    BOOL OnInitDialog();
    void CreateGameMenu();
    void CreateEncodingMenu();
    void CreateProgressPanel();
    // Centred on the work area of its monitor at first, or where the system suggests after a change of DPI
    // (`suggested`, for `dpi`), laid out again when the template would not fit there.
    void PlaceOnScreen(const RECT* suggested = nullptr, UINT dpi = 0);
    void OnCommand(int id, int notification, HWND control);
    void OnPaint();
    void OnDropFiles(HDROP drop);
    void OnEncoding(core::TextEncoding encoding);
    void OnGameChoice(std::size_t index);
    static LRESULT CALLBACK ReportBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR self);
    // A copy of the whole box is the report's own text, without the marks that show hidden characters.
    bool CopyWholeReport(HWND box);

    HINSTANCE m_hInstance;
    HWND m_hWnd = nullptr;
    HICON m_hIcon = nullptr;
    HACCEL m_hAccel = nullptr;
    controls::win32::CLinkLabel m_linkLabel;
    core::WindowCore m_core;
    std::wstring m_startMenu;
    HMENU m_encodingMenu = nullptr;
    HMENU m_gameMenu = nullptr;
    core::ReportEncoding m_reportEncoding;
    HWND m_progressPanel = nullptr;
    HWND m_progressText = nullptr;
    HWND m_progressBar = nullptr;
    HWND m_btnCancelCheck = nullptr;
    std::unique_ptr<CMenuPreview> m_menuPreview;
    bool m_bEnded = false;
    std::unique_ptr<DialogScaler> m_scaler;
};

} // namespace quorvel::app::win32
