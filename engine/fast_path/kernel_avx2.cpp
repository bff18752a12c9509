#include "engine/fast_path/kernels.h"

#if QUORVEL_X86_64

#include "engine/rules/line_rules.h"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace quorvel::engine::avx2 {

namespace {

// The neutral bytes by their low nibble, for one shuffle that looks up 32 bytes at once. Seven of the eight
// have distinct low nibbles; the eighth shares its nibble and is compared on its own.
struct NeutralNibbleTable {
    unsigned char bytes[16] = {};
    unsigned char leftOut = 0;
    int leftOutCount = 0;

    constexpr NeutralNibbleTable() {
        for (const unsigned char c : kNeutralBytes) {
            unsigned char& entry = bytes[c & 0x0F];
            if (entry == 0) {
                entry = c;
            } else {
                leftOut = c;
                ++leftOutCount;
            }
        }
    }

    // What the shuffle finds for byte c, and so whether the kernel takes c for a neutral byte.
    constexpr bool matches(unsigned char c) const {
        const unsigned char found = (c & 0x80) != 0 ? 0 : bytes[c & 0x0F];
        return found == c || c == leftOut;
    }
};

constexpr NeutralNibbleTable kNibbles;

constexpr bool MatchesTheRules() {
    for (int c = 0; c < 256; ++c) {
        if (kNibbles.matches(static_cast<unsigned char>(c)) != isNeutral(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

static_assert(kNibbles.leftOutCount == 1, "one neutral byte is compared on its own");
static_assert(kNibbles.leftOut == '}', "the left-out byte's compare is also the mask of the closing braces");
static_assert(MatchesTheRules(), "the nibble table classifies every byte as the rules do");

} // namespace

// Everything in this region, lambdas included, is compiled for AVX2; it runs only after isSupported().
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt,pclmul"))),                   \
                             apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt,lzcnt,pclmul")
#endif

namespace {

#include "engine/fast_path/bit_ops.h"
#include "engine/fast_path/chunk_analysis.h"

struct Kernel {
    // Carry-less multiplication by all ones is the prefix XOR in one instruction.
    static std::uint64_t prefixXor(std::uint64_t x) {
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(
            _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)), _mm_set1_epi8(-1), 0)));
    }

    // The quotation marks and line feeds of the chunk in file order, squeezed together: a run of seven marks
    // with no line feed between them is a line with too many.
    static_assert(kMostQuotesOnALine == 6, "the runs below find seven marks in a row");
    static std::uint64_t longLines(std::uint64_t quotes, std::uint64_t lineFeeds, int lineQuotes,
                                   int& tailQuotes) {
        const std::uint64_t events = quotes | lineFeeds;
        const std::uint64_t marks =
            _bzhi_u64(~_pext_u64(lineFeeds, events), static_cast<unsigned>(popcount(events)));
        const std::uint64_t two = marks & (marks >> 1);
        const std::uint64_t four = two & (two >> 2);
        const std::uint64_t seven = four & (four >> 3);
        std::uint64_t bad = _pdep_u64(lowestBit(seven), events);
        // The line carried in from the chunk before; its first byte is byte 0 of this chunk. A line feed is
        // no quotation mark, so the bytes from the last one on hold the quotation marks of the last line.
        const int firstLine =
            lineQuotes + popcount(_bzhi_u64(quotes, static_cast<unsigned>(_tzcnt_u64(lineFeeds))));
        bad |= firstLine > kMostQuotesOnALine ? 1 : 0;
        tailQuotes = lineFeeds != 0 ? popcount(quotes >> highestBit(lineFeeds)) : firstLine;
        return bad;
    }

    static constexpr char toChar(unsigned char c) { return static_cast<char>(c); }

    static QUORVEL_INLINE std::uint64_t maskOf(__m256i a, __m256i b) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(a))) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(b))) << 32;
    }

    // A byte is one of the neutral bytes in the nibble table when the table entry of its low nibble is the
    // byte itself (a byte of 0x80 and above looks up 0); the one left out is compared on its own.
    static ChunkMasks classify(const unsigned char* p) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i neutralTable =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kNibbles.bytes)));
        const __m256i closeByte = _mm256_set1_epi8(toChar(kNibbles.leftOut));
        const __m256i closeA = _mm256_cmpeq_epi8(a, closeByte);
        const __m256i closeB = _mm256_cmpeq_epi8(b, closeByte);
        auto eq = [&](char c) {
            const __m256i s = _mm256_set1_epi8(c);
            return maskOf(_mm256_cmpeq_epi8(a, s), _mm256_cmpeq_epi8(b, s));
        };
        ChunkMasks m;
        m.quote = eq('"');
        m.lineFeed = eq('\n');
        m.slash = eq('/');
        m.open = eq('{');
        m.close = maskOf(closeA, closeB);
        // Only ever looked at as "this line may hold one": a bit for a 0x1A at byte i or i + 32 is enough.
        const __m256i ctrlZ = _mm256_set1_epi8(toChar(kEndOfInputByte));
        m.ctrlZ = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, ctrlZ), _mm256_cmpeq_epi8(b, ctrlZ))));
        m.text = ~maskOf(_mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(neutralTable, a), a), closeA),
                         _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(neutralTable, b), b), closeB));
        return m;
    }
};

#include "engine/fast_path/line_runs.h"

} // namespace

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif

const KernelVariants& variants() {
    static constexpr KernelVariants kVariants{runCleanLinesEntry, runFromUnknownStartEntry, judgeLineEntry,
                                              runMarkingBracesEntry, runFromUnknownStartMarkingBracesEntry};
    return kVariants;
}

bool isSupported() {
#if defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("pclmul");
#else
    return false;
#endif
}

} // namespace quorvel::engine::avx2

#endif
