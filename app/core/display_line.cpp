#include "app/core/display_line.h"

#include "app/core/check_progress.h"

#include <algorithm>

namespace quorvel::app::core {

std::size_t DisplayedLineBytes(std::string_view line) {
    if (line.size() <= kMaxDisplayedLineBytes) {
        return line.size();
    }
    std::size_t cut = kMaxDisplayedLineBytes;
    // At most three continuation bytes precede a cut inside a sequence.
    for (int back = 0; back < 3 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80; ++back) {
        --cut;
    }
    return cut;
}

std::size_t DisplayedReportBytes(std::string_view report) {
    // Lines count as much as is shown of them, so that a report of a few very long lines shows them all.
    std::size_t shown = 0;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        end = end == std::string_view::npos ? report.size() : end + 1;
        shown += std::min(end - start, kMaxDisplayedLineBytes + 2);
        if (shown > kMaxDisplayedReportBytes && start > 0) {
            return start;
        }
        start = end;
    }
    return report.size();
}

std::string CutReportMark(std::size_t shownBytes, std::size_t reportBytes) {
    return "\r\n[... the report goes on: its first " + GroupedNumber(shownBytes) + " of " +
           GroupedNumber(reportBytes) +
           " bytes are shown. Ctrl+A and Ctrl+C in this box copy all of it; quorvel-check prints it whole.]";
}

std::string CutLineMark(std::size_t lineBytes) {
    return " [... cut for display: the line has " + GroupedNumber(lineBytes) + " bytes]";
}

} // namespace quorvel::app::core
