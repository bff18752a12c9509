/*
 * Places findings after the fact. LineFindingColumn finds the column of the byte that breaks a
 * line rule, and BraceTracker follows the braces of the input to show where a bracket finding
 * lies. Lines skips ahead to the next line with a brace, adding the skipped line feeds to m_line,
 * and feeds only that line through Byte, which keeps quotes, comment, depth and column per line.
 * Open stores open braces as runs of equal step, so deep nesting costs a few words per run, and
 * Close and Locate walk those runs from the innermost.
 */
#include "engine/finding_locator.h"

#include "engine/lead.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel::engine {

namespace {

// After a seventh quotation mark a byte is neither inside nor outside, so its braces and slashes
// are ignored.
constexpr bool IsOutsideStrings(std::int64_t q) {
    return q == 0 || q == 2 || q == 4 || q == 6;
}

// Unlike IsOutsideStrings, this leaves out 0, the part before the first string.
constexpr bool IsBetweenStrings(std::int64_t q) {
    return q == 2 || q == 4 || q == 6;
}

} // namespace

// For QuoteCount the result is the column of the last quotation mark whenever the line has one.
// Example: `"a" "b"` gives 7. A "//" outside strings ends the scan; one inside a string does not.
std::int64_t LineFindingColumn(FindingKind kind, std::string_view line) {
    std::int64_t quotes = 0;
    std::int64_t lastQuote = 0;
    unsigned char prev = '\0';
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const auto column = static_cast<std::int64_t>(i) + 1;
        if (c == '"') {
            ++quotes;
            lastQuote = column;
        } else if (c == '/' && prev == '/' && IsOutsideStrings(quotes)) {
            break; // nothing in a comment is judged
        } else if (!IsNeutral(c)) {
            if (kind == FindingKind::TextBefore && quotes == 0) {
                return column;
            }
            if (kind == FindingKind::TextOutside && IsBetweenStrings(quotes)) {
                return column;
            }
        }
        prev = c;
    }
    return kind == FindingKind::QuoteCount ? lastQuote : 0;
}

LineColumns FindLineColumns(std::string_view line) {
    return {LineFindingColumn(FindingKind::QuoteCount, line),
            LineFindingColumn(FindingKind::TextOutside, line),
            LineFindingColumn(FindingKind::TextBefore, line)};
}

void BraceTracker::Text(std::string_view bytes) {
    for (const char byte : bytes) {
        Byte(static_cast<unsigned char>(byte));
    }
}

void BraceTracker::Lines(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
    while (p < end) {
        const unsigned char* const from = p; // a line start
        // Line feeds are only counted up to the next line that holds a brace byte.
        std::int64_t lineFeeds = 0;
        const unsigned char* lastLineFeed = nullptr;
        const unsigned char* brace = nullptr;
#if defined(__SSE2__)
        const __m128i open = _mm_set1_epi8('{');
        const __m128i close = _mm_set1_epi8('}');
        const __m128i lineFeed = _mm_set1_epi8('\n');
        // Sixteen bytes at a time. Only the line feeds before the chunk's first brace are counted,
        // and the last of them is kept, so the brace's line start is known without reading back.
        for (; end - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto braces = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close))));
            auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed)));
            if (braces != 0) {
                const int at = __builtin_ctz(braces);
                // This keeps only the feeds below the brace; with the brace at bit 0 it keeps
                // none.
                feeds &= (1u << at) - 1;
                brace = p + at;
            }
            if (feeds != 0) {
                lineFeeds += __builtin_popcount(feeds);
                lastLineFeed = p + (31 - __builtin_clz(feeds));
            }
            if (brace != nullptr) {
                break;
            }
        }
#endif
        // Also reads what is left under 16 bytes, and everything when SSE2 is absent; it is
        // skipped once the chunks found a brace.
        for (; brace == nullptr && p < end; ++p) {
            if (*p == '{' || *p == '}') {
                brace = p;
            } else if (*p == '\n') {
                ++lineFeeds;
                lastLineFeed = p;
            }
        }
        m_line += lineFeeds;
        if (brace == nullptr) {
            return;
        }
        // The brace's line, from its start, through the rules.
        p = lastLineFeed != nullptr ? lastLineFeed + 1 : from;
        // Byte takes the line feed too and moves m_line on, so the outer loop resumes at the next
        // line start; a last line with no line feed runs to `end`.
        for (; p < end; ++p) {
            Byte(*p);
            if (*p == '\n') {
                ++p;
                break;
            }
        }
    }
}

// Open runs only for a '{' that leaves the depth at 1 or more, and Close only while the depth is
// still 1 or more before a '}'. Braces below zero never touch the runs; only the first '}' that
// takes the depth below zero is kept.
void BraceTracker::Byte(unsigned char c) {
    ++m_column;
    if (!m_inComment) {
        if (c == '"') {
            ++m_quotes;
        } else if (IsOutsideStrings(m_quotes)) {
            if (c == '{') {
                ++m_depth;
                if (m_depth >= 1) {
                    Open({m_line, m_column});
                }
            } else if (c == '}') {
                if (m_depth >= 1) {
                    Close();
                }
                --m_depth;
                if (m_depth < 0 && !m_firstBelowZero) {
                    m_firstBelowZero = BracePosition{m_line, m_column};
                }
            } else if (c == '/' && m_prev == '/') {
                m_inComment = true;
            }
        }
    }
    // A line feed resets quotes and comment even inside a comment, as both rules hold per line.
    if (c == '\n') {
        ++m_line;
        m_column = 0;
        m_quotes = 0;
        m_inComment = false;
    }
    m_prev = c;
}

// A run holds braces at equal steps of line and column. Its second brace sets the step, and later
// ones extend it only at the next expected place. Example: braces at (3,1), (4,1) and (5,1) form
// one run of count 3 and step (1,0); one at (6,5) starts a new run.
void BraceTracker::Open(BracePosition where) {
    if (!m_open.empty()) {
        OpenRun& run = m_open.back();
        if (run.count == 1) {
            run.step = {where.line - run.first.line, where.column - run.first.column};
            ++run.count;
            return;
        }
        const BracePosition next{run.first.line + run.count * run.step.line,
                                 run.first.column + run.count * run.step.column};
        if (next == where) {
            ++run.count;
            return;
        }
    }
    // Each run takes a few words; a file that leaves more than this many runs open keeps its depth but not
    // the places of its open braces.
    constexpr std::size_t kMaxOpenRuns = std::size_t{1} << 20;
    // Once lost, no run is pushed again, and Locate gives nothing for too many '{'.
    if (m_open.size() == kMaxOpenRuns) {
        m_openLost = true;
        m_open.clear();
    }
    if (!m_openLost) {
        m_open.push_back({where, {0, 0}, 1});
    }
}

// Removes the innermost brace from the last run; an empty list, as after losing the runs, is left
// alone.
void BraceTracker::Close() {
    if (m_open.empty()) {
        return;
    }
    if (--m_open.back().count == 0) {
        m_open.pop_back();
    }
}

std::optional<BracePosition> BraceTracker::Locate(FindingKind kind, std::int64_t finalDepth) const {
    if (kind == FindingKind::MissingLeftBrace) {
        return m_firstBelowZero;
    }
    if (m_openLost || finalDepth < 1 || finalDepth > m_depth) {
        return std::nullopt;
    }
    // The '{' at depth finalDepth, counted from the innermost one at depth m_depth.
    std::int64_t fromTop = m_depth - finalDepth;
    for (auto run = m_open.rbegin(); run != m_open.rend(); ++run) {
        if (fromTop < run->count) {
            const std::int64_t index = run->count - 1 - fromTop;
            return BracePosition{run->first.line + index * run->step.line,
                                 run->first.column + index * run->step.column};
        }
        fromTop -= run->count;
    }
    return std::nullopt;
}

} // namespace quorvel::engine
