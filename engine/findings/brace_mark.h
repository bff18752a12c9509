#pragma once

#include <cstdint>

namespace quorvel::engine {

// A counted brace of a run of clean lines: its line, counted from the run's first line as 0, and its column
// in bytes from 1. A run starts at a line start, so the column is the brace's own. The runs mark
// them where they classify the bytes anyway, and the finding locator follows the braces from the marks
// without reading the lines again.
struct BraceMark {
    std::int64_t column;
    std::uint32_t line;
    bool close;
};

} // namespace quorvel::engine
