#pragma once

#include "engine/findings/brace_mark.h"
#include "quorvel/findings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel::engine {

// Places findings by the scanner's own rules: a line is looked at again only when it broke a rule, and
// braces are followed beside the scan.

// Where on a line, in bytes from 1, each line kind shows: the last quotation mark counted, the first stray
// byte between the quoted strings, the first byte of the first word before the first quotation mark. 0 for
// a kind the line does not break.
struct LineColumns {
    std::int64_t quoteCount = 0;
    std::int64_t textOutside = 0;
    std::int64_t textBefore = 0;
};

// The columns of `line`, a line's text as the scanner built it.
LineColumns FindLineColumns(std::string_view line);

struct BracePosition {
    std::int64_t line;
    std::int64_t column;

    bool operator==(const BracePosition&) const = default;
};

// Follows the counted braces of an input while it is scanned, so that a bracket finding is placed from the
// same single read: an input may be a pipe that cannot be read again. Keeps only what a place needs: the
// first '}' that takes the depth below zero, and the '{' still open at each depth, as runs of evenly spaced
// places (so that "{{{{" or one '{' per line takes one run). Lines count in 64 bits.
class BraceTracker {
public:
    // Translated bytes of the input, in order, from anywhere in a line.
    void followText(std::string_view bytes);
    // Whole lines of raw bytes from a line start, each ended by its line feed, none holding a 0x1A: the same
    // as followText on them (a CR before a line feed is neutral and ends nothing), but it looks only at the
    // lines that hold a brace.
    void followLines(const unsigned char* begin, const unsigned char* end);
    // Whole lines from a line start whose counted braces a run of clean lines marked: the same as followLines
    // on them, without reading them.
    void followMarks(std::span<const BraceMark> marks, std::uint32_t lineCount);

    // With d the counted '{' less the counted '}' so far: for too many '}' the first '}' that took d below
    // zero; for too many '{' the last '{' that raised d to `finalDepth`, which nothing closed after it.
    // Empty when there is no such brace, or when too many braces stayed open to keep all their places.
    std::optional<BracePosition> locate(FindingKind kind, std::int64_t finalDepth) const;
    std::int64_t depth() const { return m_depth; }

private:
    struct OpenRun {
        BracePosition first;
        BracePosition step;
        std::int64_t count;
    };

    void followByte(unsigned char c);
    // A line from its start up to its line feed [begin, end), and the line feed.
    void followWholeLine(const unsigned char* begin, const unsigned char* end);
    void openAt(BracePosition where);
    void open(BracePosition where);
    void closeAt(BracePosition where);

    std::int64_t m_line = 1;
    std::int64_t m_column = 0;
    std::int64_t m_quotes = 0;
    bool m_inComment = false;
    unsigned char m_prev = '\0';
    std::int64_t m_depth = 0;
    std::optional<BracePosition> m_firstBelowZero;
    std::vector<OpenRun> m_open; // the open '{' of depths 1 to m_depth, outermost first
    bool m_openLost = false;     // more runs were open than are kept
};

} // namespace quorvel::engine
