#include "platform/x11/web_browser_x11.h"

namespace quorvel::platform::x11 {

LaunchResult openUrl(const std::string& url) {
    return startDetached("xdg-open", {url}) ? kLaunchStarted : kLaunchFailed;
}

std::optional<std::string> registeredWebBrowserCommand() {
    return std::nullopt;
}

LaunchResult startCommandLine(const std::string&) {
    return kLaunchFailed;
}

void warningBeep() {}

} // namespace quorvel::platform::x11
