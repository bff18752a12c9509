#pragma once

#include "platform/desktop.h"

#include <optional>
#include <string>

// Opening web addresses on freedesktop systems: xdg-open first, then the desktop entry registered for
// x-scheme-handler/http.
namespace quorvel::platform::x11 {

LaunchResult openUrl(const std::string& url);
std::optional<std::string> registeredWebBrowserCommand();
LaunchResult startCommandLine(const std::string& commandLine);
void warningBeep();

} // namespace quorvel::platform::x11
