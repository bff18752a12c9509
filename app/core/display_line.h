#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a report line too long to draw is shown: its beginning, then a mark with its length. The report's
// bytes stay whole; only the window's picture of them is cut.
namespace quorvel::app::core {

// Longer lines are cut: far more than a screen holds, far less than text layout copes with.
inline constexpr std::size_t kMaxDisplayedLineBytes = 4096;

// How many bytes of `line` are shown: all of a line up to the limit, else the limit moved back to the start
// of a UTF-8 sequence, so that no character is split.
std::size_t DisplayedLineBytes(std::string_view line);

// The mark after a cut line, in ASCII: " [... cut for display: the line has 20,971,520 bytes]".
std::string CutLineMark(std::size_t lineBytes);

} // namespace quorvel::app::core
