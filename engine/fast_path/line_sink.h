#pragma once

#include "engine/fast_path/scan_tuning.h"
#include "engine/findings/finding_locator.h"
#include "engine/reading/line_text.h"
#include "quorvel/byte_source.h"

#include <cstdint>
#include <string_view>

namespace quorvel::engine {

// What the fast scan hands back to the checker: the lines it cannot prove, to be scanned a character at a
// time, and the blocks of the lines it judged itself. The scan knows the checker only through this.
class LineSink {
public:
    virtual ~LineSink() = default;

    // ScanChar on each character of `text` in turn, with the same effect, including every CheckLineEnd.
    virtual void scanChars(std::string_view text) = 0;
    // The blocks CheckLineEnd writes for a line whose flags were found without ScanChar; sets g_errorsFound
    // when the line broke a rule, and leaves the line number and the line texts to the caller. `columns`
    // place the line's findings.
    virtual void writeLineBlocks(const LineFlags& flags, ShownLine prevLine, ShownLine line,
                                 const LineColumns& columns) = 0;
    // The previous line as the state holds it, and a new one for it (shown up to its first NUL).
    virtual ShownLine shownPrevLine() const = 0;
    virtual void setPrevLine(std::string_view text) = 0;
    // The current line, which has no text yet, starts at `offset` of `input`, which can be read there again.
    virtual void lineCanBeReadAgainAt(const ByteSource& input, std::uint64_t offset) = 0;
    // Findings are wanted beside the report.
    virtual bool placesFindings() const = 0;

protected:
    LineSink() = default;
    LineSink(const LineSink&) = default;
    LineSink& operator=(const LineSink&) = default;
};

} // namespace quorvel::engine
