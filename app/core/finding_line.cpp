/*
 * Maps a line of the report box back to the menu line it speaks of by reading the report from its
 * top, line by line. Before the verdict heading it tracks line blocks: a heading opens one, rule
 * and previous-line lines take its number, and the "Line N >>>:" line closes it. After the
 * heading, only game findings of the form "Line N, ..." count.
 */
#include "app/core/finding_line.h"

#include "quorvel/verdict/verdict_section.h"

#include <charconv>

namespace quorvel::app::core {

namespace {

constexpr std::string_view kBlockHeadingStart = "ERROR: ";
constexpr std::string_view kBlockHeadingNumber = " on Line: ";
constexpr std::string_view kBlockPreviousLine = "Previous Line:";
constexpr std::string_view kLinePrefix = "Line ";
constexpr std::string_view kBlockLineMark = " >>>:";
constexpr std::string_view kGameFindingMark = ", ";

// A menu line number: digits only, at least one and not 0.
std::optional<std::int64_t> LineNumber(std::string_view digits) {
    std::int64_t number = 0;
    // Only a whole run of decimal digits passes. Empty text, a sign, trailing text, overflow, zero
    // and negative values all give nothing.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty() || digits[0] == '+' ||
        number < 1) {
        return std::nullopt;
    }
    return number;
}

// "Line N" followed by `mark`: N.
std::optional<std::int64_t> NumberAfterLine(std::string_view line, std::string_view mark) {
    if (!line.starts_with(kLinePrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(kLinePrefix.size());
    const std::size_t end = rest.find(mark);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return LineNumber(rest.substr(0, end));
}

// A line block's heading names its line at its end.
std::optional<std::int64_t> BlockHeadingNumber(std::string_view line) {
    if (!line.starts_with(kBlockHeadingStart)) {
        return std::nullopt;
    }
    // The last " on Line: " is taken, so error text holding the same words does not shift the
    // number. "ERROR: x on Line: 12" gives 12; "... on Line: 12a" gives nothing.
    const std::size_t at = line.rfind(kBlockHeadingNumber);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return LineNumber(line.substr(at + kBlockHeadingNumber.size()));
}

} // namespace

std::optional<std::int64_t> MenuLineOfReportLine(std::string_view report, std::size_t reportLine) {
    bool inGameSection = false;
    std::optional<std::int64_t> block; // the line of the block being read, from its heading on
    std::size_t start = 0;
    // The bound includes the end, so the empty line after a final line feed is still a line the
    // box counts.
    for (std::size_t index = 0; start <= report.size(); ++index) {
        const std::size_t feed = report.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? report.size() : feed;
        std::string_view line = report.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }

        std::optional<std::int64_t> menuLine;
        // Once the verdict heading has passed, block headings and block lines are no longer looked
        // for. The heading line itself gives nothing.
        if (inGameSection) {
            menuLine = NumberAfterLine(line, kGameFindingMark);
        } else if (line == engine::kVerdictHeadingLine) {
            inGameSection = true;
            block.reset();
        } else if (const auto heading = BlockHeadingNumber(line)) {
            block = heading;
            menuLine = heading;
        } else if (const auto shown = NumberAfterLine(line, kBlockLineMark)) {
            // The block's last line.
            menuLine = shown;
            block.reset();
        } else if (block && (line.starts_with(kBlockPreviousLine) || line.starts_with("---"))) {
            menuLine = block;
        } else {
            // Any other line ends the block, so a later "---" or "Previous Line:" is not taken as
            // part of it.
            block.reset();
        }

        if (index == reportLine) {
            return menuLine;
        }
        if (feed == std::string_view::npos) {
            break;
        }
        start = feed + 1;
    }
    return std::nullopt;
}

} // namespace quorvel::app::core
