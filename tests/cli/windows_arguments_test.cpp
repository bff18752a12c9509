/*
 * Tests for splitting a Windows command line into arguments and for expanding wildcards in them.
 * splitWindowsCommandLine drops the program name and yields each argument with a flag that is set
 * when a wildcard stands outside quotation marks. expandWildcards takes those arguments and a
 * ListMatches callback, and replaces flagged patterns with what the callback returns. The second
 * suite also checks that the callback is asked only for patterns whose wildcards lie in the last
 * path component.
 */
#include "cli/windows_arguments.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvel::cli::windows {
namespace {

// line is the raw command line; arguments are the expected pairs of text and wildcard flag.
struct Splitting {
    std::string line;
    std::vector<WindowsArgument> arguments;
};

class WindowsCommandLineSplit : public ::testing::TestWithParam<Splitting> {};

// The program's name is skipped however it is written; a wildcard counts only outside quotation marks,
// where the user left it for the program to expand.
TEST_P(WindowsCommandLineSplit, ArgumentsAsTheCRuntimeReadsThem) {
    EXPECT_EQ(splitWindowsCommandLine(GetParam().line), GetParam().arguments) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLineSplit,
    ::testing::Values(Splitting{"quorvel-check.exe", {}}, Splitting{"", {}},
                      Splitting{R"("C:\Program Files\Quorvel\quorvel-check.exe"  -f  gcc )",
                                {{"-f", false}, {"gcc", false}}},
                      Splitting{R"(C:\x\a"b c.exe" d)", {{"d", false}}},
                      Splitting{"q.exe *.txt", {{"*.txt", true}}},
                      Splitting{R"(q.exe menu?.txt sub\*)", {{"menu?.txt", true}, {R"(sub\*)", true}}},
                      Splitting{R"(q.exe "*.txt" "menu?.txt")", {{"*.txt", false}, {"menu?.txt", false}}},
                      Splitting{R"(q.exe "C:\My Menus"\*.txt)", {{R"(C:\My Menus\*.txt)", true}}},
                      Splitting{R"(q.exe a\\"b c" "" "say ""hi""")",
                                {{R"(a\b c)", false}, {"", false}, {R"(say "hi")", false}}},
                      Splitting{"q.exe\tМеню\\\\ \"x\\\"y\"", {{R"(Меню\\)", false}, {R"(x"y)", false}}}));

struct Expansion {
    std::vector<WindowsArgument> arguments;
    std::vector<std::string> expanded;
};

class WildcardExpansion : public ::testing::TestWithParam<Expansion> {};

// Patterns as a folder of three menus and a read-me answers them, in the order it lists them (not sorted).
TEST_P(WildcardExpansion, PatternsBecomeTheFilesTheyMatch) {
    const std::map<std::string, std::vector<std::string>> folder = {
        {"*.txt", {"menu b.txt", "commandmenu.txt", "-f.txt"}},
        {R"(C:\My Menus\*.txt)", {"Меню.txt"}},
        {"C:menu?.txt", {"menu1.txt", "menu2.txt"}},
    };
    std::vector<std::string> asked;
    // Records every pattern the expansion asks about, for the check below.
    const ListMatches list = [&](const std::string& pattern) {
        asked.push_back(pattern);
        const auto found = folder.find(pattern);
        return found == folder.end() ? std::vector<std::string>{} : found->second;
    };
    EXPECT_EQ(expandWildcards(GetParam().arguments, list), GetParam().expanded);
    for (const std::string& pattern : asked) {
        // The first wildcard must come after the last separator (\, / or :). For "pack*\*.txt" the
        // first wildcard is at 4 but the first after the separator is at 6, so looking it up fails
        // the test. With no separator, npos plus 1 wraps to 0 and the whole pattern is searched.
        EXPECT_EQ(pattern.find_first_of("*?"), pattern.find_first_of("*?", pattern.find_last_of("\\/:") + 1))
            << "a wildcard in a folder's name was looked up: " << pattern;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardExpansion,
    ::testing::Values(Expansion{{{"-f", false}, {"gcc", false}, {"*.txt", true}},
                                {"-f", "gcc", "menu b.txt", "commandmenu.txt", R"(.\-f.txt)"}},
                      Expansion{{{"*.txt", false}, {"menu?.txt", false}}, {"*.txt", "menu?.txt"}},
                      Expansion{{{R"(C:\My Menus\*.txt)", true}, {"C:menu?.txt", true}},
                                {R"(C:\My Menus\Меню.txt)", "C:menu1.txt", "C:menu2.txt"}},
                      Expansion{{{"*.cfg", true}, {R"(pack*\*.txt)", true}, {"pack*/commandmenu.txt", true}},
                                {"*.cfg", R"(pack*\*.txt)", "pack*/commandmenu.txt"}}));

} // namespace
} // namespace quorvel::cli::windows
