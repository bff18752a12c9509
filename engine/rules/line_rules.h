#pragma once

#include <cstdint>

// The line rules' view of a byte and of a line, in one place: the per-character scan, the fast path's bit
// masks and kernels, and the finding locator all take them from here.
namespace quorvel::engine {

// The eight bytes that never count as stray text.
inline constexpr unsigned char kNeutralBytes[] = {'\t', '\n', '\r', ' ', '"', '/', '{', '}'};

// Ends the input for the line rules wherever it stands.
inline constexpr unsigned char kEndOfInputByte = 0x1A;

// What a byte is to the rules, one bit per meaning. A byte that is none of the neutral ones is text.
enum ByteClass : unsigned char {
    kQuoteClass = 1,
    kLineFeedClass = 2,
    kSlashClass = 4,
    kOpenBraceClass = 8,
    kCloseBraceClass = 16,
    kTextClass = 32,
    kEndOfInputClass = 64,
};

struct ByteClassTable {
    unsigned char bits[256] = {};

    constexpr ByteClassTable() {
        for (unsigned char& b : bits) {
            b = kTextClass;
        }
        for (const unsigned char c : kNeutralBytes) {
            bits[c] = 0;
        }
        bits[static_cast<unsigned char>('"')] = kQuoteClass;
        bits[static_cast<unsigned char>('\n')] = kLineFeedClass;
        bits[static_cast<unsigned char>('/')] = kSlashClass;
        bits[static_cast<unsigned char>('{')] = kOpenBraceClass;
        bits[static_cast<unsigned char>('}')] = kCloseBraceClass;
        bits[kEndOfInputByte] |= kEndOfInputClass;
    }
};

inline constexpr ByteClassTable kByteClasses;

constexpr bool isNeutral(unsigned char c) {
    return (kByteClasses.bits[c] & kTextClass) == 0;
}

// The quote count of a line counts its quotation marks outside a comment. A line holds at most three quoted
// strings; a count past this many marks is a quote-count error, even or not.
inline constexpr int kMostQuotesOnALine = 6;

// At these counts the scan stands outside the quoted strings: braces count, "//" starts a comment, and a
// line may end there.
template <typename Count> constexpr bool isOutsideStrings(Count quoteCount) {
    return quoteCount == 0 || quoteCount == 2 || quoteCount == 4 || quoteCount == kMostQuotesOnALine;
}

// Outside the strings after the first one: text here is stray text between the strings.
template <typename Count> constexpr bool isBetweenStrings(Count quoteCount) {
    return quoteCount != 0 && isOutsideStrings(quoteCount);
}

// Past the last string a line holds, and past the count's wrap below zero: only more quotation marks count,
// up to the line feed.
template <typename Count> constexpr bool isPastLastString(Count quoteCount) {
    return quoteCount > kMostQuotesOnALine || quoteCount < 0;
}

// The second slash of a "//" outside the strings starts a comment that runs to the line feed; nothing in it
// counts.
template <typename Count>
constexpr bool startsComment(unsigned char prev, unsigned char c, Count quoteCount) {
    return c == '/' && prev == '/' && isOutsideStrings(quoteCount);
}

// A brace counts outside the strings and outside a comment.
template <typename Count> constexpr bool countsBrace(unsigned char c, Count quoteCount) {
    return (c == '{' || c == '}') && isOutsideStrings(quoteCount);
}

static_assert(isNeutral('\t') && isNeutral('}') && !isNeutral('a') && !isNeutral(kEndOfInputByte));
static_assert(isOutsideStrings(6) && !isOutsideStrings(8) && !isOutsideStrings(-2) && !isBetweenStrings(0));
static_assert(isPastLastString(7) && isPastLastString(-2) && !isPastLastString(6) && !isPastLastString(0));

} // namespace quorvel::engine
