#pragma once

#include <string>

// Where the window on Windows finds its own files.
namespace quorvel::app::win32 {

// The program's own help page, readme.html beside quorvel.exe; empty when it is not there.
std::wstring InstalledHelpPage();

// The link label's address: the one the build names, else the program's own help page as a file address.
std::string LinkAddress();

// `path` as a file: address, every byte outside the unreserved ASCII characters percent-encoded.
std::string FileUrl(const std::wstring& path);

} // namespace quorvel::app::win32
