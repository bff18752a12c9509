#include "app/core/report_display.h"

#include "app/core/display_line.h"
#include "app/core/visible_marks.h"

#include <algorithm>
#include <array>

namespace quorvel::app::core {

namespace {

constexpr char16_t kCarriageReturnSymbol = 0x240D;

// Writes UTF-16 through a raw pointer: appending one character at a time costs several times as much on a
// report of many megabytes. Each byte gives at most one unit, so the report's size in bytes is room enough
// for everything but the marks of hidden characters and line breaks longer than the line feed they stand
// for, which make room for themselves.
class Utf16Writer {
public:
    explicit Utf16Writer(std::size_t capacity)
        : m_text(capacity, u'\0'), m_out(Begin()), m_end(m_out + capacity) {}

    void Put(char16_t c) { *m_out++ = c; }
    void PutCodePoint(char32_t c) {
        if (c > 0xFFFF) {
            c -= 0x10000;
            *m_out++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *m_out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *m_out++ = static_cast<char16_t>(c);
        }
    }
    // Writes `ascii` in the room of `consumed` bytes, with `rest` bytes still to come.
    void PutAscii(std::string_view ascii, std::size_t consumed, std::size_t rest) {
        Reserve(ascii.size() + rest, consumed);
        for (char c : ascii) {
            *m_out++ = static_cast<char16_t>(c);
        }
    }
    // Writes `text` in the room of one byte, with `rest` bytes still to come.
    void PutText(std::u16string_view text, std::size_t rest) {
        Reserve(text.size() + rest, 1);
        m_out = std::copy(text.begin(), text.end(), m_out);
    }
    std::u16string Take() {
        m_text.resize(static_cast<std::size_t>(m_out - Begin()));
        return std::move(m_text);
    }

private:
    char16_t* Begin() { return m_text.data(); }
    void Reserve(std::size_t needed, std::size_t consumed) {
        if (static_cast<std::size_t>(m_end - m_out) < needed + consumed) {
            const std::size_t used = static_cast<std::size_t>(m_out - Begin());
            m_text.resize(std::max(m_text.size() * 2, used + needed + consumed));
            m_out = Begin() + used;
            m_end = Begin() + m_text.size();
        }
    }

    std::u16string m_text;
    char16_t* m_out;
    char16_t* m_end;
};

// Decodes `bytes`, which hold no line feed; `rest` bytes of the report follow them.
void DecodeLine(std::string_view bytes, std::size_t rest, bool marks, const ReportEncoding& encoding,
                Utf16Writer& out) {
    std::size_t i = 0;
    ReadLine(bytes, encoding, [&](const ReadCharacter& c) {
        i += c.length;
        if (c.codePoint == '\r' && c.length == 1) {
            out.Put(kCarriageReturnSymbol);
        } else if (!c.valid) {
            // UTF-8 was chosen and this byte is none: a mark in the window, the replacement character in a
            // copy.
            if (marks) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                const char mark[] = {'<', 'x', kHex[c.codePoint >> 4], kHex[c.codePoint & 15], '>'};
                out.PutAscii(std::string_view(mark, sizeof mark), c.length, bytes.size() - i + rest);
            } else {
                out.Put(u'\uFFFD');
            }
        } else if (marks && NeedsVisibleMark(c.codePoint)) {
            out.PutAscii(VisibleMark(c.codePoint), c.length, bytes.size() - i + rest);
        } else {
            out.PutCodePoint(c.codePoint);
        }
    });
}

// For display, long lines are cut and hidden characters marked; for a copy, the text is whole.
std::u16string ReportToText(std::string_view bytes, bool forDisplay, const ReportEncoding& encoding,
                            std::u16string_view lineBreak) {
    Utf16Writer out(bytes.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool lineFeed = end != std::string_view::npos;
        if (!lineFeed) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        if (lineFeed && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::size_t rest = bytes.size() - end;
        const std::size_t shown = forDisplay ? DisplayedLineBytes(line) : line.size();
        DecodeLine(line.substr(0, shown), rest + (line.size() - shown), forDisplay, encoding, out);
        if (shown < line.size()) {
            out.PutAscii(CutLineMark(line.size()), line.size() - shown, rest);
        }
        if (lineFeed) {
            out.PutText(lineBreak, rest - 1);
        }
        start = end + 1;
    }
    return out.Take();
}

} // namespace

std::u16string ReportDisplayText(std::string_view bytes, const ReportEncoding& encoding,
                                 std::u16string_view lineBreak) {
    return ReportToText(bytes, true, encoding, lineBreak);
}

std::u16string ReportCopiedText(std::string_view bytes, const ReportEncoding& encoding,
                                std::u16string_view lineBreak) {
    return ReportToText(bytes, false, encoding, lineBreak);
}

} // namespace quorvel::app::core
