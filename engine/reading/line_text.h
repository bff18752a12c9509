#pragma once

#include "quorvel/byte_source.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::engine {

// The text of a line must be kept whole while a report block may still show it, and a file can be one
// single line of any length. Its first kLineHeadBytes are kept in memory. The rest is read again from the
// input when a block shows it, where the input allows that (a regular file opened by its name), else it goes
// to a temporary file: so a line of a gigabyte neither holds a gigabyte of memory nor makes the system
// clear a fresh page for every 4 KiB of it. Where no temporary file can be had, the rest stays in memory too,
// in a buffer that grows in large steps and, where the system has them, in huge pages.
inline constexpr std::size_t kLineHeadBytes = 1024 * 1024;

// The part of a line's text past its head: its place in the input, or an unnamed temporary file that only
// this process can reach and that goes away with it. Empty until a line outgrows its head.
class LineSpill {
public:
    LineSpill() = default;
    ~LineSpill();
    LineSpill(const LineSpill&) = delete;
    LineSpill& operator=(const LineSpill&) = delete;

    bool empty() const { return size() == 0; }
    std::uint64_t size() const { return m_inInput + m_written + m_pending.size(); }

    // The line it belongs to starts at `offset` of `input`, whose bytes, once read, can be read there again:
    // its text past the head is then counted, not kept. Only before the line has any text.
    void readAgainFrom(const ByteSource& input, std::uint64_t offset);

    // Takes `bytes` after those it holds, with tabs as spaces when asked, and says how many it took: fewer
    // than all when no temporary file can be made or written.
    std::size_t append(std::string_view bytes, bool tabsAsSpaces);
    // Hands the text after `head` to `take` in order, a buffer at a time. 0, or the system's error number
    // when it cannot be read back (EIO when the input has become shorter).
    int readBack(std::string_view head, const std::function<void(std::string_view)>& take) const;
    // Empties it and lets the file go.
    void clear();
    void swap(LineSpill& other) noexcept;

private:
    bool flush();

    const ByteSource* m_input = nullptr;
    std::uint64_t m_lineOffset = 0; // of the line in m_input
    std::uint64_t m_inInput = 0;    // bytes past the head, counted in m_input

    int m_file = -1;
    std::uint64_t m_written = 0; // bytes in the file
    std::string m_pending;       // bytes not written yet
};

// A line as a report block shows it: its head, and the rest when it was spilled.
struct ShownLine {
    ShownLine(std::string_view text) : head(text) {} // NOLINT: a line held whole converts
    ShownLine(std::string_view text, const LineSpill& spilled) : head(text), rest(&spilled) {}

    bool isWhole() const { return rest == nullptr || rest->empty(); }

    std::string_view head;
    const LineSpill* rest = nullptr;
};

// Appends `bytes`, with tabs as spaces when asked, to the text of a line: to `head` up to kLineHeadBytes,
// the rest to `spill`, or to `head` as well when the spill cannot take it. Throws std::bad_alloc when the
// text can be kept nowhere.
void appendLineText(std::string& head, LineSpill& spill, std::string_view bytes, bool tabsAsSpaces = false);

// One byte of a line: in the head without a call while there is room.
inline void appendLineByte(std::string& head, LineSpill& spill, char byte) {
    if (head.size() < kLineHeadBytes) {
        head.push_back(byte);
    } else {
        appendLineText(head, spill, std::string_view(&byte, 1));
    }
}

// Empties the text of a line and gives back the memory and the file of a long one; a short head keeps its
// buffer for the next line.
void releaseLongLineText(std::string& head, LineSpill& spill);

} // namespace quorvel::engine
