// A small Windows program that owns a console of its own, as a user's command prompt in the code page of
// the United States (437), runs a program on it and writes what the console then shows, as UTF-8, to a file:
//   quorvel_console_probe.exe SCREEN_FILE PROGRAM [ARGUMENT]...
// Exit status: the program's; 125 when no console could be made (Wine draws one only with a display).
#include "platform/win32/wide_text.h"
#include "platform/windows_command_line.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using quorvel::platform::win32::Utf8;
using quorvel::platform::win32::Wide;

// Every row of the screen up to its last character, one line each.
std::wstring ScreenText(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    std::wstring text;
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read);
        std::wstring line = row.substr(0, read);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += line + L"\n";
    }
    text.erase(text.find_last_not_of(L'\n') + 1);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: quorvel_console_probe SCREEN_FILE PROGRAM [ARGUMENT]...\n", stderr);
        return 2;
    }
    std::string commandLine;
    for (int i = 2; i < argc; ++i) {
        commandLine += (i > 2 ? " " : "") + quorvel::platform::quoteWindowsArgument(Utf8(argv[i]));
    }
    // A program owns one console at most: it leaves the one it was started with (Wine gives every console
    // program one) for one of its own.
    FreeConsole();
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE screen = INVALID_HANDLE_VALUE;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (AllocConsole()) {
        screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inheritable, OPEN_EXISTING, 0, nullptr);
    }
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) {
        return 125;
    }
    SetConsoleOutputCP(437);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = screen;
    startup.hStdError = screen;
    std::wstring wideLine = Wide(commandLine);
    PROCESS_INFORMATION process{};
    DWORD status = 126;
    if (CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    const std::string shown = Utf8(ScreenText(screen));
    if (std::FILE* out = _wfopen(argv[1], L"wb")) {
        std::fwrite(shown.data(), 1, shown.size(), out);
        std::fclose(out);
    }
    CloseHandle(screen);
    FreeConsole();
    return static_cast<int>(status);
}
