#include "engine/fast_path/fast_scan.h"

#include "engine/findings/finding_locator.h"
#include "engine/reading/read_ahead.h"
#include "quorvel/rules/lead.h"

#include <algorithm>
#include <cstring>

namespace quorvel::engine {

namespace {

// Loads read a whole 64-byte chunk, also past the end of the data.
constexpr std::size_t kLoadSlack = 64;

// A file that grows after its size was taken is still read whole, in blocks of at least this size.
constexpr std::size_t kSmallestBlock = 4096;

// The text of a whole line as the scanner builds it: without the CR of its CR LF, and with the tabs before
// its first quotation mark (or in a comment that starts there) as spaces. Not cut at a NUL.
void assignLineText(std::string& text, const unsigned char* begin, const unsigned char* end) {
    if (end > begin && end[-1] == '\r') {
        --end;
    }
    text.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    // The count stays 0 up to the first quotation mark, and to the end of the line when a comment starts
    // before it.
    char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i < size; ++i) {
        const char c = bytes[i];
        if (c == '"') {
            return;
        }
        if (c == '\t') {
            bytes[i] = ' ';
        } else if (c == '/' && i > 0 && bytes[i - 1] == '/') {
            break;
        }
    }
    for (; i < size; ++i) {
        bytes[i] = bytes[i] == '\t' ? ' ' : bytes[i];
    }
}

} // namespace

FastScanner::FastScanner(LineSink& checker, CheckState& state, std::size_t blockSize, ByteKernel kernel,
                         BraceTracker* braces)
    : m_checker(checker), m_state(state), m_blockSize(std::max<std::size_t>(blockSize, 1)),
      m_runCleanLines(selectCleanLineRun(kernel, braces != nullptr)),
      m_runFromUnknownStart(selectCleanLineRunFromUnknownStart(kernel, braces != nullptr)),
      m_judgeLine(selectJudgeLine(kernel)), m_braces(braces) {
    // The runs of clean lines mark their braces where the bytes are classified anyway, so that following
    // them costs next to nothing beside the scan.
    m_run.marks = braces != nullptr ? &m_marks : nullptr;
}

void FastScanner::scan(ByteSource& source) {
    m_inSlowLine = false;
    m_ended = false;
    m_prevInBuffer = false;
    loadCounts();
    // An input known to fit in one block is read in one block of its own size on this thread: a helper
    // thread and buffers of the full size cost more than a small file's whole check, which editors and CI
    // run on every file.
    std::size_t blockSize = m_blockSize;
    bool readAhead = source.worthReadingAhead();
    if (const std::optional<std::uint64_t> size = source.knownSize(); size && *size < blockSize) {
        // Smaller than the block size, so it fits a size_t.
        blockSize = std::max<std::size_t>(static_cast<std::size_t>(*size) + 1, kSmallestBlock);
        blockSize = std::min(blockSize, m_blockSize);
        readAhead = false;
    }
    m_carryLimit = std::max<std::size_t>(blockSize / 2, 1);
    m_proofs.clear();
    m_proofs.resize(ReadAhead::slotCount(readAhead));
    // Each block has room in front of it for the unfinished line carried over from the block before.
    ReadAhead reader(source, blockSize, m_carryLimit, kLoadSlack, readAhead,
                     [this](const ReadAheadBlock& block) { proveAhead(block); });
    // A long line's text past its head is read again from such an input when shown, instead of being kept.
    m_source = source.canReadAgain() ? &source : nullptr;
    std::size_t carried = 0;
    std::size_t pos = 0;
    std::uint64_t blockOffset = 0;
    while (true) {
        const ReadAhead::Block block = reader.next();
        const bool final = block.size == 0;
        if (carried > 0) {
            std::memcpy(block.data - carried, m_data + pos, carried);
        }
        m_data = block.data - carried;
        m_dataOffset = blockOffset - carried;
        blockOffset += block.size;
        m_proof = &m_proofs[block.slot];
        m_proofOffset = carried;
        const std::size_t end = carried + block.size;
        pos = processBuffer(end, final);
        keepPrevLine();
        if (final || m_ended) {
            break;
        }
        // What is left is at most one unfinished line, or a CR that waits for the byte after it.
        carried = end - pos;
    }
}

void FastScanner::proveAhead(const ReadAheadBlock& block) {
    // On the reader's helper thread, a block is proven only while the helper is well ahead of the scan:
    // then the helper has time to spare, and otherwise the scan's thread proves the block itself. So the
    // work settles at an even share when the second core is free, and stays with the scan when it is not.
    // Read on the scan's own thread, every other block takes the same way, which keeps it tested.
    const bool prove =
        block.onHelper ? block.lead >= ReadAhead::slotCount(true) / 2 : block.sequence % 2 == 1;
    if (prove) {
        m_proofs[block.slot].prove(m_runFromUnknownStart, block.data, block.size);
    } else {
        m_proofs[block.slot].clear();
    }
}

std::size_t FastScanner::runCleanLines(std::size_t pos, std::size_t end) {
    const BlockProof::Run* proven = m_proof->find(pos >= m_proofOffset ? pos - m_proofOffset : 0);
    if (proven == nullptr) {
        return runKernel(pos, end);
    }
    // The kernel proves the lines up to the run proven ahead, which is joined only when the scan reaches its
    // exact start; a line before it that may be bad stops the run as always.
    const std::size_t start = proven->start + m_proofOffset;
    bool sawLineFeed = false;
    if (start > pos) {
        pos = runKernel(pos, start);
        sawLineFeed = m_run.sawLineFeed;
        if (m_run.badLine) {
            return pos;
        }
        if (pos != start) { // not expected, as a line feed stands before start: prove the rest here
            pos = runKernel(pos, end);
            m_run.sawLineFeed = m_run.sawLineFeed || sawLineFeed;
            return pos;
        }
    }
    BlockProof::join(*proven, m_run.counts);
    followBraces(start, proven->stop + m_proofOffset, m_proof->marks(*proven), proven->marksLost,
                 proven->counts.lineNumber);
    m_run.badLine = proven->badLine;
    m_run.sawLineFeed = sawLineFeed || proven->stop > proven->start;
    return proven->stop + m_proofOffset;
}

std::size_t FastScanner::runKernel(std::size_t pos, std::size_t end) {
    const std::uint32_t firstLine = m_run.counts.lineNumber;
    m_marks.clear();
    const std::size_t stop = m_runCleanLines(m_data, pos, end, m_run);
    followBraces(pos, stop, m_marks.marks(0, m_marks.count), m_marks.lost,
                 m_run.counts.lineNumber - firstLine);
    return stop;
}

void FastScanner::followBraces(std::size_t from, std::size_t to, std::span<const BraceMark> marks, bool lost,
                               std::uint32_t lineCount) {
    if (m_braces == nullptr) {
        return;
    }
    if (lost) {
        m_braces->followLines(m_data + from, m_data + to);
    } else {
        m_braces->followMarks(marks, lineCount);
    }
}

std::size_t FastScanner::processBuffer(std::size_t end, bool final) {
    std::size_t pos = 0;
    while (true) {
        if (m_inSlowLine) {
            pos = scanSlowly(pos, end, final);
            if (m_inSlowLine || m_ended) {
                return pos;
            }
            loadCounts();
        }
        if (pos == end) {
            return pos;
        }
        const std::size_t runStart = pos;
        pos = runCleanLines(pos, end);
        storeCounts(runStart, pos);
        if (m_run.badLine && takeJudgedLine(pos, end)) {
            continue;
        }
        if (m_run.badLine || final || end - pos > m_carryLimit) {
            // A line that may break a rule, the last line of the input, or one too long to carry over.
            keepPrevLine();
            m_inSlowLine = true;
            if (m_source != nullptr) {
                m_checker.lineCanBeReadAgainAt(*m_source, m_dataOffset + pos);
            }
            continue;
        }
        return pos;
    }
}

bool FastScanner::takeJudgedLine(std::size_t& pos, std::size_t end) {
    const unsigned char* const data = m_data;
    CleanLineRun::Counts& counts = m_run.counts;
    const LineJudgement judgement = m_judgeLine(data, pos, end, counts);
    if (!judgement.judged) {
        return false;
    }
    if (m_braces != nullptr) {
        m_braces->followLines(data + pos, data + judgement.lineFeed + 1);
    }
    storeCount(m_state.g_leftBraces, m_state.g_leftBracesWraps, counts.leftBraces);
    storeCount(m_state.g_rightBraces, m_state.g_rightBracesWraps, counts.rightBraces);
    m_state.g_closeAfterClose = counts.closeAfterClose;
    m_state.g_lastBrace = counts.lastBrace;
    LineFlags flags{judgement.quoteError, judgement.textOutside, false};
    if (judgement.leadHasText) {
        const std::string_view lead(reinterpret_cast<const char*>(data + pos), judgement.leadEnd - pos);
        flags.textBefore = !isModifierLead(lead);
    }
    if (flags.quoteError || flags.textOutside || flags.textBefore) {
        assignLineText(m_lineText, data + pos, data + judgement.lineFeed);
        m_checker.writeLineBlocks(flags, prevLineShown(), std::string_view(m_lineText),
                                  m_checker.placesFindings() ? FindLineColumns(m_lineText) : LineColumns{});
        // The next line's block, if any, shows this text as its previous line.
        m_prevText.swap(m_lineText);
        m_prevLine = {pos, judgement.lineFeed, true, true};
    } else {
        m_prevLine = {pos, judgement.lineFeed, true, false};
    }
    ++counts.lineNumber;
    storeCount(m_state.g_lineNumber, m_state.g_lineNumberWraps, counts.lineNumber);
    m_state.g_curChar = '\n';
    m_state.g_prevChar = '\n';
    m_prevInBuffer = true;
    pos = judgement.lineFeed + 1;
    return true;
}

std::size_t FastScanner::scanSlowly(std::size_t pos, std::size_t end, bool final) {
    // Up to and with the next line feed, translated as the text-mode reader would: a CR before an LF is
    // dropped, a CR at the end of the data waits for the byte after it, and 0x1A ends the input.
    const unsigned char* const data = m_data;
    const void* lineFeed = std::memchr(data + pos, '\n', end - pos);
    std::size_t stop = lineFeed != nullptr
                           ? static_cast<std::size_t>(static_cast<const unsigned char*>(lineFeed) - data) + 1
                           : end;
    if (const void* ctrlZ = std::memchr(data + pos, 0x1A, stop - pos)) {
        stop = static_cast<std::size_t>(static_cast<const unsigned char*>(ctrlZ) - data);
        m_ended = true;
    } else if (lineFeed != nullptr) {
        m_inSlowLine = false;
    } else if (!final && stop > pos && data[stop - 1] == '\r') {
        --stop; // decided by the next byte
    }
    // The only line feed is the last byte, so the only CR to drop is the one right before it; the rest goes
    // to the scanner as it stands, without a copy.
    const std::string_view text(reinterpret_cast<const char*>(data + pos), stop - pos);
    const bool crLf = text.size() >= 2 && text.back() == '\n' && text[text.size() - 2] == '\r';
    const std::string_view pieces[] = {crLf ? text.substr(0, text.size() - 2) : text, crLf ? "\n" : ""};
    for (const std::string_view piece : pieces) {
        if (m_braces != nullptr) {
            m_braces->followText(piece);
        }
        m_checker.scanChars(piece);
    }
    return stop;
}

void FastScanner::loadCounts() {
    m_run.counts.leftBraces = static_cast<std::uint32_t>(m_state.g_leftBraces);
    m_run.counts.rightBraces = static_cast<std::uint32_t>(m_state.g_rightBraces);
    m_run.counts.lineNumber = static_cast<std::uint32_t>(m_state.g_lineNumber);
    m_run.counts.closeAfterClose = m_state.g_closeAfterClose;
    m_run.counts.lastBrace = m_state.g_lastBrace;
    m_run.sawLineFeed = false;
    // The line just ended through ScanChar left its text in g_prevLine.
    m_prevInBuffer = false;
}

void FastScanner::storeCounts(std::size_t runStart, std::size_t lineStart) {
    storeCount(m_state.g_leftBraces, m_state.g_leftBracesWraps, m_run.counts.leftBraces);
    storeCount(m_state.g_rightBraces, m_state.g_rightBracesWraps, m_run.counts.rightBraces);
    storeCount(m_state.g_lineNumber, m_state.g_lineNumberWraps, m_run.counts.lineNumber);
    m_state.g_closeAfterClose = m_run.counts.closeAfterClose;
    m_state.g_lastBrace = m_run.counts.lastBrace;
    if (m_run.sawLineFeed) {
        m_state.g_curChar = '\n';
        m_state.g_prevChar = '\n';
        // The run's last line ends at the LF before lineStart.
        m_prevLine = {runStart, lineStart - 1, false, false};
        m_prevInBuffer = true;
        m_run.sawLineFeed = false;
    }
}

ShownLine FastScanner::prevLineShown() {
    if (!m_prevInBuffer) {
        return m_checker.shownPrevLine();
    }
    return bufferedPrevLineText();
}

std::string_view FastScanner::bufferedPrevLineText() {
    if (!m_prevLine.built) {
        std::size_t start = m_prevLine.searchFrom;
        if (!m_prevLine.startKnown) {
            const std::string_view bytes(reinterpret_cast<const char*>(m_data) + start,
                                         m_prevLine.end - start);
            const std::size_t lineFeed = bytes.rfind('\n');
            start += lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
        }
        assignLineText(m_prevText, m_data + start, m_data + m_prevLine.end);
        m_prevLine.built = true;
    }
    return m_prevText;
}

void FastScanner::keepPrevLine() {
    // ScanChar reads the previous line from the state, and the buffer is about to move on: one copy per
    // block and per line handed to ScanChar.
    if (m_prevInBuffer) {
        m_checker.setPrevLine(bufferedPrevLineText());
        m_prevInBuffer = false;
    }
}

} // namespace quorvel::engine
