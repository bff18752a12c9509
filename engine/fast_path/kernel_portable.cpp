/*
 * Feeds the generic line runs of line_runs.h a byte classifier that needs no vector unit.
 * Kernel::classify builds each 64-bit chunk mask one byte at a time from the rules' class table.
 * Prefix XOR and long-line detection come from the shared helpers. variants() gathers the entry
 * points that line_runs.h defines from this Kernel; it is the fallback kernel_select.cpp returns
 * when no vector kernel is chosen.
 */
#include "engine/fast_path/kernels.h"
#include "engine/rules/line_rules.h"

#include <cstddef>
#include <cstdint>

namespace quorvel::engine::portable {

namespace {

#include "engine/fast_path/bit_ops.h"
#include "engine/fast_path/chunk_analysis.h"

// Byte by byte through the rules' class table, for processors without a vector unit the build knows.
struct Kernel {
    static QUORVEL_INLINE std::uint64_t prefixXor(std::uint64_t x) { return portable::prefixXor(x); }
    static QUORVEL_INLINE std::uint64_t longLines(std::uint64_t quotes, std::uint64_t lineFeeds,
                                                  int lineQuotes, int& tailQuotes) {
        return longLinesByLoop(quotes, lineFeeds, lineQuotes, tailQuotes);
    }

    static QUORVEL_INLINE ChunkMasks classify(const unsigned char* p) {
        ChunkMasks m{};
        // Bit i of every mask stands for byte p[i]. A byte can set several masks when its class
        // bits say so. The text mask comes from its own class bit here, not from a complement of
        // the others.
        for (int i = 0; i < 64; ++i) {
            const unsigned bits = kByteClasses.bits[p[i]];
            const std::uint64_t bit = std::uint64_t{1} << i;
            m.quote |= (bits & kQuoteClass) ? bit : 0;
            m.lineFeed |= (bits & kLineFeedClass) ? bit : 0;
            m.slash |= (bits & kSlashClass) ? bit : 0;
            m.open |= (bits & kOpenBraceClass) ? bit : 0;
            m.close |= (bits & kCloseBraceClass) ? bit : 0;
            m.text |= (bits & kTextClass) ? bit : 0;
            m.ctrlZ |= (bits & kEndOfInputClass) ? bit : 0;
        }
        return m;
    }
};

#include "engine/fast_path/line_runs.h"

} // namespace

const KernelVariants& variants() {
    static constexpr KernelVariants kVariants{runCleanLinesEntry, runFromUnknownStartEntry, judgeLineEntry,
                                              runMarkingBracesEntry, runFromUnknownStartMarkingBracesEntry};
    return kVariants;
}

} // namespace quorvel::engine::portable
