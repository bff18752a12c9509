// What the bit masks of one 64-byte chunk say about its lines: the quoted strings, the comments, the counted
// quotation marks and braces, and the bytes that need the per-character scan.
// Not a header of its own: included once per instruction set, inside that set's namespace and target
// region (see kernel_avx2.cpp), so that every function here is compiled for the set that runs it.

// One bit per byte of a 64-byte chunk, bit i for byte i.
struct ChunkMasks {
    std::uint64_t quote;
    std::uint64_t lineFeed;
    std::uint64_t slash;
    std::uint64_t open;
    std::uint64_t close;
    std::uint64_t text;  // bytes that are not one of the eight neutral characters
    std::uint64_t ctrlZ; // a bit at or before each 0x1A byte
};

// The run-wide counts while a run of lines is applied; the last brace as two flags so that no byte of the
// input decides a branch.
struct Committed {
    std::uint32_t leftBraces;
    std::uint32_t rightBraces;
    std::uint32_t lineNumber;
    std::uint32_t closeAfterClose;
    std::uint32_t lastWasClose; // the last counted brace was a '}'
    std::uint32_t braceSeen;    // a brace was counted in this run
    // Only for a run proven before the state at its start is known: the same flags as if the brace before
    // the run had been a '}', and whether no counted quotation mark could have cleared an earlier flag.
    std::uint32_t closeAfterCloseIfClosed;
    std::uint32_t lastWasCloseIfClosed;
    std::uint32_t noQuote;
};

// The close-after-close rule over a chunk, for one brace before it.
QUORVEL_INLINE void applyBraceOrder(std::uint32_t& closeAfterCloseFlag, std::uint32_t& lastWasClose,
                                    std::uint64_t quotes, std::uint64_t open, std::uint64_t close) {
    const std::uint64_t braces = open | close;
    // The bytes whose last counted brace before them was a '}': filled up from the byte after each '}' (or
    // from the start when the brace before the chunk was one) to the next brace, which is included. The
    // addition carries through the run of non-brace bytes and stops at the brace.
    const std::uint64_t from = (close << 1) | lastWasClose;
    const std::uint64_t runs = ~braces;
    const std::uint64_t afterClose = ((runs + from) ^ runs ^ from) | from;
    const std::uint64_t closeAfterClose = close & afterClose;
    // Masks of distinct bytes compare like their highest bytes: the later event wins.
    const std::uint32_t hasBrace = braces != 0;
    closeAfterCloseFlag =
        static_cast<std::uint32_t>(closeAfterClose > quotes) | (closeAfterCloseFlag & (quotes == 0));
    lastWasClose = (lastWasClose & (hasBrace ^ 1)) | (static_cast<std::uint32_t>(close > open) & hasBrace);
}

// Applies the bytes of a chunk in file order: line feeds, counted braces, and the counted quotation marks
// that clear the close-after-close flag. All masks are already cut to the bytes to apply.
template <bool kUnknownStart>
QUORVEL_INLINE void applyChunk(Committed& c, std::uint64_t quotes, std::uint64_t open, std::uint64_t close,
                               std::uint64_t lineFeeds) {
    c.lineNumber += static_cast<std::uint32_t>(popcount(lineFeeds));
    c.leftBraces += static_cast<std::uint32_t>(popcount(open));
    c.rightBraces += static_cast<std::uint32_t>(popcount(close));
    applyBraceOrder(c.closeAfterClose, c.lastWasClose, quotes, open, close);
    if constexpr (kUnknownStart) {
        applyBraceOrder(c.closeAfterCloseIfClosed, c.lastWasCloseIfClosed, quotes, open, close);
        c.noQuote &= static_cast<std::uint32_t>(quotes == 0);
    }
    c.braceSeen |= static_cast<std::uint32_t>((open | close) != 0);
}

// What one chunk hands to the next about the line that spans them.
struct Carries {
    std::uint64_t inString = 0;    // all ones while the chunk ended inside a quoted string
    std::uint64_t slashBefore = 0; // 1 when its last byte was a slash
    std::uint64_t inComment = 0;   // 1 when it ended inside a comment
    int lineQuotes = 0;            // counted quotation marks of the unfinished line
};

// The counted bytes of a chunk and the bytes that need the per-character scan.
struct ChunkFacts {
    std::uint64_t lineFeeds;
    std::uint64_t quotes; // outside comments
    std::uint64_t open;   // outside strings and comments
    std::uint64_t close;
    std::uint64_t bad;
};

// A comment runs from the second slash of a "//" outside the quoted strings to the line feed. Taking them one
// at a time, each with the strings before it already right, is exact for any input.
QUORVEL_INLINE void resolveCommentsInOrder(std::uint64_t rawQuotes, std::uint64_t lineFeeds,
                                           std::uint64_t pairs, std::uint64_t inString,
                                           std::uint64_t& comment, std::uint64_t& quotes,
                                           std::uint64_t& inStrings) {
    quotes = rawQuotes & ~comment;
    inStrings = prefixXor(quotes) ^ inString;
    for (std::uint64_t starts = pairs & ~inStrings & ~comment; starts != 0;
         starts = pairs & ~inStrings & ~comment) {
        const std::uint64_t start = lowestBit(starts);
        const std::uint64_t after = lineFeeds & ~upToAndIncluding(start);
        comment |= after != 0 ? lowestBit(after) - start : 0 - start;
        quotes &= ~comment;
        inStrings = prefixXor(quotes) ^ inString;
    }
}

// Lines with more counted quotation marks than a line holds are quote-count errors even when the count is
// even.
// Returns a bad bit inside each such line (the first one is enough) and the count of the unfinished line.
QUORVEL_INLINE std::uint64_t longLinesByLoop(std::uint64_t quotes, std::uint64_t lineFeeds, int lineQuotes,
                                             int& tailQuotes) {
    if (popcount(quotes) + lineQuotes <= kMostQuotesOnALine) {
        tailQuotes = lineFeeds != 0
                         ? popcount(quotes & ~upToAndIncluding(std::uint64_t{1} << highestBit(lineFeeds)))
                         : popcount(quotes) + lineQuotes;
        return 0;
    }
    std::uint64_t bad = 0;
    std::uint64_t rest = ~std::uint64_t{0};
    int carried = lineQuotes;
    for (std::uint64_t ends = lineFeeds; ends != 0; ends &= ends - 1) {
        const std::uint64_t lineFeed = lowestBit(ends);
        if (popcount(quotes & rest & (lineFeed - 1)) + carried > kMostQuotesOnALine) {
            bad |= lineFeed;
        }
        carried = 0;
        rest = ~upToAndIncluding(lineFeed);
    }
    tailQuotes = popcount(quotes & rest) + carried;
    if (tailQuotes > kMostQuotesOnALine) {
        bad |= std::uint64_t{1} << highestBit(quotes & rest);
    }
    return bad;
}

template <typename Kernel>
QUORVEL_INLINE ChunkFacts analyze(const ChunkMasks& m, std::uint64_t valid, Carries& carries) {
    const std::uint64_t lineFeeds = m.lineFeed & valid;
    const std::uint64_t slashes = m.slash & valid;
    const std::uint64_t rawQuotes = m.quote & valid;
    const std::uint64_t pairs = slashes & ((slashes << 1) | carries.slashBefore);

    // The strings found with every quotation mark counted are right up to the first mark inside a comment, so
    // they find the "//" that opens each comment. A comment runs to its line feed: the addition carries from
    // its start through the bytes up to the line feed.
    const std::uint64_t rawStrings = Kernel::prefixXor(rawQuotes) ^ carries.inString;
    const std::uint64_t starts = (pairs & ~rawStrings) | carries.inComment;
    const std::uint64_t runs = ~lineFeeds;
    std::uint64_t comment = (((runs + starts) ^ runs ^ starts) | starts) & runs;
    std::uint64_t quotes = rawQuotes;
    std::uint64_t inStrings = rawStrings;
    if ((rawQuotes & comment) != 0) {
        // Quotation marks in comments do not count; an odd number of them moves the strings after the
        // comment, and then the comments after it are found again one at a time.
        quotes = rawQuotes & ~comment;
        inStrings = Kernel::prefixXor(quotes) ^ carries.inString;
        if (((rawStrings ^ inStrings) & lineFeeds) != 0) {
            comment =
                carries.inComment != 0 ? (lineFeeds != 0 ? lowestBit(lineFeeds) - 1 : ~std::uint64_t{0}) : 0;
            resolveCommentsInOrder(rawQuotes, lineFeeds, pairs, carries.inString, comment, quotes, inStrings);
        }
    }
    const std::uint64_t outside = ~inStrings & ~comment;

    // Text outside the strings and comments, a line that ends inside a string, the end-of-input byte and
    // long lines all need the per-character scan.
    std::uint64_t bad = (m.text & valid & outside) | (m.ctrlZ & valid) | (lineFeeds & inStrings);
    int tailQuotes = 0;
    bad |= Kernel::longLines(quotes, lineFeeds, carries.lineQuotes, tailQuotes);

    carries.inString = 0 - (inStrings >> 63);
    carries.slashBefore = slashes >> 63;
    carries.inComment = comment >> 63;
    carries.lineQuotes = tailQuotes;
    return {lineFeeds, quotes, m.open & valid & outside, m.close & valid & outside, bad};
}
