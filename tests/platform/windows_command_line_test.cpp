/*
 * Checks quoteWindowsArgument against fixed cases. Each argument must be written as the exact
 * expected text. That text, placed between a program name and a plain word and split again by
 * splitWindowsCommandLine, must give back the argument unchanged followed by the word. The
 * expected list starts with the argument, so the test expects the split to leave out the program
 * name.
 */
#include "platform/windows_command_line.h"

#include "cli/windows_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::platform {
namespace {

struct Quoting {
    std::string argument;
    std::string written;
};

// The arguments a program started with `line` reads.
std::vector<std::string> ArgumentTexts(const std::string& line) {
    std::vector<std::string> texts;
    for (const cli::windows::WindowsArgument& argument : cli::windows::splitWindowsCommandLine(line)) {
        texts.push_back(argument.text);
    }
    return texts;
}

class WindowsCommandLine : public ::testing::TestWithParam<Quoting> {};

TEST_P(WindowsCommandLine, ArgumentReadsBackUnchanged) {
    const std::string written = quoteWindowsArgument(GetParam().argument);
    EXPECT_EQ(written, GetParam().written);
    // The program started with it reads the argument back as it was, next to others.
    EXPECT_EQ(ArgumentTexts("notepad.exe " + written + " next"),
              (std::vector<std::string>{GetParam().argument, "next"}));
}

// Text with no space or quote stays as it is, even with & or ?, while the empty argument becomes
// "" so it still counts as one. A trailing backslash is doubled before the closing quote. In x\"y
// z the backslash before the quote doubles and the quote gains its own, giving x\\\"y z.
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
