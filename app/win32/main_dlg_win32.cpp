#include "app/win32/main_dlg_win32.h"

#include "app/core/link_address.h"
#include "app/core/menu_bar.h"
#include "app/core/placement.h"
#include "app/core/progress_panel.h"
#include "app/core/report_display.h"
#include "app/win32/about_dlg_win32.h"
#include "app/win32/dialog_scaler_win32.h"
#include "app/win32/files_win32.h"
#include "platform/win32/system_menu_win32.h"
#include "platform/win32/wide_text.h"
#include "res/resource.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quorvel::app::win32 {

namespace {

using platform::win32::Utf8;
using platform::win32::Wide;

// The window's timers, one for each of the core's.
UINT_PTR TimerId(core::WindowTimer timer) {
    return static_cast<UINT_PTR>(timer) + 1;
}

// Controls and commands the window adds to its template at run time, numbered above the template's.
constexpr int kIdCancelCheck = 1010;
constexpr int kIdProgressText = 1011;
constexpr int kIdProgressBar = 1012;
constexpr int kIdProgressPanel = 1013;
constexpr UINT kEncodingCommandFirst = 32800;

// The menu command of the encoding choice at `index`.
UINT EncodingCommand(std::size_t index) {
    return kEncodingCommandFirst + static_cast<UINT>(index);
}

// Room for the report box's text: far beyond what a report shows (a very long one shows its beginning).
constexpr WPARAM kReportTextLimit = 0x7FFFFFFE;

// The name box of Select Menu to Check starts with this.
constexpr wchar_t kInitialFileName[] = L"(all files)";

const wchar_t* WideText(std::u16string_view text) {
    return reinterpret_cast<const wchar_t*>(text.data());
}

} // namespace

CMainDlg::CMainDlg(HINSTANCE instance, platform::Desktop& desktop)
    : m_hInstance(instance), m_linkLabel(desktop), m_core(*this, desktop) {
    m_hIcon = LoadIconW(instance, MAKEINTRESOURCEW(res::IDI_APP_ICON));
    // F1 opens the help page, from wherever the focus is.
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
    // A modal loop of the window's own: the dialog manager's knows no accelerators.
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
            (m_menuPreview && m_menuPreview->TranslateDialogKey(message)) ||
            IsDialogMessageW(m_hWnd, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return res::IDCANCEL;
}

bool CMainDlg::PreTranslateMessage(MSG& message) {
    m_linkLabel.RelayEvent(message);
    // Ctrl+A selects the whole report box, so that Ctrl+C copies the whole report.
    if (message.message == WM_KEYDOWN && message.wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) &&
        message.hwnd == GetDlgItem(m_hWnd, res::IDC_REPORT)) {
        SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
        return true;
    }
    // What Escape does is the core's: cancel a running check, close the window, or nothing right after an
    // Alt key that opened no menu. Every other key ends that moment.
    if (message.message == WM_KEYDOWN && (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd))) {
        if (message.wParam == VK_ESCAPE) {
            m_core.OnKeyDown(core::DialogKey::Escape);
            return true;
        }
        m_core.OnKeyDown(core::DialogKey::Other);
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
        // The About item; the system's own move, size, minimise and close go on to it.
        return m_core.OnSysCommand(static_cast<unsigned>(wParam)) ? TRUE : FALSE;
    case WM_PAINT:
        if (IsIconic(m_hWnd)) {
            OnPaint();
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(m_hIcon);
    case WM_TIMER:
        for (core::WindowTimer timer : {core::WindowTimer::GameWatch, core::WindowTimer::CheckProgress,
                                        core::WindowTimer::LaunchFollow}) {
            if (wParam == TimerId(timer)) {
                m_core.OnTimer(timer);
            }
        }
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == m_linkLabel.Window()) {
            return reinterpret_cast<INT_PTR>(m_linkLabel.OnCtlColor(reinterpret_cast<HDC>(wParam)));
        }
        return FALSE;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_MENUCHAR:
        // Alt and a letter: the titles carry no mnemonic mark, and Wine, unlike Windows, does not fall back
        // to their first letters. The core names the menu; the menu bar then opens it.
        if (reinterpret_cast<HMENU>(lParam) == GetMenu(m_hWnd)) {
            if (const auto menu = m_core.OnMenuKey(LOWORD(wParam))) {
                SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, MAKELONG(*menu, MNC_EXECUTE));
                return TRUE;
            }
        }
        return FALSE;
    case WM_DPICHANGED:
        PlaceOnScreen(reinterpret_cast<const RECT*>(lParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CMainDlg::OnInitDialog() {
    // The link label is attached to its control, the report box given room for a long report.
    m_linkLabel.Attach(GetDlgItem(m_hWnd, res::IDC_LINK));
    SendDlgItemMessageW(m_hWnd, res::IDC_REPORT, EM_SETLIMITTEXT, kReportTextLimit, 0);
    SetWindowSubclass(GetDlgItem(m_hWnd, res::IDC_REPORT), ReportBoxProc, 0,
                      reinterpret_cast<DWORD_PTR>(this));
    CreateEncodingMenu();
    CreateProgressPanel();
    m_menuPreview = std::make_unique<CMenuPreview>(m_hInstance, m_hWnd);

    wchar_t aboutText[256] = {};
    LoadStringW(m_hInstance, res::IDS_ABOUTBOX, aboutText, static_cast<int>(std::size(aboutText)));
    platform::win32::appendSystemMenuItem(reinterpret_cast<std::uintptr_t>(m_hWnd), res::IDM_ABOUTBOX,
                                          Utf8(aboutText));
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    m_linkLabel.SetLinkURL(core::LinkAddress(core::ConfiguredLinkAddress(), win32::InstalledHelpPage()));
    DragAcceptFiles(m_hWnd, TRUE);
    PlaceOnScreen();

    m_core.OnInitDialog();
    if (!m_startMenu.empty()) {
        m_core.SelectMenu(Utf8(m_startMenu));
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
    std::size_t index = 0;
    for (const core::EncodingChoice& choice : core::kEncodingChoices) {
        AppendMenuW(m_encodingMenu, MF_STRING, EncodingCommand(index), Wide(choice.menuText).c_str());
        if (choice.encoding == core::TextEncoding::Automatic) {
            AppendMenuW(m_encodingMenu, MF_SEPARATOR, 0, nullptr);
        }
        ++index;
    }
    InsertMenuW(bar, static_cast<UINT>(GetMenuItemCount(bar) - 1), MF_BYPOSITION | MF_POPUP,
                reinterpret_cast<UINT_PTR>(m_encodingMenu), Wide(core::kEncodingMenuTitle).c_str());
    CheckMenuRadioItem(m_encodingMenu, EncodingCommand(0), EncodingCommand(index - 1), EncodingCommand(0),
                       MF_BYCOMMAND);
    DrawMenuBar(m_hWnd);
}

// A panel over the middle of the report box, shown while a long check runs, where the core places it.
void CMainDlg::CreateProgressPanel() {
    const core::ProgressPanelPlace place = core::ProgressPanelIn(res::main_dialog::kReport);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    auto make = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                    const res::DialogRect& units) {
        RECT rect{units.x, units.y, units.x + units.cx, units.y + units.cy};
        MapDialogRect(m_hWnd, &rect);
        HWND control =
            CreateWindowExW(0, windowClass, text, WS_CHILD | style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_hInstance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    m_progressPanel = make(L"Static", L"", SS_ETCHEDFRAME, kIdProgressPanel, place.panel);
    m_progressText = make(L"Static", L"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, kIdProgressText, place.text);
    m_progressBar = make(PROGRESS_CLASSW, L"", 0, kIdProgressBar, place.bar);
    m_btnCancelCheck = make(L"Button", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, kIdCancelCheck, place.cancel);
    SendMessageW(m_progressBar, PBM_SETRANGE32, 0, 1000);
}

void CMainDlg::PlaceOnScreen(const RECT* suggested, UINT dpi) {
    if (!m_scaler) {
        m_scaler = std::make_unique<DialogScaler>(m_hWnd);
    }
    RECT frame{};
    GetWindowRect(m_hWnd, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(suggested != nullptr ? MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)
                                         : MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY),
                    &monitor);
    const RECT& work = monitor.rcWork;
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    // A new DPI lays the template out in its font at that DPI; a window wider or taller than the work area
    // in a smaller one, so that its caption and its close button can be reached.
    if (suggested != nullptr || size.cx > work.right - work.left || size.cy > work.bottom - work.top) {
        size = m_scaler->Relayout(suggested != nullptr ? dpi : m_scaler->Dpi(), work);
    }
    std::optional<core::ScreenRect> around;
    if (suggested != nullptr) {
        around = core::ScreenRect{suggested->left, suggested->top, size.cx, size.cy};
    }
    const core::ScreenRect place = core::PlaceWindow(
        size.cx, size.cy, {work.left, work.top, work.right - work.left, work.bottom - work.top}, around);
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
        m_core.CancelCheck();
        return;
    }
    // A button click and a menu choice carry 0, an accelerator 1; the report box's notifications are none
    // of the window's commands.
    if (notification != 0 && notification != 1) {
        return;
    }
    const int encodingIndex = id - static_cast<int>(kEncodingCommandFirst);
    if (encodingIndex >= 0 && encodingIndex < static_cast<int>(std::size(core::kEncodingChoices))) {
        OnEncoding(core::kEncodingChoices[encodingIndex].encoding);
        return;
    }
    m_core.OnCmdMsg(id);
}

void CMainDlg::OnEncoding(core::TextEncoding encoding) {
    const auto& choices = core::kEncodingChoices;
    const auto chosen = std::find_if(std::begin(choices), std::end(choices),
                                     [&](const core::EncodingChoice& c) { return c.encoding == encoding; });
    CheckMenuRadioItem(m_encodingMenu, EncodingCommand(0), EncodingCommand(std::size(choices) - 1),
                       EncodingCommand(static_cast<std::size_t>(chosen - std::begin(choices))), MF_BYCOMMAND);
    m_core.OnEncoding(encoding);
}

void CMainDlg::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const core::IconOrigin origin =
        core::MinimisedIconOrigin(client.right - client.left, client.bottom - client.top,
                                  GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    DrawIcon(dc, origin.x, origin.y, m_hIcon);
    EndPaint(m_hWnd, &paint);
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
        m_core.SelectMenu(Utf8(path));
    }
}

LRESULT CALLBACK CMainDlg::ReportBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
    if (message == WM_COPY && reinterpret_cast<CMainDlg*>(self)->CopyWholeReport(window)) {
        return 0;
    }
    if (message == WM_LBUTTONDBLCLK) {
        // The box selects the word first, as always; the selection's start is on the clicked line.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // Text the user typed into the box no longer has the report's lines.
        if (SendMessageW(window, EM_GETMODIFY, 0, 0) == 0) {
            DWORD start = 0;
            SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
            const auto line = static_cast<std::size_t>(SendMessageW(window, EM_LINEFROMCHAR, start, 0));
            reinterpret_cast<CMainDlg*>(self)->m_core.OnReportDoubleClick(line);
        }
        return result;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ReportBoxProc, 0);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

bool CMainDlg::CopyWholeReport(HWND box) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool wholeBox = start == 0 && end >= static_cast<DWORD>(GetWindowTextLengthW(box));
    // What the user typed into the box is theirs to copy; the report only while the box still shows it.
    if (!wholeBox || SendMessageW(box, EM_GETMODIFY, 0, 0) != 0) {
        return false;
    }
    const std::u16string text = core::ReportCopiedText(m_core.ReportText(), m_reportEncoding, u"\r\n");
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
        return false;
    }
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(m_hWnd)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
    }
    CloseClipboard();
    return true;
}

void CMainDlg::ShowReport(const core::ReportView& view) {
    m_reportEncoding = view.encoding;
    if (m_encodingMenu != nullptr) {
        std::u16string automatic(view.automatic);
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING;
        item.dwTypeData = reinterpret_cast<wchar_t*>(automatic.data());
        SetMenuItemInfoW(m_encodingMenu, kEncodingCommandFirst, FALSE, &item);
    }
    const HWND box = GetDlgItem(m_hWnd, res::IDC_REPORT);
    SetWindowTextW(box, WideText(view.text));
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void CMainDlg::ShowCheckProgress(const core::CheckProgressView& progress) {
    SetWindowTextW(m_progressText, WideText(progress.text));
    const LONG_PTR style = GetWindowLongPtrW(m_progressBar, GWL_STYLE);
    if (progress.permille) {
        if (style & PBS_MARQUEE) {
            SendMessageW(m_progressBar, PBM_SETMARQUEE, FALSE, 0);
            SetWindowLongPtrW(m_progressBar, GWL_STYLE, style & ~PBS_MARQUEE);
        }
        SendMessageW(m_progressBar, PBM_SETPOS, static_cast<WPARAM>(*progress.permille), 0);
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

void CMainDlg::HideCheckProgress() {
    if (!IsWindowVisible(m_progressPanel)) {
        return;
    }
    const bool hadFocus = GetFocus() == m_btnCancelCheck;
    for (HWND control : {m_progressPanel, m_progressText, m_progressBar, m_btnCancelCheck}) {
        ShowWindow(control, SW_HIDE);
    }
    if (hadFocus) {
        SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_hWnd, res::IDOK)), TRUE);
    }
    InvalidateRect(GetDlgItem(m_hWnd, res::IDC_REPORT), nullptr, TRUE);
}

void CMainDlg::StartTimer(core::WindowTimer timer, int periodMs) {
    SetTimer(m_hWnd, TimerId(timer), static_cast<UINT>(periodMs), nullptr);
}

void CMainDlg::StopTimer(core::WindowTimer timer) {
    KillTimer(m_hWnd, TimerId(timer));
}

std::optional<std::string> CMainDlg::RunFileDialog() {
    // Room for the longest path Windows knows; the name box starts with "(all files)".
    std::wstring file(32768, L'\0');
    std::copy(std::begin(kInitialFileName), std::end(kInitialFileName), file.begin());
    static constexpr wchar_t kFilter[] = L"All Files (*.*)\0*.*\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // The chosen file need not exist (a check of a missing file says so); the read-only box is hidden.
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    file.resize(wcslen(file.c_str()));
    return Utf8(file);
}

void CMainDlg::RunAboutBox() {
    CAboutDlg(m_hInstance).DoModal(m_hWnd);
}

void CMainDlg::RunErrorBox(std::u16string_view text) {
    const std::u16string message(text);
    MessageBoxW(m_hWnd, WideText(message), L"Quorvel", MB_OK | MB_ICONWARNING);
}

bool CMainDlg::RunFixDialog(std::u16string_view text, bool canWrite) {
    const std::u16string message(text);
    const UINT buttons = canWrite ? MB_OKCANCEL | MB_ICONQUESTION : MB_OK | MB_ICONINFORMATION;
    // The box answers with the system's IDOK, which the resource header names as the dialogs' OK button.
    return MessageBoxW(m_hWnd, WideText(message), L"Fix Menu", buttons) == res::IDOK && canWrite;
}

void CMainDlg::EndDialog(int) {
    m_bEnded = true;
    // Wakes the window's loop, which then ends.
    PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

std::vector<std::string> CMainDlg::HelpPagePlaces() const {
    return {win32::HelpPagePlace()};
}

std::string CMainDlg::InstalledHelpPage() const {
    return win32::InstalledHelpPage();
}

bool CMainDlg::OpenMenuPreview() {
    return m_menuPreview->Open();
}

void CMainDlg::SetGameView(const std::string& fileName, const core::GameView& view,
                           const core::ReportEncoding& encoding) {
    m_menuPreview->SetGameView(fileName, view, encoding);
}

void CMainDlg::SetPreviewNotice(const std::string& fileName, core::PreviewNotice notice) {
    m_menuPreview->SetNotice(fileName, notice);
}

void CMainDlg::SetMenuTextEncoding(const core::ReportEncoding& encoding) {
    m_menuPreview->SetEncoding(encoding);
}

} // namespace quorvel::app::win32
