// What a menu's bytes look like on their way to a terminal: nothing in them may steer it.

#include "cli/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::cli {
namespace {

struct MarkCase {
    const char* name;
    std::string text;
    std::string report; // as a report shows it: its line breaks kept
    std::string line;   // as one line of findings shows it
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TerminalMarks, WholeAndCutAtEveryByte) {
    const MarkCase& c = GetParam();
    EXPECT_EQ(TerminalLine(c.text), c.line);
    // A report reaches the writer in pieces: a cut anywhere, even inside a character or a CR LF, shows the
    // same.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
        TerminalText report(TerminalText::LineBreaks::Kept);
        std::string out;
        report.feed(std::string_view(c.text).substr(0, cut), out);
        report.feed(std::string_view(c.text).substr(cut), out);
        report.finish(out);
        EXPECT_EQ(out, c.report) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalMarks,
    ::testing::Values(
        MarkCase{"plain text and tabs pass", "\"1\" \"Buy\"\t\"say hi\"", "\"1\" \"Buy\"\t\"say hi\"",
                 "\"1\" \"Buy\"\t\"say hi\""},
        MarkCase{"an escape sequence", "a\x1b[2Kb", "a\\x1b[2Kb", "a\\x1b[2Kb"},
        MarkCase{"bell, backspace, NUL and DEL", std::string("\a\b\0\x7f", 4), "\\x07\\x08\\x00\\x7f",
                 "\\x07\\x08\\x00\\x7f"},
        MarkCase{"line breaks", "a\r\nb\nc", "a\r\nb\nc", "a\\x0d\\x0ab\\x0ac"},
        MarkCase{"a lone carriage return overwrites nothing", "fake\rreal\r", "fake\\x0dreal\\x0d",
                 "fake\\x0dreal\\x0d"},
        MarkCase{"a C1 control as a character", "a\xc2\x9b" "2Jb", "a<U+009B>2Jb", "a<U+009B>2Jb"},
        MarkCase{"a C1 control as a stray byte", "a\x9b" "2Jb", "a\\x9b2Jb", "a\\x9b2Jb"},
        MarkCase{"direction controls", "abc\xe2\x80\xae" "exe.txt\xe2\x81\xa6\xd8\x9c",
                 "abc<U+202E>exe.txt<U+2066><U+061C>", "abc<U+202E>exe.txt<U+2066><U+061C>"},
        MarkCase{"letters of every length pass", "\xc3\xa9\xd0\x96\xe2\x82\xac\xf0\x9f\x8e\xae",
                 "\xc3\xa9\xd0\x96\xe2\x82\xac\xf0\x9f\x8e\xae", "\xc3\xa9\xd0\x96\xe2\x82\xac\xf0\x9f\x8e\xae"},
        MarkCase{"a legacy code page passes", "\xcf\xf0\xe8\xe2\xe5\xf2", "\xcf\xf0\xe8\xe2\xe5\xf2",
                 "\xcf\xf0\xe8\xe2\xe5\xf2"},
        MarkCase{"a character cut off at the end", "a\xe2\x80", "a\xe2\\x80", "a\xe2\\x80"}));

} // namespace
} // namespace quorvel::cli
