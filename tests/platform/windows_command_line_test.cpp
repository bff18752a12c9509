#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::platform {
namespace {

struct Quoting {
    std::string argument;
    std::string written;
};

// Splits a command line as the Microsoft C runtime does for argv: white space outside quotation marks
// separates arguments; 2n backslashes before a quotation mark give n and the mark opens or closes a quoted
// part, 2n+1 give n and a literal mark; backslashes before anything else stay as they are.
std::vector<std::string> ReadWindowsArguments(const std::string& line) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '\\') {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            inArgument = true;
            if (i < line.size() && line[i] == '"') {
                current.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(backslashes, '\\');
            }
        } else if (c == '"') {
            inArgument = true;
            // A doubled mark inside a quoted part is a literal mark.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
            ++i;
        } else {
            current += c;
            inArgument = true;
            ++i;
        }
    }
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

class WindowsCommandLine : public ::testing::TestWithParam<Quoting> {};

TEST_P(WindowsCommandLine, ArgumentReadsBackUnchanged) {
    const std::string written = quoteWindowsArgument(GetParam().argument);
    EXPECT_EQ(written, GetParam().written);
    // The program started with it reads the argument back as it was, next to others.
    EXPECT_EQ(ReadWindowsArguments("notepad.exe " + written + " next"),
              (std::vector<std::string>{"notepad.exe", GetParam().argument, "next"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLine,
    ::testing::Values(Quoting{R"(C:\menus\commandmenu.txt)", R"(C:\menus\commandmenu.txt)"},
                      Quoting{"https://example.org/a?b=c&d", "https://example.org/a?b=c&d"},
                      Quoting{"", R"("")"},
                      Quoting{R"(C:\Program Files\pack\menu.txt)", R"("C:\Program Files\pack\menu.txt")"},
                      Quoting{R"(a "b" c)", R"("a \"b\" c")"},
                      Quoting{R"(C:\dir with space\)", R"("C:\dir with space\\")"},
                      Quoting{R"(x\"y z)", R"("x\\\"y z")"}, Quoting{"& calc.exe", R"("& calc.exe")"}));

} // namespace
} // namespace quorvel::platform
