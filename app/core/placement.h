#pragma once

#include <optional>

// Where a window opens: centred on its screen, or over the window that owns it, and always whole on the
// screen, its title bar first when it cannot be whole.
namespace quorvel::app::core {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The place of a window whose frame is `width` by `height`: centred over `owner` when given, else over
// `workArea`, then moved inside `workArea`; when it is larger than the area, its top left corner stays in
// the area so that its title bar can be reached.
ScreenRect PlaceWindow(int width, int height, const ScreenRect& workArea,
                       const std::optional<ScreenRect>& owner = std::nullopt);

} // namespace quorvel::app::core
