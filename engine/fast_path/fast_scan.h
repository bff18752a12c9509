#pragma once

#include "engine/fast_path/block_proof.h"
#include "engine/fast_path/line_run.h"
#include "engine/fast_path/line_sink.h"
#include "engine/reading/line_text.h"
#include "quorvel/check_state.h"
#include "quorvel/reading/text_mode_reader.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {

class BraceTracker;
struct ReadAheadBlock;

// Scans a whole input with the same result as text-mode reading and ScanChar on every character, at the
// speed of reading: runs of clean lines are proven clean a block at a time and only change the counts,
// every other line goes through ScanChar with the state it would have had. The check state after scan, and
// every call the checker made, are those of the per-character scan.
class FastScanner {
public:
    // With the reads on a helper thread, 128 KiB blocks halve the reads, hand-overs and block starts of
    // 64 KiB ones at no cost in copying from the page cache (measured with scripts/bench.sh); 16 of them with
    // their carry room stay within a few MiB.
    static constexpr std::size_t kDefaultBlockSize = 128 * 1024;

    // `braces`, when given, is shown every byte of the input, in order.
    FastScanner(LineSink& checker, CheckState& state, std::size_t blockSize = kDefaultBlockSize,
                ByteKernel kernel = ByteKernel::Best, BraceTracker* braces = nullptr);

    // Reads `source` to its end (or its first 0x1A); the state is left as after the last character.
    void scan(ByteSource& source);

private:
    // Where the previous line's raw bytes are while they are still in the buffer: after the last LF of
    // [searchFrom, end), or from searchFrom. Its text is built only when a block shows it, and then kept.
    struct PrevLine {
        std::size_t searchFrom = 0;
        std::size_t end = 0;
        bool startKnown = false; // the line starts at searchFrom
        bool built = false;      // m_prevText holds its text
    };

    void proveAhead(const ReadAheadBlock& block);
    std::size_t runCleanLines(std::size_t pos, std::size_t end);
    // The kernel's run of clean lines on this thread, with its braces followed.
    std::size_t runKernel(std::size_t pos, std::size_t end);
    // Follows the braces of the whole lines buffer[from, to), `lineCount` of them, from their marks, or from
    // their bytes when the marks were lost.
    void followBraces(std::size_t from, std::size_t to, std::span<const BraceMark> marks, bool lost,
                      std::uint32_t lineCount);
    std::size_t processBuffer(std::size_t end, bool final);
    bool takeJudgedLine(std::size_t& pos, std::size_t end);
    std::size_t scanSlowly(std::size_t pos, std::size_t end, bool final);
    void loadCounts();
    void storeCounts(std::size_t runStart, std::size_t lineStart);
    // The previous line for a report block, and its text while it is still in the buffer.
    ShownLine prevLineShown();
    std::string_view bufferedPrevLineText();
    void keepPrevLine();

    LineSink& m_checker;
    CheckState& m_state;
    std::size_t m_blockSize;
    std::size_t m_carryLimit = 1; // the longest unfinished line carried into the next block
    CleanLineRunFn m_runCleanLines;
    CleanLineRunFn m_runFromUnknownStart;
    JudgeLineFn m_judgeLine;
    BraceTracker* m_braces;
    BraceMarks m_marks;              // of the runs on this thread, when braces are followed
    unsigned char* m_data = nullptr; // the buffer being scanned, from its carried bytes on
    std::uint64_t m_dataOffset = 0;  // where m_data[0] is in the input
    ByteSource* m_source = nullptr;  // when its bytes can be read again
    std::string m_lineText;
    std::string m_prevText;
    CleanLineRun m_run;
    std::vector<BlockProof> m_proofs; // per buffer of the reader
    BlockProof* m_proof = nullptr;    // the current block's, at buffer offset m_proofOffset
    std::size_t m_proofOffset = 0;
    PrevLine m_prevLine;
    bool m_prevInBuffer = false; // else g_prevLine holds the previous line
    bool m_inSlowLine = false;   // the current line is being fed to ScanChar
    bool m_ended = false;        // a 0x1A was read
};

} // namespace quorvel::engine
