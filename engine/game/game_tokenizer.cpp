#include "quorvel/game/game_tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace quorvel::engine::game {

namespace {

enum ByteClass : unsigned char { kEnd, kSeparator, kSingle, kWord };

// NUL ends the file, every other byte up to 32 separates, the punctuation the game splits on stands alone,
// and every other byte (quotation marks and bytes of 128 and above included) continues a word.
constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> classes{};
    for (std::size_t c = 0; c < classes.size(); ++c) {
        classes[c] = c == 0 ? kEnd : c <= 32 ? kSeparator : kWord;
    }
    for (const char c : {'{', '}', '(', ')', '\'', ',', ':'}) {
        classes[static_cast<unsigned char>(c)] = kSingle;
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

// Eight bytes at a time, in one 64-bit word: the bytes a scan stops at, and the line feeds before the first
// of them. Separators and quoted texts are most of a menu's bytes, and most of their runs are longer than
// a word. Each mask below holds the top bit of every byte it finds, exactly: no carry crosses a byte.
constexpr std::size_t kWordBytes = 8;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

std::uint64_t LoadWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t ZeroBytes(std::uint64_t word) {
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

std::uint64_t BytesEqual(std::uint64_t word, unsigned char value) {
    return ZeroBytes(word ^ (kOnes * value));
}

// Bytes of 33 and above (high bytes included): no separator.
std::uint64_t BytesAbove32(std::uint64_t word) {
    return (((word & kLow7) + kOnes * (128 - 33)) | word) & kHigh;
}

// The word's bytes from the first stop on are not the scan's; true when it stopped in this word.
bool TakeWord(ScanStop& scan, std::uint64_t word, std::uint64_t stops) {
    std::uint64_t feeds = BytesEqual(word, '\n');
    if (stops != 0) {
        feeds &= (stops & (0 - stops)) - 1; // below the first stop
    }
    if (feeds != 0) {
        scan.lastLineFeed = scan.pos + static_cast<std::size_t>(std::bit_width(feeds)) / 8 - 1;
        // Clearing bits rather than std::popcount, which without a processor flag becomes a library call:
        // a word rarely holds more than one line feed.
        for (; feeds != 0; feeds &= feeds - 1) {
            ++scan.lineFeeds;
        }
    }
    if (stops != 0) {
        scan.pos += static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        return true;
    }
    scan.pos += kWordBytes;
    return false;
}

// The byte order the words are read in: the first byte of the file is the lowest of the word.
constexpr bool kWordsWork = std::endian::native == std::endian::little;

// The first byte in [pos, end) that is no separator: a token's first byte, or a NUL.
ScanStop SkipSeparators(const char* data, std::size_t pos, std::size_t end) {
    ScanStop scan{pos};
    if constexpr (kWordsWork) {
        while (scan.pos + kWordBytes <= end) {
            const std::uint64_t word = LoadWord(data + scan.pos);
            if (TakeWord(scan, word, BytesAbove32(word) | ZeroBytes(word))) {
                return scan;
            }
        }
    }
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
    if constexpr (kWordsWork) {
        while (scan.pos + kWordBytes <= end) {
            const std::uint64_t word = LoadWord(data + scan.pos);
            if (TakeWord(scan, word, BytesEqual(word, '"') | ZeroBytes(word))) {
                return scan;
            }
        }
    }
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
