/*
 * Finds the installed desktop entry that handles a MIME type, using the XDG directory layout.
 * XdgDirectories::fromEnvironment resolves the config and data directories from the environment or
 * their defaults and lowercases the current desktop names. defaultApplication searches the Default
 * Applications group of every candidate mimeapps.list, then their Added Associations groups, then
 * each applications directory's mimeinfo.cache. It returns the first listed ID that resolves to a
 * visible entry with a non-empty Exec line. findDesktopFile turns an ID into a file, trying each
 * '-' as a folder boundary, and an ID equal to skippedId is passed over at every stage.
 */
#include "platform/x11/mime_apps_x11.h"

#include "platform/x11/desktop_entry_x11.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace quorvel::platform::x11 {

namespace fs = std::filesystem;

namespace {

// Empty items are skipped, so "a::b:" gives a and b. start may reach text.size(), and the clamp
// turns npos into the end of the text, so a last item without a trailing separator is still taken;
// an empty text gives no items.
std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            items.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return items;
}

// An unset variable and an empty one both read as an empty string.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A single base directory; relative values are invalid and fall back to the default.
fs::path baseDirectory(const char* variable, const fs::path& fallback) {
    // An unset variable gives an empty path, which is not absolute, so it falls back as well.
    fs::path value = environment(variable);
    return value.is_absolute() ? value : fallback;
}

// Relative entries are dropped one by one, and the fallback is used only when none remain; for
// example share:/opt/data gives just /opt/data.
std::vector<fs::path> baseDirectoryList(const char* variable, std::string_view fallback) {
    std::vector<fs::path> dirs;
    for (const std::string& item : splitList(environment(variable), ':')) {
        if (fs::path(item).is_absolute()) {
            dirs.emplace_back(item);
        }
    }
    if (dirs.empty()) {
        for (const std::string& item : splitList(fallback, ':')) {
            dirs.emplace_back(item);
        }
    }
    return dirs;
}

// The error_code overload turns a missing or unreadable path into false instead of throwing.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The ID is the path below applications/ with '/' written as '-', so each '-' may be a folder boundary.
std::optional<fs::path> resolveDesktopId(const fs::path& dir, std::string_view id) {
    // The whole ID as one file name is tried first; for foo-bar.desktop the next try is the folder
    // foo holding bar.desktop.
    if (isRegularFile(dir / id)) {
        return dir / id;
    }
    for (std::size_t dash = id.find('-'); dash != std::string_view::npos; dash = id.find('-', dash + 1)) {
        const fs::path sub = dir / id.substr(0, dash);
        // A leading '-' would give an empty folder name and is skipped. When the search below a
        // folder fails, the loop moves on to the next dash.
        if (dash > 0 && isDirectory(sub)) {
            if (auto found = resolveDesktopId(sub, id.substr(dash + 1))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// The Exec line of an installed, visible entry, and whether it runs in a terminal.
std::optional<ApplicationEntry> entryOf(const XdgDirectories& dirs, std::string_view desktopId) {
    const auto file = findDesktopFile(dirs, desktopId);
    if (!file) {
        return std::nullopt;
    }
    // An entry with Hidden set to true counts as missing, as does one whose Exec is absent or
    // empty.
    if (readKeyFileValue(*file, "Desktop Entry", "Hidden") == "true") {
        return std::nullopt;
    }
    auto exec = readKeyFileValue(*file, "Desktop Entry", "Exec");
    if (!exec || exec->empty()) {
        return std::nullopt;
    }
    // Terminal counts only when its value is exactly "true".
    return ApplicationEntry{*exec, readKeyFileValue(*file, "Desktop Entry", "Terminal") == "true"};
}

// Files are searched in the given order, and IDs in the order each value lists them; a skipped or
// uninstalled ID passes on to the next one, across files too.
std::optional<ApplicationEntry> firstInstalled(const XdgDirectories& dirs, const std::vector<fs::path>& files,
                                          std::string_view group, std::string_view mimeType,
                                          std::string_view skippedId) {
    for (const fs::path& file : files) {
        // A missing file, or one without the group or the key, gives nothing and is passed over.
        const auto ids = readKeyFileValue(file, group, mimeType);
        if (!ids) {
            continue;
        }
        for (const std::string& id : splitList(*ids, ';')) {
            if (id == skippedId) {
                continue;
            }
            if (auto entry = entryOf(dirs, id)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

// The user's data home comes before the system data directories, so by order it takes precedence
// in every lookup.
std::vector<fs::path> applicationDirs(const XdgDirectories& dirs) {
    std::vector<fs::path> result{dirs.dataHome / "applications"};
    for (const fs::path& dir : dirs.dataDirs) {
        result.push_back(dir / "applications");
    }
    return result;
}

} // namespace

// An unset HOME leaves home empty, so the defaults become the relative paths .config and
// .local/share.
XdgDirectories XdgDirectories::fromEnvironment() {
    const fs::path home = environment("HOME");
    XdgDirectories dirs;
    dirs.configHome = baseDirectory("XDG_CONFIG_HOME", home / ".config");
    dirs.configDirs = baseDirectoryList("XDG_CONFIG_DIRS", "/etc/xdg");
    dirs.dataHome = baseDirectory("XDG_DATA_HOME", home / ".local/share");
    dirs.dataDirs = baseDirectoryList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    // Only ASCII capitals are lowered, giving file names such as gnome-mimeapps.list.
    for (std::string desktop : splitList(environment("XDG_CURRENT_DESKTOP"), ':')) {
        for (char& c : desktop) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        dirs.desktops.push_back(std::move(desktop));
    }
    return dirs;
}

// Folders come in this order: config home, config dirs, then applications dirs. In each folder,
// the desktop-specific lists come first, in XDG_CURRENT_DESKTOP's order, and the plain
// mimeapps.list comes after them. Paths are listed whether they exist or not.
std::vector<fs::path> mimeAppsListFiles(const XdgDirectories& dirs) {
    std::vector<fs::path> folders{dirs.configHome};
    folders.insert(folders.end(), dirs.configDirs.begin(), dirs.configDirs.end());
    const std::vector<fs::path> appFolders = applicationDirs(dirs);
    folders.insert(folders.end(), appFolders.begin(), appFolders.end());

    std::vector<fs::path> files;
    for (const fs::path& folder : folders) {
        for (const std::string& desktop : dirs.desktops) {
            files.push_back(folder / (desktop + "-mimeapps.list"));
        }
        files.push_back(folder / "mimeapps.list");
    }
    return files;
}

std::optional<fs::path> findDesktopFile(const XdgDirectories& dirs, std::string_view desktopId) {
    // An empty ID or one holding '/' is refused before any lookup in the file system.
    if (desktopId.empty() || desktopId.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    // The first applications directory holding the ID wins, so a user's entry hides a system entry
    // with the same ID.
    for (const fs::path& dir : applicationDirs(dirs)) {
        if (auto found = resolveDesktopId(dir, desktopId)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<ApplicationEntry> defaultApplication(const XdgDirectories& dirs, std::string_view mimeType,
                                                   std::string_view skippedId) {
    const std::vector<fs::path> lists = mimeAppsListFiles(dirs);
    // Default Applications is searched in every list before Added Associations in any of them;
    // within a group, an earlier file wins.
    if (auto entry = firstInstalled(dirs, lists, "Default Applications", mimeType, skippedId)) {
        return entry;
    }
    if (auto entry = firstInstalled(dirs, lists, "Added Associations", mimeType, skippedId)) {
        return entry;
    }
    // Each applications directory contributes its own mimeinfo.cache, searched in the same order.
    std::vector<fs::path> caches;
    for (const fs::path& dir : applicationDirs(dirs)) {
        caches.push_back(dir / "mimeinfo.cache");
    }
    return firstInstalled(dirs, caches, "MIME Cache", mimeType, skippedId);
}

// Only the chosen entry's Exec line is returned; its Terminal flag is dropped.
std::optional<std::string> defaultApplicationCommand(const XdgDirectories& dirs, std::string_view mimeType,
                                                     std::string_view skippedId) {
    if (auto entry = defaultApplication(dirs, mimeType, skippedId)) {
        return std::move(entry->exec);
    }
    return std::nullopt;
}

} // namespace quorvel::platform::x11
