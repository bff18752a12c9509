#include "engine/open_menu_file.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <filesystem>
#include <string_view>
#endif

namespace quorvel::engine {

#ifdef _WIN32

std::FILE* OpenMenuFile(const std::string& path) {
    const std::u8string_view utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
    const std::wstring wide = std::filesystem::path(utf8).wstring();
    std::FILE* file = ::_wfopen(wide.c_str(), L"rb");
    if (file == nullptr) {
        return nullptr;
    }
    struct _stat64 info {};
    if (::_wstat64(wide.c_str(), &info) != 0 || (info.st_mode & S_IFMT) == S_IFDIR) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

#else

std::FILE* OpenMenuFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    // A folder opens like a file on some systems; it cannot be read as a menu.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & S_IFMT) == S_IFDIR) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

#endif

} // namespace quorvel::engine
