#pragma once

#include "platform/desktop.h"

#include <optional>
#include <string>

#include <windows.h>

// Opening web addresses on Windows: the shell first, then the open command that the registry names for
// web pages (.htm).
namespace quorvel::platform::win32 {

// ShellExecuteW with the verb "open"; the shell's result, above 32 on success.
LaunchResult openUrl(const std::string& url);
// The default value of HKEY_CLASSES_ROOT\<type of .htm>\shell\open\command, as UTF-8.
std::optional<std::string> registeredWebBrowserCommand();
// Starts the command line `command`, one space and `url` (quoted when it holds a space, a tab or a quotation
// mark, so that it stays one argument), in the manner of WinExec: above 31 when it started, else the
// system's error code (32 or below).
LaunchResult startCommandLine(const std::string& command, const std::string& url);
// MessageBeep with the warning sound; whether the system took the sound to play.
bool warningBeep();

// Reads the default (unnamed) value of `root`\`subKey` into `destination`. A value needs at most
// kRegistryValueSize characters with its terminator. ERROR_SUCCESS, or the system's error code with
// `destination` untouched.
inline constexpr DWORD kRegistryValueSize = 260;
LONG ReadRegDefaultValue(HKEY root, const std::wstring& subKey, std::wstring& destination);

} // namespace quorvel::platform::win32
