#pragma once

#include <string>

#include <windows.h>

namespace quorvel::platform::win32 {

// Starts the program that the command line `commandLine` (UTF-8) names, with the rest of the line as its
// arguments, and does not wait for it. No shell reads the line. ERROR_SUCCESS, or the system's error code.
DWORD startProcess(const std::string& commandLine, DWORD creationFlags, WORD show);

} // namespace quorvel::platform::win32
