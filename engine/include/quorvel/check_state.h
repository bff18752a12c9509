#pragma once

#include "quorvel/rules/lead.h"

#include <cstdint>
#include <string>

namespace quorvel::engine {

// The whole memory of one check run. Counts and flags are 32-bit signed; a flag holds 0 or 1.
// The values below are the start values, to which every run returns (see ResetCheckState).
struct CheckState {
    char g_lastBrace = ' ';         // 'l' after a counted '{', 'r' after a counted '}', ' ' before any
    unsigned char g_curChar = '\0'; // a tab read at quote count 0 is stored as a space
    unsigned char g_prevChar = '\0';
    std::int32_t g_quoteCount = 0; // quotation marks on the current line outside a comment
    std::int32_t g_inComment = 0;  // from the second slash of "//" to the end of the line
    std::int32_t g_leftBraces = 0;
    std::int32_t g_rightBraces = 0;
    std::int32_t g_textOutside = 0; // text between quoted strings (count 2, 4 or 6)
    std::int32_t g_textBefore = 0;  // text before the first quotation mark that is not a modifier word
    std::int32_t g_errorsFound = 0;
    std::int32_t g_quoteError = 0;      // the quote-count block was written for the current line
    std::int32_t g_closeAfterClose = 0; // a counted '}' followed a counted '}', no quotation mark since
    std::int32_t g_lineNumber = 1;
    // 2^32 for each time the count beside wrapped: the findings and the bracket verdict count in 64 bits
    // (see count64), the report's own line number in the 32 bits of its rules.
    std::int64_t g_lineNumberWraps = 0;
    std::int64_t g_leftBracesWraps = 0;
    std::int64_t g_rightBracesWraps = 0;
    std::int32_t g_leadHasText = 0; // the lead of the current line holds a text byte (see lead.h)
    LeadWords g_leadWords;          // the words of that lead
    // The current line as it is shown: up to its first NUL, which ends what a line shows, and so without
    // the NUL and nothing after it.
    std::string g_curLine;
    std::int32_t g_curLineCut = 0; // a NUL was read on the current line
    std::string g_prevLine;
    // Where on the current line, in bytes from 1, the line's findings stand (0 for none yet): the last
    // quotation mark counted, the first stray byte between strings, the first text byte of the lead.
    std::int64_t g_lineBytes = 0;
    std::int64_t g_lastQuoteColumn = 0;
    std::int64_t g_textOutsideColumn = 0;
    std::int64_t g_textBeforeColumn = 0;

    bool operator==(const CheckState&) const = default;
};

// Stores the new value of a 32-bit count that only grows, by less than 2^32 since it was last stored, and
// adds its wrap to `wraps`.
inline void storeCount(std::int32_t& count, std::int64_t& wraps, std::uint32_t value) {
    if (value < static_cast<std::uint32_t>(count)) {
        wraps += std::int64_t{1} << 32;
    }
    count = static_cast<std::int32_t>(value);
}

// The count in 64 bits.
inline std::int64_t count64(std::int32_t count, std::int64_t wraps) {
    return wraps + static_cast<std::uint32_t>(count);
}

} // namespace quorvel::engine
