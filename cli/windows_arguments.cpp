/*
 * Splits a command line into arguments by the quoting and backslash rules in the header, flagging
 * any argument that holds an unquoted `*` or `?`. It then replaces each flagged argument with the
 * names that the passed-in listing returns.
 */
#include "cli/windows_arguments.h"

namespace quorvel::cli::windows {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the arguments start: after the program's name and the white space behind it.
std::size_t SkipProgramName(std::string_view line) {
    std::size_t i = 0;
    bool quoted = false;
    // A quotation mark only toggles the quoted state and stays in the name. For `"C:\a b\p.exe" x`
    // the loop stops at the blank before `x`.
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
        quoted = line[i] == '"' ? !quoted : quoted;
    }
    while (i < line.size() && IsBlank(line[i])) {
        ++i;
    }
    return i;
}

} // namespace

std::vector<WindowsArgument> splitWindowsCommandLine(std::string_view line) {
    std::vector<WindowsArgument> arguments;
    WindowsArgument current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = SkipProgramName(line); i < line.size();) {
        const char c = line[i];
        if (c == '\\') {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            inArgument = true;
            // Two backslashes and a mark give one backslash and leave the mark to toggle quoting
            // on the next pass. Three give one backslash and a literal mark.
            if (i < line.size() && line[i] == '"') {
                current.text.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current.text += '"';
                    ++i;
                }
            } else {
                current.text.append(backslashes, '\\');
            }
        } else if (c == '"') {
            // Set here so that `""` on its own still yields an empty argument.
            inArgument = true;
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                current.text += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
        } else if (IsBlank(c) && !quoted) {
            if (inArgument) {
                arguments.push_back(std::move(current));
                current = {};
                inArgument = false;
            }
            ++i;
        } else {
            // Once set, the flag stays for the whole argument; a quoted `*` never sets it.
            current.wildcard = current.wildcard || (!quoted && (c == '*' || c == '?'));
            current.text += c;
            inArgument = true;
            ++i;
        }
    }
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

std::vector<std::string> expandWildcards(const std::vector<WindowsArgument>& arguments,
                                         const ListMatches& list) {
    std::vector<std::string> expanded;
    for (const WindowsArgument& argument : arguments) {
        // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0. For
        // `C:*.txt` the folder is `C:`.
        const std::size_t nameStart = argument.text.find_last_of("\\/:") + 1; // 0 when there is no folder
        const std::string folder = argument.text.substr(0, nameStart);
        std::vector<std::string> matches;
        if (argument.wildcard && folder.find_first_of("*?") == std::string::npos) {
            matches = list(argument.text);
        }
        if (matches.empty()) {
            expanded.push_back(argument.text);
            continue;
        }
        for (const std::string& name : matches) {
            // Only a bare name gets `.\`, because with a folder in front the argument no longer
            // starts with `-`.
            expanded.push_back((folder.empty() && name.starts_with('-') ? ".\\" : folder) + name);
        }
    }
    return expanded;
}

} // namespace quorvel::cli::windows
