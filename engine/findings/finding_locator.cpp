#include "engine/findings/finding_locator.h"

#include "engine/rules/line_rules.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel::engine {

LineColumns FindLineColumns(std::string_view line) {
    LineColumns columns;
    std::int64_t quotes = 0;
    unsigned char prev = '\0';
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const auto column = static_cast<std::int64_t>(i) + 1;
        if (c == '"') {
            ++quotes;
            columns.quoteCount = column;
        } else if (startsComment(prev, c, quotes)) {
            break; // nothing in a comment is judged
        } else if (!isNeutral(c)) {
            if (quotes == 0 && columns.textBefore == 0) {
                columns.textBefore = column;
            }
            if (isBetweenStrings(quotes) && columns.textOutside == 0) {
                columns.textOutside = column;
            }
        }
        prev = c;
    }
    return columns;
}

void BraceTracker::followText(std::string_view bytes) {
    for (const char byte : bytes) {
        followByte(static_cast<unsigned char>(byte));
    }
}

namespace {

#if defined(__SSE2__)
// Set bits of a 16-bit mask.
int CountBits16(unsigned x) {
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return static_cast<int>((x + (x >> 8)) & 0x1Fu);
}
#endif

struct BraceLine {
    const unsigned char* brace; // end when there is none
    const unsigned char* start; // the start of its line, when known (else nullptr)
};

// The first '{' or '}' in [p, end); adds the line feeds before it to `lineFeeds`.
BraceLine FindBrace(const unsigned char* p, const unsigned char* end, std::int64_t& lineFeeds) {
#if defined(__SSE2__)
    // Line feeds are counted in byte lanes (each compare gives -1), summed before a lane can overflow.
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        unsigned braces = 0;
        __m128i v = _mm_setzero_si128();
        for (int steps = 0; steps < 255 && end - p >= 16; ++steps, p += 16) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            braces = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close))));
            if (braces != 0) {
                break;
            }
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        lineFeeds += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
        if (braces != 0) {
            const int at = __builtin_ctz(braces);
            const unsigned feeds =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed))) & ((1u << at) - 1);
            lineFeeds += CountBits16(feeds);
            return {p + at, feeds != 0 ? p + (31 - __builtin_clz(feeds)) + 1 : nullptr};
        }
    }
#endif
    for (; p < end; ++p) {
        if (*p == '{' || *p == '}') {
            return {p, nullptr};
        }
        lineFeeds += *p == '\n' ? 1 : 0;
    }
    return {end, nullptr};
}

} // namespace

void BraceTracker::followLines(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
    while (p < end) {
        const unsigned char* const from = p; // a line start
        // Line feeds are counted up to the next line that holds a brace byte, and only that line is read
        // by the rules.
        std::int64_t lineFeeds = 0;
        const BraceLine found = FindBrace(p, end, lineFeeds);
        m_line += lineFeeds; // all before the brace's line
        if (found.brace == end) {
            return;
        }
        const unsigned char* lineStart = found.start;
        if (lineStart == nullptr) {
            for (lineStart = found.brace; lineStart > from && lineStart[-1] != '\n'; --lineStart) {
            }
        }
        const void* lineFeed = std::memchr(found.brace, '\n', static_cast<std::size_t>(end - found.brace));
        if (lineFeed == nullptr) {
            followText({reinterpret_cast<const char*>(lineStart), static_cast<std::size_t>(end - lineStart)});
            return;
        }
        followWholeLine(lineStart, static_cast<const unsigned char*>(lineFeed));
        p = static_cast<const unsigned char*>(lineFeed) + 1;
    }
}

void BraceTracker::followMarks(std::span<const BraceMark> marks, std::uint32_t lineCount) {
    for (const BraceMark& mark : marks) {
        const BracePosition where{m_line + mark.line, mark.column};
        if (mark.close) {
            closeAt(where);
        } else {
            openAt(where);
        }
    }
    if (lineCount > 0) {
        m_line += lineCount;
        m_prev = '\n';
    }
}

void BraceTracker::followWholeLine(const unsigned char* begin, const unsigned char* end) {
    // followByte on each byte and then the line feed, with only the four bytes that matter looked at.
    std::int64_t quotes = 0;
    unsigned char prev = '\0';
    for (const unsigned char* p = begin; p < end; ++p) {
        const unsigned char c = *p;
        if (c == '"') {
            ++quotes;
        } else if ((c == '{' || c == '}' || c == '/') && isOutsideStrings(quotes)) {
            if (c == '{') {
                openAt({m_line, p - begin + 1});
            } else if (c == '}') {
                closeAt({m_line, p - begin + 1});
            } else if (prev == '/') {
                break; // a comment to the end of the line
            }
        }
        prev = c;
    }
    ++m_line;
    m_prev = '\n';
}

void BraceTracker::followByte(unsigned char c) {
    ++m_column;
    if (!m_inComment) {
        if (c == '"') {
            ++m_quotes;
        } else if (isOutsideStrings(m_quotes)) {
            if (c == '{') {
                openAt({m_line, m_column});
            } else if (c == '}') {
                closeAt({m_line, m_column});
            } else if (c == '/' && m_prev == '/') {
                m_inComment = true;
            }
        }
    }
    if (c == '\n') {
        ++m_line;
        m_column = 0;
        m_quotes = 0;
        m_inComment = false;
    }
    m_prev = c;
}

void BraceTracker::openAt(BracePosition where) {
    ++m_depth;
    if (m_depth >= 1) {
        open(where);
    }
}

void BraceTracker::open(BracePosition where) {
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
    if (m_open.size() == kMaxOpenRuns) {
        m_openLost = true;
        m_open.clear();
    }
    if (!m_openLost) {
        m_open.push_back({where, {0, 0}, 1});
    }
}

void BraceTracker::closeAt(BracePosition where) {
    if (m_depth >= 1 && !m_open.empty() && --m_open.back().count == 0) {
        m_open.pop_back();
    }
    --m_depth;
    if (m_depth < 0 && !m_firstBelowZero) {
        m_firstBelowZero = where;
    }
}

std::optional<BracePosition> BraceTracker::locate(FindingKind kind, std::int64_t finalDepth) const {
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
