// The per-line rules and the bracket verdict, judged on small menus. Each case is summarised as the list of
// messages its report holds: Q/O/B with the line number for the quote-count, text-outside and text-before
// blocks, L and R for the two bracket messages, and "ok" for "No errors found.".

#include "report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::engine {
namespace {

using testing::CheckBytes;

// Turns a report into one short line of items, in the order the messages appear in it, so one
// string comparison checks both which messages appear and their order.
std::string Summarise(const std::string& report) {
    std::string summary;
    // Items are joined by single spaces, with no space in front of the first one.
    auto add = [&](const std::string& item) { summary += (summary.empty() ? "" : " ") + item; };
    std::size_t pos = 0;
    // Each message is found by its line break plus "ERROR: "; adding 9 moves past those 9
    // characters to the text of the message.
    while ((pos = report.find("\r\nERROR: ", pos)) != std::string::npos) {
        pos += 9;
        const std::string_view rest = std::string_view(report).substr(pos);
        // "on Line: " is also 9 characters long, so the number runs from 9 bytes after it up to
        // the line break: for "Text outside of quotation marks on Line: 3\r\n" this gives 3, and
        // the item O3.
        const std::size_t numberAt = rest.find("on Line: ");
        const std::size_t lineEnd = rest.find("\r\n");
        std::string number;
        // The number is taken only if it comes before the end of this message's line, so bracket
        // messages, which carry no line number, get none from a later message.
        if (numberAt != std::string_view::npos && numberAt < lineEnd) {
            number = std::string(rest.substr(numberAt + 9, lineEnd - numberAt - 9));
        }
        if (rest.starts_with("Too few")) {
            add("Q" + number);
        } else if (rest.starts_with("Text outside")) {
            add("O" + number);
        } else if (rest.starts_with("Text before")) {
            add("B" + number);
        } else if (rest.starts_with("You are missing one or more Left")) {
            add("L");
        } else if (rest.starts_with("You are missing one or more Right")) {
            add("R");
        } else {
            // A message with an unknown start still adds an item, so any unexpected message breaks
            // the comparison.
            add("?");
        }
    }
    // If the report has neither an error nor the closing line, the summary stays empty; several
    // last-line cases expect exactly that.
    if (report.ends_with("\r\nNo errors found.")) {
        add("ok");
    }
    return summary;
}

struct Case {
    const char* name;
    std::string menu;
    const char* expected;
};

// GoogleTest uses this overload to print a failing parameter, so a failure shows the case name and
// not the raw menu bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LineRules : public ::testing::TestWithParam<Case> {};

TEST_P(LineRules, ReportsExactlyTheBrokenRules) {
    EXPECT_EQ(Summarise(CheckBytes(GetParam().menu)), GetParam().expected) << GetParam().name;
}

using namespace std::string_literals;

// In "slashes at count 8", four strings make eight quotation marks before the slashes, and the
// case expects only Q1 for that line.
INSTANTIATE_TEST_SUITE_P(
    Comments, LineRules,
    ::testing::Values(Case{"slashes inside a string", "\"1\" \"a//b\" \"c\"\n", "ok"},
                      Case{"comment line with a quotation mark", "// \"unbalanced\n", "ok"},
                      Case{"comment after three strings", "\"1\" \"a\" \"b\" // \"x\n", "ok"},
                      Case{"slashes at count 8 are no comment", "\"1\" \"2\" \"3\" \"4\" // note\n", "Q1"},
                      Case{"single slash is neutral, the x is not", "/x \"1\" \"a\"\n", "B1"},
                      Case{"flag raised before a comment still counts", "\"1\" \"a\" x // note\n", "O1"},
                      Case{"comment closes the lead", "CUSTOM // note\n", "ok"},
                      Case{"brace in a comment is not counted", "// {\n", "ok"}));

INSTANTIATE_TEST_SUITE_P(
    QuotesAndText, LineRules,
    ::testing::Values(Case{"tabs before and between strings", "\t\"1\"\t\"a\"\n", "ok"},
                      Case{"empty string", "\"\"\n", "ok"}, Case{"one string", "\"1\"\n", "ok"},
                      Case{"count 3 with text between: quote count alone", "\"1\" x \"Menu\n", "Q1"},
                      Case{"count 3 with text before: both", "x \"1\" \"Menu\n", "Q1 B1"},
                      Case{"count 4 with text outside and before", "x \"1\" y \"a\"\n", "O1 B1"},
                      Case{"four strings", "\"1\" \"2\" \"3\" \"4\"\n", "Q1"}, Case{"count 1", "\"1\n", "Q1"},
                      Case{"count 9", "\"1\" \"2\" \"3\" \"4\" \"5\n", "Q1"},
                      Case{"line numbers count empty lines", "\n\n\"1\" x \"a\"\n", "O3"},
                      Case{"high byte before the strings", "\xE9 \"1\" \"a\"\n", "B1"},
                      Case{"high byte between strings", "\"1\" \xE9 \"a\"\n", "O1"},
                      Case{"NUL is text", "\"1\" \0 \"a\"\n"s, "O1"},
                      Case{"lone CR is neutral and stays in the line", "\"1\"\r\"a\" \r\n", "ok"},
                      Case{"CR-only line ends make one line", "\"1\" \"a\"\r\"1\" \"b\"\r\"1\" \"c\"\r",
                           "ok"},
                      Case{"text after the last string", "\"1\" \"a\" \"b\" x\n", "O1"},
                      Case{"errors on several lines in order", "\"a\n\"1\" \"b\"\nx \"c\"\n", "Q1 B3"}));

// An expected "" means that the report held neither errors nor the closing no-errors line; a final
// line without a line feed is not judged for its quotation marks.
INSTANTIATE_TEST_SUITE_P(
    LastLine, LineRules,
    ::testing::Values(Case{"odd count without a line feed is not judged", "\"1\" \"a\"\n\"1\" \"b", "ok"},
                      Case{"text before without a line feed: no block, no final line", "\"1\" \"a\"\nx \"1\"",
                           ""},
                      Case{"stray text at the very end", "\"1\" \"a\"\njunk", ""},
                      Case{"modifier at the very end", "\"1\" \"a\"\nMAP de_aztec", "ok"},
                      Case{"0x1A ends the input", "\"1\" \"a\"\n\x1A\"broken\n", "ok"},
                      Case{"0x1A cuts a line, which is then not judged", "\"1\" \"a\x1A\"\n", "ok"},
                      Case{"empty file", "", "ok"}, Case{"0x1A first", "\x1Ax\n", "ok"}));

// A lone word before the strings passes only in the forms shown here: CUSTOM, TOGGLE, TEAM with
// digits, and MAP with exactly one name; each other form gives B1.
INSTANTIATE_TEST_SUITE_P(
    ModifierWords, LineRules,
    ::testing::Values(
        Case{"CUSTOM with blanks around", " CUSTOM  \"1\" \"a\" \"!X\"\n", "ok"},
        Case{"CUSTOM alone", "CUSTOM\n", "ok"}, Case{"TOGGLE", "TOGGLE \"1\" \"a\" \"b\"\n", "ok"},
        Case{"TEAM1", "TEAM1 \"2\" \"x\"\n", "ok"},
        Case{"MAP and its name", "MAP de_aztec \"1\" \"a\" \"b\"\n", "ok"},
        Case{"TEAM without digits", "TEAM \"2\" \"x\"\n", "B1"},
        Case{"MAP without a name", "MAP \"1\"\n", "B1"}, Case{"MAP with two names", "MAP a b \"1\"\n", "B1"},
        Case{"lower case", "custom \"1\"\n", "B1"}, Case{"TEAM digits then letters", "TEAM12x \"1\"\n", "B1"},
        Case{"two modifiers", "CUSTOM TOGGLE \"1\"\n", "B1"},
        Case{"word before an unterminated entry", "x \"1\" \"Menu\n", "Q1 B1"}));

// The cases fix how surplus braces are judged: one surplus right brace is allowed only as the
// cases show, braces inside strings or comments are not counted, and line errors such as Q2 come
// before the bracket verdict R.
INSTANTIATE_TEST_SUITE_P(
    Brackets, LineRules,
    ::testing::Values(Case{"balanced", "\"1\" \"Menu\"\n{\n\t\"1\" \"a\" \"b\"\n}\n", "ok"},
                      Case{"nested group closed at the very end balances",
                           "{\n\"1\" \"a\"\n{\n\"2\" \"b\"\n}\n}\n", "ok"},
                      Case{"same with a string after it", "{\n{\n}\n}\n\"1\" \"a\"\n", "ok"},
                      Case{"one surplus } right after another is tolerated", "{\n\"1\" \"a\"\n}\n}\n", "ok"},
                      Case{"surplus } followed by a string", "{\n}\n}\n\"1\" \"a\"\n", "L"},
                      Case{"quotation mark in a comment does not clear", "{\n}\n}\n// \"x\n", "ok"},
                      Case{"two surplus }", "}\n}\n}\n", "L"}, Case{"single surplus } alone", "}\n", "L"},
                      Case{"missing } at the end", "{\n\"1\" \"a\"\n", "R"},
                      Case{"missing } with a closed group before", "{\n{\n}\n", "R"},
                      Case{"} } { balances with the allowance", "}\n}\n{\n", "ok"},
                      Case{"{ } } { balances", "{\n}\n}\n{\n", "ok"},
                      Case{"braces inside strings are not counted", "\"1\" \"{a}\" \"b\"\n", "ok"},
                      Case{"braces around entries on one line", "{ \"1\" \"a\" }\n", "ok"},
                      Case{"braces at count 8 are not counted", "\"1\" \"2\" \"3\" \"4\" {\n", "Q1"},
                      Case{"brace cut off by 0x1A", "{\n\x1A}\n", "R"},
                      Case{"line errors come before the verdict", "{\n\"a\n", "Q2 R"}));

} // namespace
} // namespace quorvel::engine
