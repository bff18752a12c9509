/*
 * Reads one value from a freedesktop key file and turns a desktop entry's Exec line into the
 * arguments of a program. readKeyFileValue scans the file line by line and tracks whether the
 * latest group header matches. It returns the first matching key's value, trimmed and with its
 * string escapes undone by unescapeString. unescapeString keeps any backslash that is not a string
 * escape, so the value still carries the Exec line's own quoting for splitExecLine. splitExecLine
 * splits on unquoted blanks while honouring double quotes and their backslash escapes, then runs
 * each piece through expandFieldCodes.
 */
#include "platform/x11/desktop_entry_x11.h"

#include <fstream>

namespace quorvel::platform::x11 {

namespace {

// Carriage returns are stripped along with blanks, so lines with CRLF endings compare the same; a
// line of blanks only gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string unescapeString(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the very last character has nothing to escape and is kept as an ordinary
        // character.
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        // The index moves onto the escaped letter here, so the loop's increment continues after
        // both characters; for example a\sb gives "a b".
        switch (value[++i]) {
        case 's':
            result += ' ';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case 'r':
            result += '\r';
            break;
        case '\\':
            result += '\\';
            break;
        default:
            // Not a string escape: the backslash belongs to the value (an Exec line's own quoting).
            result += '\\';
            result += value[i];
            break;
        }
    }
    return result;
}

// Letters of the field codes that expansion removes; after '%', any other letter is copied as
// written, so %x stays %x.
bool isFieldCode(char letter) {
    switch (letter) {
    case 'f':
    case 'F':
    case 'u':
    case 'U':
    case 'i':
    case 'c':
    case 'k':
    case 'd':
    case 'D':
    case 'n':
    case 'N':
    case 'v':
    case 'm':
        return true;
    default:
        return false;
    }
}

// Expands the field codes of one argument; nothing when the argument was only field codes.
std::optional<std::string> expandFieldCodes(const std::string& argument) {
    std::string result;
    bool hadFieldCode = false;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        // A '%' as the last character has no letter after it and is copied unchanged.
        if (argument[i] == '%' && i + 1 < argument.size()) {
            const char letter = argument[i + 1];
            if (letter == '%') {
                result += '%';
                ++i;
                continue;
            }
            if (isFieldCode(letter)) {
                hadFieldCode = true;
                ++i;
                continue;
            }
        }
        result += argument[i];
    }
    // Only an argument that removing codes left empty is dropped; an argument that was empty
    // without any code is kept, and --file=%f keeps --file=.
    if (hadFieldCode && result.empty()) {
        return std::nullopt;
    }
    return result;
}

} // namespace

std::optional<std::string> readKeyFileValue(const std::filesystem::path& file, std::string_view group,
                                            std::string_view key) {
    // Binary mode keeps carriage returns in the lines read; trimmed removes them afterwards.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    bool inGroup = false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        // Blank lines and comment lines are skipped, inside the wanted group as well.
        if (text.empty() || text.front() == '#') {
            continue;
        }
        if (text.front() == '[') {
            // Every header resets inGroup, so a key counts only between the matching header and
            // the next one; a malformed header such as [Desktop Entry without its bracket also
            // ends the group.
            inGroup = text.size() >= 2 && text.back() == ']' && text.substr(1, text.size() - 2) == group;
            continue;
        }
        if (!inGroup) {
            continue;
        }
        const auto equals = text.find('=');
        // Keys are compared exactly after trimming, so Exec[de] does not match Exec, and lines
        // without '=' are ignored.
        if (equals == std::string_view::npos || trimmed(text.substr(0, equals)) != key) {
            continue;
        }
        // The first matching key wins; later duplicates in the same group are never read.
        return unescapeString(trimmed(text.substr(equals + 1)));
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> splitExecLine(std::string_view exec) {
    std::vector<std::string> raw;
    std::string current;
    // A quote sets inArgument as well as a character does, so a pair of quotes with nothing
    // between them still yields one empty argument.
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Inside quotes, a backslash is an escape only before a quote, a backtick, a dollar or a
        // backslash; any other backslash is copied with the next character.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' ||
                        exec[i + 1] == '\\')) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            // A run of blanks makes only one split, because an argument is pushed only while one
            // is open.
            if (inArgument) {
                raw.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
        } else if (c == '"') {
            // A quote can open in the middle of an argument, so a"b c"d becomes the single
            // argument "ab cd".
            quoted = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unterminated quote rejects the whole line rather than guessing where the argument ends.
    if (quoted) {
        return std::nullopt;
    }
    if (inArgument) {
        raw.push_back(std::move(current));
    }

    // Field codes are expanded after splitting, so a quoted %% and an unquoted one both become %,
    // and dropped arguments leave no gap in the list.
    std::vector<std::string> arguments;
    for (const std::string& argument : raw) {
        if (auto expanded = expandFieldCodes(argument)) {
            arguments.push_back(std::move(*expanded));
        }
    }
    return arguments;
}

} // namespace quorvel::platform::x11
