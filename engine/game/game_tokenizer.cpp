#include "engine/game/game_tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel::engine::game {

namespace {

enum ByteClass : unsigned char { kEnd, kSeparator, kSingle, kWord };

// NUL ends the file, every other byte up to 32 separates, the punctuation the game splits on stands alone,
// and every other byte (quotation marks and bytes of 128 and above included) continues a word.
constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        classes[c] = c == 0 ? kEnd : c <= 32 ? kSeparator : kWord;
    }
    for (unsigned char c : {'{', '}', '(', ')', '\'', ',', ':'}) {
        classes[c] = kSingle;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

// Where a scan stopped, and the line feeds it passed on the way.
struct ScanStop {
    std::size_t pos;
    std::int64_t lineFeeds = 0;
    std::size_t lastLineFeed = 0; // valid when lineFeeds > 0
};

#if defined(__SSE2__)
// Sixteen bytes at a time: the bytes a scan stops at, and the line feeds before the first of them.
// Separators and quoted texts are most of a menu's bytes, and most runs of them are longer than a word.
constexpr std::size_t kChunk = 16;

bool TakeChunk(ScanStop& scan, __m128i bytes, unsigned stops) {
    unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
    if (stops != 0) {
        feeds &= (1u << std::countr_zero(stops)) - 1;
    }
    if (feeds != 0) {
        scan.lastLineFeed = scan.pos + static_cast<std::size_t>(std::bit_width(feeds)) - 1;
        // Clearing bits rather than std::popcount, which without a processor flag becomes a library call:
        // a chunk rarely holds more than one line feed.
        for (; feeds != 0; feeds &= feeds - 1) {
            ++scan.lineFeeds;
        }
    }
    if (stops != 0) {
        scan.pos += static_cast<std::size_t>(std::countr_zero(stops));
        return true;
    }
    scan.pos += kChunk;
    return false;
}
#endif

// The first byte in [pos, end) that is no separator: a token's first byte, or a NUL.
ScanStop SkipSeparators(const char* data, std::size_t pos, std::size_t end) {
    ScanStop scan{pos};
#if defined(__SSE2__)
    while (scan.pos + kChunk <= end) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + scan.pos));
        const __m128i above = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(33)), bytes);
        const __m128i nul = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
        if (TakeChunk(scan, bytes, static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(above, nul))))) {
            return scan;
        }
    }
#endif
    for (; scan.pos < end; ++scan.pos) {
        const unsigned char c = static_cast<unsigned char>(data[scan.pos]);
        if (kClasses[c] != kSeparator) {
            break;
        }
        if (c == '\n') {
            ++scan.lineFeeds;
            scan.lastLineFeed = scan.pos;
        }
    }
    return scan;
}

// The first quotation mark or NUL in [pos, end).
ScanStop FindQuoteEnd(const char* data, std::size_t pos, std::size_t end) {
    ScanStop scan{pos};
#if defined(__SSE2__)
    while (scan.pos + kChunk <= end) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + scan.pos));
        const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        const __m128i nul = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
        if (TakeChunk(scan, bytes, static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quote, nul))))) {
            return scan;
        }
    }
#endif
    for (; scan.pos < end; ++scan.pos) {
        const char c = data[scan.pos];
        if (c == '"' || c == '\0') {
            break;
        }
        if (c == '\n') {
            ++scan.lineFeeds;
            scan.lastLineFeed = scan.pos;
        }
    }
    return scan;
}

// Room for the longest token with its quotation marks, and the byte after it.
constexpr std::size_t kTokenRoom = GameTokenizer::kMaxTokenLength + 3;

} // namespace

GameTokenizer::GameTokenizer(ByteSource& source, std::size_t blockSize)
    : m_source(&source), m_buffer(std::max(blockSize, kTokenRoom) + kTokenRoom), m_data(m_buffer.data()),
      m_sourceEnded(false) {
    ensure(3);
    m_byteOrderMark = m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0;
}

GameTokenizer::GameTokenizer(std::string_view bytes) : m_data(bytes.data()), m_size(bytes.size()) {
    m_byteOrderMark = bytes.starts_with("\xEF\xBB\xBF");
}

// Moves the bytes from `keepFrom` on to the front of the buffer and reads more after them.
bool GameTokenizer::refill(std::size_t keepFrom) {
    if (m_sourceEnded) {
        return false;
    }
    const std::size_t kept = m_size - keepFrom;
    std::memmove(m_buffer.data(), m_data + keepFrom, kept);
    m_base += keepFrom;
    m_pos -= keepFrom;
    m_size = kept;
    const std::size_t count = m_source->read(m_buffer.data() + kept, m_buffer.size() - kept);
    if (count == 0) {
        m_sourceEnded = true;
        return false;
    }
    m_size += count;
    return true;
}

bool GameTokenizer::ensureSlow(std::size_t count) {
    while (m_size - m_pos < count) {
        if (!refill(m_pos)) {
            return false;
        }
    }
    return true;
}

Place GameTokenizer::placeAt(std::size_t pos) const {
    return {m_line, static_cast<std::int64_t>(m_base + pos - m_lineStart) + 1};
}

bool GameTokenizer::textAfterNul() {
    if (!m_nul) {
        return false;
    }
    for (;;) {
        for (; m_pos < m_size; ++m_pos) {
            if (kClasses[static_cast<unsigned char>(m_data[m_pos])] > kSeparator) {
                return true;
            }
        }
        if (!refill(m_pos)) {
            return false;
        }
    }
}

void GameTokenizer::readQuoted(GameToken& token, std::size_t contentStart) {
    const std::size_t skip = contentStart - m_pos; // the opening quotation mark, if any
    ensure(skip + kTokenRoom);
    contentStart = m_pos + skip;
    token.quoted = true;
    const ScanStop scan =
        FindQuoteEnd(m_data, contentStart, std::min(m_size, contentStart + kMaxTokenLength));
    const std::size_t end = scan.pos;
    if (scan.lineFeeds > 0) {
        m_line += scan.lineFeeds;
        m_lineStart = m_base + scan.lastLineFeed + 1;
    }
    token.text = std::string_view(m_data + contentStart, end - contentStart);
    token.endLine = m_line;
    m_inQuote = false;
    if (end == contentStart + kMaxTokenLength) {
        // Full: the reader hands out what it has and goes on inside the quotation marks next time, even
        // when the closing quotation mark comes next.
        m_pos = end;
        m_inQuote = true;
    } else if (end < m_size && m_data[end] == '"') {
        m_pos = end + 1;
    } else {
        m_pos = end; // a NUL byte or the end of the input: the next call ends the reading
    }
}

bool GameTokenizer::next(GameToken& token) {
    if (m_ended) {
        return false;
    }
    if (m_inQuote) {
        token.place = placeAt(m_pos);
        readQuoted(token, m_pos);
        return true;
    }
    for (;;) {
        // Separators, and the line feeds among them.
        for (;;) {
            if (m_pos == m_size && !refill(m_pos)) {
                m_ended = true;
                return false;
            }
            const ScanStop scan = SkipSeparators(m_data, m_pos, m_size);
            m_pos = scan.pos;
            if (scan.lineFeeds > 0) {
                m_line += scan.lineFeeds;
                m_lineStart = m_base + scan.lastLineFeed + 1;
            }
            if (m_pos == m_size) {
                continue;
            }
            if (m_data[m_pos] == '\0') {
                m_nul = placeAt(m_pos);
                m_ended = true;
                return false;
            }
            break;
        }
        ensure(kTokenRoom);
        if (m_data[m_pos] == '/' && m_pos + 1 < m_size && m_data[m_pos + 1] == '/') {
            // A comment runs to the line feed, which the separators then count, or to a NUL byte.
            for (;;) {
                const char* begin = m_data + m_pos;
                const std::size_t length = m_size - m_pos;
                const void* lineFeed = std::memchr(begin, '\n', length);
                const std::size_t span =
                    lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - begin) : length;
                const void* nul = std::memchr(begin, '\0', span);
                if (nul != nullptr) {
                    m_pos += static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
                    break;
                }
                m_pos += span;
                if (lineFeed != nullptr || !refill(m_pos)) {
                    break;
                }
            }
            continue;
        }
        break;
    }

    token.place = placeAt(m_pos);
    token.endLine = m_line;
    token.quoted = false;
    const unsigned char first = static_cast<unsigned char>(m_data[m_pos]);
    if (first == '"') {
        readQuoted(token, m_pos + 1);
        return true;
    }
    if (kClasses[first] == kSingle) {
        token.text = std::string_view(m_data + m_pos, 1);
        ++m_pos;
        return true;
    }
    const char* data = m_data;
    const std::size_t start = m_pos;
    const std::size_t limit = std::min(m_size, start + kMaxTokenLength);
    std::size_t end = start + 1;
    while (end < limit && kClasses[static_cast<unsigned char>(data[end])] == kWord) {
        ++end;
    }
    token.text = std::string_view(data + start, end - start);
    m_pos = end;
    return true;
}

} // namespace quorvel::engine::game
