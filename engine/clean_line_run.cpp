#include "engine/clean_line_run.h"

#if defined(__x86_64__) || defined(_M_X64)
#define QUORVEL_X86_64 1
#include <immintrin.h>
#endif

#if defined(__GNUC__)
#define QUORVEL_FLATTEN __attribute__((flatten))
#define QUORVEL_INLINE inline __attribute__((always_inline))
#else
#define QUORVEL_FLATTEN
#define QUORVEL_INLINE inline
#endif

namespace quorvel::engine {

namespace {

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

// Compiler builtins rather than <bit>: this code is compiled for several instruction sets, and a shared
// out-of-line helper could end up compiled for the wrong one.
QUORVEL_INLINE int Popcount(std::uint64_t x) {
#if defined(__GNUC__)
    return __builtin_popcountll(x);
#else
    int n = 0;
    for (; x != 0; x &= x - 1) {
        ++n;
    }
    return n;
#endif
}

QUORVEL_INLINE int HighestBit(std::uint64_t x) {
#if defined(__GNUC__)
    return 63 - __builtin_clzll(x);
#else
    int n = 63;
    while ((x >> n) == 0) {
        --n;
    }
    return n;
#endif
}

QUORVEL_INLINE std::uint64_t LowestBit(std::uint64_t x) {
    return x & (0 - x);
}

// Marks the counted braces of the chunk at `at` (its masks cut to the bytes taken), whose first byte is on
// line `line` of the run, in the line that starts at `lineStart`, at `out`, which must have room for 64;
// moves `lineStart` past the chunk's last line feed. Most chunks of a menu hold no brace or one, at random:
// the first mark is written whether there is a brace or not and counted only when there is, as a branch on it
// would mostly be guessed wrong.
QUORVEL_INLINE void MarkBraces(BraceMark*& out, std::size_t at, std::uint64_t open, std::uint64_t close,
                               std::uint64_t lineFeeds, std::uint32_t line, std::size_t& lineStart) {
    std::uint64_t braces = open | close;
    do {
        const std::uint64_t bit = LowestBit(braces); // 0 when there is none
        const std::uint64_t feedsBefore = lineFeeds & (bit - 1);
        const std::size_t start =
            feedsBefore != 0 ? at + static_cast<std::size_t>(HighestBit(feedsBefore)) + 1 : lineStart;
        *out = {static_cast<std::int64_t>(at + static_cast<std::size_t>(HighestBit(bit | 1)) - start) + 1,
                line + static_cast<std::uint32_t>(Popcount(feedsBefore)), (close & bit) != 0};
        out += braces != 0 ? 1 : 0;
        braces &= braces - 1;
    } while (braces != 0);
    lineStart = lineFeeds != 0 ? at + static_cast<std::size_t>(HighestBit(lineFeeds)) + 1 : lineStart;
}

// Bit i is the parity of the bits 0..i: with quotation marks as input, set from an opening mark up to the
// byte before its closing one.
QUORVEL_INLINE std::uint64_t PrefixXor(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// Bits 0..bit of a mask with one bit set (all bits for bit 63).
QUORVEL_INLINE std::uint64_t UpToAndIncluding(std::uint64_t bit) {
    return (bit << 1) - 1;
}

enum ByteClass : unsigned char {
    kQuote = 1,
    kLineFeed = 2,
    kSlash = 4,
    kOpen = 8,
    kClose = 16,
    kText = 32,
    kCtrlZ = 64,
};

struct ClassTable {
    unsigned char bits[256];
    constexpr ClassTable() : bits() {
        for (int c = 0; c < 256; ++c) {
            bits[c] = kText;
        }
        bits[static_cast<unsigned char>('\t')] = 0;
        bits[static_cast<unsigned char>('\r')] = 0;
        bits[static_cast<unsigned char>(' ')] = 0;
        bits[static_cast<unsigned char>('\n')] = kLineFeed;
        bits[static_cast<unsigned char>('"')] = kQuote;
        bits[static_cast<unsigned char>('/')] = kSlash;
        bits[static_cast<unsigned char>('{')] = kOpen;
        bits[static_cast<unsigned char>('}')] = kClose;
        bits[0x1A] = kText | kCtrlZ;
    }
};

constexpr ClassTable kClassTable;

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
QUORVEL_INLINE void ApplyBraceOrder(std::uint32_t& closeAfterCloseFlag, std::uint32_t& lastWasClose,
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
QUORVEL_INLINE void Apply(Committed& c, std::uint64_t quotes, std::uint64_t open, std::uint64_t close,
                          std::uint64_t lineFeeds) {
    c.lineNumber += static_cast<std::uint32_t>(Popcount(lineFeeds));
    c.leftBraces += static_cast<std::uint32_t>(Popcount(open));
    c.rightBraces += static_cast<std::uint32_t>(Popcount(close));
    ApplyBraceOrder(c.closeAfterClose, c.lastWasClose, quotes, open, close);
    if constexpr (kUnknownStart) {
        ApplyBraceOrder(c.closeAfterCloseIfClosed, c.lastWasCloseIfClosed, quotes, open, close);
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
QUORVEL_INLINE void ResolveCommentsInOrder(std::uint64_t rawQuotes, std::uint64_t lineFeeds,
                                           std::uint64_t pairs, std::uint64_t inString,
                                           std::uint64_t& comment, std::uint64_t& quotes,
                                           std::uint64_t& inStrings) {
    quotes = rawQuotes & ~comment;
    inStrings = PrefixXor(quotes) ^ inString;
    for (std::uint64_t starts = pairs & ~inStrings & ~comment; starts != 0;
         starts = pairs & ~inStrings & ~comment) {
        const std::uint64_t start = LowestBit(starts);
        const std::uint64_t after = lineFeeds & ~UpToAndIncluding(start);
        comment |= after != 0 ? LowestBit(after) - start : 0 - start;
        quotes &= ~comment;
        inStrings = PrefixXor(quotes) ^ inString;
    }
}

// Lines with more than six counted quotation marks are quote-count errors even when the count is even.
// Returns a bad bit inside each such line (the first one is enough) and the count of the unfinished line.
QUORVEL_INLINE std::uint64_t LongLinesByLoop(std::uint64_t quotes, std::uint64_t lineFeeds, int lineQuotes,
                                             int& tailQuotes) {
    if (Popcount(quotes) + lineQuotes <= 6) {
        tailQuotes = lineFeeds != 0
                         ? Popcount(quotes & ~UpToAndIncluding(std::uint64_t{1} << HighestBit(lineFeeds)))
                         : Popcount(quotes) + lineQuotes;
        return 0;
    }
    std::uint64_t bad = 0;
    std::uint64_t rest = ~std::uint64_t{0};
    int carried = lineQuotes;
    for (std::uint64_t ends = lineFeeds; ends != 0; ends &= ends - 1) {
        const std::uint64_t lineFeed = LowestBit(ends);
        if (Popcount(quotes & rest & (lineFeed - 1)) + carried > 6) {
            bad |= lineFeed;
        }
        carried = 0;
        rest = ~UpToAndIncluding(lineFeed);
    }
    tailQuotes = Popcount(quotes & rest) + carried;
    if (tailQuotes > 6) {
        bad |= std::uint64_t{1} << HighestBit(quotes & rest);
    }
    return bad;
}

template <typename Kernel>
QUORVEL_INLINE ChunkFacts Analyze(const ChunkMasks& m, std::uint64_t valid, Carries& carries) {
    const std::uint64_t lineFeeds = m.lineFeed & valid;
    const std::uint64_t slashes = m.slash & valid;
    const std::uint64_t rawQuotes = m.quote & valid;
    const std::uint64_t pairs = slashes & ((slashes << 1) | carries.slashBefore);

    // The strings found with every quotation mark counted are right up to the first mark inside a comment, so
    // they find the "//" that opens each comment. A comment runs to its line feed: the addition carries from
    // its start through the bytes up to the line feed.
    const std::uint64_t rawStrings = Kernel::PrefixXor(rawQuotes) ^ carries.inString;
    const std::uint64_t starts = (pairs & ~rawStrings) | carries.inComment;
    const std::uint64_t runs = ~lineFeeds;
    std::uint64_t comment = (((runs + starts) ^ runs ^ starts) | starts) & runs;
    std::uint64_t quotes = rawQuotes;
    std::uint64_t inStrings = rawStrings;
    if ((rawQuotes & comment) != 0) {
        // Quotation marks in comments do not count; an odd number of them moves the strings after the
        // comment, and then the comments after it are found again one at a time.
        quotes = rawQuotes & ~comment;
        inStrings = Kernel::PrefixXor(quotes) ^ carries.inString;
        if (((rawStrings ^ inStrings) & lineFeeds) != 0) {
            comment =
                carries.inComment != 0 ? (lineFeeds != 0 ? LowestBit(lineFeeds) - 1 : ~std::uint64_t{0}) : 0;
            ResolveCommentsInOrder(rawQuotes, lineFeeds, pairs, carries.inString, comment, quotes, inStrings);
        }
    }
    const std::uint64_t outside = ~inStrings & ~comment;

    // Text outside the strings and comments, a line that ends inside a string, the end-of-input byte and
    // long lines all need the per-character scan.
    std::uint64_t bad = (m.text & valid & outside) | (m.ctrlZ & valid) | (lineFeeds & inStrings);
    int tailQuotes = 0;
    bad |= Kernel::LongLines(quotes, lineFeeds, carries.lineQuotes, tailQuotes);

    carries.inString = 0 - (inStrings >> 63);
    carries.slashBefore = slashes >> 63;
    carries.inComment = comment >> 63;
    carries.lineQuotes = tailQuotes;
    return {lineFeeds, quotes, m.open & valid & outside, m.close & valid & outside, bad};
}

template <typename Kernel, bool kUnknownStart = false, bool kMarkBraces = false>
QUORVEL_INLINE std::size_t RunCleanLines(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                         CleanLineRun& run) {
    const std::size_t runStart = pos;
    const std::uint32_t firstLine = run.counts.lineNumber;
    // The marks are written through locals, which nothing else can change, and handed back at the end.
    BraceMark* markedFirst = nullptr;
    BraceMark* marked = nullptr;
    BraceMark* markedEnd = nullptr;
    bool marksLost = false;
    // Past the limit the marks go on in the slack after it, and are dropped there chunk by chunk.
    auto keepWithinLimit = [&] {
        if (marked > markedEnd) {
            marked = markedEnd;
            marksLost = true;
        }
    };
    if constexpr (kMarkBraces) {
        if (!run.marks->room) {
            run.marks->room.reset(new BraceMark[BraceMarks::kLimit + BraceMarks::kSlack]);
        }
        markedFirst = run.marks->room.get() + run.marks->count;
        marked = markedFirst;
        markedEnd = run.marks->room.get() + BraceMarks::kLimit;
        marksLost = run.marks->lost;
    }
    std::size_t markedLineStart = pos; // the start of the line that the next chunk to mark begins in
    Committed current{run.counts.leftBraces,
                      run.counts.rightBraces,
                      run.counts.lineNumber,
                      static_cast<std::uint32_t>(run.counts.closeAfterClose),
                      run.counts.lastBrace == 'r',
                      0,
                      0,
                      1,
                      1};
    // Where the last line feed was applied: the counts and carries at the start of its chunk. The
    // unfinished line after it is rolled back from there.
    struct Snapshot {
        Committed counts;
        Carries carries;
        std::size_t pos;
    } snapshot{current, {}, pos};
    std::size_t lineStart = pos;
    Carries carries;
    auto chunkSize = [end](std::size_t at) { return end - at < 64 ? end - at : 64; };
    auto validBits = [](std::size_t size) {
        return size == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
    };

    run.badLine = false;
    // Whole chunks go in batches: first the strings, comments and bad bytes of each, then the counts. Two
    // small loops keep their values in registers where one large loop would not.
    constexpr int kBatch = 32;
    struct Record {
        std::uint64_t lineFeeds;
        std::uint64_t quotes;
        std::uint64_t open;
        std::uint64_t close;
        Carries before;
    } records[kBatch];
    // The facts of the chunk at pos when the loop below stops there for a bad byte, kept for what follows.
    ChunkFacts last{};
    bool haveLast = false;
    while (end - pos >= 64) {
        int count = 0;
        std::size_t at = pos;
        bool bad = false;
        while (count < kBatch && end - at >= 64) {
            Record& record = records[count];
            record.before = carries;
            const ChunkFacts facts =
                Analyze<Kernel>(Kernel::Classify(buffer + at), ~std::uint64_t{0}, carries);
            if (facts.bad != 0) {
                last = facts;
                haveLast = true;
                carries = record.before;
                bad = true;
                break;
            }
            record.lineFeeds = facts.lineFeeds;
            record.quotes = facts.quotes;
            record.open = facts.open;
            record.close = facts.close;
            ++count;
            at += 64;
        }
        // Only the batch's last chunk with a line feed can be where the unfinished line is rolled back to.
        int lastLineFeed = count - 1;
        while (lastLineFeed >= 0 && records[lastLineFeed].lineFeeds == 0) {
            --lastLineFeed;
        }
        for (int i = 0; i < count; ++i) {
            const Record& record = records[i];
            if (i == lastLineFeed) {
                lineStart = pos + static_cast<std::size_t>(HighestBit(record.lineFeeds)) + 1;
                snapshot = {current, record.before, pos};
            }
            if constexpr (kMarkBraces) {
                MarkBraces(marked, pos, record.open, record.close, record.lineFeeds,
                           current.lineNumber - firstLine, markedLineStart);
                keepWithinLimit();
            }
            Apply<kUnknownStart>(current, record.quotes, record.open, record.close, record.lineFeeds);
            pos += 64;
        }
        if (bad) {
            break;
        }
    }
    if (pos < end) {
        // A chunk with a bad byte, or the last bytes of the data: the lines before the first bad byte are
        // proven; the last unfinished line is not.
        const Carries before = carries;
        if (!haveLast) {
            last = Analyze<Kernel>(Kernel::Classify(buffer + pos), validBits(chunkSize(pos)), carries);
            haveLast = true;
        }
        const ChunkFacts& facts = last;
        const std::uint64_t proven =
            facts.lineFeeds & (facts.bad != 0 ? LowestBit(facts.bad) - 1 : ~std::uint64_t{0});
        if (proven != 0) {
            lineStart = pos + static_cast<std::size_t>(HighestBit(proven)) + 1;
            snapshot = {current, before, pos};
        }
        run.badLine = facts.bad != 0;
    }

    // Undo the unfinished line: back to the chunk of the last line feed, then up to the line's start.
    current = snapshot.counts;
    if (lineStart > snapshot.pos) {
        Carries carried = snapshot.carries;
        const ChunkFacts facts = haveLast && snapshot.pos == pos
                                     ? last
                                     : Analyze<Kernel>(Kernel::Classify(buffer + snapshot.pos),
                                                       validBits(chunkSize(snapshot.pos)), carried);
        const std::uint64_t taken = validBits(lineStart - snapshot.pos);
        if constexpr (kMarkBraces) {
            if (snapshot.pos == pos) { // a chunk the loop above did not take
                MarkBraces(marked, pos, facts.open & taken, facts.close & taken, facts.lineFeeds & taken,
                           current.lineNumber - firstLine, markedLineStart);
                keepWithinLimit();
            }
        }
        Apply<kUnknownStart>(current, facts.quotes & taken, facts.open & taken, facts.close & taken,
                             facts.lineFeeds & taken);
    }
    if constexpr (kMarkBraces) {
        // The braces of the unfinished line were marked with their chunks, but the line is not taken.
        const std::uint32_t lines = current.lineNumber - firstLine;
        while (marked > markedFirst && marked[-1].line >= lines) {
            --marked;
        }
        run.marks->count = static_cast<std::size_t>(marked - run.marks->room.get());
        run.marks->lost = marksLost;
    }
    run.counts.leftBraces = current.leftBraces;
    run.counts.rightBraces = current.rightBraces;
    run.counts.lineNumber = current.lineNumber;
    run.counts.closeAfterClose = static_cast<std::int32_t>(current.closeAfterClose);
    if (current.braceSeen != 0) {
        run.counts.lastBrace = current.lastWasClose != 0 ? 'r' : 'l';
    }
    run.sawLineFeed = lineStart > runStart;
    if constexpr (kUnknownStart) {
        run.closeAfterCloseIfClosed = static_cast<std::int32_t>(current.closeAfterCloseIfClosed);
        run.noQuote = current.noQuote != 0;
    }
    return lineStart;
}

template <typename Kernel>
QUORVEL_INLINE LineJudgement JudgeLine(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                       CleanLineRun::Counts& counts) {
    Committed current{counts.leftBraces,
                      counts.rightBraces,
                      counts.lineNumber,
                      static_cast<std::uint32_t>(counts.closeAfterClose),
                      counts.lastBrace == 'r',
                      0,
                      0,
                      0,
                      0};
    LineJudgement judgement;
    int quotesBefore = 0; // counted quotation marks of the line before the chunk
    std::uint64_t slashBefore = 0;
    bool inComment = false;
    bool inLead = true;
    for (std::size_t at = pos; at < end; at += 64) {
        const ChunkMasks m = Kernel::Classify(buffer + at);
        std::uint64_t valid = end - at < 64 ? (std::uint64_t{1} << (end - at)) - 1 : ~std::uint64_t{0};
        const std::uint64_t lineFeeds = m.lineFeed & valid;
        if (lineFeeds != 0) {
            valid = LowestBit(lineFeeds) - 1;
        }
        if ((m.ctrlZ & valid) != 0) {
            return {};
        }
        if (!inComment) {
            const std::uint64_t quotes = m.quote & valid;
            const std::uint64_t slashes = m.slash & valid;
            // Braces, "//" and text count only up to the seventh quotation mark of the line.
            std::uint64_t upToSix = 0;
            if (quotesBefore < 7) {
                std::uint64_t rest = quotes;
                for (int k = quotesBefore; k < 6; ++k) {
                    rest &= rest - 1;
                }
                upToSix = rest != 0 ? LowestBit(rest) - 1 : ~std::uint64_t{0};
            }
            const std::uint64_t inStrings = Kernel::PrefixXor(quotes) ^ (0 - std::uint64_t(quotesBefore & 1));
            const std::uint64_t pairs = slashes & ((slashes << 1) | slashBefore);
            // The strings are right up to the first comment, as all quotation marks before it count, so the
            // first "//" found outside them is where the comment starts.
            const std::uint64_t commentStarts = pairs & ~inStrings & upToSix;
            std::uint64_t active = valid; // the bytes read outside the comment, its second slash included
            if (commentStarts != 0) {
                active &= UpToAndIncluding(LowestBit(commentStarts));
                inComment = true;
            }
            const std::uint64_t counted = quotes & active;
            const std::uint64_t outside = ~inStrings & upToSix & active; // at quote count 0, 2, 4 or 6
            const std::uint64_t afterFirst = quotesBefore > 0
                                                 ? ~std::uint64_t{0}
                                                 : (counted != 0 ? ~UpToAndIncluding(LowestBit(counted)) : 0);
            judgement.textOutside |= (m.text & outside & afterFirst) != 0;
            if (inLead) {
                const std::uint64_t lead = counted != 0 ? LowestBit(counted) - 1 : active;
                judgement.leadHasText |= (m.text & lead) != 0;
                if (counted != 0 || inComment) {
                    // The lead's bits are the lowest ones of the chunk.
                    inLead = false;
                    judgement.leadEnd = at + static_cast<std::size_t>(Popcount(lead));
                }
            }
            Apply<false>(current, counted, m.open & outside, m.close & outside, 0);
            quotesBefore += Popcount(counted);
            slashBefore = slashes >> 63;
        }
        if (lineFeeds != 0) {
            judgement.lineFeed = at + static_cast<std::size_t>(Popcount(valid));
            if (inLead) {
                judgement.leadEnd = judgement.lineFeed;
            }
            judgement.judged = true;
            judgement.quoteError =
                !(quotesBefore == 0 || quotesBefore == 2 || quotesBefore == 4 || quotesBefore == 6);
            counts.leftBraces = current.leftBraces;
            counts.rightBraces = current.rightBraces;
            counts.closeAfterClose = static_cast<std::int32_t>(current.closeAfterClose);
            if (current.braceSeen != 0) {
                counts.lastBrace = current.lastWasClose != 0 ? 'r' : 'l';
            }
            return judgement;
        }
    }
    return {};
}

// Byte by byte through a table, for processors without a vector unit the build knows.
struct PortableKernel {
    static QUORVEL_INLINE std::uint64_t PrefixXor(std::uint64_t x) { return quorvel::engine::PrefixXor(x); }
    static QUORVEL_INLINE std::uint64_t LongLines(std::uint64_t quotes, std::uint64_t lineFeeds,
                                                  int lineQuotes, int& tailQuotes) {
        return LongLinesByLoop(quotes, lineFeeds, lineQuotes, tailQuotes);
    }

    static QUORVEL_INLINE ChunkMasks Classify(const unsigned char* p) {
        ChunkMasks m{};
        for (int i = 0; i < 64; ++i) {
            const unsigned bits = kClassTable.bits[p[i]];
            const std::uint64_t bit = std::uint64_t{1} << i;
            m.quote |= (bits & kQuote) ? bit : 0;
            m.lineFeed |= (bits & kLineFeed) ? bit : 0;
            m.slash |= (bits & kSlash) ? bit : 0;
            m.open |= (bits & kOpen) ? bit : 0;
            m.close |= (bits & kClose) ? bit : 0;
            m.text |= (bits & kText) ? bit : 0;
            m.ctrlZ |= (bits & kCtrlZ) ? bit : 0;
        }
        return m;
    }
};

std::size_t RunPortable(const unsigned char* buffer, std::size_t pos, std::size_t end, CleanLineRun& run) {
    return RunCleanLines<PortableKernel>(buffer, pos, end, run);
}

std::size_t RunPortableFromUnknownStart(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                        CleanLineRun& run) {
    return RunCleanLines<PortableKernel, true>(buffer, pos, end, run);
}

std::size_t RunPortableMarkingBraces(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                     CleanLineRun& run) {
    return RunCleanLines<PortableKernel, false, true>(buffer, pos, end, run);
}

std::size_t RunPortableFromUnknownStartMarkingBraces(const unsigned char* buffer, std::size_t pos,
                                                     std::size_t end, CleanLineRun& run) {
    return RunCleanLines<PortableKernel, true, true>(buffer, pos, end, run);
}

LineJudgement JudgePortable(const unsigned char* buffer, std::size_t pos, std::size_t end,
                            CleanLineRun::Counts& counts) {
    return JudgeLine<PortableKernel>(buffer, pos, end, counts);
}

#if QUORVEL_X86_64

struct Sse2Kernel {
    static QUORVEL_INLINE std::uint64_t PrefixXor(std::uint64_t x) { return quorvel::engine::PrefixXor(x); }
    static QUORVEL_INLINE std::uint64_t LongLines(std::uint64_t quotes, std::uint64_t lineFeeds,
                                                  int lineQuotes, int& tailQuotes) {
        return LongLinesByLoop(quotes, lineFeeds, lineQuotes, tailQuotes);
    }

    static QUORVEL_INLINE std::uint64_t Bits(__m128i a, __m128i b, __m128i c, __m128i d) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(a))) |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(b))) << 16 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(c))) << 32 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(d))) << 48;
    }

    static QUORVEL_INLINE ChunkMasks Classify(const unsigned char* p) {
        __m128i v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        }
        auto eq = [&](char c) {
            const __m128i s = _mm_set1_epi8(c);
            return Bits(_mm_cmpeq_epi8(v[0], s), _mm_cmpeq_epi8(v[1], s), _mm_cmpeq_epi8(v[2], s),
                        _mm_cmpeq_epi8(v[3], s));
        };
        ChunkMasks m;
        m.quote = eq('"');
        m.lineFeed = eq('\n');
        m.slash = eq('/');
        m.open = eq('{');
        m.close = eq('}');
        m.ctrlZ = eq('\x1A');
        const std::uint64_t blanks = eq('\t') | eq('\r') | eq(' ');
        m.text = ~(blanks | m.quote | m.lineFeed | m.slash | m.open | m.close);
        return m;
    }
};

std::size_t RunSse2(const unsigned char* buffer, std::size_t pos, std::size_t end, CleanLineRun& run) {
    return RunCleanLines<Sse2Kernel>(buffer, pos, end, run);
}

std::size_t RunSse2FromUnknownStart(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                    CleanLineRun& run) {
    return RunCleanLines<Sse2Kernel, true>(buffer, pos, end, run);
}

std::size_t RunSse2MarkingBraces(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                 CleanLineRun& run) {
    return RunCleanLines<Sse2Kernel, false, true>(buffer, pos, end, run);
}

std::size_t RunSse2FromUnknownStartMarkingBraces(const unsigned char* buffer, std::size_t pos,
                                                 std::size_t end, CleanLineRun& run) {
    return RunCleanLines<Sse2Kernel, true, true>(buffer, pos, end, run);
}

LineJudgement JudgeSse2(const unsigned char* buffer, std::size_t pos, std::size_t end,
                        CleanLineRun::Counts& counts) {
    return JudgeLine<Sse2Kernel>(buffer, pos, end, counts);
}

// Everything in this region, lambdas included, is compiled for AVX2; it runs only after HasAvx2().
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt,pclmul"))),                   \
                             apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt,lzcnt,pclmul")
#endif

struct Avx2Kernel {
    // Carry-less multiplication by all ones is the prefix XOR in one instruction.
    static std::uint64_t PrefixXor(std::uint64_t x) {
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(
            _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)), _mm_set1_epi8(-1), 0)));
    }

    // The quotation marks and line feeds of the chunk in file order, squeezed together: a run of seven marks
    // with no line feed between them is a line with too many.
    static std::uint64_t LongLines(std::uint64_t quotes, std::uint64_t lineFeeds, int lineQuotes,
                                   int& tailQuotes) {
        const std::uint64_t events = quotes | lineFeeds;
        const std::uint64_t marks =
            _bzhi_u64(~_pext_u64(lineFeeds, events), static_cast<unsigned>(Popcount(events)));
        const std::uint64_t two = marks & (marks >> 1);
        const std::uint64_t four = two & (two >> 2);
        const std::uint64_t seven = four & (four >> 3);
        std::uint64_t bad = _pdep_u64(LowestBit(seven), events);
        // The line carried in from the chunk before; its first byte is byte 0 of this chunk. A line feed is
        // no quotation mark, so the bytes from the last one on hold the quotation marks of the last line.
        const int firstLine =
            lineQuotes + Popcount(_bzhi_u64(quotes, static_cast<unsigned>(_tzcnt_u64(lineFeeds))));
        bad |= firstLine > 6 ? 1 : 0;
        tailQuotes = lineFeeds != 0 ? Popcount(quotes >> HighestBit(lineFeeds)) : firstLine;
        return bad;
    }

    static QUORVEL_INLINE std::uint64_t Bits(__m256i a, __m256i b) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(a))) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(b))) << 32;
    }

    // Seven of the eight neutral bytes have distinct low nibbles, so a byte is one of them when the table
    // entry of its low nibble is the byte itself (a byte of 0x80 and above looks up 0); the eighth is '}'.
    static ChunkMasks Classify(const unsigned char* p) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i neutralTable =
            _mm256_setr_epi8(' ', 0, '"', 0, 0, 0, 0, 0, 0, '\t', '\n', '{', 0, '\r', 0, '/', //
                             ' ', 0, '"', 0, 0, 0, 0, 0, 0, '\t', '\n', '{', 0, '\r', 0, '/');
        const __m256i closeByte = _mm256_set1_epi8('}');
        const __m256i closeA = _mm256_cmpeq_epi8(a, closeByte);
        const __m256i closeB = _mm256_cmpeq_epi8(b, closeByte);
        auto eq = [&](char c) {
            const __m256i s = _mm256_set1_epi8(c);
            return Bits(_mm256_cmpeq_epi8(a, s), _mm256_cmpeq_epi8(b, s));
        };
        ChunkMasks m;
        m.quote = eq('"');
        m.lineFeed = eq('\n');
        m.slash = eq('/');
        m.open = eq('{');
        m.close = Bits(closeA, closeB);
        // Only ever looked at as "this line may hold one": a bit for a 0x1A at byte i or i + 32 is enough.
        const __m256i ctrlZ = _mm256_set1_epi8('\x1A');
        m.ctrlZ = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, ctrlZ), _mm256_cmpeq_epi8(b, ctrlZ))));
        m.text = ~Bits(_mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(neutralTable, a), a), closeA),
                       _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(neutralTable, b), b), closeB));
        return m;
    }
};

QUORVEL_FLATTEN std::size_t RunAvx2(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                    CleanLineRun& run) {
    return RunCleanLines<Avx2Kernel>(buffer, pos, end, run);
}

QUORVEL_FLATTEN std::size_t RunAvx2FromUnknownStart(const unsigned char* buffer, std::size_t pos,
                                                    std::size_t end, CleanLineRun& run) {
    return RunCleanLines<Avx2Kernel, true>(buffer, pos, end, run);
}

QUORVEL_FLATTEN std::size_t RunAvx2MarkingBraces(const unsigned char* buffer, std::size_t pos,
                                                 std::size_t end, CleanLineRun& run) {
    return RunCleanLines<Avx2Kernel, false, true>(buffer, pos, end, run);
}

QUORVEL_FLATTEN std::size_t RunAvx2FromUnknownStartMarkingBraces(const unsigned char* buffer, std::size_t pos,
                                                                 std::size_t end, CleanLineRun& run) {
    return RunCleanLines<Avx2Kernel, true, true>(buffer, pos, end, run);
}

QUORVEL_FLATTEN LineJudgement JudgeAvx2(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                        CleanLineRun::Counts& counts) {
    return JudgeLine<Avx2Kernel>(buffer, pos, end, counts);
}

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif

bool HasAvx2() {
#if defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("pclmul");
#else
    return false;
#endif
}

#endif

} // namespace

bool IsKernelAvailable(ByteKernel kernel) {
    switch (kernel) {
    case ByteKernel::Best:
    case ByteKernel::Portable:
        return true;
#if QUORVEL_X86_64
    case ByteKernel::Sse2:
        return true;
    case ByteKernel::Avx2:
        return HasAvx2();
#else
    case ByteKernel::Sse2:
    case ByteKernel::Avx2:
        return false;
#endif
    }
    return false;
}

namespace {

// The scan's entry points for one byte classifier.
struct KernelVariants {
    CleanLineRunFn run;
    CleanLineRunFn runFromUnknownStart;
    JudgeLineFn judge;
    CleanLineRunFn runMarkingBraces;
    CleanLineRunFn runFromUnknownStartMarkingBraces;
};

constexpr KernelVariants kPortableVariants{RunPortable, RunPortableFromUnknownStart, JudgePortable,
                                           RunPortableMarkingBraces,
                                           RunPortableFromUnknownStartMarkingBraces};
#if QUORVEL_X86_64
constexpr KernelVariants kSse2Variants{RunSse2, RunSse2FromUnknownStart, JudgeSse2, RunSse2MarkingBraces,
                                       RunSse2FromUnknownStartMarkingBraces};
constexpr KernelVariants kAvx2Variants{RunAvx2, RunAvx2FromUnknownStart, JudgeAvx2, RunAvx2MarkingBraces,
                                       RunAvx2FromUnknownStartMarkingBraces};
#endif

// The classifier asked for: AVX2 where the processor has it, SSE2 on any x86-64, else the portable one.
const KernelVariants& SelectVariants(ByteKernel kernel) {
#if QUORVEL_X86_64
    if ((kernel == ByteKernel::Best || kernel == ByteKernel::Avx2) && HasAvx2()) {
        return kAvx2Variants;
    }
    if (kernel != ByteKernel::Portable) {
        return kSse2Variants;
    }
#else
    (void)kernel;
#endif
    return kPortableVariants;
}

} // namespace

CleanLineRunFn SelectCleanLineRun(ByteKernel kernel, bool markBraces) {
    const KernelVariants& variants = SelectVariants(kernel);
    return markBraces ? variants.runMarkingBraces : variants.run;
}

CleanLineRunFn SelectCleanLineRunFromUnknownStart(ByteKernel kernel, bool markBraces) {
    const KernelVariants& variants = SelectVariants(kernel);
    return markBraces ? variants.runFromUnknownStartMarkingBraces : variants.runFromUnknownStart;
}

JudgeLineFn SelectJudgeLine(ByteKernel kernel) {
    return SelectVariants(kernel).judge;
}

} // namespace quorvel::engine
