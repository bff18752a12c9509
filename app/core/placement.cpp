#include "app/core/placement.h"

#include <algorithm>

namespace quorvel::app::core {

ScreenRect PlaceWindow(int width, int height, const ScreenRect& workArea,
                       const std::optional<ScreenRect>& owner) {
    const ScreenRect& centre = owner ? *owner : workArea;
    ScreenRect placed{centre.x + (centre.width - width) / 2, centre.y + (centre.height - height) / 2, width,
                      height};
    // Right and bottom edges first, so that the left and top edges win when the window is too large.
    placed.x = std::min(placed.x, workArea.x + workArea.width - width);
    placed.y = std::min(placed.y, workArea.y + workArea.height - height);
    placed.x = std::max(placed.x, workArea.x);
    placed.y = std::max(placed.y, workArea.y);
    return placed;
}

} // namespace quorvel::app::core
