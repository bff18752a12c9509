// Which menu line a line of the report box speaks of, for the double-click that opens the editor there.
#include "app/core/finding_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::app::core {
namespace {

// A report as the window shows it: a line block, the brace error, and the game's section.
const std::string kReport = "Checking commandmenu.txt . . .\r\n"                                   // 0
                            "\r\n"                                                                  // 1
                            "\r\n"                                                                  // 2
                            "ERROR: Text before quotation marks on Line: 12\r\n"                    // 3
                            "------------------------------------------------------------\r\n"      // 4
                            "Previous Line: \t\"1\" \"Line 9, error: not a finding\"\r\n"           // 5
                            "Line 12 >>>: \tx\"2\" \"on Line: 40\"\r\n"                             // 6
                            "\r\n"                                                                  // 7
                            "ERROR: You are missing one or more Left { curly brackets\r\n"          // 8
                            "------\r\n"                                                            // 9
                            "\r\n"                                                                  // 10
                            "What the game makes of this file:\r\n"                                 // 11
                            "Line 204, error: The game stops reading here. Help: readme.html#a\r\n" // 12
                            "Line 7, warning: Key 1 is already taken on line 4. Help: x\r\n"        // 13
                            "Also 1 note, not listed (--severity=note lists them).\r\n";            // 14

TEST(MenuLineOfReportLine, FindingLinesNameTheirMenuLine) {
    const std::optional<std::int64_t> expected[] = {
        std::nullopt, std::nullopt, std::nullopt, 12, 12, 12, 12, std::nullopt,
        std::nullopt, std::nullopt, // a block without a line, and a rule under no heading
        std::nullopt, std::nullopt, 204,          7,  std::nullopt,
        std::nullopt, // the empty line after the last line break
        std::nullopt, // past the end
    };
    for (std::size_t line = 0; line < std::size(expected); ++line) {
        EXPECT_EQ(MenuLineOfReportLine(kReport, line), expected[line]) << "report line " << line;
    }
}

// Lines that look like findings but are not where findings stand, and the box's own line breaks.
TEST(MenuLineOfReportLine, OnlyFindingsWhereTheyStand) {
    struct Case {
        const char* name;
        std::string report;
        std::size_t line;
        std::optional<std::int64_t> menuLine;
    };
    const Case cases[] = {
        {"a game finding's form before the game's section", "Line 5, error: x\r\n", 0, std::nullopt},
        {"a block's line after the game's section",
         "What the game makes of this file:\r\nLine 5 >>>: \tx\r\n", 1, std::nullopt},
        {"a lone line feed ends a line", "a\nLine 3 >>>: \tx", 1, 3},
        {"a lone carriage return ends none", "a\rb\r\nLine 3 >>>: \tx", 1, 3},
        {"line 0 is no menu line", "Line 0 >>>: \tx", 0, std::nullopt},
        {"no number", "ERROR: Text before quotation marks on Line: \r\n", 0, std::nullopt},
        {"a number too large", "Line 99999999999999999999 >>>: \tx", 0, std::nullopt},
        {"a sign", "Line +3 >>>: \tx", 0, std::nullopt},
        {"the largest line", "Line 9223372036854775807 >>>: \tx", 0, INT64_MAX},
        {"an empty report", "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuLineOfReportLine(c.report, c.line), c.menuLine) << c.name;
    }
}

} // namespace
} // namespace quorvel::app::core
