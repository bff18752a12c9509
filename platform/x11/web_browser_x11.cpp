#include "platform/x11/web_browser_x11.h"

#include "platform/x11/desktop_entry_x11.h"
#include "platform/x11/mime_apps_x11.h"

#include <xcb/xcb.h>

namespace quorvel::platform::x11 {

LaunchResult openUrl(const std::string& url) {
    return startDetached("xdg-open", {url}) ? kLaunchStarted : kLaunchFailed;
}

std::optional<std::string> registeredWebBrowserCommand() {
    return defaultApplicationCommand(XdgDirectories::fromEnvironment(), "x-scheme-handler/http");
}

LaunchResult startCommandLine(const std::string& command, const std::string& url) {
    // No shell ever sees the command or the address: the address is one argv element, so nothing in it
    // can add an argument or a command.
    auto arguments = splitExecLine(command);
    if (!arguments || arguments->empty()) {
        return kLaunchFailed;
    }
    const std::string program = arguments->front();
    arguments->erase(arguments->begin());
    arguments->push_back(url);
    return startDetached(program, *arguments) ? kLaunchStarted : kLaunchFailed;
}

void warningBeep() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        xcb_bell(connection, 0);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
}

} // namespace quorvel::platform::x11
