/*
 * Works out where a static control moves when it shrinks or grows to fit its caption. The border
 * size is the window size minus the client size, and it is kept. Vertical centring keeps the
 * middle; otherwise the top stays. Horizontal centring keeps the middle; right alignment keeps the
 * right edge; otherwise the left edge stays.
 */
#include "controls/win32/fit_to_text.h"

namespace quorvel::controls::win32 {

FitRect FitRectToText(const FitRect& window, int clientWidth, int clientHeight, int textWidth, int textHeight,
                      unsigned style) {
    constexpr unsigned kCenter = 0x0001;
    constexpr unsigned kRight = 0x0002;
    constexpr unsigned kCenterImage = 0x0200;
    FitRect r = window;
    const int width = textWidth + (r.right - r.left - clientWidth);
    const int height = textHeight + (r.bottom - r.top - clientHeight);
    if (style & kCenterImage) {
        // With a window 20..50 tall and a fitted height of 20, d is (30-20)/2 = 5, giving 25..45.
        // When the difference is odd, the division truncates, so the result is one pixel taller
        // than the fit.
        const int d = (r.bottom - r.top - height) / 2;
        r.top += d;
        r.bottom -= d;
    } else {
        r.bottom = r.top + height;
    }
    if (style & kCenter) {
        const int d = (r.right - r.left - width) / 2;
        r.left += d;
        r.right -= d;
    } else if (style & kRight) {
        r.left = r.right - width;
    } else {
        r.right = r.left + width;
    }
    return r;
}

} // namespace quorvel::controls::win32
