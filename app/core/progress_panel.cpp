/*
 * Places the progress panel and its text, bar and Cancel button from the report box's rectangle,
 * in dialog units. The panel is centred on the box, two thirds of its width and seven lines high,
 * and its parts sit inside it at fixed margins.
 */
#include "app/core/progress_panel.h"

namespace quorvel::app::core {

namespace {

// A line of the dialog font is 8 units high; a character about 4 wide.
constexpr int kLine = 8;
constexpr int kMargin = 4;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 14;

} // namespace

ProgressPanelPlace ProgressPanelIn(const res::DialogRect& report) {
    // For example, a report at (0,0) that is 300 by 120 gives a 200 by 56 panel at (50,32). The
    // text box is at (54,36), 192 by 18; the bar is at (54,56), 8 high; Cancel is at (198,70).
    const int width = report.cx * 2 / 3;
    const int height = kLine * 7;
    const int left = report.x + (report.cx - width) / 2;
    const int top = report.y + (report.cy - height) / 2;
    const int inner = width - 2 * kMargin;
    return {
        {left, top, width, height},
        {left + kMargin, top + kLine / 2, inner, kLine * 2 + 2},
        {left + kMargin, top + kLine * 3, inner, kLine},
        {left + width - kMargin - kButtonWidth, top + height - kMargin - kButtonHeight, kButtonWidth,
         kButtonHeight},
    };
}

} // namespace quorvel::app::core
