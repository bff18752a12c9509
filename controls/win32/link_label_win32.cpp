#include "controls/win32/link_label_win32.h"

#include "controls/win32/fit_to_text.h"
#include "platform/browser_command.h"
#include "platform/win32/wide_text.h"

#include <commctrl.h>

namespace quorvel::controls::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kToolId = 1;

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The rectangle of `window` in its parent's client coordinates (in screen coordinates without a parent).
RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    if (HWND parent = GetParent(window)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

} // namespace

CLinkLabel::CLinkLabel(platform::Desktop& desktop) : m_desktop(desktop) {}

CLinkLabel::~CLinkLabel() {
    if (m_hWnd != nullptr) {
        KillTimer(m_hWnd, kHoverTimerID);
        KillTimer(m_hWnd, kLaunchTimerID);
        RemoveWindowSubclass(m_hWnd, SubclassProc, kSubclassId);
    }
    if (m_wndTip != nullptr) {
        DestroyWindow(m_wndTip);
    }
    if (m_bOwnsCursor) {
        DestroyCursor(m_hHandCursor);
    }
    DeleteObject(m_fontUnderline);
    DeleteObject(m_fontNormal);
}

void CLinkLabel::Attach(HWND control) {
    if (control == nullptr || m_hWnd != nullptr) {
        return;
    }
    m_hWnd = control;
    // A click on a static control reaches its parent only with SS_NOTIFY.
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) | SS_NOTIFY);
    const std::wstring caption = WindowText(m_hWnd);
    if (m_strLinkURL.empty()) {
        m_strLinkURL = platform::win32::Utf8(caption);
    }
    if (caption.empty()) {
        SetWindowTextW(m_hWnd, platform::win32::Wide(m_strLinkURL).c_str());
    }

    HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (font == nullptr) {
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    if (font == nullptr) {
        font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    }
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    m_fontNormal = CreateFontIndirectW(&description);
    description.lfUnderline = TRUE;
    m_fontUnderline = CreateFontIndirectW(&description);

    FitToText();
    LoadHandCursor();

    // The tooltip learns of the pointer only through RelayEvent; its tool keeps the rectangle of now.
    m_wndTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    std::wstring tipText = platform::win32::Wide(m_strLinkURL);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    tool.uId = kToolId;
    GetClientRect(m_hWnd, &tool.rect);
    tool.lpszText = tipText.data();
    SendMessageW(m_wndTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));

    SetWindowSubclass(m_hWnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void CLinkLabel::SetLinkURL(std::string url) {
    m_strLinkURL = std::move(url);
    if (m_hWnd == nullptr) {
        return;
    }
    FitToText();
    std::wstring tipText = platform::win32::Wide(m_strLinkURL);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    tool.uId = kToolId;
    tool.lpszText = tipText.data();
    SendMessageW(m_wndTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

COLORREF CLinkLabel::TextColour() const {
    return m_bHover ? m_clrHover : m_bFollowed ? m_clrVisited : m_clrLink;
}

HBRUSH CLinkLabel::OnCtlColor(HDC dc) const {
    SetTextColor(dc, TextColour());
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CLinkLabel::RelayEvent(const MSG& message) const {
    if (m_wndTip != nullptr && message.hwnd == m_hWnd) {
        MSG copy = message;
        SendMessageW(m_wndTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
    }
}

void CLinkLabel::FitToText() {
    if (m_hWnd == nullptr) {
        return;
    }
    const RECT window = RectInParent(m_hWnd);
    RECT client{};
    GetClientRect(m_hWnd, &client);

    const std::wstring caption = WindowText(m_hWnd);
    SIZE extent{};
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ previous = SelectObject(dc, m_fontUnderline);
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);

    const FitRect fitted = FitRectToText({window.left, window.top, window.right, window.bottom},
                                         client.right - client.left, client.bottom - client.top, extent.cx,
                                         extent.cy, static_cast<unsigned>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)));
    SetWindowPos(m_hWnd, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLinkLabel::LoadHandCursor() {
    if (m_hHandCursor != nullptr) {
        return;
    }
    m_hHandCursor = LoadCursorW(nullptr, IDC_HAND);
    if (m_hHandCursor != nullptr) {
        return;
    }
    // Systems before the hand cursor had one in the Windows help program.
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    const std::wstring helpProgram = std::wstring(folder) + L"\\winhlp32.exe";
    if (HMODULE module = LoadLibraryExW(helpProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        if (HCURSOR cursor = LoadCursorW(module, MAKEINTRESOURCEW(106))) {
            m_hHandCursor = static_cast<HCURSOR>(CopyIcon(cursor));
            m_bOwnsCursor = m_hHandCursor != nullptr;
        }
        FreeLibrary(module);
    }
}

LRESULT CALLBACK CLinkLabel::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        auto* label = reinterpret_cast<CLinkLabel*>(self);
        KillTimer(window, kHoverTimerID);
        KillTimer(window, kLaunchTimerID);
        RemoveWindowSubclass(window, SubclassProc, kSubclassId);
        label->m_hWnd = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return reinterpret_cast<CLinkLabel*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT CLinkLabel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETCURSOR:
        if (m_hHandCursor != nullptr) {
            SetCursor(m_hHandCursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE:
        OnMouseMove();
        break;
    case WM_TIMER:
        if (wParam == kLaunchTimerID) {
            FollowLaunch();
            return 0;
        }
        OnHoverTimer();
        break;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(m_hWnd, &client);
        // Looked up at each erase, so that a change of the system's colours shows at once.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        ExtTextOutW(reinterpret_cast<HDC>(wParam), 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
        return TRUE;
    }
    default:
        break;
    }
    return DefSubclassProc(m_hWnd, message, wParam, lParam);
}

void CLinkLabel::OnMouseMove() {
    if (m_bHover) {
        return;
    }
    m_bHover = true;
    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontUnderline), TRUE);
    InvalidateRect(m_hWnd, nullptr, TRUE);
    SetTimer(m_hWnd, kHoverTimerID, kHoverTimerPeriodMs, nullptr);
}

void CLinkLabel::OnHoverTimer() {
    // The pointer where the system saw it when it posted the tick; the right and bottom edges are outside.
    const DWORD position = GetMessagePos();
    POINT pointer{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ScreenToClient(m_hWnd, &pointer);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    if (PtInRect(&client, pointer)) {
        return;
    }
    m_bHover = false;
    KillTimer(m_hWnd, kHoverTimerID);
    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontNormal), TRUE);
    // The underline may reach below the caption.
    client.bottom += kHoverEndRepaintBelow;
    InvalidateRect(m_hWnd, &client, TRUE);
}

// The shell first; when it cannot open the address, the command registered for web pages, with the
// address its own argument. A launch Windows decides at once; one that takes a while is looked at by a timer.
void CLinkLabel::OnLinkClicked() {
    m_bHover = false;
    if (m_launch) {
        return; // the click before is still being followed
    }
    if (m_strLinkURL.empty()) {
        EndClick(true);
        return;
    }
    m_launch = m_desktop.startUrl(m_strLinkURL);
    m_bLastTry = false;
    FollowLaunch();
}

void CLinkLabel::FollowLaunch() {
    while (m_launch && m_launch->decided()) {
        if (!m_launch->failure()) {
            EndClick(true);
            return;
        }
        std::optional<std::string> command;
        if (!m_bLastTry) {
            command = m_desktop.registeredWebBrowserCommand();
        }
        if (!command) {
            EndClick(false);
            return;
        }
        m_launch = m_desktop.startBrowserCommand(platform::cutBrowserPlaceholder(*command), m_strLinkURL);
        m_bLastTry = true;
    }
    if (m_launch && m_hWnd != nullptr) {
        SetTimer(m_hWnd, kLaunchTimerID, kLaunchTimerPeriodMs, nullptr);
    }
}

void CLinkLabel::EndClick(bool opened) {
    m_launch.reset();
    if (m_hWnd != nullptr) {
        KillTimer(m_hWnd, kLaunchTimerID);
    }
    m_bFollowed = opened;
    if (!opened) {
        // The colour follows at the next repaint; the beep is the only sign now.
        m_desktop.warningBeep();
        return;
    }
    if (m_hWnd != nullptr) {
        InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

} // namespace quorvel::controls::win32
