#include "app/win32/files_win32.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace quorvel::app::win32 {

namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::wstring InstalledHelpPage() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (size < program.size()) {
            program.resize(size);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::wstring page = program.substr(0, program.find_last_of(L"\\/") + 1) + L"readme.html";
    return IsFile(page) ? page : std::wstring();
}

std::string LinkAddress() {
    static constexpr std::string_view kConfigured = QUORVEL_LINK_URL;
    if (!kConfigured.empty()) {
        return std::string(kConfigured);
    }
    // Without a help page there is nothing to open, and the label opens nothing.
    const std::wstring page = InstalledHelpPage();
    return page.empty() ? std::string() : FileUrl(page);
}

std::string FileUrl(const std::wstring& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file:///";
    for (const char byte : platform::win32::Utf8(path)) {
        const auto c = static_cast<unsigned char>(byte);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
        if (c == '\\' || c == '/') {
            url += '/';
        } else if (unreserved) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

} // namespace quorvel::app::win32
