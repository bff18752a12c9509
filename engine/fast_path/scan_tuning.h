#pragma once

#include "engine/fast_path/line_run.h"

#include <cstddef>

namespace quorvel::engine {

// How a run reads its input. Both modes give the same report and leave the same state; the per-character
// mode is the plain reading of the rules, kept to check the fast one against.
enum class ScanMode { Fast, PerCharacter };

// What tests and benchmarks vary to compare the scans (see engine/testing); a program always runs the
// defaults.
struct ScanTuning {
    ScanMode mode = ScanMode::Fast;
    std::size_t blockSize = 0; // bytes read at a time; 0 for the mode's own choice
    ByteKernel kernel = ByteKernel::Best;
};

// The rules a line broke, as CheckLineEnd judges them at its line feed.
struct LineFlags {
    bool quoteError = false;
    bool textOutside = false;
    bool textBefore = false;
};

} // namespace quorvel::engine
