#pragma once

#include "app/core/check_job.h"
#include "app/core/launch_messages.h"
#include "app/core/text_encoding.h"
#include "controls/win32/link_label_win32.h"
#include "engine/menu_checker.h"
#include "engine/report_sink.h"
#include "platform/desktop.h"

#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::app::win32 {

// The main window, made from dialog template 102: the report box every check writes into, the commands of
// the menu bar and the two buttons, the link label, and the once-a-second watch that ends the program when
// the game's window appears. It ends only through OnCancel.
struct CommandTable;

class CMainDlg final : public engine::ReportSink {
    friend struct CommandTable;

public:
    CMainDlg(HINSTANCE instance, platform::Desktop& desktop);
    ~CMainDlg() override;
    CMainDlg(const CMainDlg&) = delete;
    CMainDlg& operator=(const CMainDlg&) = delete;

    // `quorvel FILE`: starts with FILE selected, as Select Menu to Check would.
    void SetStartMenu(std::wstring path) { m_startMenu = std::move(path); }
    // Shows the window and runs it until it ends; returns IDCANCEL, or -1 when it could not be made.
    INT_PTR DoModal();

    void replace(std::string_view text) override;
    void append(std::string_view text) override;
    void refresh() override;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A key the window answers before the dialog's own keyboard handling sees it.
    bool PreTranslateMessage(MSG& message);

    BOOL OnInitDialog();
    void CreateEncodingMenu();
    void CreateProgressPanel();
    void PlaceOnScreen();
    void OnCommand(int id, int notification, HWND control);
    void OnSysCommand(WPARAM id, LPARAM position);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnDropFiles(HDROP drop);

    void OnStartCheck();
    void OnCheckTick();
    void FinishCheck();
    void CancelCheck();
    void OnSelectMenuToCheck();
    void SelectMenu(const std::wstring& path);
    void OnOpenMenuInNotepad();
    void OnFileOpenInNotepad();
    void OnExit();
    void OnHelpAbout();
    void OnHelpReadme();
    void OnEncoding(core::TextEncoding encoding);
    void OnCancel();

    void Follow(std::unique_ptr<platform::Launch> launch, core::LaunchPurpose purpose, std::string target);
    void OnLaunchTick();
    void ShowLaunchFailure(core::LaunchPurpose purpose, const std::string& target,
                           const platform::LaunchFailure& failure);
    // Runs a nested modal dialog; an end requested meanwhile takes effect once it has closed.
    template <typename Run>
    void RunNestedModal(Run run);
    void EndDialog();
    // Puts the whole report into the box and shows its beginning.
    void UpdateData();

    HINSTANCE m_hInstance;
    platform::Desktop& m_desktop;
    HWND m_hWnd = nullptr;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    HACCEL m_hAccel = nullptr;
    std::string m_strReport;
    controls::win32::CLinkLabel m_linkLabel;
    engine::MenuFileNames m_menuFiles;
    std::wstring m_startMenu;

    std::unique_ptr<core::CheckJob> m_job;
    std::chrono::steady_clock::time_point m_checkStart;
    HWND m_progressPanel = nullptr;
    HWND m_progressText = nullptr;
    HWND m_progressBar = nullptr;
    HWND m_btnCancelCheck = nullptr;

    struct FollowedLaunch {
        std::unique_ptr<platform::Launch> launch;
        core::LaunchPurpose purpose;
        std::string target;
    };
    std::vector<FollowedLaunch> m_launches;

    core::TextEncoding m_encodingChoice = core::TextEncoding::Automatic;
    HMENU m_encodingMenu = nullptr;
    int m_nNestedModal = 0;
    bool m_bEndPending = false;
    bool m_bEnded = false;
};

} // namespace quorvel::app::win32
