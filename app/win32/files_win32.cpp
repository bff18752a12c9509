#include "app/win32/files_win32.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace quorvel::app::win32 {

namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring CurrentFolder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

std::wstring Joined(std::wstring folder, std::wstring_view name) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    return folder.append(name);
}

} // namespace

SelectedMenu SelectMenuPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD size = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size > full.size()) {
        full.resize(size);
        size = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(size);
    if (full.empty()) {
        full = path;
    }
    const std::size_t slash = full.find_last_of(L"\\/");
    SelectedMenu selected;
    selected.path = full;
    selected.fileName = slash == std::wstring::npos ? full : full.substr(slash + 1);
    selected.folder = slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1);
    // A folder below a drive's root is named without its last backslash, as Windows shows it.
    if (selected.folder.size() > 3 && (selected.folder.back() == L'\\' || selected.folder.back() == L'/')) {
        selected.folder.pop_back();
    }
    return selected;
}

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

std::string HelpPageForCurrentFolder() {
    const std::wstring packPage = Joined(CurrentFolder(), L"readme.html");
    const std::wstring installed = InstalledHelpPage();
    return platform::win32::Utf8(IsFile(packPage) || installed.empty() ? packPage : installed);
}

std::string LinkAddress() {
    static constexpr std::string_view kConfigured = QUORVEL_LINK_URL;
    if (!kConfigured.empty()) {
        return std::string(kConfigured);
    }
    return FileUrl(InstalledHelpPage());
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
