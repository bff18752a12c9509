/*
 * Indexes the start offset of each line once; the lookups below answer from that table as views
 * into the text, which must outlive the object.
 */
#include "engine/fixes/text_lines.h"

#include <algorithm>

namespace quorvel::engine::fixes {

TextLines::TextLines(std::string_view text) : m_text(text) {
    std::size_t at = 0;
    // A start is recorded only while bytes remain, so an empty text has no lines and a closing
    // line feed adds none: "a\nb\n" gives starts 0 and 2.
    while (at < text.size()) {
        m_starts.push_back(at);
        const std::size_t lineFeed = text.find('\n', at);
        at = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
    }
}

std::string_view TextLines::line(std::int64_t number) const {
    std::string_view text = lineWithBreak(number);
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view TextLines::lineWithBreak(std::int64_t number) const {
    if (number < 1 || number > count()) {
        return {};
    }
    const std::uint64_t from = start(number);
    const std::uint64_t to = number == count() ? m_text.size() : start(number + 1);
    return m_text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::int64_t TextLines::lineAt(std::uint64_t offset) const {
    // The count of starts at or before the offset is its line number from 1.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    if (offset >= m_text.size() && !m_text.empty() && m_text.back() == '\n') {
        return count() + 1;
    }
    return std::max<std::int64_t>(1, after - m_starts.begin());
}

bool TextLines::offsetOf(std::int64_t number, std::int64_t column, std::uint64_t& offset) const {
    const std::string_view text = line(number);
    if (column < 1 || static_cast<std::uint64_t>(column) > text.size()) {
        return false;
    }
    offset = start(number) + static_cast<std::uint64_t>(column - 1);
    return true;
}

} // namespace quorvel::engine::fixes
