#include "platform/win32/web_browser_win32.h"

#include "platform/win32/process_win32.h"
#include "platform/win32/wide_text.h"
#include "platform/windows_command_line.h"

#include <shellapi.h>

namespace quorvel::platform::win32 {

LaunchResult openUrl(const std::string& url) {
    const std::wstring address = Wide(url);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOW);
    // The shell's result is an error code of 32 or below, or any larger value on success.
    const auto value = reinterpret_cast<INT_PTR>(result);
    return value > 32 ? kLaunchStarted : static_cast<LaunchResult>(value);
}

LONG ReadRegDefaultValue(HKEY root, const std::wstring& subKey, std::wstring& destination) {
    HKEY key = nullptr;
    LONG error = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    wchar_t value[kRegistryValueSize] = {};
    LONG size = static_cast<LONG>(sizeof value);
    error = RegQueryValueW(key, nullptr, value, &size);
    RegCloseKey(key);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    // A value stored without its terminator still ends inside the buffer.
    value[kRegistryValueSize - 1] = L'\0';
    destination = value;
    return ERROR_SUCCESS;
}

std::optional<std::string> registeredWebBrowserCommand() {
    std::wstring fileType;
    if (ReadRegDefaultValue(HKEY_CLASSES_ROOT, L".htm", fileType) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring command;
    if (ReadRegDefaultValue(HKEY_CLASSES_ROOT, fileType + L"\\shell\\open\\command", command) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return Utf8(command);
}

LaunchResult startCommandLine(const std::string& command, const std::string& url) {
    const DWORD error = startProcess(command + " " + quoteWindowsArgument(url), 0, SW_SHOW);
    if (error == ERROR_SUCCESS) {
        return kLaunchStarted;
    }
    // WinExec's codes: a system error of 32 or below as it is, anything else as "could not start".
    return error <= 32 ? static_cast<LaunchResult>(error) : kLaunchFailed;
}

bool warningBeep() {
    return MessageBeep(MB_ICONWARNING) != FALSE;
}

} // namespace quorvel::platform::win32
