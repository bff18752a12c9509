/*
 * Rescales a template dialog: the constructor reads each child's current pixel rectangle back into
 * dialog units with the dialog's own base units, and Relayout turns them into pixels again with
 * base units measured from a newly created font. The scaler owns that font, deleting the previous
 * one when a layout replaces it and the last one in its destructor.
 */
#include "app/win32/dialog_scaler_win32.h"

#include <algorithm>

namespace quorvel::app::win32 {

namespace {

// The DPI `window` is shown at: the monitor's where the system tells it per window, else the system's.
UINT DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // GetDpiForWindow is looked up at run time, so user32 without it still works; the screen's
    // LOGPIXELSY is used instead.
    const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    // A failing device context falls back to 96, the standard system DPI.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// A dialog unit in pixels, as the dialog manager measures a font: a quarter of the average width of the
// Latin letters across, an eighth of the font's height down (in quarters and eighths).
SIZE BaseUnits(HFONT font) {
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE letters{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Example: 52 letters 364 pixels wide give 364 / 26 = 14, then (14 + 1) / 2 = 7, the average
    // letter width rounded.
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

RECT InPixels(const RECT& units, SIZE base) {
    // Horizontal values scale by base.cx / 4 and vertical ones by base.cy / 8, rounded by MulDiv:
    // 50 units at base.cx 7 give 88 pixels.
    return {MulDiv(units.left, base.cx, 4), MulDiv(units.top, base.cy, 8), MulDiv(units.right, base.cx, 4),
            MulDiv(units.bottom, base.cy, 8)};
}

} // namespace

DialogScaler::DialogScaler(HWND dialog) : m_dialog(dialog), m_dpi(DpiOf(dialog)) {
    // The dialog's current font, at its original DPI, is the starting point of every later size.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof m_font, &m_font);
    // MapDialogRect turns 4 by 8 units into the dialog's pixels, the ratio that reads the
    // children's pixels back into units.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    const auto units = [&](LONG x, LONG y, LONG cx, LONG cy) {
        // At 7 pixels per 4 units, a control 175 pixels wide is 100 units.
        return RECT{MulDiv(x, 4, unit.right), MulDiv(y, 8, unit.bottom), MulDiv(cx, 4, unit.right),
                    MulDiv(cy, 8, unit.bottom)};
    };
    RECT client{};
    GetClientRect(dialog, &client);
    const RECT clientUnits = units(0, 0, client.right, client.bottom);
    m_clientUnits = {clientUnits.right, clientUnits.bottom};
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        // Screen coordinates become the dialog's client coordinates, where the template's units
        // are measured from.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        // Right and bottom hold width and height here, which InPixels passes on to SetWindowPos as
        // cx and cy.
        m_controls.push_back(
            {child, units(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)});
    }
}

DialogScaler::~DialogScaler() {
    if (m_ownFont != nullptr) {
        DeleteObject(m_ownFont);
    }
}

SIZE DialogScaler::Relayout(UINT dpi, const RECT& workArea) {
    const LONG style = GetWindowLongW(m_dialog, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(m_dialog, GWL_EXSTYLE);
    const bool hasMenu = GetMenu(m_dialog) != nullptr;
    // The font's height is scaled from the dialog's DPI to the new one: 16 pixels at 96 become 24
    // at 144.
    const int fullHeight = MulDiv(m_font.lfHeight < 0 ? -m_font.lfHeight : m_font.lfHeight,
                                  static_cast<int>(dpi), static_cast<int>(m_dpi));
    // Smaller than this no text can be read; the window then keeps its top left corner on the area.
    constexpr int kSmallestHeight = 8;
    LOGFONTW font = m_font;
    HFONT chosen = nullptr;
    SIZE base{};
    RECT frame{};
    // Each height is tried from the full one down until the whole window fits; if none fits, the
    // last tried (8, or the full height when smaller) is kept.
    for (int height = fullHeight; height >= std::min(fullHeight, kSmallestHeight); --height) {
        // Each rejected font is deleted before the next is made, so only the kept one outlives the
        // loop.
        if (chosen != nullptr) {
            DeleteObject(chosen);
        }
        font.lfHeight = -height;
        chosen = CreateFontIndirectW(&font);
        base = BaseUnits(chosen);
        frame = InPixels({0, 0, m_clientUnits.cx, m_clientUnits.cy}, base);
        // Adds caption, borders and menu to the client size, so the whole window is compared with
        // the work area.
        AdjustWindowRectEx(&frame, static_cast<DWORD>(style), hasMenu, static_cast<DWORD>(exStyle));
        if (frame.right - frame.left <= workArea.right - workArea.left &&
            frame.bottom - frame.top <= workArea.bottom - workArea.top) {
            break;
        }
    }
    for (const Placed& placed : m_controls) {
        const RECT rect = InPixels(placed.units, base);
        SetWindowPos(placed.control, nullptr, rect.left, rect.top, rect.right, rect.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
    }
    SendMessageW(m_dialog, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), FALSE);
    // The old font is deleted only after every control and the dialog have switched to the new
    // one.
    if (m_ownFont != nullptr) {
        DeleteObject(m_ownFont);
    }
    m_ownFont = chosen;
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    // Only the size changes; the caller places the window with the size returned.
    SetWindowPos(m_dialog, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_dialog, nullptr, TRUE);
    return size;
}

} // namespace quorvel::app::win32
