/*
 * Checks cutBrowserPlaceholder against a table: each CutCase names itself, picks a command style,
 * and gives a registered browser command with the text expected before its placeholder. One
 * parameterized test runs every row, and the name generator and PrintTo make each row appear under
 * its own name. Windows-style rows take only %1, with a quoted "%1" winning over an earlier bare
 * one, while desktop-entry rows also take %u, %U, %f and %F, earliest first, and leave other field
 * codes such as %i in place. A command with no placeholder comes back unchanged.
 */
#include "platform/browser_command.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvel::platform {
namespace {

struct CutCase {
    const char* name;
    CommandStyle style;
    const char* command;
    const char* expected;
};

// Found by gtest through argument-dependent lookup, so a failing row prints its name instead of
// the struct's raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CutBrowserPlaceholderTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutBrowserPlaceholderTest, KeepsTheTextBeforeThePlaceholder) {
    EXPECT_EQ(cutBrowserPlaceholder(GetParam().command, GetParam().style), GetParam().expected);
}

// Short aliases keep each table row on one line.
constexpr CommandStyle kWindows = CommandStyle::Windows;
constexpr CommandStyle kDesktop = CommandStyle::DesktopEntry;

// The generator names each instance after its row, so names must stay unique and made only of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Commands, CutBrowserPlaceholderTest,
    testing::Values(
        // The space before the quoted placeholder stays, so the address will follow two spaces.
        CutCase{"QuotedAfterSpace", kWindows, R"("C:\Program Files\Web\browser.exe" -nohome "%1")",
                R"("C:\Program Files\Web\browser.exe" -nohome )"},
        CutCase{"UnquotedWithArgumentsAfter", kWindows, "browser.exe %1 -new-window -x", "browser.exe "},
        CutCase{"NoPlaceholder", kWindows, "browser.exe -new", "browser.exe -new"},
        CutCase{"QuotedWinsOverEarlierBare", kWindows, R"(browser.exe %1 "%1")", "browser.exe %1 "},
        CutCase{"PlaceholderFirst", kWindows, "%1", ""},
        // Percent signs that are no placeholder on Windows: the program path survives.
        CutCase{"WindowsKeepsPercentU", kWindows, R"(C:\Users\%USERNAME%\b.exe -url %1)",
                R"(C:\Users\%USERNAME%\b.exe -url )"},
        CutCase{"WindowsKeepsFieldCodes", kWindows, R"(C:\%Files%\b.exe "%1" %u)", R"(C:\%Files%\b.exe )"},
        CutCase{"WindowsWithoutPlaceholder", kWindows, R"(C:\%F\b.exe)", R"(C:\%F\b.exe)"},
        CutCase{"DesktopPercentOne", kDesktop, "browser.exe %1 -x", "browser.exe "},
        CutCase{"FieldCodeUrl", kDesktop, "firefox %u", "firefox "},
        CutCase{"FieldCodeUrls", kDesktop, "chromium --incognito %U --x", "chromium --incognito "},
        CutCase{"FieldCodeFileQuoted", kDesktop, R"(viewer "%f" --x)", "viewer "},
        CutCase{"FieldCodeFiles", kDesktop, "viewer %F", "viewer "},
        CutCase{"EarliestOfSeveralCodes", kDesktop, "app %U --then %u", "app "},
        CutCase{"OtherFieldCodesStay", kDesktop, "app --icon %i %u", "app --icon %i "}),
    [](const testing::TestParamInfo<CutCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace quorvel::platform
