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

// A report longer than this shows its beginning only: a text box holds many times its text's size, so a
// report of hundreds of megabytes (a log file checked by mistake) would take gigabytes and seconds.
inline constexpr std::size_t kMaxDisplayedReportBytes = 2 * 1024 * 1024;

// How many bytes of `report` are shown: whole lines, as long as what is shown of them (a long line only its
// beginning) stays within the limit; at least the first line.
std::size_t DisplayedReportBytes(std::string_view report);

// What follows the shown part of a cut report, starting with a line break.
std::string CutReportMark(std::size_t shownBytes, std::size_t reportBytes);

// The mark after a cut line, in ASCII: " [... cut for display: the line has 20,971,520 bytes]".
std::string CutLineMark(std::size_t lineBytes);

} // namespace quorvel::app::core
