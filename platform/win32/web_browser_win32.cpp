#include "platform/win32/web_browser_win32.h"
#include "platform/windows_command_line.h"

#include <shellapi.h>

#include <cstring>
#include <vector>

namespace quorvel::platform::win32 {

LaunchResult openUrl(const std::string& url) {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOW);
    // The shell's result is an error code of 32 or below, or any larger value on success.
    const auto value = reinterpret_cast<INT_PTR>(result);
    return value > 32 ? kLaunchStarted : static_cast<LaunchResult>(value);
}

LONG ReadRegDefaultValue(HKEY root, const char* subKey, char* destination) {
    HKEY key = nullptr;
    LONG error = RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    char value[kRegistryValueSize] = {};
    LONG size = static_cast<LONG>(sizeof value);
    error = RegQueryValueA(key, nullptr, value, &size);
    if (error != ERROR_SUCCESS) {
        RegCloseKey(key);
        return error;
    }
    // A value stored without its terminator still ends inside the buffer.
    value[kRegistryValueSize - 1] = '\0';
    std::memcpy(destination, value, std::strlen(value) + 1);
    RegCloseKey(key);
    return ERROR_SUCCESS;
}

std::optional<std::string> registeredWebBrowserCommand() {
    char buffer[kRegistryValueSize] = {};
    if (ReadRegDefaultValue(HKEY_CLASSES_ROOT, ".htm", buffer) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::string commandKey = std::string(buffer) + "\\shell\\open\\command";
    if (ReadRegDefaultValue(HKEY_CLASSES_ROOT, commandKey.c_str(), buffer) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(buffer);
}

LaunchResult startCommandLine(const std::string& command, const std::string& url) {
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    const std::string line = command + " " + quoteWindowsArgument(url);
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        // WinExec's codes: a system error of 32 or below as it is, anything else as "could not start".
        const DWORD error = GetLastError();
        return error != 0 && error <= 32 ? static_cast<LaunchResult>(error) : kLaunchFailed;
    }
    // The browser runs on its own; it is never waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return kLaunchStarted;
}

void warningBeep() {
    MessageBeep(MB_ICONWARNING);
}

} // namespace quorvel::platform::win32
