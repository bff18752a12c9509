/*
 * Finds the help page readme.html in the program's own directory as UTF-8; InstalledHelpPage
 * returns it only when it names an existing file, not a directory.
 */
#include "app/win32/files_win32.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace quorvel::app::win32 {

namespace {

std::wstring HelpPagePlaceWide() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        // A result equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats.
        if (size < program.size()) {
            program.resize(size);
            break;
        }
        program.resize(program.size() * 2);
    }
    return program.substr(0, program.find_last_of(L"\\/") + 1) + L"readme.html";
}

} // namespace

std::string HelpPagePlace() {
    return platform::win32::Utf8(HelpPagePlaceWide());
}

std::string InstalledHelpPage() {
    const std::wstring page = HelpPagePlaceWide();
    const DWORD attributes = GetFileAttributesW(page.c_str());
    const bool isFile = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return isFile ? platform::win32::Utf8(page) : std::string();
}

} // namespace quorvel::app::win32
