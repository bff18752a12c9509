/*
 * Gives the generic line runs an SSE2 byte classifier. Every x86-64 processor runs SSE2, so no
 * support check is needed. classify loads the 64-byte chunk as four 16-byte vectors. It makes each
 * mask by comparing all four against one byte and packing the four movemasks into 64 bits. The
 * text mask is what remains after the blanks and the bytes with masks of their own are taken out.
 * Prefix XOR and long-line detection use the shared loop helpers.
 */
#include "engine/fast_path/kernels.h"

#if QUORVEL_X86_64

#include "engine/rules/line_rules.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

namespace quorvel::engine::sse2 {

namespace {

#include "engine/fast_path/bit_ops.h"
#include "engine/fast_path/chunk_analysis.h"

// The neutral bytes that have no mask of their own (the blanks), compared for the text mask.
struct BlankBytes {
    unsigned char bytes[sizeof kNeutralBytes] = {};
    std::size_t count = 0;

    // Keeps only the neutral bytes with no class bit at all. classify compares exactly three of
    // them, and the static assert stops the build if the rules' tables change that count.
    constexpr BlankBytes() {
        for (const unsigned char c : kNeutralBytes) {
            if (kByteClasses.bits[c] == 0) {
                bytes[count++] = c;
            }
        }
    }
};
constexpr BlankBytes kBlanks;
static_assert(kBlanks.count == 3, "classify compares three blanks");

struct Kernel {
    static QUORVEL_INLINE std::uint64_t prefixXor(std::uint64_t x) { return sse2::prefixXor(x); }
    static QUORVEL_INLINE std::uint64_t longLines(std::uint64_t quotes, std::uint64_t lineFeeds,
                                                  int lineQuotes, int& tailQuotes) {
        return longLinesByLoop(quotes, lineFeeds, lineQuotes, tailQuotes);
    }

    static QUORVEL_INLINE std::uint64_t maskOf(__m128i a, __m128i b, __m128i c, __m128i d) {
        // Each 16-bit movemask goes to its own quarter: vector k covers chunk bytes 16k to 16k+15,
        // so bit i still means byte p[i].
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(a))) |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(b))) << 16 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(c))) << 32 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(d))) << 48;
    }

    static QUORVEL_INLINE ChunkMasks classify(const unsigned char* p) {
        __m128i v[4];
        for (int i = 0; i < 4; ++i) {
            // The loads are unaligned because p may be any chunk start. Callers keep the buffer
            // readable up to 63 bytes past end.
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        }
        auto eq = [&](unsigned char c) {
            const __m128i s = _mm_set1_epi8(static_cast<char>(c));
            return maskOf(_mm_cmpeq_epi8(v[0], s), _mm_cmpeq_epi8(v[1], s), _mm_cmpeq_epi8(v[2], s),
                          _mm_cmpeq_epi8(v[3], s));
        };
        ChunkMasks m;
        m.quote = eq('"');
        m.lineFeed = eq('\n');
        m.slash = eq('/');
        m.open = eq('{');
        m.close = eq('}');
        m.ctrlZ = eq(kEndOfInputByte);
        const std::uint64_t blanks = eq(kBlanks.bytes[0]) | eq(kBlanks.bytes[1]) | eq(kBlanks.bytes[2]);
        // The chunk's 0x1A bits are not taken out here.
        m.text = ~(blanks | m.quote | m.lineFeed | m.slash | m.open | m.close);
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

} // namespace quorvel::engine::sse2

#endif
