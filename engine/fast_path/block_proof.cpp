#include "engine/fast_path/block_proof.h"

#include <cstring>

namespace quorvel::engine {

void BlockProof::prove(CleanLineRunFn runFromUnknownStart, const unsigned char* block, std::size_t size) {
    m_runs.clear();
    m_marks.clear();
    m_next = 0;
    const void* lineFeed = std::memchr(block, '\n', size);
    while (lineFeed != nullptr) {
        const std::size_t start =
            static_cast<std::size_t>(static_cast<const unsigned char*>(lineFeed) - block) + 1;
        if (start >= size) {
            return;
        }
        CleanLineRun run;
        run.counts.lineNumber = 0;
        run.marks = &m_marks;
        const std::size_t marksBegin = m_marks.count;
        const std::size_t stop = runFromUnknownStart(block, start, size, run);
        // Here on the helper, so that the scan's thread has only the few braces left to follow.
        m_marks.keepUnmatched(marksBegin);
        m_runs.push_back({start, stop, run.badLine, run.counts, run.closeAfterCloseIfClosed, run.noQuote,
                          marksBegin, m_marks.count, m_marks.lost});
        if (!run.badLine) {
            return;
        }
        // The scan takes the bad line up to its line feed, whatever it makes of it, and goes on from there.
        lineFeed = std::memchr(block + stop, '\n', size - stop);
    }
}

const BlockProof::Run* BlockProof::find(std::size_t start) {
    while (m_next < m_runs.size() && m_runs[m_next].start < start) {
        ++m_next;
    }
    return m_next < m_runs.size() ? &m_runs[m_next] : nullptr;
}

void BlockProof::join(const Run& run, CleanLineRun::Counts& counts) {
    counts.leftBraces += run.counts.leftBraces;
    counts.rightBraces += run.counts.rightBraces;
    counts.lineNumber += run.counts.lineNumber;
    // The run was proven as if no brace came before it: a '}' before it changes the flag its first '}'
    // leaves, and a flag set before it survives when no quotation mark in it clears it.
    const std::int32_t flag =
        counts.lastBrace == 'r' ? run.closeAfterCloseIfClosed : run.counts.closeAfterClose;
    counts.closeAfterClose = flag | (run.noQuote ? counts.closeAfterClose : 0);
    if (run.counts.lastBrace != ' ') {
        counts.lastBrace = run.counts.lastBrace;
    }
}

} // namespace quorvel::engine
