#include "cli/lsp/help_page.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef QUORVEL_HELP_PAGE_FROM_BINDIR
#define QUORVEL_HELP_PAGE_FROM_BINDIR "../share/quorvel/readme.html"
#endif
#ifndef QUORVEL_SOURCE_HELP_PAGE
#define QUORVEL_SOURCE_HELP_PAGE ""
#endif

namespace quorvel::cli::lsp {

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    if (length == 0 || length == std::size(buffer)) {
        return {};
    }
    return fs::path(std::wstring(buffer, length)).parent_path();
#else
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
#endif
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    if (!path.starts_with("/")) {
        uri += '/';
    }
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == ':';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xFu];
        }
    }
    return uri;
}

std::string HelpPageUri() {
    const fs::path folder = ProgramFolder();
    const fs::path candidates[] = {
        folder.empty() ? fs::path() : folder / QUORVEL_HELP_PAGE_FROM_BINDIR,
        fs::path(QUORVEL_SOURCE_HELP_PAGE),
    };
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (!candidate.empty() && fs::is_regular_file(candidate, error)) {
            const fs::path found = fs::weakly_canonical(candidate, error);
            return FileUri(Utf8(error ? candidate : found));
        }
    }
    return {};
}

} // namespace quorvel::cli::lsp
