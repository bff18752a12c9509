#pragma once

class QWidget;

namespace quorvel::app {

// Places `window` when it is shown, centred on its screen or over `owner`, whole on the screen; once more as
// soon as the window manager has given it its frame, whose size is not known before.
void PlaceWhenShown(QWidget* window, const QWidget* owner = nullptr);

} // namespace quorvel::app
