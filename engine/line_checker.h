#pragma once

#include "engine/fast_path/line_sink.h"
#include "engine/fast_path/scan_tuning.h"
#include "engine/findings/finding_locator.h"
#include "engine/reading/line_text.h"
#include "quorvel/menu_checker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::engine {

// The inside of a MenuChecker: the run, the per-character rules and the blocks of the report. The fast scan
// reaches it as the LineSink it hands its lines to.
class LineChecker final : public LineSink {
public:
    LineChecker(CheckState& state, ReportSink& report, FindingSink* findings, ScanOptions options)
        : m_state(state), m_report(report), m_findings(findings), m_options(options) {}

    CheckOutcome OnStartCheck(const MenuFileNames& names);
    CheckOutcome OnStartCheck(std::string_view fileName, ByteSource& source);
    int ScanMenuFile(const std::string& menuPath);
    void ScanChar(unsigned char c);
    void CheckLineEnd();
    void ResetCheckState();

    // The scan loop: every character of `source`, after text-mode translation, through the rules.
    void scanInput(ByteSource& source);
    // The input ended: what a line cut off without a line feed leaves behind, then the bracket verdict and,
    // when nothing was found, the final line.
    void finishInput();
    // Set only by tests and benchmarks.
    void setTuning(const ScanTuning& tuning) { m_tuning = tuning; }

    // For runs of characters, scanChars keeps the state in registers between them.
    void scanChars(std::string_view text) override;
    void writeLineBlocks(const LineFlags& flags, ShownLine prevLine, ShownLine line,
                         const LineColumns& columns) override;
    ShownLine shownPrevLine() const override { return {m_state.g_prevLine, m_prevSpill}; }
    void setPrevLine(std::string_view text) override;
    void lineCanBeReadAgainAt(const ByteSource& input, std::uint64_t offset) override;
    bool placesFindings() const override { return m_findings != nullptr; }

private:
    void scanSource(ByteSource& source);
    void scanFollowed(ByteSource& source);
    void writeHeader(std::string_view fileName);
    void appendLineBlock(std::string_view header, std::string_view separator, ShownLine prevLine,
                         ShownLine line);
    void finishLead();
    void writeBracketVerdict();
    LineColumns scannedColumns() const;
    // Where the run of bytes from `from` on ends that, in the state given, only add to the line: the
    // start of the run when there is none. `lineFeed` is where the first line feed of `text` at or after
    // `from` is (its size when there is none, npos before it was looked for), found again only once `from`
    // has passed it: a line with many quotation marks asks at every one of them, and searching the rest of
    // the text each time would make it quadratic.
    std::size_t inertRunEnd(std::string_view text, std::size_t from, std::int32_t q, std::int32_t m,
                            std::int32_t leadHasText, std::int32_t textOutside, std::size_t& lineFeed) const;
    void appendInert(std::string_view run, bool tabsAsSpaces);
    // Shorter runs are cheaper a byte at a time.
    static constexpr std::size_t kInertRunMin = 16;
    void reportLineFinding(FindingKind kind, std::int64_t column);
    void reportUnendedLine();
    void reportBracketFinding(FindingKind kind);

    CheckState& m_state;
    ReportSink& m_report;
    FindingSink* m_findings;
    ScanOptions m_options;
    ScanTuning m_tuning;
    bool m_fileOpened = false;
    int m_openError = 0;
    int m_readError = 0;
    int m_lineReadError = 0;          // reading the rest of a shown line back failed
    bool m_unendedLineBroken = false; // the last line, without a line feed, breaks the quote-count rule
    bool m_cleanReportLeftOpen = false; // the report found nothing and waits for the caller to end it
    // Follows the braces of the current run's input, when findings are to be placed.
    std::optional<BraceTracker> m_braces;
    // What the current and the previous line hold past the heads in the state.
    LineSpill m_curSpill;
    LineSpill m_prevSpill;
    std::string m_block; // one line block, kept to reuse its memory
    // A longer block is appended piece by piece instead.
    static constexpr std::size_t kLongBlock = 64 * 1024;
};

} // namespace quorvel::engine
