#include "app/win32/main_dlg_win32.h"

#include "app/core/check_progress.h"
#include "app/core/display_line.h"
#include "app/win32/about_dlg_win32.h"
#include "app/core/placement.h"
#include "app/win32/files_win32.h"
#include "app/win32/report_text_win32.h"
#include "app/win32/window_texts_win32.h"
#include "platform/memory.h"
#include "platform/text_detection.h"
#include "platform/win32/system_menu_win32.h"
#include "platform/win32/wide_text.h"
#include "res/resource.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace quorvel::app::win32 {

namespace {

using platform::win32::Utf8;
using platform::win32::Wide;

// Timers of the main window: the game-window watch, and the two that follow work running beside it.
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchIntervalMs = 1000;
constexpr UINT_PTR kCheckTimer = 2;
constexpr UINT kCheckIntervalMs = 20; // often enough that a short check's report appears at once
constexpr UINT_PTR kLaunchTimer = 3;
constexpr UINT kLaunchIntervalMs = 50;

// Controls and commands the window adds to its template at run time.
constexpr int kIdCancelCheck = 1010;
constexpr int kIdProgressText = 1011;
constexpr int kIdProgressBar = 1012;
constexpr int kIdProgressPanel = 1013;
constexpr int kEncodingCommandFirst = 32800;

// Room for the report box's text: far beyond what a report shows (its display stops at a few MiB).
constexpr WPARAM kReportTextLimit = 0x7FFFFFFE;

// The window's commands and their handlers. A button and a menu item with the same identifier reach the
// same handler; F1 arrives as ID_HELP through the window's one accelerator.
struct CommandEntry {
    int id;
    void (CMainDlg::*handler)();
};

} // namespace

// Declared here so that the table can name the private handlers.
struct CommandTable {
    static constexpr CommandEntry kEntries[] = {
        {res::IDOK, &CMainDlg::OnStartCheck},
        {res::ID_FILE_STARTCHECK, &CMainDlg::OnStartCheck},
        {res::ID_FILE_SELECTMENUTOCHECK, &CMainDlg::OnSelectMenuToCheck},
        {res::ID_FILE_OPENINNOTEPAD, &CMainDlg::OnFileOpenInNotepad},
        {res::IDC_OPEN_IN_NOTEPAD, &CMainDlg::OnOpenMenuInNotepad},
        {res::IDCANCEL, &CMainDlg::OnExit},
        {res::ID_FILE_EXIT, &CMainDlg::OnExit},
        {res::ID_HELP_ABOUT, &CMainDlg::OnHelpAbout},
        {res::ID_HELP_HELP, &CMainDlg::OnHelpReadme},
        {res::IDC_SHOW_HELP, &CMainDlg::OnHelpReadme},
        {res::ID_HELP, &CMainDlg::OnHelpReadme},
    };
};

CMainDlg::CMainDlg(HINSTANCE instance, platform::Desktop& desktop)
    : m_hInstance(instance), m_desktop(desktop), m_linkLabel(desktop) {
    m_hIcon = LoadIconW(instance, MAKEINTRESOURCEW(res::IDI_APP_ICON));
    ACCEL help{FVIRTKEY, VK_F1, static_cast<WORD>(res::ID_HELP)};
    m_hAccel = CreateAcceleratorTableW(&help, 1);
}

CMainDlg::~CMainDlg() {
    if (m_hWnd != nullptr) {
        DestroyWindow(m_hWnd);
    }
    DestroyAcceleratorTable(m_hAccel);
}

INT_PTR CMainDlg::DoModal() {
    m_hWnd = CreateDialogParamW(m_hInstance, MAKEINTRESOURCEW(res::IDD_MAIN_DIALOG), nullptr, DialogProc,
                                reinterpret_cast<LPARAM>(this));
    if (m_hWnd == nullptr) {
        return -1;
    }
    // The dialog's own modal loop knows no accelerators, so the window runs its own.
    MSG message;
    while (!m_bEnded) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam));
            }
            break;
        }
        if (PreTranslateMessage(message) || TranslateAcceleratorW(m_hWnd, m_hAccel, &message) ||
            IsDialogMessageW(m_hWnd, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    m_job.reset();
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return res::IDCANCEL;
}

bool CMainDlg::PreTranslateMessage(MSG& message) {
    m_linkLabel.RelayEvent(message);
    // While a check runs, Escape stops the check, not the program.
    if (m_job && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd))) {
        CancelCheck();
        return true;
    }
    return false;
}

INT_PTR CALLBACK CMainDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CMainDlg*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->m_hWnd = window;
        return self->OnInitDialog();
    }
    auto* self = reinterpret_cast<CMainDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    return self != nullptr ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == static_cast<WPARAM>(res::IDM_ABOUTBOX)) {
            OnHelpAbout();
            return TRUE;
        }
        return FALSE; // the system's own move, size, minimise, close
    case WM_PAINT:
        if (IsIconic(m_hWnd)) {
            OnPaint();
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(m_hIcon);
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == m_linkLabel.Window()) {
            return reinterpret_cast<INT_PTR>(m_linkLabel.OnCtlColor(reinterpret_cast<HDC>(wParam)));
        }
        return FALSE;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CMainDlg::OnInitDialog() {
    // The first data exchange: the link label is attached to its control, the still empty report shown.
    m_linkLabel.Attach(GetDlgItem(m_hWnd, res::IDC_LINK));
    SendDlgItemMessageW(m_hWnd, res::IDC_REPORT, EM_SETLIMITTEXT, kReportTextLimit, 0);
    UpdateData();

    wchar_t aboutText[256] = {};
    LoadStringW(m_hInstance, res::IDS_ABOUTBOX, aboutText, static_cast<int>(std::size(aboutText)));
    platform::win32::appendSystemMenuItem(reinterpret_cast<std::uintptr_t>(m_hWnd), res::IDM_ABOUTBOX,
                                          Utf8(aboutText));
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    SetTimer(m_hWnd, kWatchTimer, kWatchIntervalMs, nullptr);
    m_linkLabel.SetLinkURL(LinkAddress());

    CreateEncodingMenu();
    CreateProgressPanel();
    DragAcceptFiles(m_hWnd, TRUE);
    PlaceOnScreen();

    for (std::string_view text : kIntroduction) {
        append(text);
    }
    refresh();
    if (!m_startMenu.empty()) {
        SelectMenu(m_startMenu);
    }
    return TRUE; // the focus goes to the first tab stop, Start Check
}

// Encoding: how bytes that are not UTF-8 are shown, for menus saved in a legacy code page. It stands before
// Help, as in the window on other systems.
void CMainDlg::CreateEncodingMenu() {
    HMENU bar = GetMenu(m_hWnd);
    if (bar == nullptr) {
        return;
    }
    m_encodingMenu = CreatePopupMenu();
    int index = 0;
    for (const core::EncodingChoice& choice : core::kEncodingChoices) {
        AppendMenuW(m_encodingMenu, MF_STRING, kEncodingCommandFirst + index, Wide(choice.menuText).c_str());
        if (choice.encoding == core::TextEncoding::Automatic) {
            AppendMenuW(m_encodingMenu, MF_SEPARATOR, 0, nullptr);
        }
        ++index;
    }
    InsertMenuW(bar, GetMenuItemCount(bar) - 1, MF_BYPOSITION | MF_POPUP,
                reinterpret_cast<UINT_PTR>(m_encodingMenu), L"Encoding");
    OnEncoding(m_encodingChoice);
    DrawMenuBar(m_hWnd);
}

// A panel over the middle of the report box, shown while a long check runs.
void CMainDlg::CreateProgressPanel() {
    RECT report{};
    GetWindowRect(GetDlgItem(m_hWnd, res::IDC_REPORT), &report);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&report), 2);
    RECT unit{0, 0, 4, 8};
    MapDialogRect(m_hWnd, &unit); // one character across, one line down
    const int width = (report.right - report.left) * 2 / 3;
    const int line = unit.bottom;
    const int height = line * 6;
    const int left = (report.left + report.right - width) / 2;
    const int top = (report.top + report.bottom - height) / 2;
    const int margin = unit.right;
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    auto make = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y, int cx, int cy) {
        HWND control = CreateWindowExW(0, cls, text, WS_CHILD | style, x, y, cx, cy, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_hInstance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    m_progressPanel = make(L"Static", L"", SS_ETCHEDFRAME | SS_WHITERECT, kIdProgressPanel, left, top, width, height);
    m_progressText = make(L"Static", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kIdProgressText, left + margin,
                          top + line / 2, width - 2 * margin, line);
    m_progressBar = make(PROGRESS_CLASSW, L"", 0, kIdProgressBar, left + margin, top + line * 2,
                         width - 2 * margin, line);
    const int buttonWidth = unit.right * 12;
    m_btnCancelCheck = make(L"Button", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, kIdCancelCheck,
                            left + width - margin - buttonWidth, top + line * 3 + line / 2, buttonWidth, line * 2);
}

void CMainDlg::PlaceOnScreen() {
    RECT frame{};
    GetWindowRect(m_hWnd, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const core::ScreenRect place =
        core::PlaceWindow(frame.right - frame.left, frame.bottom - frame.top,
                          {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(m_hWnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::OnCommand(int id, int notification, HWND control) {
    if (id == res::IDC_LINK && control != nullptr) {
        if (notification == STN_CLICKED) {
            m_linkLabel.OnLinkClicked();
        }
        return;
    }
    if (id == kIdCancelCheck && control != nullptr) {
        CancelCheck();
        return;
    }
    // A button click and a menu choice carry 0, an accelerator 1; an edit control's notifications are none of
    // the window's commands.
    if (notification != 0 && notification != 1) {
        return;
    }
    const int encodingIndex = id - kEncodingCommandFirst;
    if (encodingIndex >= 0 && encodingIndex < static_cast<int>(std::size(core::kEncodingChoices))) {
        OnEncoding(core::kEncodingChoices[encodingIndex].encoding);
        return;
    }
    for (const CommandEntry& entry : CommandTable::kEntries) {
        if (entry.id == id) {
            (this->*entry.handler)();
            return;
        }
    }
}

void CMainDlg::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const int x = (client.right - client.left - cxIcon + 1) / 2;
    const int y = (client.bottom - client.top - cyIcon + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
}

void CMainDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case kWatchTimer:
        if (m_desktop.findTopLevelWindow(kGameWindowTitle)) {
            OnCancel();
        }
        break;
    case kCheckTimer:
        OnCheckTick();
        break;
    case kLaunchTimer:
        OnLaunchTick();
        break;
    default:
        break;
    }
}

void CMainDlg::OnDropFiles(HDROP drop) {
    // The window checks one menu: a drop of one file selects it, as Select Menu to Check would.
    std::wstring path;
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        path.resize(DragQueryFileW(drop, 0, nullptr, 0));
        DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size() + 1));
    }
    DragFinish(drop);
    if (!path.empty()) {
        SelectMenu(path);
    }
}

void CMainDlg::OnStartCheck() {
    if (m_job) {
        return;
    }
    m_job = std::make_unique<core::CheckJob>(m_menuFiles);
    m_checkStart = std::chrono::steady_clock::now();
    SetTimer(m_hWnd, kCheckTimer, kCheckIntervalMs, nullptr);
}

void CMainDlg::OnCheckTick() {
    if (!m_job) {
        KillTimer(m_hWnd, kCheckTimer);
        return;
    }
    if (m_job->Finished()) {
        FinishCheck();
        return;
    }
    if (m_job->Cancelled()) {
        // A named pipe may need another knock before the check notices.
        m_job->Cancel();
    }
    if (std::chrono::steady_clock::now() - m_checkStart < std::chrono::milliseconds(core::kShowProgressAfterMs)) {
        return;
    }
    const std::uint64_t read = m_job->BytesRead();
    const auto& size = m_job->FileSize();
    const std::wstring text =
        m_job->Cancelled() ? std::wstring(L"Cancelling the check...")
                           : ReportToWindowText("Checking " + m_menuFiles.g_menuFileName + ": " +
                                                core::CheckProgressText(read, size));
    SetWindowTextW(m_progressText, text.c_str());
    const LONG_PTR style = GetWindowLongPtrW(m_progressBar, GWL_STYLE);
    if (size && *size > 0) {
        if (style & PBS_MARQUEE) {
            SendMessageW(m_progressBar, PBM_SETMARQUEE, FALSE, 0);
            SetWindowLongPtrW(m_progressBar, GWL_STYLE, style & ~PBS_MARQUEE);
        }
        SendMessageW(m_progressBar, PBM_SETRANGE32, 0, 1000);
        const double part = std::min(1.0, static_cast<double>(read) / static_cast<double>(*size));
        SendMessageW(m_progressBar, PBM_SETPOS, static_cast<WPARAM>(part * 1000), 0);
    } else if (!(style & PBS_MARQUEE)) {
        // The end of a pipe or a device is unknown: the bar only shows that the check goes on.
        SetWindowLongPtrW(m_progressBar, GWL_STYLE, style | PBS_MARQUEE);
        SendMessageW(m_progressBar, PBM_SETMARQUEE, TRUE, 0);
    }
    if (!IsWindowVisible(m_progressPanel)) {
        for (HWND control : {m_progressPanel, m_progressText, m_progressBar, m_btnCancelCheck}) {
            SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        }
        SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_btnCancelCheck), TRUE);
    }
}

void CMainDlg::FinishCheck() {
    KillTimer(m_hWnd, kCheckTimer);
    m_strReport = m_job->TakeReport();
    m_job.reset();
    const HWND focus = GetFocus();
    for (HWND control : {m_progressPanel, m_progressText, m_progressBar, m_btnCancelCheck}) {
        ShowWindow(control, SW_HIDE);
    }
    if (focus == m_btnCancelCheck) {
        SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_hWnd, res::IDOK)), TRUE);
    }
    InvalidateRect(GetDlgItem(m_hWnd, res::IDC_REPORT), nullptr, TRUE);
    UpdateData();
}

void CMainDlg::CancelCheck() {
    if (m_job) {
        m_job->Cancel();
    }
}

void CMainDlg::OnSelectMenuToCheck() {
    // Room for the longest path Windows knows; the name box starts with "(all files)".
    std::wstring file(32768, L'\0');
    const std::wstring_view initial = kInitialFileName;
    std::copy(initial.begin(), initial.end(), file.begin());
    static constexpr wchar_t kFilter[] = L"All Files (*.*)\0*.*\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // The chosen file need not exist; a check of a missing file says so.
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    BOOL chosen = FALSE;
    RunNestedModal([&] { chosen = GetOpenFileNameW(&dialog); });
    if (!chosen) {
        return;
    }
    file.resize(wcslen(file.c_str()));
    SelectMenu(file);
}

void CMainDlg::SelectMenu(const std::wstring& path) {
    // The report is about to name another file; a check of the one before has nothing left to say.
    KillTimer(m_hWnd, kCheckTimer);
    m_job.reset();
    for (HWND control : {m_progressPanel, m_progressText, m_progressBar, m_btnCancelCheck}) {
        ShowWindow(control, SW_HIDE);
    }
    const SelectedMenu selected = SelectMenuPath(path);
    m_menuFiles.g_menuPath = Utf8(selected.path);
    m_menuFiles.g_menuFileName = Utf8(selected.fileName);
    // The chosen file's folder becomes the current one: File/Open in Notepad passes the bare name, and Help
    // looks for the pack's readme.html there.
    SetCurrentDirectoryW(selected.folder.c_str());

    replace(kNewMenuSelected);
    append(m_menuFiles.g_menuPath);
    append(kNewMenuHint);
    refresh();
}

void CMainDlg::OnOpenMenuInNotepad() {
    Follow(m_desktop.startTextEditor(m_menuFiles.g_menuPath), core::LaunchPurpose::TextEditor,
           m_menuFiles.g_menuPath);
}

void CMainDlg::OnFileOpenInNotepad() {
    Follow(m_desktop.startTextEditor(m_menuFiles.g_menuFileName), core::LaunchPurpose::TextEditor,
           m_menuFiles.g_menuFileName);
}

void CMainDlg::OnExit() {
    OnCancel();
}

void CMainDlg::OnHelpAbout() {
    RunNestedModal([this] { CAboutDlg(m_hInstance).DoModal(m_hWnd); });
}

void CMainDlg::OnHelpReadme() {
    const std::string page = HelpPageForCurrentFolder();
    Follow(m_desktop.startHelpPage(page), core::LaunchPurpose::HelpPage, page);
}

void CMainDlg::OnEncoding(core::TextEncoding encoding) {
    m_encodingChoice = encoding;
    const auto& choices = core::kEncodingChoices;
    const auto chosen = std::find_if(std::begin(choices), std::end(choices),
                                     [&](const core::EncodingChoice& c) { return c.encoding == encoding; });
    const int last = kEncodingCommandFirst + static_cast<int>(std::size(choices)) - 1;
    CheckMenuRadioItem(m_encodingMenu, kEncodingCommandFirst, last,
                       kEncodingCommandFirst + static_cast<int>(chosen - std::begin(choices)), MF_BYCOMMAND);
    UpdateData();
}

void CMainDlg::OnCancel() {
    CancelCheck();
    if (m_nNestedModal > 0) {
        m_bEndPending = true;
        return;
    }
    EndDialog();
}

void CMainDlg::EndDialog() {
    m_bEnded = true;
    // Wakes the window's loop, which then ends.
    PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

template <typename Run>
void CMainDlg::RunNestedModal(Run run) {
    ++m_nNestedModal;
    run();
    --m_nNestedModal;
    if (m_nNestedModal == 0 && m_bEndPending) {
        m_bEndPending = false;
        EndDialog();
    }
}

void CMainDlg::Follow(std::unique_ptr<platform::Launch> launch, core::LaunchPurpose purpose,
                      std::string target) {
    if (launch->decided()) {
        if (const auto failure = launch->failure()) {
            ShowLaunchFailure(purpose, target, *failure);
        }
        return;
    }
    m_launches.push_back({std::move(launch), purpose, std::move(target)});
    SetTimer(m_hWnd, kLaunchTimer, kLaunchIntervalMs, nullptr);
}

void CMainDlg::OnLaunchTick() {
    std::vector<FollowedLaunch> ended;
    for (auto it = m_launches.begin(); it != m_launches.end();) {
        if (it->launch->decided()) {
            ended.push_back(std::move(*it));
            it = m_launches.erase(it);
        } else {
            ++it;
        }
    }
    if (m_launches.empty()) {
        KillTimer(m_hWnd, kLaunchTimer);
    }
    for (const FollowedLaunch& launch : ended) {
        if (const auto failure = launch.launch->failure()) {
            ShowLaunchFailure(launch.purpose, launch.target, *failure);
        }
    }
}

void CMainDlg::ShowLaunchFailure(core::LaunchPurpose purpose, const std::string& target,
                                 const platform::LaunchFailure& failure) {
    const std::wstring text = ReportToWindowText(core::LaunchFailureMessage(purpose, target, failure));
    RunNestedModal([&] { MessageBoxW(m_hWnd, text.c_str(), L"Quorvel", MB_OK | MB_ICONWARNING); });
}

void CMainDlg::replace(std::string_view text) {
    m_strReport.assign(text);
}

void CMainDlg::append(std::string_view text) {
    m_strReport.append(text);
}

void CMainDlg::refresh() {
    UpdateData();
}

void CMainDlg::UpdateData() {
    if (m_hWnd == nullptr) {
        return;
    }
    // A report too long for a text box shows its beginning; the report itself stays whole.
    const std::string_view shown(m_strReport.data(), core::DisplayedReportBytes(m_strReport));

    core::TextEncoding detected = core::TextEncoding::Automatic;
    const std::string legacyLines = core::NonUtf8Lines(shown);
    if (!legacyLines.empty()) {
        detected = core::EncodingFromDetectorName(platform::detectLegacyEncoding(legacyLines).value_or(""));
    }
    if (m_encodingMenu != nullptr) {
        // Automatic names the code page it found, for a report that has lines in one.
        std::string automatic = "Automatic";
        for (const core::EncodingChoice& choice : core::kEncodingChoices) {
            if (choice.encoding == detected && detected != core::TextEncoding::Automatic) {
                automatic += " (" + std::string(choice.menuText.substr(0, choice.menuText.find(" ("))) + ")";
            }
        }
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING;
        std::wstring text = Wide(automatic);
        item.dwTypeData = text.data();
        SetMenuItemInfoW(m_encodingMenu, kEncodingCommandFirst, FALSE, &item);
    }

    const core::ReportEncoding encoding = core::ResolveEncoding(m_encodingChoice, detected);
    std::wstring text = ReportToWindowText(shown, encoding);
    if (shown.size() < m_strReport.size()) {
        text += ReportToWindowText(core::CutReportMark(shown.size(), m_strReport.size()));
    }
    const HWND box = GetDlgItem(m_hWnd, res::IDC_REPORT);
    SetWindowTextW(box, text.c_str());
    // The memory of a large report that was replaced goes back to the system.
    platform::releaseFreedMemory();
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

} // namespace quorvel::app::win32
