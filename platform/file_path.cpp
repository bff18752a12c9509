/*
 * Converts file names held as bytes to std::filesystem paths and back: on Windows through the
 * win32 wide and UTF-8 conversions, elsewhere unchanged. The current-folder helpers use error_code
 * overloads, so a failure becomes an empty string or false rather than an exception.
 */
#include "platform/file_path.h"

#ifdef _WIN32
#include "platform/win32/wide_text.h"
#endif

#include <system_error>

namespace quorvel::platform {

std::filesystem::path pathFromBytes(std::string_view bytes) {
#ifdef _WIN32
    return std::filesystem::path(win32::Wide(bytes));
#else
    return std::filesystem::path(std::string(bytes));
#endif
}

std::string bytesFromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return win32::Utf8(path.native());
#else
    return path.native();
#endif
}

std::string currentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : bytesFromPath(folder);
}

bool setCurrentFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::current_path(pathFromBytes(folder), error);
    return !error;
}

} // namespace quorvel::platform
