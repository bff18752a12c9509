#pragma once

#include <QIcon>

namespace quorvel::app {

// The program icon (16 and 32 pixels): the window's icon and the About box's picture.
QIcon AppIcon();

} // namespace quorvel::app
