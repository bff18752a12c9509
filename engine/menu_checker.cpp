#include "engine/menu_checker.h"

#include "engine/fast_scan.h"
#include "engine/finding_locator.h"
#include "engine/lead.h"
#include "engine/line_text.h"
#include "engine/text_mode_reader.h"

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

constexpr std::string_view kNoErrorsFound = "\r\nNo errors found.";

// Quote counts at which the scanner stands outside the quoted strings of a line: braces count there and
// "//" starts a comment.
// IsNeutral as a table, for the loops that look at every character.
struct NeutralTable {
    bool neutral[256] = {};
    constexpr NeutralTable() {
        for (int c = 0; c < 256; ++c) {
            neutral[c] = IsNeutral(static_cast<unsigned char>(c));
        }
    }
};
constexpr NeutralTable kNeutral;

constexpr bool IsOutsideStrings(std::int32_t q) {
    return q == 0 || q == 2 || q == 4 || q == 6;
}

// The counts are 32-bit and wrap as they would in the game's own tools, without overflowing.
void Increment(std::int32_t& count) {
    count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

// Line texts are shown, and kept as the previous line, as zero-terminated texts: they end before a NUL.
std::string_view UpToNul(std::string_view text) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return nul ? text.substr(0, static_cast<const char*>(nul) - text.data()) : text;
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

} // namespace

CheckOutcome MenuChecker::OnStartCheck(const MenuFileNames& names) {
    WriteHeader(names.g_menuFileName);
    ScanMenuFile(names.g_menuPath);
    const CheckOutcome outcome{m_state.g_errorsFound != 0 || m_unendedLineBroken, m_fileOpened, m_openError,
                               m_readError};
    ResetCheckState();
    return outcome;
}

CheckOutcome MenuChecker::OnStartCheck(std::string_view fileName, std::string_view fileBytes) {
    MemoryByteSource source(fileBytes);
    return OnStartCheck(fileName, static_cast<ByteSource&>(source));
}

CheckOutcome MenuChecker::OnStartCheck(std::string_view fileName, ByteSource& source) {
    WriteHeader(fileName);
    m_fileOpened = true;
    m_openError = 0;
    ScanFollowed(source);
    FinishInput();
    const CheckOutcome outcome{m_state.g_errorsFound != 0 || m_unendedLineBroken, m_fileOpened, m_openError,
                               m_readError};
    ResetCheckState();
    return outcome;
}

void MenuChecker::WriteHeader(std::string_view fileName) {
    std::string header = "Checking ";
    header += fileName;
    header += " . . .\r\n\r\n";
    m_report.replace(header);
    m_report.refresh();
}

int MenuChecker::ScanMenuFile(const std::string& menuPath) {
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
    ScanFollowed(source);
    FinishInput();
    return 0;
}

void MenuChecker::ScanFollowed(ByteSource& source) {
    if (m_options.control == nullptr && m_options.tap == nullptr) {
        ScanInput(source);
        return;
    }
    FollowedByteSource followed(source, m_options.control, m_options.tap);
    ScanInput(followed);
    if (m_options.tap == nullptr) {
        return;
    }
    // A 0x1A ends the input for the line rules but not for the tap: it gets the rest of the file too.
    char rest[64 * 1024];
    while (m_options.tap->wantsMore() && followed.read(rest, sizeof rest) > 0) {
    }
    m_readError = followed.readError() != 0 ? followed.readError() : m_lineReadError;
}

void MenuChecker::ScanInput(ByteSource& source) {
    ScanSource(source);
    // The report keeps the rule that a read failure ends the input; the caller hears of it.
    m_readError = source.readError() != 0 ? source.readError() : m_lineReadError;
}

void MenuChecker::ScanSource(ByteSource& source) {
    m_lineReadError = 0;
    m_braces.reset();
    if (m_findings != nullptr) {
        m_braces.emplace();
    }
    BraceTracker* const braces = m_braces ? &*m_braces : nullptr;
    if (m_options.mode == ScanMode::Fast) {
        FastScanner(*this, m_state,
                    m_options.blockSize != 0 ? m_options.blockSize : FastScanner::kDefaultBlockSize,
                    m_options.kernel, braces)
            .Scan(source);
        return;
    }
    TextModeReader reader(source,
                          m_options.blockSize != 0 ? m_options.blockSize : TextModeReader::kDefaultBlockSize);
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next()) {
        if (braces != nullptr) {
            braces->Text(block);
        }
        for (char c : block) {
            ScanChar(static_cast<unsigned char>(c));
        }
    }
}

void MenuChecker::ScanChar(unsigned char c) {
    CheckState& s = m_state;
    const std::int32_t q = s.g_quoteCount;
    const std::int32_t m = s.g_inComment;

    s.g_curChar = c;
    if (c != '\n') {
        ++s.g_lineBytes;
    }
    if (m == 0 && c == '"') {
        s.g_closeAfterClose = 0;
    }
    if (m == 0) {
        if (q == 0) {
            s.g_leadWords.Feed(c);
            if (!IsNeutral(c)) {
                // Judged when the lead ends, so that a modifier word in front of an entry is not stray text.
                if (s.g_leadHasText == 0) {
                    s.g_textBeforeColumn = s.g_lineBytes;
                }
                s.g_leadHasText = 1;
            }
        }
        if (c == '{' && IsOutsideStrings(q)) {
            StoreCount(s.g_leftBraces, s.g_leftBracesWraps, static_cast<std::uint32_t>(s.g_leftBraces) + 1u);
            s.g_lastBrace = 'l';
        }
        if (c == '}' && IsOutsideStrings(q)) {
            if (s.g_lastBrace == 'r') {
                s.g_closeAfterClose = 1;
            }
            StoreCount(s.g_rightBraces, s.g_rightBracesWraps,
                       static_cast<std::uint32_t>(s.g_rightBraces) + 1u);
            s.g_lastBrace = 'r';
        }
    }
    if (c != '\n') {
        if (c == '\t' && q == 0) {
            s.g_curChar = ' ';
        }
        if (c == '\0') {
            s.g_curLineCut = 1;
        }
        if (s.g_curLineCut == 0) {
            AppendLineByte(s.g_curLine, m_curSpill, static_cast<char>(s.g_curChar));
        }
    }
    if (m == 0) {
        if (s.g_curChar == '"') {
            if (q == 0) {
                EndLead();
            }
            s.g_lastQuoteColumn = s.g_lineBytes;
            Increment(s.g_quoteCount);
        } else if (s.g_curChar == '\n' && q == 0) {
            EndLead();
        }
        CheckCharRules();
    }
    CheckLineEnd();
    s.g_prevChar = s.g_curChar;
}

void MenuChecker::ScanChars(std::string_view text) {
    CheckState& s = m_state;
    std::size_t i = 0;
    std::size_t lineFeedAt = std::string_view::npos; // not looked for yet
    while (i < text.size()) {
        // A byte written to the line text may be any field of the state as far as the compiler knows, so the
        // fields live in locals from one write-back to the next: a line feed, the end of a lead that holds
        // text, a full line buffer or the end of the text.
        std::int32_t q = s.g_quoteCount;
        std::int32_t m = s.g_inComment;
        unsigned char prev = s.g_prevChar;
        unsigned char cur = s.g_curChar;
        std::int32_t leadHasText = s.g_leadHasText;
        std::int32_t textOutside = s.g_textOutside;
        std::int32_t errorsFound = s.g_errorsFound;
        std::int32_t closeAfterClose = s.g_closeAfterClose;
        std::int32_t leftBraces = s.g_leftBraces;
        std::int32_t rightBraces = s.g_rightBraces;
        char lastBrace = s.g_lastBrace;
        std::int64_t column = s.g_lineBytes;
        char line[256];
        std::size_t lineBytes = 0;
        bool cut = s.g_curLineCut != 0;
        auto writeBack = [&] {
            AppendLineText(s.g_curLine, m_curSpill, std::string_view(line, lineBytes));
            lineBytes = 0;
            s.g_curLineCut = cut ? 1 : 0;
            s.g_lineBytes = column;
            s.g_quoteCount = q;
            s.g_inComment = m;
            s.g_prevChar = prev;
            s.g_curChar = cur;
            s.g_leadHasText = leadHasText;
            s.g_textOutside = textOutside;
            s.g_errorsFound = errorsFound;
            s.g_closeAfterClose = closeAfterClose;
            StoreCount(s.g_leftBraces, s.g_leftBracesWraps, static_cast<std::uint32_t>(leftBraces));
            StoreCount(s.g_rightBraces, s.g_rightBracesWraps, static_cast<std::uint32_t>(rightBraces));
            s.g_lastBrace = lastBrace;
        };
        // EndLead with nothing in the lead only clears the flag, which is clear.
        auto endLead = [&] {
            if (leadHasText != 0) {
                writeBack();
                EndLead();
                errorsFound = s.g_errorsFound;
            }
            leadHasText = 0;
        };
        bool lineEnded = false;
        while (i < text.size() && lineBytes < sizeof line && !lineEnded) {
            // Past the sixth quotation mark (and past the count's wrap to below zero) nothing but more
            // quotation marks counts up to the line feed: the rest of the line is taken at once, its
            // quotation marks counted, unless the count would come round to the values that count again.
            if (m == 0 && (q >= 7 || q < 0)) {
                if (lineFeedAt == std::string_view::npos || lineFeedAt < i) {
                    const void* found = std::memchr(text.data() + i, '\n', text.size() - i);
                    lineFeedAt = found
                                     ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                                     : text.size();
                }
                const std::string_view run = text.substr(i, lineFeedAt - i);
                const auto quotes = static_cast<std::uint64_t>(std::count(run.begin(), run.end(), '"'));
                if (run.size() >= kInertRunMin &&
                    static_cast<std::uint32_t>(q) + quotes <= std::numeric_limits<std::uint32_t>::max()) {
                    writeBack();
                    if (quotes > 0) {
                        s.g_lastQuoteColumn = column + static_cast<std::int64_t>(run.rfind('"')) + 1;
                        q = static_cast<std::int32_t>(static_cast<std::uint32_t>(q) +
                                                      static_cast<std::uint32_t>(quotes));
                        closeAfterClose = 0;
                    }
                    AppendInert(run, false);
                    column = s.g_lineBytes;
                    cut = s.g_curLineCut != 0;
                    cur = s.g_curChar;
                    prev = cur;
                    i = lineFeedAt;
                    continue;
                }
            }
            // A run of bytes that can change nothing but the line's text and length is taken at once, so that
            // a line of any length is read at the speed of copying it.
            if (const std::size_t stop = InertRunEnd(text, i, q, m, leadHasText, textOutside, lineFeedAt);
                stop - i >= kInertRunMin) {
                writeBack();
                AppendInert(text.substr(i, stop - i), q == 0);
                column = s.g_lineBytes;
                cut = s.g_curLineCut != 0;
                cur = s.g_curChar;
                prev = cur;
                i = stop;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(text[i++]);
            cur = c;
            column += c != '\n' ? 1 : 0;
            if (m == 0) {
                if (c == '"') {
                    closeAfterClose = 0;
                }
                if (q == 0) {
                    s.g_leadWords.Feed(c);
                    if (!kNeutral.neutral[c]) {
                        if (leadHasText == 0 && s.g_textBeforeColumn == 0) {
                            s.g_textBeforeColumn = column;
                        }
                        leadHasText = 1;
                    }
                }
                if (c == '{' && IsOutsideStrings(q)) {
                    Increment(leftBraces);
                    lastBrace = 'l';
                }
                if (c == '}' && IsOutsideStrings(q)) {
                    if (lastBrace == 'r') {
                        closeAfterClose = 1;
                    }
                    Increment(rightBraces);
                    lastBrace = 'r';
                }
            }
            if (c != '\n') {
                if (c == '\t' && q == 0) {
                    cur = ' ';
                }
                cut = cut || c == '\0';
                line[lineBytes] = static_cast<char>(cur);
                lineBytes += cut ? 0 : 1;
            }
            if (m == 0) {
                if (cur == '"') {
                    if (q == 0) {
                        endLead();
                    }
                    s.g_lastQuoteColumn = column;
                    Increment(q);
                } else if (cur == '\n' && q == 0) {
                    endLead();
                }
                // CheckCharRules
                if (cur == '/' && prev == '/' && IsOutsideStrings(q)) {
                    m = 1;
                    if (q == 0) {
                        endLead();
                    }
                } else if ((q == 2 || q == 4 || q == 6) && !kNeutral.neutral[cur]) {
                    if (textOutside == 0) {
                        s.g_textOutsideColumn = column;
                    }
                    textOutside = 1;
                    errorsFound = 1;
                }
            }
            if (cur == '\n') {
                writeBack();
                CheckLineEnd();
                s.g_prevChar = cur;
                lineEnded = true;
            } else {
                prev = cur;
            }
        }
        if (!lineEnded) {
            writeBack();
        }
    }
}

std::size_t MenuChecker::InertRunEnd(std::string_view text, std::size_t from, std::int32_t q, std::int32_t m,
                                     std::int32_t leadHasText, std::int32_t textOutside,
                                     std::size_t& lineFeed) const {
    const char* const begin = text.data();
    if (m != 0 || (q & 1) != 0 || q >= 7) {
        // In a comment, in a quoted string or past the sixth quotation mark only a quotation mark (outside a
        // comment) and the line feed count.
        const std::size_t end = text.size();
        if (lineFeed == std::string_view::npos || lineFeed < from) {
            const void* found = std::memchr(begin + from, '\n', end - from);
            lineFeed = found ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : end;
        }
        std::size_t stop = lineFeed;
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
        q == 0 ? leadHasText != 0 && m_state.g_leadWords.IgnoresWordBytes() : textOutside != 0;
    if (!settled) {
        return from;
    }
    std::size_t stop = from;
    while (stop < text.size() && !kNeutral.neutral[static_cast<unsigned char>(text[stop])]) {
        ++stop;
    }
    return stop;
}

void MenuChecker::AppendInert(std::string_view run, bool tabsAsSpaces) {
    CheckState& s = m_state;
    s.g_lineBytes += static_cast<std::int64_t>(run.size());
    if (s.g_curLineCut == 0) {
        const void* nul = std::memchr(run.data(), '\0', run.size());
        const std::size_t kept =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - run.data()) : run.size();
        AppendLineText(s.g_curLine, m_curSpill, run.substr(0, kept), tabsAsSpaces);
        s.g_curLineCut = nul ? 1 : 0;
    }
    const auto last = static_cast<unsigned char>(run.back());
    s.g_curChar = tabsAsSpaces && last == '\t' ? ' ' : last;
    s.g_prevChar = s.g_curChar;
}

void MenuChecker::CheckCharRules() {
    CheckState& s = m_state;
    const unsigned char c = s.g_curChar;
    const std::int32_t q = s.g_quoteCount;
    if (c == '/' && s.g_prevChar == '/' && IsOutsideStrings(q)) {
        s.g_inComment = 1;
        if (q == 0) {
            EndLead();
        }
        return;
    }
    if ((q == 2 || q == 4 || q == 6) && !IsNeutral(c)) {
        if (s.g_textOutside == 0) {
            s.g_textOutsideColumn = s.g_lineBytes;
        }
        s.g_textOutside = 1;
        s.g_errorsFound = 1;
    }
}

void MenuChecker::EndLead() {
    CheckState& s = m_state;
    if (s.g_leadHasText != 0 && !s.g_leadWords.IsModifier()) {
        s.g_textBefore = 1;
        s.g_errorsFound = 1;
    }
    s.g_leadHasText = 0;
}

void MenuChecker::CheckLineEnd() {
    CheckState& s = m_state;
    if (s.g_curChar != '\n') {
        return;
    }
    if (!IsOutsideStrings(s.g_quoteCount)) {
        s.g_quoteError = 1;
    }
    WriteLineBlocks({s.g_quoteError == 1, s.g_textOutside == 1, s.g_textBefore == 1}, PrevLine(),
                    ShownLine(s.g_curLine, m_curSpill), ScannedColumns());

    StoreCount(s.g_lineNumber, s.g_lineNumberWraps, static_cast<std::uint32_t>(s.g_lineNumber) + 1u);
    // The line moves on without a copy, and the memory of a long one goes back when nothing can show it.
    s.g_prevLine.swap(s.g_curLine);
    m_prevSpill.swap(m_curSpill);
    ReleaseLongLineText(s.g_curLine, m_curSpill);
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

LineColumns MenuChecker::ScannedColumns() const {
    return {m_state.g_lastQuoteColumn, m_state.g_textOutsideColumn, m_state.g_textBeforeColumn};
}

void MenuChecker::LineCanBeReadAgainAt(const ByteSource& input, std::uint64_t offset) {
    m_curSpill.ReadAgainFrom(input, offset);
}

void MenuChecker::SetPrevLine(std::string_view text) {
    m_state.g_prevLine.assign(UpToNul(text));
    m_prevSpill.Clear();
}

void MenuChecker::WriteLineBlocks(const LineFlags& flags, ShownLine prevLine, ShownLine line,
                                  const LineColumns& columns) {
    if (flags.quoteError || flags.textOutside || flags.textBefore) {
        m_state.g_errorsFound = 1;
    }
    if (flags.quoteError) {
        AppendLineBlock(kQuoteCountHeader, kQuoteCountSeparator, prevLine, line);
        ReportLineFinding(FindingKind::QuoteCount, columns.quoteCount);
    }
    if (flags.textOutside && !flags.quoteError) {
        AppendLineBlock(kTextOutsideHeader, kTextOutsideSeparator, prevLine, line);
        ReportLineFinding(FindingKind::TextOutside, columns.textOutside);
    }
    if (flags.textBefore) {
        AppendLineBlock(kTextBeforeHeader, kTextBeforeSeparator, prevLine, line);
        ReportLineFinding(FindingKind::TextBefore, columns.textBefore);
    }
}

void MenuChecker::AppendLineBlock(std::string_view header, std::string_view separator, ShownLine prevLine,
                                  ShownLine line) {
    char digits[16];
    const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), m_state.g_lineNumber);
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    // A text with a spilled rest was cut at its NUL as it was kept.
    const std::string_view prevHead = UpToNul(prevLine.head);
    const std::string_view lineHead = UpToNul(line.head);

    const std::string_view pieces[] = {header,   number,      separator, "Previous Line: \t",
                                       prevHead, "\r\nLine ", number,    " >>>: \t",
                                       lineHead, "\r\n"};
    if (!prevLine.IsWhole() || !line.IsWhole()) {
        // The spilled rest of a line goes out read back a buffer at a time, after its head.
        const std::span<const std::string_view> all(pieces);
        const auto appendRest = [this](const ShownLine& shown) {
            if (shown.IsWhole()) {
                return;
            }
            const int error =
                shown.rest->ReadBack(shown.head, [this](std::string_view part) { m_report.append(part); });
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

void MenuChecker::FinishInput() {
    // A last line without a line feed is never judged, but its lead still counts as stray text.
    if (m_state.g_quoteCount == 0 && m_state.g_inComment == 0) {
        EndLead();
    }
    ReportUnendedLine();
    WriteBracketVerdict();
    if (m_state.g_errorsFound == 0) {
        m_report.append(kNoErrorsFound);
        m_report.refresh();
    }
}

void MenuChecker::WriteBracketVerdict() {
    CheckState& s = m_state;
    const std::int64_t left = Count64(s.g_leftBraces, s.g_leftBracesWraps);
    std::int64_t right = Count64(s.g_rightBraces, s.g_rightBracesWraps);
    // One closing brace too many, directly after another at the end of the file, is tolerated: the game
    // ignores it. A file whose braces balance is never told that it misses one.
    if (s.g_closeAfterClose == 1 && right > left) {
        --right;
    }
    if (right > left) {
        m_report.append(kMissingLeftBrace);
        s.g_errorsFound = 1;
        m_report.refresh();
        ReportBracketFinding(FindingKind::MissingLeftBrace);
    } else if (right < left) {
        m_report.append(kMissingRightBrace);
        s.g_errorsFound = 1;
        m_report.refresh();
        ReportBracketFinding(FindingKind::MissingRightBrace);
    }
}

void MenuChecker::ReportLineFinding(FindingKind kind, std::int64_t column) {
    if (m_findings != nullptr) {
        m_findings->finding({kind, Count64(m_state.g_lineNumber, m_state.g_lineNumberWraps), column});
    }
}

void MenuChecker::ReportUnendedLine() {
    // The report never names a last line without a line feed, yet its stray text keeps the run from being
    // clean; the findings name it, so that a failed check always says why.
    // An unclosed quotation mark there (a file saved without a last line feed) fails the check the same way.
    const bool quoteError = !IsOutsideStrings(m_state.g_quoteCount);
    m_unendedLineBroken = quoteError;
    if (m_findings == nullptr) {
        return;
    }
    const LineColumns columns = ScannedColumns();
    if (quoteError) {
        ReportLineFinding(FindingKind::QuoteCount, columns.quoteCount);
    }
    if (m_state.g_textOutside == 1 && !quoteError) {
        ReportLineFinding(FindingKind::TextOutside, columns.textOutside);
    }
    if (m_state.g_textBefore == 1) {
        ReportLineFinding(FindingKind::TextBefore, columns.textBefore);
    }
}

void MenuChecker::ReportBracketFinding(FindingKind kind) {
    if (m_findings == nullptr) {
        return;
    }
    const std::int64_t finalDepth = Count64(m_state.g_leftBraces, m_state.g_leftBracesWraps) -
                                    Count64(m_state.g_rightBraces, m_state.g_rightBracesWraps);
    const std::optional<BracePosition> position =
        m_braces ? m_braces->Locate(kind, finalDepth) : std::nullopt;
    // A file that leaves more braces open than their places are kept for: the finding stands for the file.
    const BracePosition where = position.value_or(BracePosition{1, 1});
    m_findings->finding({kind, where.line, where.column});
}

void MenuChecker::ResetCheckState() {
    m_state = CheckState{};
    m_curSpill.Clear();
    m_prevSpill.Clear();
}

} // namespace quorvel::engine
