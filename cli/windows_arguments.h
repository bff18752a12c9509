#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How a Windows program reads its own command line. Portable, so that it is tested everywhere.
namespace quorvel::cli::windows {

// One argument as a program reads it from its command line, and whether it holds a wildcard (`*` or `?`)
// outside quotation marks, which a Windows program expands itself.
struct WindowsArgument {
    std::string text;
    bool wildcard = false;

    bool operator==(const WindowsArgument&) const = default;
};

// The arguments of a whole command line after the program's name, read as the Microsoft C runtime reads
// them: white space outside quotation marks separates arguments; 2n backslashes before a quotation mark give
// n and the mark opens or closes a quoted part, 2n+1 give n and a literal mark; a doubled mark inside a
// quoted part is a literal mark; other backslashes stay. The program's name ends at the first white space
// outside quotation marks and takes no escapes. Bytes above 0x7F (UTF-8) pass as they are.
std::vector<WindowsArgument> splitWindowsCommandLine(std::string_view commandLine);

// The names of the files that a pattern's last component matches in its folder, in the order the system
// lists them, without the folder.
using ListMatches = std::function<std::vector<std::string>(const std::string& pattern)>;

// The arguments as the program uses them: each with a wildcard in its last component replaced by the files
// it matches, with the pattern's folder in front, as Windows programs expand them for themselves. A pattern
// that matches nothing, or has its wildcard in a folder's name, stays as it is, to be reported as a file
// that cannot be opened. A match that would read as an option (`-f.txt`) gets `.\` in front.
std::vector<std::string> expandWildcards(const std::vector<WindowsArgument>& arguments,
                                         const ListMatches& list);

} // namespace quorvel::cli::windows
