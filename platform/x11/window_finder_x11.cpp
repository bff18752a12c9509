#include "platform/desktop.h"

namespace quorvel::platform {

bool findTopLevelWindow(std::string_view) {
    return false;
}

} // namespace quorvel::platform
