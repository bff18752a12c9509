/*
 * Checks how a text document maps byte columns to client positions in UTF-8, UTF-16 or UTF-32
 * units and back, and how it splits lines. It also checks how ranged edits in the client's units
 * land on bytes. FindingSpan is checked for which bytes of a line a finding covers, given as a
 * first offset and a past-the-end offset.
 */
#include "cli/lsp/diagnostics.h"
#include "cli/lsp/text_document.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::cli::lsp {
namespace {

// é is 2 bytes and one UTF-16 unit; 😀 is 4 bytes and two units; 0xFF is no UTF-8 and counts as one.
const std::string kText = "\"1\" \"\xC3\xA9t\xC3\xA9\"\r\n\xF0\x9F\x98\x80 x\n\xFFy";

struct PositionCase {
    std::size_t line;
    std::size_t byteColumn;
    PositionEncoding encoding;
    std::int64_t character;
};

class Positions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Positions, ConvertBothWays) {
    const PositionCase& c = GetParam();
    const TextDocument document(kText, 1);
    const Position position = document.positionOf(c.line, c.byteColumn, c.encoding);
    EXPECT_EQ(position, (Position{static_cast<std::int64_t>(c.line), c.character}));
    // The way back gives the byte column clamped to the line's length, so a column past the end
    // comes back as the line end.
    EXPECT_EQ(document.byteColumnOf(position, c.encoding),
              std::min(c.byteColumn, document.line(c.line).size()));
}

using E = PositionEncoding;
INSTANTIATE_TEST_SUITE_P(Cases, Positions,
                         ::testing::Values(PositionCase{0, 0, E::Utf16, 0}, PositionCase{0, 7, E::Utf16, 6},
                                           PositionCase{0, 7, E::Utf8, 7}, PositionCase{0, 7, E::Utf32, 6},
                                           // the CR of CR LF is not a column of the line
                                           PositionCase{0, 12, E::Utf16, 9}, PositionCase{0, 99, E::Utf16, 9},
                                           PositionCase{1, 4, E::Utf16, 2}, PositionCase{1, 4, E::Utf32, 1},
                                           PositionCase{1, 6, E::Utf16, 4}, PositionCase{2, 1, E::Utf16, 1},
                                           PositionCase{2, 2, E::Utf8, 2}));

TEST(TextDocument, LinesEndAtLineFeedsWithoutTheirCarriageReturn) {
    const TextDocument document(kText, 1);
    // The text has two line feeds and an unterminated last line, so it has three lines.
    ASSERT_EQ(document.lineCount(), 3u);
    EXPECT_EQ(document.line(0), "\"1\" \"\xC3\xA9t\xC3\xA9\"");
    EXPECT_EQ(document.line(2), "\xFFy");
    // A line past the last one reads as empty.
    EXPECT_EQ(document.line(3), "");
}

struct EditCase {
    const char* name;
    Range range;
    std::string text;
    PositionEncoding encoding;
    std::string expected;
};

class Edits : public ::testing::TestWithParam<EditCase> {};

TEST_P(Edits, ReplaceTheRangeInTheClientsUnits) {
    const EditCase& c = GetParam();
    TextDocument document("a\xF0\x9F\x98\x80"
                          "b\r\nline two\n",
                          1);
    document.edit(c.range, c.text, 2, c.encoding);
    EXPECT_EQ(document.text(), c.expected);
    EXPECT_EQ(document.version(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Edits,
    ::testing::Values(
        EditCase{
            "after_a_surrogate_pair", {{0, 3}, {0, 3}}, "\"", E::Utf16, "a\xF0\x9F\x98\x80\"b\r\nline two\n"},
        EditCase{
            "same_place_in_bytes", {{0, 5}, {0, 5}}, "\"", E::Utf8, "a\xF0\x9F\x98\x80\"b\r\nline two\n"},
        EditCase{"across_a_line_break",
                 {{0, 4}, {1, 4}},
                 "",
                 E::Utf16,
                 "a\xF0\x9F\x98\x80"
                 "b two\n"},
        EditCase{"past_the_end_is_clamped",
                 {{1, 50}, {9, 0}},
                 "!",
                 E::Utf16,
                 "a\xF0\x9F\x98\x80"
                 "b\r\nline two!"},
        EditCase{"reversed_range_inserts",
                 {{1, 4}, {0, 0}},
                 "x",
                 E::Utf16,
                 "a\xF0\x9F\x98\x80"
                 "b\r\nlinex two\n"}),
    [](const auto& test) { return std::string(test.param.name); });

struct SpanCase {
    const char* line;
    std::size_t column;
    bool toLineEnd;
    std::size_t first;
    std::size_t last;
};

class Spans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(Spans, NameTheTokenAtTheFinding) {
    const SpanCase& c = GetParam();
    const ByteSpan span = FindingSpan(c.line, c.column, c.toLineEnd);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
}

// The quoted "Buy" at column 4 spans bytes 4 to 9 with its quotes, and an unclosed string runs to
// the line's end. With toLineEnd, the span stops before the trailing spaces. A column at or past
// the end gives an empty span, clamped to 0 on an empty line.
INSTANTIATE_TEST_SUITE_P(Cases, Spans,
                         ::testing::Values(SpanCase{"\"1\" \"Buy\" {", 4, false, 4, 9},    // a quoted string
                                           SpanCase{"\"1\" \"Buy\" {", 10, false, 10, 11}, // a brace
                                           SpanCase{"\"1\" say hi", 4, false, 4, 7},       // a word
                                           SpanCase{"\"1\" \"open  ", 4, true, 4, 9},      // to the line end
                                           SpanCase{"\"1\" \"open", 4, false, 4, 9},       // unclosed string
                                           SpanCase{"ab", 2, false, 2, 2}, // at the line's end
                                           SpanCase{"", 5, true, 0, 0}));

} // namespace
} // namespace quorvel::cli::lsp
