#pragma once

// Where a static control goes when it fits itself to its caption.
namespace quorvel::controls::win32 {

// A rectangle with exclusive right and bottom edges.
struct FitRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const FitRect&) const = default;
};

// The place of a control whose outer rectangle is `window` and whose inner one is `clientWidth` by
// `clientHeight`, fitted to a caption of `textWidth` by `textHeight`: the border is kept, and the style's
// alignment bits (SS_CENTER, SS_RIGHT, SS_CENTERIMAGE) decide which edges stay.
FitRect FitRectToText(const FitRect& window, int clientWidth, int clientHeight, int textWidth, int textHeight,
                      unsigned style);

} // namespace quorvel::controls::win32
