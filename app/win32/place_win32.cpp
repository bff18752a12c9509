/*
 * Positions a window over its owner by converting Win32 rectangles into the core's origin-and-size
 * form and letting core::PlaceWindow choose the spot; only the position changes, keeping size, Z
 * order and activation.
 */
#include "app/win32/place_win32.h"

#include "app/core/placement.h"

#include <optional>

namespace quorvel::app::win32 {

namespace {

core::ScreenRect ScreenRectOf(const RECT& rect) {
    // RECT holds edges while ScreenRect holds origin and size, e.g. {10, 20, 110, 70} becomes {10,
    // 20, 100, 50}.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

void PlaceOverOwner(HWND window) {
    const HWND owner = GetWindow(window, GW_OWNER);
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The owner's monitor is preferred, so the window lands on the owner's screen.
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    std::optional<core::ScreenRect> ownerRect;
    if (owner != nullptr) {
        RECT ownerFrame{};
        GetWindowRect(owner, &ownerFrame);
        ownerRect = ScreenRectOf(ownerFrame);
    }
    const core::ScreenRect place = core::PlaceWindow(frame.right - frame.left, frame.bottom - frame.top,
                                                     ScreenRectOf(monitor.rcWork), ownerRect);
    SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace quorvel::app::win32
