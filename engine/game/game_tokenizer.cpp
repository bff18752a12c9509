#include "engine/game/game_tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// The bytes a quoted token's scan must look at: its end, the end of the file, and line feeds to count.
constexpr std::array<bool, 256> MakeQuoteStops() {
    std::array<bool, 256> stops{};
    stops['"'] = stops['\0'] = stops['\n'] = true;
    return stops;
}

constexpr std::array<bool, 256> kStopsQuote = MakeQuoteStops();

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
    // Locals, not members, in the loop: the compiler must assume a store through a char pointer may
    // change any member, so it would reload them all for every byte.
    const char* data = m_data;
    const std::size_t limit = std::min(m_size, contentStart + kMaxTokenLength);
    std::size_t end = contentStart;
    for (; end < limit; ++end) {
        const unsigned char c = static_cast<unsigned char>(data[end]);
        if (kStopsQuote[c]) {
            if (c != '\n') {
                break;
            }
            ++m_line;
            m_lineStart = m_base + end + 1;
        }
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
            const char* data = m_data;
            const std::size_t size = m_size;
            std::size_t pos = m_pos;
            std::int64_t line = m_line;
            std::uint64_t lineStart = m_lineStart;
            unsigned char kind = kSeparator;
            for (; pos < size; ++pos) {
                const unsigned char c = static_cast<unsigned char>(data[pos]);
                kind = kClasses[c];
                if (kind != kSeparator) {
                    break;
                }
                if (c == '\n') {
                    ++line;
                    lineStart = m_base + pos + 1;
                }
            }
            m_pos = pos;
            m_line = line;
            m_lineStart = lineStart;
            if (pos == size) {
                continue;
            }
            if (kind == kEnd) {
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
