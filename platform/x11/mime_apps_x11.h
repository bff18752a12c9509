#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which application the freedesktop MIME defaults name for a type, and its Exec line.
namespace quorvel::platform::x11 {

// The base directories of the XDG Base Directory rules, and the names of the current desktop.
struct XdgDirectories {
    std::filesystem::path configHome;
    std::vector<std::filesystem::path> configDirs;
    std::filesystem::path dataHome;
    std::vector<std::filesystem::path> dataDirs;
    std::vector<std::string> desktops; // XDG_CURRENT_DESKTOP, lower case, most specific first

    // From XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CURRENT_DESKTOP and HOME,
    // with the standard defaults for unset, empty or relative values.
    static XdgDirectories fromEnvironment();
};

// The mimeapps.list files in the order in which they are consulted, desktop-specific ones first in each
// directory; files that do not exist are listed too.
std::vector<std::filesystem::path> mimeAppsListFiles(const XdgDirectories& dirs);

// The file of a desktop entry ID ("org.example.Browser.desktop"), searched in the applications folders of
// the data directories; a '-' in the ID may stand for a subfolder.
std::optional<std::filesystem::path> findDesktopFile(const XdgDirectories& dirs, std::string_view desktopId);

// An installed application's desktop entry, as far as starting it goes.
struct ApplicationEntry {
    std::string exec;
    bool terminal = false; // Terminal=true: it runs in a terminal window
};

// The application for `mimeType`: the first installed entry among the defaults of the mimeapps.list files,
// else among their added associations, else in the mimeinfo.cache files. The entry `skippedId` never
// counts (a program asking for another application skips its own).
std::optional<ApplicationEntry> defaultApplication(const XdgDirectories& dirs, std::string_view mimeType,
                                                   std::string_view skippedId = {});

// The Exec line of the application for `mimeType`: the first installed entry among the defaults of the
// mimeapps.list files, else among their added associations, else in the mimeinfo.cache files. The entry
// `skippedId` never counts (a program asking for another application skips its own).
std::optional<std::string> defaultApplicationCommand(const XdgDirectories& dirs, std::string_view mimeType,
                                                     std::string_view skippedId = {});

} // namespace quorvel::platform::x11
