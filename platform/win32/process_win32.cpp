#include "platform/win32/process_win32.h"

#include "platform/win32/wide_text.h"

namespace quorvel::platform::win32 {

DWORD startProcess(const std::string& commandLine, DWORD creationFlags, WORD show) {
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring writable = Wide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, creationFlags, nullptr, nullptr,
                        &startup, &process)) {
        const DWORD error = GetLastError();
        return error != ERROR_SUCCESS ? error : ERROR_FILE_NOT_FOUND;
    }
    // The program runs on its own; it is never waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ERROR_SUCCESS;
}

} // namespace quorvel::platform::win32
