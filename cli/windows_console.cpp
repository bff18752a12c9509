/*
 * Binds the portable argument and console helpers to the Windows API. The wide command line is
 * converted to UTF-8, split, and expanded with a FindFirstFileW listing. The colour check asks
 * ConsoleText for the console behind a stream, so a stream that ConsoleText has redirected into
 * its pipe still reaches its console.
 */
#include "cli/windows_console.h"

#include "cli/windows_arguments.h"
#include "cli/windows_console_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace quorvel::cli::windows {

namespace {

std::string Utf8(const wchar_t* wide) {
    const int length = static_cast<int>(std::wcslen(wide));
    if (length == 0) {
        return {};
    }
    // The first call, with no buffer, returns the byte count; passing the explicit length keeps
    // the terminator out of it.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), size, nullptr, nullptr);
    return text;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), size);
    return text;
}

// The files a pattern matches, as the system lists them; folders are no menus to check.
std::vector<std::string> ListFiles(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(pattern).c_str(), &found);
    // No match, or no such folder, gives an empty list, and expandWildcards then keeps the pattern
    // as it is.
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        // This also drops the `.` and `..` entries that a pattern like `*` lists.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(Utf8(found.cFileName));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

} // namespace

std::vector<std::string> CommandLineArguments() {
    return expandWildcards(splitWindowsCommandLine(Utf8(GetCommandLineW())), ListFiles);
}

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool EnableConsoleColor(std::FILE* out) {
    const HANDLE handle = ConsoleText::HandleBehind(out);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        return false;
    }
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
        return true;
    }
    // Consoles before Windows 10 refuse the mode and would print the escape sequences as text.
    return SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool IsConsole(std::FILE* out) {
    // Reads the stream's own descriptor, not HandleBehind, so a stream that ConsoleText has sent
    // into its pipe reports false here.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

} // namespace quorvel::cli::windows
