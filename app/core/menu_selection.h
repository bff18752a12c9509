#pragma once

#include <string>

// Selecting a menu file and finding the help page, on file names kept as the bytes the system gave: a
// folder or file named in another encoding than the desktop's is found all the same.
namespace quorvel::app::core {

struct MenuSelection {
    std::string path;     // absolute, what the check opens
    std::string fileName; // what the report header names
    std::string folder;   // becomes the current folder
};

// What selecting `path` (relative to the current folder, or absolute) leaves behind.
MenuSelection SelectMenuFile(const std::string& path);

// The page Help opens from `folder`: a menu pack's readme.html when the folder has one, otherwise the
// program's own page `installed` (a pack without a readme must not leave the user with an error), and when
// there is none of either, the pack's name all the same.
std::string HelpPageFor(const std::string& folder, const std::string& installed);

} // namespace quorvel::app::core
