#pragma once

#include <windows.h>

#include <vector>

namespace quorvel::app::win32 {

// A dialog laid out again in its font at another size: at a monitor's DPI, and smaller where the template
// at that DPI is larger than the work area. Every control keeps the place and size its template gives it in
// dialog units, converted by the new font as the dialog manager converts them, so that the layout stays
// the template's at every DPI.
class DialogScaler {
public:
    // Reads the dialog units of every child of `dialog` from where the dialog manager placed it.
    explicit DialogScaler(HWND dialog);
    ~DialogScaler();
    DialogScaler(const DialogScaler&) = delete;
    DialogScaler& operator=(const DialogScaler&) = delete;

    // The DPI the dialog was made for.
    UINT Dpi() const { return m_dpi; }

    // Lays the dialog out for `dpi` in the largest font, up to the template's at that DPI, with which the
    // whole window fits `workArea`, and gives the window that size. Returns the window's size.
    SIZE Relayout(UINT dpi, const RECT& workArea);

private:
    struct Placed {
        HWND control;
        RECT units; // left, top, width and height in dialog units
    };

    HWND m_dialog;
    UINT m_dpi;
    LOGFONTW m_font{};
    SIZE m_clientUnits{};
    std::vector<Placed> m_controls;
    HFONT m_ownFont = nullptr; // the font of the last layout, when it is not the template's
};

} // namespace quorvel::app::win32
