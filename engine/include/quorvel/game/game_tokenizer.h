#pragma once

#include "quorvel/reading/text_mode_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel::engine::game {

// A place in the raw file: the 1-based line (counted by line feeds) and 1-based byte column.
struct Place {
    std::int64_t line = 1;
    std::int64_t column = 1;

    bool operator==(const Place&) const = default;
};

struct GameToken {
    std::string_view text;    // without quotation marks; valid until the next call of GameTokenizer::next
    Place place;              // its first byte: the opening quotation mark of a quoted token
    std::int64_t endLine = 1; // the line its last byte stands on (a quoted token may span lines)
    bool quoted = false;
};

// Cuts a menu file into tokens exactly as the game's token reader does. Line ends mean nothing to it:
// every byte of 32 or less separates tokens, `//` where a token would start is a comment to the end of the
// line, a quoted token runs to the next quotation mark whatever lies between, each of { } ( ) ' , : is a
// token of its own outside quotation marks, and any other run of bytes is a word. A token longer than
// kMaxTokenLength is not cut but split, and a NUL byte ends the file. The file is read raw (no text-mode
// translation), in blocks, so memory stays bounded whatever its size.
class GameTokenizer {
public:
    static constexpr std::size_t kMaxTokenLength = 1023;
    static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

    explicit GameTokenizer(ByteSource& source, std::size_t blockSize = kDefaultBlockSize);
    // Bytes already in memory, read in place.
    explicit GameTokenizer(std::string_view bytes);

    // The next token; false once the game's reading has ended (the end of the input, or a NUL byte).
    bool next(GameToken& token);

    // Whether the input starts with a UTF-8 byte order mark, which the game takes as part of the first token.
    bool startsWithByteOrderMark() const { return m_byteOrderMark; }
    // Where a NUL byte ended the reading, once next has returned false because of one.
    std::optional<Place> nulByte() const { return m_nul; }
    // Whether anything but separators follows the NUL byte that ended the reading (so that something is
    // lost).
    bool textAfterNul();
    // The place just after the last byte read.
    Place endPlace() const { return placeAt(m_pos); }

private:
    bool refill(std::size_t keepFrom);
    // At least `count` bytes after m_pos, unless the input ends first. Checked for every token, so the
    // common case stays inline.
    bool ensure(std::size_t count) { return m_size - m_pos >= count || ensureSlow(count); }
    bool ensureSlow(std::size_t count);
    Place placeAt(std::size_t pos) const;
    void readQuoted(GameToken& token, std::size_t contentStart);

    ByteSource* m_source = nullptr;
    std::vector<char> m_buffer;
    const char* m_data = nullptr;
    std::size_t m_size = 0;   // bytes in m_data
    std::size_t m_pos = 0;    // next byte to read in m_data
    std::uint64_t m_base = 0; // file offset of m_data[0]
    bool m_sourceEnded = true;
    std::int64_t m_line = 1;
    std::uint64_t m_lineStart = 0; // file offset of the current line's first byte
    bool m_inQuote = false;        // the previous token was a quoted one cut at kMaxTokenLength
    bool m_ended = false;
    bool m_byteOrderMark = false;
    std::optional<Place> m_nul;
};

} // namespace quorvel::engine::game
