#pragma once

#include "engine/rules/line_rules.h"
#include "quorvel/check_state.h"

#include <cstdint>

#if defined(__GNUC__)
#define QUORVEL_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QUORVEL_ALWAYS_INLINE inline
#endif

// What one character does to the check state, written once for the scan of a single character and for the
// scan of a run of them.
namespace quorvel::engine {

// The fields of the check state that change with nearly every character, held apart from it so that a run
// of characters keeps them in registers: a byte written to a line text may be any field of the state as far
// as the compiler knows. The other fields are read and written in the state itself.
struct CharRegisters {
    std::int32_t quoteCount;
    std::int32_t inComment;
    unsigned char prevChar;
    unsigned char curChar;
    std::int32_t leadHasText;
    std::int32_t textOutside;
    std::int32_t errorsFound;
    std::int32_t closeAfterClose;
    std::uint32_t leftBraces;
    std::uint32_t rightBraces;
    char lastBrace;
    std::int64_t lineBytes;
    bool lineCut;

    static CharRegisters load(const CheckState& s) {
        return {s.g_quoteCount,
                s.g_inComment,
                s.g_prevChar,
                s.g_curChar,
                s.g_leadHasText,
                s.g_textOutside,
                s.g_errorsFound,
                s.g_closeAfterClose,
                static_cast<std::uint32_t>(s.g_leftBraces),
                static_cast<std::uint32_t>(s.g_rightBraces),
                s.g_lastBrace,
                s.g_lineBytes,
                s.g_curLineCut != 0};
    }

    void store(CheckState& s) const {
        s.g_quoteCount = quoteCount;
        s.g_inComment = inComment;
        s.g_prevChar = prevChar;
        s.g_curChar = curChar;
        s.g_leadHasText = leadHasText;
        s.g_textOutside = textOutside;
        s.g_errorsFound = errorsFound;
        s.g_closeAfterClose = closeAfterClose;
        storeCount(s.g_leftBraces, s.g_leftBracesWraps, leftBraces);
        storeCount(s.g_rightBraces, s.g_rightBracesWraps, rightBraces);
        s.g_lastBrace = lastBrace;
        s.g_lineBytes = lineBytes;
        s.g_curLineCut = lineCut ? 1 : 0;
    }
};

// The counts are 32-bit and wrap as they would in the game's own tools, without overflowing.
QUORVEL_ALWAYS_INLINE void incrementCount(std::int32_t& count) {
    count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

// The lead of the line ends (at its first quotation mark, a comment or the line feed): text in it that is
// not one modifier word is text before the quotation marks.
QUORVEL_ALWAYS_INLINE void endLead(CharRegisters& r, CheckState& s) {
    if (r.leadHasText != 0 && !s.g_leadWords.isModifier()) {
        s.g_textBefore = 1;
        r.errorsFound = 1;
    }
    r.leadHasText = 0;
}

// The comment and text-between-strings rule, on the character just counted.
QUORVEL_ALWAYS_INLINE void CheckCharRules(CharRegisters& r, CheckState& s) {
    const std::int32_t q = r.quoteCount;
    if (startsComment(r.prevChar, r.curChar, q)) {
        r.inComment = 1;
        if (q == 0) {
            endLead(r, s);
        }
    } else if (isBetweenStrings(q) && !isNeutral(r.curChar)) {
        if (r.textOutside == 0) {
            s.g_textOutsideColumn = r.lineBytes;
        }
        r.textOutside = 1;
        r.errorsFound = 1;
    }
}

// One character of the file, after text-mode translation, up to the line-end evaluation, which the caller
// runs when the character is a line feed; `keep(byte)` adds a byte to the current line's text. Leaves
// prevChar to the caller as well: the line-end evaluation still sees the character before.
template <typename KeepByte>
QUORVEL_ALWAYS_INLINE void scanCharRules(CharRegisters& r, CheckState& s, unsigned char c, KeepByte&& keep) {
    const std::int32_t q = r.quoteCount;
    const bool counted = r.inComment == 0;
    r.curChar = c;
    r.lineBytes += c != '\n' ? 1 : 0;
    if (counted) {
        if (c == '"') {
            r.closeAfterClose = 0;
        }
        if (q == 0) {
            s.g_leadWords.feed(c);
            if (!isNeutral(c)) {
                // Judged when the lead ends, so that a modifier word in front of an entry is not stray text.
                if (r.leadHasText == 0 && s.g_textBeforeColumn == 0) {
                    s.g_textBeforeColumn = r.lineBytes;
                }
                r.leadHasText = 1;
            }
        }
        if (countsBrace(c, q)) {
            if (c == '{') {
                ++r.leftBraces;
                r.lastBrace = 'l';
            } else {
                if (r.lastBrace == 'r') {
                    r.closeAfterClose = 1;
                }
                ++r.rightBraces;
                r.lastBrace = 'r';
            }
        }
    }
    if (c != '\n') {
        if (c == '\t' && q == 0) {
            r.curChar = ' ';
        }
        // A line is kept and shown up to its first NUL.
        r.lineCut = r.lineCut || c == '\0';
        if (!r.lineCut) {
            keep(r.curChar);
        }
    }
    if (counted) {
        if (r.curChar == '"') {
            if (q == 0) {
                endLead(r, s);
            }
            s.g_lastQuoteColumn = r.lineBytes;
            incrementCount(r.quoteCount);
        } else if (r.curChar == '\n' && q == 0) {
            endLead(r, s);
        }
        CheckCharRules(r, s);
    }
}

} // namespace quorvel::engine
