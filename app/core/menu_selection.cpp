#include "app/core/menu_selection.h"

#include <filesystem>
#include <system_error>

namespace quorvel::app::core {

namespace fs = std::filesystem;

MenuSelection SelectMenuFile(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    if (error) {
        absolute = fs::path(path);
    }
    absolute = absolute.lexically_normal();
    MenuSelection selection;
    selection.path = absolute.string();
    selection.fileName = absolute.filename().string();
    selection.folder = absolute.parent_path().string();
    return selection;
}

std::string HelpPageFor(const std::string& folder, const std::string& installed) {
    const fs::path packPage = fs::path(folder) / "readme.html";
    std::error_code error;
    if (fs::is_regular_file(packPage, error) || installed.empty()) {
        return packPage.string();
    }
    return installed;
}

} // namespace quorvel::app::core
