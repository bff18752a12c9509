#include "platform/desktop.h"

namespace quorvel::platform {

bool startDetached(const std::string&, const std::vector<std::string>&) {
    return false;
}

} // namespace quorvel::platform
