#pragma once

#include <string>

namespace quorvel::app::win32 {

// The program's own help page, readme.html beside quorvel.exe, as UTF-8; empty when it is not there.
std::string InstalledHelpPage();

} // namespace quorvel::app::win32
