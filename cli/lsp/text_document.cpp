/*
 * Keeps an open document's text with the byte offset where each line starts, rebuilt after every
 * change, and converts between byte offsets and the client's positions. Each conversion walks a
 * line one UTF-8 sequence at a time: SequenceLength decides how many bytes make a character, and
 * Units decides how many client units it counts. Edits turn the client's range into byte offsets
 * with offsetOf before splicing the text.
 */
#include "cli/lsp/text_document.h"

#include <algorithm>

namespace quorvel::cli::lsp {

namespace {

// The length of the UTF-8 sequence a lead byte starts; a byte that starts none counts as one character of
// its own, as editors show a byte they cannot decode.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Leads below C2, which include the continuation bytes, and leads from F5 up start no valid
    // sequence and stay at one byte.
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // A sequence cut off by the line's end or by a byte that is not a continuation counts as one
    // byte, and the walk resumes at the next byte.
    if (at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0u) != 0x80u) {
            return 1;
        }
    }
    return length;
}

// The units the client counts for one character of `bytes` bytes.
std::size_t Units(std::size_t bytes, PositionEncoding encoding) {
    switch (encoding) {
    case PositionEncoding::Utf8:
        return bytes;
    case PositionEncoding::Utf16:
        // Only four-byte sequences lie outside the basic plane and take a surrogate pair; an
        // undecodable byte counts as one unit.
        return bytes == 4 ? 2 : 1;
    case PositionEncoding::Utf32:
        break;
    }
    return 1;
}

} // namespace

TextDocument::TextDocument(std::string text, std::int64_t version)
    : m_text(std::move(text)), m_version(version) {
    indexLines();
}

void TextDocument::indexLines() {
    m_lineStarts.clear();
    m_lineStarts.push_back(0);
    for (std::size_t at = m_text.find('\n'); at != std::string::npos; at = m_text.find('\n', at + 1)) {
        m_lineStarts.push_back(at + 1);
    }
}

std::string_view TextDocument::line(std::size_t index) const {
    if (index >= m_lineStarts.size()) {
        return {};
    }
    const std::size_t start = m_lineStarts[index];
    std::size_t end = index + 1 < m_lineStarts.size() ? m_lineStarts[index + 1] - 1 : m_text.size();
    if (end > start && m_text[end - 1] == '\r') {
        --end;
    }
    return std::string_view(m_text).substr(start, end - start);
}

void TextDocument::replace(std::string text, std::int64_t version) {
    m_text = std::move(text);
    m_version = version;
    indexLines();
}

void TextDocument::edit(const Range& range, std::string_view text, std::int64_t version,
                        PositionEncoding encoding) {
    const std::size_t start = offsetOf(range.start, encoding);
    // An end before the start gives an empty range, so the edit only inserts.
    const std::size_t end = std::max(start, offsetOf(range.end, encoding));
    m_text.replace(start, end - start, text);
    m_version = version;
    indexLines();
}

Position TextDocument::positionOf(std::size_t lineIndex, std::size_t byteColumn,
                                  PositionEncoding encoding) const {
    const std::string_view text = line(lineIndex);
    byteColumn = std::min(byteColumn, text.size());
    std::size_t units = 0;
    // Example in UTF-16: for a line of "a", a two-byte é and a four-byte character, byte column 7
    // gives 1 + 1 + 2 = character 4.
    for (std::size_t at = 0; at < byteColumn;) {
        const std::size_t length = SequenceLength(text, at);
        units += Units(length, encoding);
        at += length;
    }
    // The line is clamped to the last one; past it, line() gave empty text, so the character is 0.
    return {static_cast<std::int64_t>(std::min(lineIndex, lineCount() - 1)),
            static_cast<std::int64_t>(units)};
}

Position TextDocument::positionAt(std::size_t offset, PositionEncoding encoding) const {
    offset = std::min(offset, m_text.size());
    const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    const auto lineIndex = static_cast<std::size_t>(next - m_lineStarts.begin() - 1);
    return positionOf(lineIndex, offset - m_lineStarts[lineIndex], encoding);
}

std::size_t TextDocument::byteColumnOf(const Position& position, PositionEncoding encoding) const {
    if (position.line < 0) {
        return 0;
    }
    const std::string_view text = line(static_cast<std::size_t>(position.line));
    const std::int64_t wanted = std::max<std::int64_t>(position.character, 0);
    std::int64_t units = 0;
    std::size_t at = 0;
    // Stops once the wanted units are reached or passed, so a character inside a surrogate pair
    // lands after the pair.
    while (at < text.size() && units < wanted) {
        const std::size_t length = SequenceLength(text, at);
        units += static_cast<std::int64_t>(Units(length, encoding));
        at += length;
    }
    return at;
}

std::size_t TextDocument::offsetOf(const Position& position, PositionEncoding encoding) const {
    if (position.line < 0) {
        return 0;
    }
    const auto lineIndex = static_cast<std::size_t>(position.line);
    if (lineIndex >= m_lineStarts.size()) {
        return m_text.size();
    }
    return m_lineStarts[lineIndex] + byteColumnOf(position, encoding);
}

} // namespace quorvel::cli::lsp
