#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel::engine::fixes {

// The lines of a text as an editor numbers them: each ends at a line feed, which it does not hold (a CR
// before it stays with the line); a last line without one counts when it holds a byte.
class TextLines {
public:
    explicit TextLines(std::string_view text);

    std::int64_t count() const { return static_cast<std::int64_t>(m_starts.size()); }
    // The offset of line `number` (from 1) in the text.
    std::uint64_t start(std::int64_t number) const { return m_starts[index(number)]; }
    // Line `number` without its line feed; empty past the last line.
    std::string_view line(std::int64_t number) const;
    // Line `number` with its line feed, when it has one.
    std::string_view lineWithBreak(std::int64_t number) const;
    // The line that holds the byte at `offset`; the line after the last for the end of a text that ends in a
    // line feed.
    std::int64_t lineAt(std::uint64_t offset) const;
    // The offset of byte `column` (from 1) of line `number`, when the line has it.
    bool offsetOf(std::int64_t number, std::int64_t column, std::uint64_t& offset) const;

private:
    std::size_t index(std::int64_t number) const { return static_cast<std::size_t>(number - 1); }

    std::string_view m_text;
    std::vector<std::uint64_t> m_starts;
};

} // namespace quorvel::engine::fixes
