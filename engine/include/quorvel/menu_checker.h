#pragma once

#include "quorvel/byte_source.h"
#include "quorvel/check_state.h"
#include "engine/fast_path/scan_tuning.h"
#include "quorvel/findings.h"
#include "engine/findings/finding_locator.h"
#include "engine/reading/line_text.h"
#include "quorvel/report_sink.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::engine {

// The file a check run opens, and the name its report header shows.
struct MenuFileNames {
    std::string g_menuPath = "commandmenu.txt";     // resolved against the current folder while relative
    std::string g_menuFileName = "commandmenu.txt"; // the bare file name
};

// What a finished run found, for callers that need more than the report text.
struct CheckOutcome {
    // The report named an error, or the last line, which has no line feed and so is not judged by the
    // report, has an unclosed quotation mark.
    bool errorsFound = false;
    bool fileOpened = false;
    int openError = 0; // the system's error number when the file could not be opened
    int readError = 0; // the system's error number of a read that failed and so ended the input
    // With callerEndsCleanReport: the report found nothing and waits for its last line.
    bool cleanReportLeftOpen = false;
};

// Lets another thread follow a run over a file and end it early: a window shows the bytes read and stops a
// check the user no longer wants, whatever the file (a pipe or a device never ends by itself).
struct RunControl {
    std::atomic<std::uint64_t> bytesRead{0};
    // Ends the input where it stands, as if the file ended there.
    std::atomic<bool> stopRequested{false};
};

struct ScanOptions {
    RunControl* control = nullptr; // follows the file a run reads, when given
    // Sees the raw bytes of the whole input, also those after a 0x1A that ends the line check, when given.
    ByteTap* tap = nullptr;
    // The caller ends a clean report itself (with kNoErrorsFound), once it knows whether another reading
    // of the file has an error to tell.
    bool callerEndsCleanReport = false;
};

// The last line of a report without errors.
inline constexpr std::string_view kNoErrorsFound = "\r\nNo errors found.";

// One check run over a menu file: the report header, the line blocks, the bracket verdict and the final line,
// written to `report`. The state is the caller's so that a window can keep one for the whole process;
// every run leaves it at its start values. `findings`, when given, receives each problem the report names,
// with its place in the file; the report is the same with or without it.
class MenuChecker {
public:
    MenuChecker(CheckState& state, ReportSink& report, FindingSink* findings = nullptr,
                ScanOptions options = {})
        : m_state(state), m_report(report), m_findings(findings), m_options(options) {}

    // The whole run: header, ScanMenuFile, ResetCheckState.
    CheckOutcome OnStartCheck(const MenuFileNames& names);
    // Same run over bytes already in memory, read as if they were the file's content.
    CheckOutcome OnStartCheck(std::string_view fileName, std::string_view fileBytes);
    // Same run over an input that is already open, such as standard input.
    CheckOutcome OnStartCheck(std::string_view fileName, ByteSource& source);

    int ScanMenuFile(const std::string& menuPath);
    // One character of the file, after text-mode translation.
    void ScanChar(unsigned char c);
    void CheckLineEnd();
    void ResetCheckState();

private:
    // The fast scan hands the lines it cannot prove, and the blocks of the lines it judged, back to the
    // checker.
    friend class FastScanner;
    friend class MenuCheckerTestAccess;

    // The scan loop: every character of `source`, after text-mode translation, through the rules.
    void scanInput(ByteSource& source);
    // The input ended: what a line cut off without a line feed leaves behind, then the bracket verdict and,
    // when nothing was found, the final line.
    void finishInput();
    // ScanChar on each character of `text` in turn, with the same effect, including every CheckLineEnd;
    // for runs of characters, it keeps the state in registers between them.
    void scanChars(std::string_view text);
    // The blocks CheckLineEnd writes for a line whose flags were found without ScanChar; sets g_errorsFound
    // when the line broke a rule, and leaves the line number and the line texts to the caller. `columns`
    // place the line's findings.
    void writeLineBlocks(const LineFlags& flags, ShownLine prevLine, ShownLine line,
                         const LineColumns& columns);
    // The previous line as the state holds it, and a new one for it (shown up to its first NUL).
    ShownLine shownPrevLine() const { return {m_state.g_prevLine, m_prevSpill}; }
    void setPrevLine(std::string_view text);
    // The current line, which has no text yet, starts at `offset` of `input`, which can be read there again.
    void lineCanBeReadAgainAt(const ByteSource& input, std::uint64_t offset);
    // Findings are wanted beside the report.
    bool placesFindings() const { return m_findings != nullptr; }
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
    ScanTuning m_tuning; // set only by tests and benchmarks
    bool m_fileOpened = false;
    int m_openError = 0;
    int m_readError = 0;
    int m_lineReadError = 0;          // reading the rest of a shown line back failed
    bool m_unendedLineBroken = false; // the last line, without a line feed, breaks the quote-count rule
    bool m_cleanReportLeftOpen = false;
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
