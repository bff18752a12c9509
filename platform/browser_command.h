#pragma once

#include <string>
#include <string_view>

namespace quorvel::platform {

// A registered browser command names where the address goes with a placeholder: "%1" in the Windows
// registry, a desktop entry field code (%u, %U, %f, %F) elsewhere. The command is kept up to the first
// placeholder in quotation marks, or else up to the first bare one; whatever followed it is dropped, and
// the address is then added after one space. A command without a placeholder is kept whole.
std::string cutBrowserPlaceholder(std::string_view command);

} // namespace quorvel::platform
