#include "engine/reading/open_menu_file.h"

#include <cerrno>
#include <sys/stat.h>

#ifdef _WIN32
#include <filesystem>
#include <string_view>
#endif

namespace quorvel::engine {

namespace {

// The type and size of an open file, as the system tells them.
struct FileStatus {
    unsigned type = 0; // the S_IFMT bits; 0 when they cannot be had
    std::uint64_t size = 0;
};

FileStatus statusOf(std::FILE* file) {
#ifdef _WIN32
    struct _stat64 info {};
    const bool known = ::_fstat64(::_fileno(file), &info) == 0;
#else
    struct stat info {};
    const bool known = ::fstat(::fileno(file), &info) == 0;
#endif
    if (!known) {
        return {};
    }
    return {static_cast<unsigned>(info.st_mode & S_IFMT), static_cast<std::uint64_t>(info.st_size)};
}

// A folder opens like a file on some systems; it cannot be read as a menu. Asked of the open file, so that
// what is checked is what is read.
std::FILE* RefuseFolder(std::FILE* file, int& error) {
    if (statusOf(file).type == S_IFDIR) {
        std::fclose(file);
        error = EISDIR;
        return nullptr;
    }
    return file;
}

} // namespace

std::FILE* openMenuFile(const std::string& path, int& error) {
    errno = 0;
#ifdef _WIN32
    const std::u8string_view utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
    const std::wstring wide = std::filesystem::path(utf8).wstring();
    std::FILE* file = ::_wfopen(wide.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file == nullptr) {
        error = errno != 0 ? errno : ENOENT;
#ifdef _WIN32
        // Windows refuses to open a folder as "access denied"; say what it is.
        struct _stat64 info {};
        if (error == EACCES && ::_wstat64(wide.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR) {
            error = EISDIR;
        }
        // A wildcard that matched no file comes as its pattern, which Windows calls an invalid name; for
        // the user no such file exists.
        if (error == EINVAL && wide.find_first_of(L"*?") != std::wstring::npos) {
            error = ENOENT;
        }
#endif
        return nullptr;
    }
    return RefuseFolder(file, error);
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
    if (file == nullptr) {
        return std::nullopt;
    }
    const FileStatus status = statusOf(file);
    return status.type == S_IFREG ? std::optional<std::uint64_t>(status.size) : std::nullopt;
}

} // namespace quorvel::engine
