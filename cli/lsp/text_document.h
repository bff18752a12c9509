#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cli::lsp {

// How the client counts the characters of a line in a position: UTF-16 code units unless both sides agreed
// on another.
enum class PositionEncoding { Utf8, Utf16, Utf32 };

// A place as the protocol gives it: both counted from 0.
struct Position {
    std::int64_t line = 0;
    std::int64_t character = 0;

    bool operator==(const Position&) const = default;
};

struct Range {
    Position start;
    Position end;

    bool operator==(const Range&) const = default;
};

// The editor's text of one open document, as UTF-8 bytes, with the start of each line so that the byte
// columns of findings and the client's positions convert both ways. Lines end at a line feed, as the
// checker counts them; a CR before it belongs to the line break.
class TextDocument {
public:
    TextDocument(std::string text, std::int64_t version);

    const std::string& text() const { return m_text; }
    std::int64_t version() const { return m_version; }
    std::size_t lineCount() const { return m_lineStarts.size(); }
    // Line `index` (0-based) without its line break; empty past the last line.
    std::string_view line(std::size_t index) const;

    // The whole text anew (full synchronisation).
    void replace(std::string text, std::int64_t version);
    // `range` of the text replaced by `text` (incremental synchronisation). A range outside the text is
    // clamped to it, as the protocol asks.
    void edit(const Range& range, std::string_view text, std::int64_t version, PositionEncoding encoding);

    // The client's position of byte `byteColumn` (0-based) of line `line` (0-based); a column past the line's
    // end stands at its end.
    Position positionOf(std::size_t line, std::size_t byteColumn, PositionEncoding encoding) const;
    // The client's position of byte `offset` of the text; an offset inside a line break stands at the end of
    // its line, one past the text at the text's end.
    Position positionAt(std::size_t offset, PositionEncoding encoding) const;
    // The byte offset in the text of a client's position; a character past the line's end stands at its
    // end, a line past the last at the end of the text.
    std::size_t offsetOf(const Position& position, PositionEncoding encoding) const;
    // The byte column (0-based) on its line of a client's position.
    std::size_t byteColumnOf(const Position& position, PositionEncoding encoding) const;

private:
    void indexLines();

    std::string m_text;
    std::int64_t m_version;
    std::vector<std::size_t> m_lineStarts;
};

} // namespace quorvel::cli::lsp
