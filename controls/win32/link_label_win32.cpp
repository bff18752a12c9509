/*
 * Turns an existing Win32 static control into a link by subclassing it. Mouse moves and timer
 * ticks are forwarded to m_core. The core calls back through Caption, MeasureForFit, MoveTo,
 * SetUnderlined, SetToolTip, InvalidateWithErase and the timer methods, which act on m_hWnd.
 * Attach must come first, since every callback uses m_hWnd. OnCtlColor colours the caption over
 * the background that WM_ERASEBKGND painted. RelayEvent must be given the control's messages for
 * the tooltip to see the pointer.
 */
#include "controls/win32/link_label_win32.h"

#include "platform/win32/wide_text.h"

#include <commctrl.h>

namespace quorvel::controls::win32 {

namespace {

using app::core::LinkTimer;
using platform::win32::Utf8;
using platform::win32::Wide;

// The subclass id pairs SubclassProc's installation with its removal. The tool id names the single
// tool for both adding it and updating its text.
constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kToolId = 1;

// OnMessage compares WM_TIMER's wParam against these ids. Only the launch id is singled out; any
// other tick counts as hover.
UINT_PTR TimerId(LinkTimer timer) {
    return timer == LinkTimer::Hover ? 100 : 101;
}

// The buffer holds the text length plus its terminator. It is then cut to the count GetWindowTextW
// reports, so an empty caption gives an empty string.
std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

CLinkLabel::CLinkLabel(platform::Desktop& desktop) : m_core(*this, desktop) {}

// Window calls run only while m_hWnd is set; WM_NCDESTROY clears it. The shared system cursor is
// not destroyed, only the copy LoadHandCursor made.
CLinkLabel::~CLinkLabel() {
    if (m_hWnd != nullptr) {
        KillTimer(m_hWnd, TimerId(LinkTimer::Hover));
        KillTimer(m_hWnd, TimerId(LinkTimer::Launch));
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

// A null control and any second call are ignored, so one object wraps at most one control.
void CLinkLabel::Attach(HWND control) {
    if (control == nullptr || m_hWnd != nullptr) {
        return;
    }
    m_hWnd = control;
    // A click on a static control reaches its parent only with SS_NOTIFY.
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) | SS_NOTIFY);

    // Copies of the control's font, plain and underlined; the control keeps its own until the first hover.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    // A control that never received WM_SETFONT reports no font, so the stock GUI font is used,
    // then the stock variable-pitch font.
    if (font == nullptr) {
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    if (font == nullptr) {
        font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    }
    // Both fonts are built from one description and differ only in the underline. They belong to
    // this object and are deleted in the destructor.
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    m_fontNormal = CreateFontIndirectW(&description);
    description.lfUnderline = TRUE;
    m_fontUnderline = CreateFontIndirectW(&description);

    LoadHandCursor();
    // The reference data is this object's address, so the object must stay alive until the
    // destructor or WM_NCDESTROY removes the subclass.
    SetWindowSubclass(m_hWnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    m_core.Attach();
}

// The colour is asked of the core at each call, so a change to hover or visited shows at the next
// paint.
HBRUSH CLinkLabel::OnCtlColor(HDC dc) const {
    SetTextColor(dc, m_core.TextColour().ColorRef());
    SetBkMode(dc, TRANSPARENT);
    // The caption goes over what WM_ERASEBKGND painted.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// TTM_RELAYEVENT takes a modifiable MSG, hence the copy. Messages for other windows are not passed
// on.
void CLinkLabel::RelayEvent(const MSG& message) const {
    if (m_wndTip != nullptr && message.hwnd == m_hWnd) {
        MSG copy = message;
        SendMessageW(m_wndTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
    }
}

std::string CLinkLabel::Caption() const {
    return Utf8(WindowText(m_hWnd));
}

void CLinkLabel::SetCaption(const std::string& caption) {
    SetWindowTextW(m_hWnd, Wide(caption).c_str());
}

// The window rectangle is mapped from screen into parent client coordinates, the coordinates
// SetWindowPos expects for a child in MoveTo. Without a parent it stays in screen coordinates.
app::core::LinkFitInput CLinkLabel::MeasureForFit() const {
    app::core::LinkFitInput in;
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    if (HWND parent = GetParent(m_hWnd)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    }
    in.window = {window.left, window.top, window.right, window.bottom};
    RECT client{};
    GetClientRect(m_hWnd, &client);
    in.clientWidth = client.right - client.left;
    in.clientHeight = client.bottom - client.top;

    // The whole caption as one line, in the underlined font the hover shows.
    const std::wstring caption = WindowText(m_hWnd);
    SIZE extent{};
    HDC dc = GetDC(m_hWnd);
    // The previous font is selected back before the DC is released, leaving the DC as it was.
    HGDIOBJ previous = SelectObject(dc, m_fontUnderline);
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);
    in.textWidth = extent.cx;
    in.textHeight = extent.cy;
    // The whole style word is passed on, including the SS_NOTIFY bit that Attach added.
    in.style = static_cast<unsigned>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
    return in;
}

void CLinkLabel::MoveTo(const app::core::LinkRect& rect) {
    SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLinkLabel::SetUnderlined(bool underlined) {
    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(underlined ? m_fontUnderline : m_fontNormal),
                 TRUE);
}

// tipText must outlive both sends, because lpszText points into it. The first call creates the
// tooltip and its tool; later calls only replace the text.
void CLinkLabel::SetToolTip(const std::string& text) {
    std::wstring tipText = Wide(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    tool.uId = kToolId;
    tool.lpszText = tipText.data();
    if (m_wndTip == nullptr) {
        // The tooltip learns of the pointer only through RelayEvent; its tool keeps the rectangle of now.
        m_wndTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        // The tool's rectangle is fixed here, so later fits or moves of the control leave it
        // unchanged.
        GetClientRect(m_hWnd, &tool.rect);
        SendMessageW(m_wndTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    SendMessageW(m_wndTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The erase flag makes WM_ERASEBKGND repaint the added band below the client area along with the
// rest.
void CLinkLabel::InvalidateWithErase(int extendBelow) {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    client.bottom += extendBelow;
    InvalidateRect(m_hWnd, &client, TRUE);
}

// SetTimer with an id already running replaces that timer, so a restart begins a fresh period.
void CLinkLabel::StartTimer(LinkTimer timer, int periodMs) {
    SetTimer(m_hWnd, TimerId(timer), static_cast<UINT>(periodMs), nullptr);
}

void CLinkLabel::StopTimer(LinkTimer timer) {
    KillTimer(m_hWnd, TimerId(timer));
}

void CLinkLabel::LoadHandCursor() {
    if (m_hHandCursor != nullptr) {
        return;
    }
    // The system cursor is shared, so it is not marked as owned.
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
            // The copy survives FreeLibrary below, which is why it is owned and destroyed in the
            // destructor.
            m_hHandCursor = static_cast<HCURSOR>(CopyIcon(cursor));
            m_bOwnsCursor = m_hHandCursor != nullptr;
        }
        FreeLibrary(module);
    }
}

LRESULT CALLBACK CLinkLabel::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
    auto* label = reinterpret_cast<CLinkLabel*>(self);
    // At WM_NCDESTROY the timers and the subclass are removed and m_hWnd is cleared before default
    // handling runs. The destructor then skips its window calls.
    if (message == WM_NCDESTROY) {
        KillTimer(window, TimerId(LinkTimer::Hover));
        KillTimer(window, TimerId(LinkTimer::Launch));
        RemoveWindowSubclass(window, SubclassProc, kSubclassId);
        label->m_hWnd = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return label->OnMessage(message, wParam, lParam);
}

LRESULT CLinkLabel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // TRUE stops the cursor being set again further on. Without a hand cursor it returns FALSE and
    // passes nothing on.
    case WM_SETCURSOR:
        if (m_hHandCursor != nullptr) {
            SetCursor(m_hHandCursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE:
        m_core.OnMouseMove();
        break;
    case WM_TIMER:
        // A launch tick is consumed here. Hover ticks and mouse moves still reach the default
        // procedure.
        if (wParam == TimerId(LinkTimer::Launch)) {
            m_core.OnLaunchTimer();
            return 0;
        }
        OnHoverTimer();
        break;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(m_hWnd, &client);
        // Looked up at each erase, so that a change of the system's colours shows at once.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        // An opaque ExtTextOutW with no text fills the rectangle in the background colour.
        // Returning TRUE marks the background as erased.
        ExtTextOutW(reinterpret_cast<HDC>(wParam), 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
        return TRUE;
    }
    default:
        break;
    }
    return DefSubclassProc(m_hWnd, message, wParam, lParam);
}

void CLinkLabel::OnHoverTimer() {
    // The pointer where the system saw it when it posted the tick; the right and bottom edges are outside.
    const DWORD position = GetMessagePos();
    // The packed screen coordinates are signed, so the short casts keep negative positions on
    // monitors left of or above the primary. With a client of 0,0,80,20, a pointer at 80,5 counts
    // as outside.
    POINT pointer{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ScreenToClient(m_hWnd, &pointer);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    m_core.OnHoverTimer(PtInRect(&client, pointer) != FALSE);
}

} // namespace quorvel::controls::win32
