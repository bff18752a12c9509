#pragma once

#include "engine/fast_path/line_run.h"

#if defined(__x86_64__) || defined(_M_X64)
#define QUORVEL_X86_64 1
#else
#define QUORVEL_X86_64 0
#endif

#if defined(__GNUC__)
#define QUORVEL_FLATTEN __attribute__((flatten))
#define QUORVEL_INLINE inline __attribute__((always_inline))
#else
#define QUORVEL_FLATTEN
#define QUORVEL_INLINE inline
#endif

namespace quorvel::engine {

// The scan's entry points for one byte classifier: the generic line runs (line_runs.h) compiled for one
// instruction set, one file each (kernel_portable.cpp, kernel_sse2.cpp, kernel_avx2.cpp).
struct KernelVariants {
    CleanLineRunFn run;
    CleanLineRunFn runFromUnknownStart;
    JudgeLineFn judge;
    CleanLineRunFn runMarkingBraces;
    CleanLineRunFn runFromUnknownStartMarkingBraces;
};

namespace portable {
const KernelVariants& variants();
} // namespace portable

#if QUORVEL_X86_64
namespace sse2 {
const KernelVariants& variants();
} // namespace sse2

namespace avx2 {
const KernelVariants& variants();
// The processor runs every instruction the AVX2 kernel is compiled for.
bool isSupported();
} // namespace avx2
#endif

} // namespace quorvel::engine
