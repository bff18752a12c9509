#pragma once

#include "engine/fast_path/line_run.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::engine {

// The clean lines of one block, proven on another thread before the scan reaches the block. At a line start
// no per-line state carries over, so each run of clean lines from a line start can be proven without the
// state before it; what that state changes about the run (its brace history) is kept alongside, and join
// applies the run once the state is known.
class BlockProof {
public:
    struct Run {
        std::size_t start = 0; // offsets in the block; start is a line start
        std::size_t stop = 0;  // where the kernel stopped: a bad line, or the last line of the block
        bool badLine = false;
        CleanLineRun::Counts counts; // from no lines, no braces and no brace history
        std::int32_t closeAfterCloseIfClosed = 0;
        bool noQuote = true;
        // Its counted braces, when the run marks them: marks [marksBegin, marksEnd) of the block, or lost.
        std::size_t marksBegin = 0;
        std::size_t marksEnd = 0;
        bool marksLost = false;
    };

    // Proves block[0, size) from the line start after its first line feed (the line before it belongs to the
    // block before), and after each line it could not prove, from the next line start. The block must be
    // readable up to `size + 63`. A run that marks braces keeps them with the block.
    void prove(CleanLineRunFn runFromUnknownStart, const unsigned char* block, std::size_t size);
    void clear() {
        m_runs.clear();
        m_marks.clear();
    }

    // The run proven from `start`, if any; runs are looked up in increasing order of `start`.
    const Run* find(std::size_t start);
    void rewind() { m_next = 0; }

    // Adds the run to the counts of the scan that reached its start with `counts`.
    static void join(const Run& run, CleanLineRun::Counts& counts);
    // The braces a run marked.
    std::span<const BraceMark> marks(const Run& run) const {
        return m_marks.marks(run.marksBegin, run.marksEnd);
    }

private:
    std::vector<Run> m_runs;
    BraceMarks m_marks;
    std::size_t m_next = 0; // the first run that find has not passed
};

} // namespace quorvel::engine
