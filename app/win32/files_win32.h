#pragma once

#include <string>

namespace quorvel::app::win32 {

// The program's own help page, readme.html beside quorvel.exe, as UTF-8; empty when it is not there.
std::string InstalledHelpPage();
// Where it is looked for: readme.html beside the program.
std::string HelpPagePlace();

} // namespace quorvel::app::win32
