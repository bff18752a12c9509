#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

struct Quoting {
    std::string argument;
    std::string written;
};

class WindowsCommandLine : public ::testing::TestWithParam<Quoting> {};

TEST_P(WindowsCommandLine, ArgumentReadsBackUnchanged) {
    EXPECT_EQ(quoteWindowsArgument(GetParam().argument), GetParam().written);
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
