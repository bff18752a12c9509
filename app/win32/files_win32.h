#pragma once

#include <string>

// File names on Windows are UTF-16: paths are taken and compared in the wide form, so that a folder named
// in any script works, and handed to the engine and the desktop as UTF-8.
namespace quorvel::app::win32 {

struct SelectedMenu {
    std::wstring path;     // absolute, what the check opens
    std::wstring fileName; // what the report header names
    std::wstring folder;   // becomes the current folder
};

// What selecting `path` (relative to the current folder, or absolute) leaves behind.
SelectedMenu SelectMenuPath(const std::wstring& path);

// The program's own help page, readme.html beside quorvel.exe; empty when it is not there.
std::wstring InstalledHelpPage();

// The page Help opens, as UTF-8: the menu pack's readme.html in the current folder, else the program's own
// (a pack without one must not leave the user with an error), else the pack's name all the same.
std::string HelpPageForCurrentFolder();

// The link label's address: the one the build names, else the program's own help page as a file address.
std::string LinkAddress();

// `path` as a file: address, every byte outside the unreserved ASCII characters percent-encoded.
std::string FileUrl(const std::wstring& path);

} // namespace quorvel::app::win32
