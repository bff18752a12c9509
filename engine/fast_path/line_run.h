#pragma once

#include "engine/findings/brace_mark.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quorvel::engine {

// Which byte classifier proves lines clean. Every kernel gives the same results; `Best` is the fastest one
// the processor runs.
enum class ByteKernel { Best, Portable, Sse2, Avx2 };

bool isKernelAvailable(ByteKernel kernel);

// The counted braces of the runs of clean lines, in file order, for placing a bracket finding without
// reading the lines again. Up to kLimit are kept (a block's worth in a menu, and a bounded room on every
// buffer of the read-ahead); past it the run is marked `lost`, and its lines must be read again for their
// braces (a file of little else but braces).
struct BraceMarks {
    static constexpr std::size_t kLimit = 8192;
    static constexpr std::size_t kSlack = 64; // a chunk's marks written past the limit before it is checked

    std::unique_ptr<BraceMark[]> room; // kLimit of them, from the first run that marks; untouched till used
    std::size_t count = 0;
    bool lost = false;

    std::span<const BraceMark> marks(std::size_t begin, std::size_t end) const {
        return {room.get() + begin, end - begin};
    }
    void clear() {
        count = 0;
        lost = false;
    }
    // Drops the pairs of marks from `from` on that close each other: what is left, the '}' that close braces
    // opened before and then the '{' still open, places any bracket finding the same.
    void keepUnmatched(std::size_t from) {
        std::size_t kept = from;
        std::size_t open = 0; // the last `open` marks kept are '{'
        for (std::size_t i = from; i < count; ++i) {
            if (!room[i].close) {
                room[kept++] = room[i];
                ++open;
            } else if (open > 0) {
                --kept;
                --open;
            } else {
                room[kept++] = room[i];
            }
        }
        count = kept;
    }
};

// The run-wide part of the check state while whole clean lines are skipped, plus where the last lines
// started in the buffer. Counts are kept unsigned so that they wrap at 32 bits exactly like the per-character
// increments.
struct CleanLineRun {
    struct Counts {
        std::uint32_t leftBraces = 0;
        std::uint32_t rightBraces = 0;
        std::uint32_t lineNumber = 1;
        std::int32_t closeAfterClose = 0;
        char lastBrace = ' ';
    };

    Counts counts;
    bool sawLineFeed = false; // at least one line was proven clean: the last character scanned was an LF
    bool badLine = false;     // the run stopped at a line it could not prove clean
    // Set only by a run from an unknown start (below): the close-after-close flag at the end had the last
    // brace before the run been a '}', and whether no counted quotation mark could clear a flag set before.
    std::int32_t closeAfterCloseIfClosed = 0;
    bool noQuote = true;
    // Receives the counted braces of the lines taken, for a run selected to mark them (and only then).
    BraceMarks* marks = nullptr;
};

// Skips the clean lines of buffer[pos, end), which starts at the start of a line, and returns the start of
// the first line it did not take: one that may break a rule (`run.badLine`), or the last line of the data,
// which has no line feed yet. A clean line is one on which the per-character scan would raise no flag, and
// whose only effects are on the counts of `run`. The buffer must be readable up to `end + 63`.
//
// The bytes are raw file bytes: a CR before an LF is neutral to every rule, so the text-mode translation
// changes nothing on a clean line, and a 0x1A is never taken as part of one.
using CleanLineRunFn = std::size_t (*)(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                       CleanLineRun& run);

// With `markBraces`, the run also adds the counted braces of the lines it takes to `run.marks`.
CleanLineRunFn selectCleanLineRun(ByteKernel kernel, bool markBraces = false);

// The same run for lines proven before the brace history before them is known: started with no brace counted
// and the flag clear, it also fills `closeAfterCloseIfClosed` and `noQuote`, which say what the true history
// would have changed (see BlockProof::join).
CleanLineRunFn selectCleanLineRunFromUnknownStart(ByteKernel kernel, bool markBraces = false);

// What the rules make of one whole line, judged from the same bit masks instead of character by character.
struct LineJudgement {
    bool judged =
        false; // false: the line needs the per-character scan (no line feed before the end, or 0x1A)
    bool quoteError = false;
    bool textOutside = false;
    bool leadHasText = false; // the lead holds text; whether it is a modifier word is the caller's question
    std::size_t leadEnd = 0;  // the lead is buffer[pos, leadEnd)
    std::size_t lineFeed = 0; // where the line's LF is
};

// Judges the line that starts at buffer[pos] (at a line start, with the per-line state at its start values)
// and ends at its line feed before `end`; applies its counted braces and quotation marks to `counts` (not the
// line number). When the line cannot be judged, `counts` is left alone. Readable up to `end + 63`.
using JudgeLineFn = LineJudgement (*)(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                      CleanLineRun::Counts& counts);

JudgeLineFn selectJudgeLine(ByteKernel kernel);

} // namespace quorvel::engine
