#include "quorvel/menu_checker.h"

#include "engine/fast_path/fast_scan.h"
#include "engine/findings/finding_locator.h"
#include "engine/line_checker.h"
#include "engine/reading/line_text.h"
#include "engine/rules/char_rules.h"
#include "quorvel/reading/text_mode_reader.h"
#include "quorvel/rules/lead.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <span>

namespace quorvel::engine {

namespace {

constexpr std::string_view kQuoteCountHeader =
    "\r\nERROR: Too few or too many quotation marks (\") on Line: ";
constexpr std::string_view kQuoteCountSeparator =
    "\r\n---------------------------------------------------------------------------\r\n";
constexpr std::string_view kTextOutsideHeader = "\r\nERROR: Text outside of quotation marks on Line: ";
constexpr std::string_view kTextOutsideSeparator =
    "\r\n------------------------------------------------------------------\r\n";
constexpr std::string_view kTextBeforeHeader = "\r\nERROR: Text before quotation marks on Line: ";
constexpr std::string_view kTextBeforeSeparator =
    "\r\n------------------------------------------------------------\r\n";

constexpr std::string_view kMissingFileTexts[] = {
    "\r\nERROR: Cannot find the commandmenu.txt file",
    "\r\n\r\nEither place this Quorvel in the same folder your hack is installed in -OR-",
    "\r\nSelect the menu you want to check by clicking File/Select Menu to Check",
};

constexpr std::string_view kMissingLeftBrace =
    "\r\nERROR: You are missing one or more Left { curly brackets or you have too many Right } curly "
    "brackets.\r\nYou will have to determine where the missing bracket goes.\r\n\r\nSee the Help/Readme.html "
    "for more information.";
constexpr std::string_view kMissingRightBrace =
    "\r\nERROR: You are missing one or more Right } curly brackets or you have too many Left { curly "
    "brackets..\r\nYou will have to determine where the missing bracket goes.\r\n\r\nSee the "
    "Help/Readme.html for more information.";

// Line texts are shown, and kept as the previous line, as zero-terminated texts: they end before a NUL.
std::string_view upToNul(std::string_view text) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return nul ? text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) : text;
}

// A run's input as the run reads it: counted and stoppable for a RunControl, and shown to a ByteTap.
class FollowedByteSource final : public ByteSource {
public:
    FollowedByteSource(ByteSource& file, RunControl* control, ByteTap* tap)
        : m_file(file), m_control(control), m_tap(tap) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        if (m_control != nullptr && m_control->stopRequested.load(std::memory_order_relaxed)) {
            return 0;
        }
        const std::size_t count = m_file.read(buffer, capacity);
        if (m_control != nullptr) {
            m_control->bytesRead.fetch_add(count, std::memory_order_relaxed);
        }
        if (m_tap != nullptr && count > 0) {
            m_tap->take(std::string_view(buffer, count));
        }
        return count;
    }
    bool worthReadingAhead() const override { return m_file.worthReadingAhead(); }
    int readError() const override { return m_file.readError(); }
    // A small file is read without a helper thread also when the run is followed.
    std::optional<std::uint64_t> knownSize() const override { return m_file.knownSize(); }
    bool canReadAgain() const override { return m_file.canReadAgain(); }
    std::int64_t readAgain(std::uint64_t offset, char* buffer, std::size_t size) const override {
        return m_file.readAgain(offset, buffer, size);
    }

private:
    ByteSource& m_file;
    RunControl* m_control;
    ByteTap* m_tap;
};

// Where the first line feed of `text` at or after `from` is, its size when there is none: `lineFeed` keeps
// it (npos before it was looked for), searched for again only once `from` has passed it, so that a line
// asked about at every quotation mark is not searched to its end each time.
std::size_t nextLineFeed(std::string_view text, std::size_t from, std::size_t& lineFeed) {
    if (lineFeed == std::string_view::npos || lineFeed < from) {
        const void* found = std::memchr(text.data() + from, '\n', text.size() - from);
        lineFeed =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
    }
    return lineFeed;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

CheckOutcome LineChecker::OnStartCheck(const MenuFileNames& names) {
    writeHeader(names.g_menuFileName);
    ScanMenuFile(names.g_menuPath);
    const CheckOutcome outcome{m_state.g_errorsFound != 0 || m_unendedLineBroken, m_fileOpened, m_openError,
                               m_readError, m_cleanReportLeftOpen};
    ResetCheckState();
    return outcome;
}

CheckOutcome LineChecker::OnStartCheck(std::string_view fileName, ByteSource& source) {
    writeHeader(fileName);
    m_fileOpened = true;
    m_openError = 0;
    scanFollowed(source);
    finishInput();
    const CheckOutcome outcome{m_state.g_errorsFound != 0 || m_unendedLineBroken, m_fileOpened, m_openError,
                               m_readError, m_cleanReportLeftOpen};
    ResetCheckState();
    return outcome;
}

void LineChecker::writeHeader(std::string_view fileName) {
    std::string header = "Checking ";
    header += fileName;
    header += " . . .\r\n\r\n";
    m_report.replace(header);
    m_report.refresh();
}

int LineChecker::ScanMenuFile(const std::string& menuPath) {
    FileByteSource source(menuPath);
    m_fileOpened = source.isOpen();
    m_openError = source.openError();
    if (!m_fileOpened) {
        for (std::string_view text : kMissingFileTexts) {
            m_report.append(text);
        }
        m_state.g_errorsFound = 1;
        m_report.refresh();
    }
    scanFollowed(source);
    finishInput();
    return 0;
}

void LineChecker::scanFollowed(ByteSource& source) {
    if (m_options.control == nullptr && m_options.tap == nullptr) {
        scanInput(source);
        return;
    }
    FollowedByteSource followed(source, m_options.control, m_options.tap);
    scanInput(followed);
    if (m_options.tap == nullptr) {
        return;
    }
    // A 0x1A ends the input for the line rules but not for the tap: it gets the rest of the file too.
    char rest[64 * 1024];
    while (m_options.tap->wantsMore() && followed.read(rest, sizeof rest) > 0) {
    }
    m_readError = followed.readError() != 0 ? followed.readError() : m_lineReadError;
}

void LineChecker::scanInput(ByteSource& source) {
    scanSource(source);
    // The report keeps the rule that a read failure ends the input; the caller hears of it.
    m_readError = source.readError() != 0 ? source.readError() : m_lineReadError;
}

void LineChecker::scanSource(ByteSource& source) {
    m_lineReadError = 0;
    m_braces.reset();
    if (m_findings != nullptr) {
        m_braces.emplace();
    }
    BraceTracker* const braces = m_braces ? &*m_braces : nullptr;
    if (m_tuning.mode == ScanMode::Fast) {
        FastScanner(*this, m_state,
                    m_tuning.blockSize != 0 ? m_tuning.blockSize : FastScanner::kDefaultBlockSize,
                    m_tuning.kernel, braces)
            .scan(source);
        return;
    }
    TextModeReader reader(source,
                          m_tuning.blockSize != 0 ? m_tuning.blockSize : TextModeReader::kDefaultBlockSize);
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next()) {
        if (braces != nullptr) {
            braces->followText(block);
        }
        for (char c : block) {
            ScanChar(static_cast<unsigned char>(c));
        }
    }
}

void LineChecker::ScanChar(unsigned char c) {
    CheckState& s = m_state;
    CharRegisters r = CharRegisters::load(s);
    scanCharRules(r, s, c, [this, &s](unsigned char kept) {
        appendLineByte(s.g_curLine, m_curSpill, static_cast<char>(kept));
    });
    r.store(s);
    CheckLineEnd();
    s.g_prevChar = s.g_curChar;
}

void LineChecker::scanChars(std::string_view text) {
    CheckState& s = m_state;
    std::size_t i = 0;
    std::size_t lineFeedAt = std::string_view::npos; // not looked for yet
    while (i < text.size()) {
        // The registers go back to the state at a line feed, before a run of inert bytes, when the line
        // buffer is full and at the end of the text.
        CharRegisters r = CharRegisters::load(s);
        char line[256];
        std::size_t lineBytes = 0;
        const auto keep = [&line, &lineBytes](unsigned char kept) {
            line[lineBytes++] = static_cast<char>(kept);
        };
        const auto writeBack = [&] {
            appendLineText(s.g_curLine, m_curSpill, std::string_view(line, lineBytes));
            lineBytes = 0;
            r.store(s);
        };
        bool lineEnded = false;
        while (i < text.size() && lineBytes < sizeof line && !lineEnded) {
            // Past the last string nothing but more quotation marks counts up to the line feed: the rest of
            // the line is taken at once, its quotation marks counted, unless the count would come round to
            // the values that count again.
            if (r.inComment == 0 && isPastLastString(r.quoteCount)) {
                const std::string_view rest = text.substr(i, nextLineFeed(text, i, lineFeedAt) - i);
                const auto quotes = static_cast<std::uint64_t>(std::count(rest.begin(), rest.end(), '"'));
                if (rest.size() >= kInertRunMin && static_cast<std::uint32_t>(r.quoteCount) + quotes <=
                                                       std::numeric_limits<std::uint32_t>::max()) {
                    writeBack();
                    if (quotes > 0) {
                        s.g_lastQuoteColumn = s.g_lineBytes + static_cast<std::int64_t>(rest.rfind('"')) + 1;
                        s.g_quoteCount = static_cast<std::int32_t>(
                            static_cast<std::uint32_t>(s.g_quoteCount) + static_cast<std::uint32_t>(quotes));
                        s.g_closeAfterClose = 0;
                    }
                    appendInert(rest, false);
                    r = CharRegisters::load(s);
                    i = lineFeedAt;
                    continue;
                }
            }
            // Blanks outside the strings and comments end a lead word and change nothing else but the line's
            // text and length, however many there are: a run of them is taken at once.
            if (r.inComment == 0 && isOutsideStrings(r.quoteCount) && IsBlank(text[i])) {
                std::size_t stop = i;
                while (stop < text.size() && IsBlank(text[stop])) {
                    ++stop;
                }
                if (stop - i >= kInertRunMin) {
                    writeBack();
                    if (s.g_quoteCount == 0) {
                        s.g_leadWords.feed(' ');
                    }
                    appendInert(text.substr(i, stop - i), s.g_quoteCount == 0);
                    r = CharRegisters::load(s);
                    i = stop;
                    continue;
                }
            }
            // A run of bytes that can change nothing but the line's text and length is taken at once, so that
            // a line of any length is read at the speed of copying it.
            if (const std::size_t stop =
                    inertRunEnd(text, i, r.quoteCount, r.inComment, r.leadHasText, r.textOutside, lineFeedAt);
                stop - i >= kInertRunMin) {
                writeBack();
                appendInert(text.substr(i, stop - i), r.quoteCount == 0);
                r = CharRegisters::load(s);
                i = stop;
                continue;
            }
            scanCharRules(r, s, static_cast<unsigned char>(text[i++]), keep);
            if (r.curChar == '\n') {
                writeBack();
                CheckLineEnd();
                s.g_prevChar = '\n';
                lineEnded = true;
            } else {
                r.prevChar = r.curChar;
            }
        }
        if (!lineEnded) {
            writeBack();
        }
    }
}

std::size_t LineChecker::inertRunEnd(std::string_view text, std::size_t from, std::int32_t q, std::int32_t m,
                                     std::int32_t leadHasText, std::int32_t textOutside,
                                     std::size_t& lineFeed) const {
    const char* const begin = text.data();
    if (m != 0 || !isOutsideStrings(q)) {
        // In a comment, in a quoted string or past the sixth quotation mark only a quotation mark (outside a
        // comment) and the line feed count.
        std::size_t stop = nextLineFeed(text, from, lineFeed);
        if (m == 0) {
            if (const void* quote = std::memchr(begin + from, '"', stop - from)) {
                stop = static_cast<std::size_t>(static_cast<const char*>(quote) - begin);
            }
        }
        return stop;
    }
    // Before the first string or between strings, once the line's stray text is known and the lead's words
    // are settled, more text bytes change nothing.
    const bool settled =
        q == 0 ? leadHasText != 0 && m_state.g_leadWords.ignoresWordBytes() : textOutside != 0;
    if (!settled) {
        return from;
    }
    std::size_t stop = from;
    while (stop < text.size() && !isNeutral(static_cast<unsigned char>(text[stop]))) {
        ++stop;
    }
    return stop;
}

void LineChecker::appendInert(std::string_view run, bool tabsAsSpaces) {
    CheckState& s = m_state;
    s.g_lineBytes += static_cast<std::int64_t>(run.size());
    if (s.g_curLineCut == 0) {
        const void* nul = std::memchr(run.data(), '\0', run.size());
        const std::size_t kept =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - run.data()) : run.size();
        appendLineText(s.g_curLine, m_curSpill, run.substr(0, kept), tabsAsSpaces);
        s.g_curLineCut = nul ? 1 : 0;
    }
    const auto last = static_cast<unsigned char>(run.back());
    s.g_curChar = tabsAsSpaces && last == '\t' ? ' ' : last;
    s.g_prevChar = s.g_curChar;
}

void LineChecker::finishLead() {
    CharRegisters r = CharRegisters::load(m_state);
    endLead(r, m_state);
    r.store(m_state);
}

void LineChecker::CheckLineEnd() {
    CheckState& s = m_state;
    if (s.g_curChar != '\n') {
        return;
    }
    if (!isOutsideStrings(s.g_quoteCount)) {
        s.g_quoteError = 1;
    }
    writeLineBlocks({s.g_quoteError == 1, s.g_textOutside == 1, s.g_textBefore == 1}, shownPrevLine(),
                    ShownLine(s.g_curLine, m_curSpill), scannedColumns());

    storeCount(s.g_lineNumber, s.g_lineNumberWraps, static_cast<std::uint32_t>(s.g_lineNumber) + 1u);
    // The line moves on without a copy, and the memory of a long one goes back when nothing can show it.
    s.g_prevLine.swap(s.g_curLine);
    m_prevSpill.swap(m_curSpill);
    releaseLongLineText(s.g_curLine, m_curSpill);
    s.g_curLineCut = 0;
    s.g_leadWords = {};
    s.g_lineBytes = 0;
    s.g_lastQuoteColumn = 0;
    s.g_textOutsideColumn = 0;
    s.g_textBeforeColumn = 0;
    s.g_quoteCount = 0;
    s.g_inComment = 0;
    s.g_textOutside = 0;
    s.g_textBefore = 0;
    s.g_quoteError = 0;
    s.g_leadHasText = 0;
}

LineColumns LineChecker::scannedColumns() const {
    return {m_state.g_lastQuoteColumn, m_state.g_textOutsideColumn, m_state.g_textBeforeColumn};
}

void LineChecker::lineCanBeReadAgainAt(const ByteSource& input, std::uint64_t offset) {
    m_curSpill.readAgainFrom(input, offset);
}

void LineChecker::setPrevLine(std::string_view text) {
    m_state.g_prevLine.assign(upToNul(text));
    m_prevSpill.clear();
}

void LineChecker::writeLineBlocks(const LineFlags& flags, ShownLine prevLine, ShownLine line,
                                  const LineColumns& columns) {
    if (flags.quoteError || flags.textOutside || flags.textBefore) {
        m_state.g_errorsFound = 1;
    }
    if (flags.quoteError) {
        appendLineBlock(kQuoteCountHeader, kQuoteCountSeparator, prevLine, line);
        reportLineFinding(FindingKind::QuoteCount, columns.quoteCount);
    }
    if (flags.textOutside && !flags.quoteError) {
        appendLineBlock(kTextOutsideHeader, kTextOutsideSeparator, prevLine, line);
        reportLineFinding(FindingKind::TextOutside, columns.textOutside);
    }
    if (flags.textBefore) {
        appendLineBlock(kTextBeforeHeader, kTextBeforeSeparator, prevLine, line);
        reportLineFinding(FindingKind::TextBefore, columns.textBefore);
    }
}

void LineChecker::appendLineBlock(std::string_view header, std::string_view separator, ShownLine prevLine,
                                  ShownLine line) {
    char digits[16];
    const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), m_state.g_lineNumber);
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    // A text with a spilled rest was cut at its NUL as it was kept.
    const std::string_view prevHead = upToNul(prevLine.head);
    const std::string_view lineHead = upToNul(line.head);

    const std::string_view pieces[] = {header,   number,      separator, "Previous Line: \t",
                                       prevHead, "\r\nLine ", number,    " >>>: \t",
                                       lineHead, "\r\n"};
    if (!prevLine.isWhole() || !line.isWhole()) {
        // The spilled rest of a line goes out read back a buffer at a time, after its head.
        const std::span<const std::string_view> all(pieces);
        const auto appendRest = [this](const ShownLine& shown) {
            if (shown.isWhole()) {
                return;
            }
            const int error =
                shown.rest->readBack(shown.head, [this](std::string_view part) { m_report.append(part); });
            // The block shows what could be read; the run fails as on any read failure.
            if (error != 0 && m_lineReadError == 0) {
                m_lineReadError = error;
            }
        };
        m_report.appendPieces(all.first(5));
        appendRest(prevLine);
        m_report.appendPieces(all.subspan(5, 4));
        appendRest(line);
        m_report.append(pieces[9]);
        m_report.refresh();
        return;
    }
    std::size_t size = 0;
    for (std::string_view piece : pieces) {
        size += piece.size();
    }
    if (size > kLongBlock) {
        // A block that shows a long line is handed over in pieces: a sink that streams writes the line out
        // without another copy of it.
        m_report.appendPieces(pieces);
        m_report.refresh();
        return;
    }
    // The buffer only grows, so that it is not cleared for every block.
    if (m_block.size() < size) {
        m_block.resize(std::max(size, 2 * m_block.size()));
    }
    char* out = m_block.data();
    for (std::string_view piece : pieces) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    m_report.append(std::string_view(m_block.data(), size));
    m_report.refresh();
}

void LineChecker::finishInput() {
    // A last line without a line feed is never judged, but its lead still counts as stray text.
    if (m_state.g_quoteCount == 0 && m_state.g_inComment == 0) {
        finishLead();
    }
    reportUnendedLine();
    writeBracketVerdict();
    m_cleanReportLeftOpen = m_state.g_errorsFound == 0 && m_options.callerEndsCleanReport;
    if (m_state.g_errorsFound == 0 && !m_options.callerEndsCleanReport) {
        m_report.append(kNoErrorsFound);
        m_report.refresh();
    }
}

void LineChecker::writeBracketVerdict() {
    CheckState& s = m_state;
    const std::int64_t left = count64(s.g_leftBraces, s.g_leftBracesWraps);
    std::int64_t right = count64(s.g_rightBraces, s.g_rightBracesWraps);
    // One closing brace too many, directly after another at the end of the file, is tolerated: the game
    // ignores it. A file whose braces balance is never told that it misses one.
    if (s.g_closeAfterClose == 1 && right > left) {
        --right;
    }
    if (right > left) {
        m_report.append(kMissingLeftBrace);
        s.g_errorsFound = 1;
        m_report.refresh();
        reportBracketFinding(FindingKind::MissingLeftBrace);
    } else if (right < left) {
        m_report.append(kMissingRightBrace);
        s.g_errorsFound = 1;
        m_report.refresh();
        reportBracketFinding(FindingKind::MissingRightBrace);
    }
}

void LineChecker::reportLineFinding(FindingKind kind, std::int64_t column) {
    if (m_findings != nullptr) {
        m_findings->finding({kind, count64(m_state.g_lineNumber, m_state.g_lineNumberWraps), column});
    }
}

void LineChecker::reportUnendedLine() {
    // The report never names a last line without a line feed, yet its stray text keeps the run from being
    // clean; the findings name it, so that a failed check always says why.
    // An unclosed quotation mark there (a file saved without a last line feed) fails the check the same way.
    const bool quoteError = !isOutsideStrings(m_state.g_quoteCount);
    m_unendedLineBroken = quoteError;
    if (m_findings == nullptr) {
        return;
    }
    const LineColumns columns = scannedColumns();
    if (quoteError) {
        reportLineFinding(FindingKind::QuoteCount, columns.quoteCount);
    }
    if (m_state.g_textOutside == 1 && !quoteError) {
        reportLineFinding(FindingKind::TextOutside, columns.textOutside);
    }
    if (m_state.g_textBefore == 1) {
        reportLineFinding(FindingKind::TextBefore, columns.textBefore);
    }
}

void LineChecker::reportBracketFinding(FindingKind kind) {
    if (m_findings == nullptr) {
        return;
    }
    const std::int64_t finalDepth = count64(m_state.g_leftBraces, m_state.g_leftBracesWraps) -
                                    count64(m_state.g_rightBraces, m_state.g_rightBracesWraps);
    const std::optional<BracePosition> position =
        m_braces ? m_braces->locate(kind, finalDepth) : std::nullopt;
    // A file that leaves more braces open than their places are kept for: the finding stands for the file.
    const BracePosition where = position.value_or(BracePosition{1, 1});
    m_findings->finding({kind, where.line, where.column});
}

void LineChecker::ResetCheckState() {
    m_state = CheckState{};
    m_curSpill.clear();
    m_prevSpill.clear();
    m_cleanReportLeftOpen = false;
}

MenuChecker::MenuChecker(CheckState& state, ReportSink& report, FindingSink* findings, ScanOptions options)
    : m_lines(std::make_unique<LineChecker>(state, report, findings, options)) {}

MenuChecker::~MenuChecker() = default;

CheckOutcome MenuChecker::OnStartCheck(const MenuFileNames& names) {
    return m_lines->OnStartCheck(names);
}

CheckOutcome MenuChecker::OnStartCheck(std::string_view fileName, std::string_view fileBytes) {
    MemoryByteSource source(fileBytes);
    return m_lines->OnStartCheck(fileName, source);
}

CheckOutcome MenuChecker::OnStartCheck(std::string_view fileName, ByteSource& source) {
    return m_lines->OnStartCheck(fileName, source);
}

int MenuChecker::ScanMenuFile(const std::string& menuPath) {
    return m_lines->ScanMenuFile(menuPath);
}

void MenuChecker::ScanChar(unsigned char c) {
    m_lines->ScanChar(c);
}

void MenuChecker::CheckLineEnd() {
    m_lines->CheckLineEnd();
}

void MenuChecker::ResetCheckState() {
    m_lines->ResetCheckState();
}

} // namespace quorvel::engine
