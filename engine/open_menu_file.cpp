#include "engine/open_menu_file.h"

#include <cerrno>
#include <sys/stat.h>

#ifdef _WIN32
#include <filesystem>
#include <string_view>
#endif

namespace quorvel::engine {

namespace {

// A folder opens like a file on some systems; it cannot be read as a menu. Asked of the open file, so that
// what is checked is what is read.
std::FILE* RefuseFolder(std::FILE* file, int& error) {
#ifdef _WIN32
    struct _stat64 info {};
    const bool isFolder = ::_fstat64(::_fileno(file), &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR;
#else
    struct stat info {};
    const bool isFolder = ::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
#endif
    if (isFolder) {
        std::fclose(file);
        error = EISDIR;
        return nullptr;
    }
    return file;
}

} // namespace

std::FILE* OpenMenuFile(const std::string& path, int& error) {
    errno = 0;
#ifdef _WIN32
    const std::u8string_view utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
    std::FILE* file = ::_wfopen(std::filesystem::path(utf8).wstring().c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file == nullptr) {
        error = errno != 0 ? errno : ENOENT;
        return nullptr;
    }
    return RefuseFolder(file, error);
}

} // namespace quorvel::engine
