#include "app/core/display_line.h"

#include "app/core/check_progress.h"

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

std::string CutLineMark(std::size_t lineBytes) {
    return " [... cut for display: the line has " + GroupedNumber(lineBytes) + " bytes]";
}

} // namespace quorvel::app::core
