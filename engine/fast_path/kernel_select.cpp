/*
 * Maps a requested ByteKernel to the classifier that will run, then hands out its clean-line run
 * or its line judge. selectVariants falls back step by step. AVX2 is used only when asked for (or
 * Best) and the processor supports it. SSE2 goes to anything but Portable on x86-64. Otherwise the
 * portable kernel is used, so an Avx2 request on a processor without it quietly gets SSE2.
 */
#include "engine/fast_path/kernels.h"

namespace quorvel::engine {

bool isKernelAvailable(ByteKernel kernel) {
    switch (kernel) {
    case ByteKernel::Best:
    case ByteKernel::Portable:
        return true;
#if QUORVEL_X86_64
    case ByteKernel::Sse2:
        return true;
    case ByteKernel::Avx2:
        return avx2::isSupported();
#else
    case ByteKernel::Sse2:
    case ByteKernel::Avx2:
        return false;
#endif
    }
    // Reached only for a value outside the enumerators.
    return false;
}

namespace {

// The classifier asked for: AVX2 where the processor has it, SSE2 on any x86-64, else the portable one.
const KernelVariants& selectVariants(ByteKernel kernel) {
#if QUORVEL_X86_64
    if ((kernel == ByteKernel::Best || kernel == ByteKernel::Avx2) && avx2::isSupported()) {
        return avx2::variants();
    }
    if (kernel != ByteKernel::Portable) {
        return sse2::variants();
    }
#else
    (void)kernel;
#endif
    return portable::variants();
}

} // namespace

CleanLineRunFn selectCleanLineRun(ByteKernel kernel, bool markBraces) {
    const KernelVariants& variants = selectVariants(kernel);
    // markBraces picks the variant that also writes counted braces to run.marks.
    return markBraces ? variants.runMarkingBraces : variants.run;
}

CleanLineRunFn selectCleanLineRunFromUnknownStart(ByteKernel kernel, bool markBraces) {
    const KernelVariants& variants = selectVariants(kernel);
    return markBraces ? variants.runFromUnknownStartMarkingBraces : variants.runFromUnknownStart;
}

JudgeLineFn selectJudgeLine(ByteKernel kernel) {
    return selectVariants(kernel).judge;
}

} // namespace quorvel::engine
