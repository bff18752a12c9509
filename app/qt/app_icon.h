#pragma once

#include <QIcon>

namespace quorvel::app {

inline constexpr int kAppIconSizes[] = {16, 32, 48, 64, 128, 256};

// The program icon in every size of kAppIconSizes: the window's icon and the About box's picture.
QIcon AppIcon();

} // namespace quorvel::app
