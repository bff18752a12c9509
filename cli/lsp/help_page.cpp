/*
 * Finds the help page and converts between file paths and file: URIs. HelpPageUri asks
 * ProgramFolder for the running program's folder, tries the path relative to it and then the
 * build-time source path, and passes the first that is a regular file through Utf8 and FileUri.
 * PathOfFileUri goes the other way, for URIs that clients send.
 */
#include "cli/lsp/help_page.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef QUORVEL_HELP_PAGE_FROM_BINDIR
// Both paths can be set at build time; an empty source path is skipped as a candidate.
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
    // A length equal to the buffer means the name was cut short, so no folder is given rather than
    // a wrong one.
    if (length == 0 || length == std::size(buffer)) {
        return {};
    }
    return fs::path(std::wstring(buffer, length)).parent_path();
#else
    std::error_code error;
    // Here the program's own path is read from the /proc/self/exe link.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
#endif
}

std::string Utf8(const fs::path& path) {
    // The generic form uses / as separator, so a Windows path keeps forward slashes in the URI.
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string FileUri(const std::string& path) {
    // Uppercase hex: a space becomes %20, and each byte of a multi-byte UTF-8 character gets its
    // own %XX.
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

std::optional<std::string> PathOfFileUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size() || !std::equal(kScheme.begin(), kScheme.end(), uri.begin(),
                                                   [](char a, char b) { return a == (b | 0x20); })) {
        return std::nullopt;
    }
    // The authority (a host, or nothing) ends where the path starts.
    const std::size_t start = uri.find('/', kScheme.size());
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        c = static_cast<char>(c | 0x20);
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string path;
    // A % not followed by two hex digits is copied as it is.
    for (std::size_t at = start; at < uri.size(); ++at) {
        if (uri[at] == '%' && at + 2 < uri.size() && hexValue(uri[at + 1]) >= 0 &&
            hexValue(uri[at + 2]) >= 0) {
            path += static_cast<char>(hexValue(uri[at + 1]) * 16 + hexValue(uri[at + 2]));
            at += 2;
        } else {
            path += uri[at];
        }
    }
    // A Windows path comes after a /: "/C:/Games".
    if (path.size() >= 3 && path[2] == ':' && std::isalpha(static_cast<unsigned char>(path[1]))) {
        path.erase(0, 1);
    }
    return path;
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
            // weakly_canonical folds away the ../ of the installed path; if it fails, the path is
            // used as found.
            const fs::path found = fs::weakly_canonical(candidate, error);
            return FileUri(Utf8(error ? candidate : found));
        }
    }
    return {};
}

} // namespace quorvel::cli::lsp
