// Differential fuzz target: the fast scan must give the per-character scan's report, final state and
// findings (code, line and column) for every input, wherever the blocks of the input end and whichever byte
// classifier runs.

#include "engine/fast_path/line_run.h"
#include "engine/testing/scan_comparison.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quorvel::engine;

void Describe(const char* what, const ScanResult& expected, const ScanResult& actual) {
    std::fprintf(stderr, "%s\n", what);
    if (expected.report != actual.report) {
        std::size_t at = 0;
        while (at < expected.report.size() && at < actual.report.size() &&
               expected.report[at] == actual.report[at]) {
            ++at;
        }
        std::fprintf(stderr, "reports differ at byte %zu (sizes %zu and %zu)\n", at, expected.report.size(),
                     actual.report.size());
    }
    // The findings place each problem: the same kinds, lines and columns, in the same order.
    for (std::size_t i = 0; i < expected.findings.size() || i < actual.findings.size(); ++i) {
        const Finding none{FindingKind::QuoteCount, 0, 0};
        const Finding& e = i < expected.findings.size() ? expected.findings[i] : none;
        const Finding& a = i < actual.findings.size() ? actual.findings[i] : none;
        if (!(e == a)) {
            std::fprintf(
                stderr, "finding %zu of %zu/%zu differs: per character %s %lld:%lld, fast %s %lld:%lld\n", i,
                expected.findings.size(), actual.findings.size(), FindingCode(e.kind).data(),
                static_cast<long long>(e.line), static_cast<long long>(e.column), FindingCode(a.kind).data(),
                static_cast<long long>(a.line), static_cast<long long>(a.column));
            break;
        }
    }
    const CheckState& e = expected.state;
    const CheckState& a = actual.state;
    std::fprintf(stderr,
                 "state per character / fast: line %d/%d left %d/%d right %d/%d last '%c'/'%c' cac %d/%d "
                 "errors %d/%d quotes %d/%d comment %d/%d cur %d/%d prev %d/%d\n"
                 "prevLine [%s]\n         [%s]\ncurLine [%s]\n        [%s]\n",
                 e.g_lineNumber, a.g_lineNumber, e.g_leftBraces, a.g_leftBraces, e.g_rightBraces,
                 a.g_rightBraces, e.g_lastBrace, a.g_lastBrace, e.g_closeAfterClose, a.g_closeAfterClose,
                 e.g_errorsFound, a.g_errorsFound, e.g_quoteCount, a.g_quoteCount, e.g_inComment,
                 a.g_inComment, e.g_curChar, a.g_curChar, e.g_prevChar, a.g_prevChar, e.g_prevLine.c_str(),
                 a.g_prevLine.c_str(), e.g_curLine.c_str(), a.g_curLine.c_str());
}

void Expect(const ScanResult& expected, std::string_view bytes, ScanTuning options) {
    const ScanResult actual = scanForComparison(bytes, options);
    if (actual != expected) {
        char what[128];
        std::snprintf(what, sizeof what, "fast scan differs: block size %zu, kernel %d", options.blockSize,
                      static_cast<int>(options.kernel));
        Describe(what, expected, actual);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Inputs are at most a few KiB (-max_len), so one block of kLargeBlock holds all of them, as the default
    // block would, without allocating its buffer on every run.
    constexpr std::size_t kLargeBlock = 8192;
    ScanTuning perCharacter;
    perCharacter.mode = ScanMode::PerCharacter;
    perCharacter.blockSize = kLargeBlock;
    const ScanResult expected = scanForComparison(bytes, perCharacter);

    // The per-character scan itself must not depend on where the text-mode reader's blocks end.
    perCharacter.blockSize = 1 + (size > 0 ? data[0] % 7 : 0);
    const ScanResult smallBlocks = scanForComparison(bytes, perCharacter);
    if (smallBlocks != expected) {
        Describe("per-character scan differs with small blocks", expected, smallBlocks);
        std::abort();
    }

    // Block ends everywhere: tiny blocks, one 64-byte chunk, sizes that are no multiple of it, one derived
    // from the input, and one block for all. Every kernel the processor runs (the best one is one of them).
    const std::size_t derived =
        size > 1 ? 1 + (std::size_t{data[size - 1]} | (std::size_t{data[size / 2]} << 8)) % 300 : 5;
    for (ByteKernel kernel : {ByteKernel::Portable, ByteKernel::Sse2, ByteKernel::Avx2}) {
        if (!isKernelAvailable(kernel)) {
            continue;
        }
        for (std::size_t blockSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                      std::size_t{64}, std::size_t{129}, derived, kLargeBlock}) {
            ScanTuning fast;
            fast.kernel = kernel;
            fast.blockSize = blockSize;
            Expect(expected, bytes, fast);
        }
    }
    return 0;
}
