/*
 * Turns a chosen path into an absolute, normalised path with its file name and folder, and picks
 * the page Help opens. Paths pass through the platform's byte conversions in both directions, so
 * names keep the bytes the system gave.
 */
#include "app/core/menu_selection.h"

#include "platform/file_path.h"

#include <filesystem>
#include <system_error>

namespace quorvel::app::core {

namespace fs = std::filesystem;

MenuSelection SelectMenuFile(const std::string& path) {
    const fs::path given = platform::pathFromBytes(path);
    std::error_code error;
    fs::path absolute = fs::absolute(given, error);
    // When no absolute path can be made, the given one is used as it is; it is still normalised
    // below.
    if (error) {
        absolute = given;
    }
    // Removes "." and ".." parts without touching the disk: "/packs/a/../menu.txt" becomes
    // "/packs/menu.txt".
    absolute = absolute.lexically_normal();
    MenuSelection selection;
    selection.path = platform::bytesFromPath(absolute);
    selection.fileName = platform::bytesFromPath(absolute.filename());
    selection.folder = platform::bytesFromPath(absolute.parent_path());
    return selection;
}

std::string HelpPageFor(const std::string& folder, const std::string& installed) {
    const fs::path packPage = platform::pathFromBytes(folder) / "readme.html";
    std::error_code error;
    // The pack's page is returned when it is a regular file, or when there is no installed page
    // even if it is missing. An error while checking counts as no file.
    if (fs::is_regular_file(packPage, error) || installed.empty()) {
        return platform::bytesFromPath(packPage);
    }
    return installed;
}

} // namespace quorvel::app::core
