#pragma once

#include "platform/desktop.h"

#include <optional>
#include <string>

// Opening web addresses on freedesktop systems: xdg-open first, then the desktop entry registered for
// x-scheme-handler/http.
namespace quorvel::platform::x11 {

// xdg-open with `url` as its one argument; started counts as success.
LaunchResult openUrl(const std::string& url);
// The Exec line of the default application for x-scheme-handler/http.
std::optional<std::string> registeredWebBrowserCommand();
// Splits `command` by the Desktop Entry quoting rules and starts it with `url` as its last argument.
LaunchResult startCommandLine(const std::string& command, const std::string& url);
// The X server's bell; silent without a display.
void warningBeep();

} // namespace quorvel::platform::x11
