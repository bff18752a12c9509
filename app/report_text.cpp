#include "app/report_text.h"

#include "app/core/display_line.h"
#include "app/core/text_encoding.h"
#include "app/core/visible_marks.h"

#include <algorithm>

#include <array>
#include <cstdint>

namespace quorvel::app {

namespace {

constexpr char16_t kCarriageReturnSymbol = 0x240D;

// Writes UTF-16 through a raw pointer: appending one QChar at a time costs several times as much on a
// report of many megabytes. Each byte gives at most one unit, so the report's size in bytes is room enough
// for everything but the marks of hidden characters, which make room for themselves.
class Utf16Writer {
public:
    explicit Utf16Writer(std::size_t capacity)
        : m_text(static_cast<qsizetype>(capacity), Qt::Uninitialized), m_out(Begin()),
          m_end(m_out + capacity) {}

    void Put(char16_t c) { *m_out++ = c; }
    void PutCodePoint(char32_t c) {
        if (c > 0xFFFF) {
            *m_out++ = QChar::highSurrogate(c);
            *m_out++ = QChar::lowSurrogate(c);
        } else {
            *m_out++ = static_cast<char16_t>(c);
        }
    }
    // Writes `ascii` in the room of `consumed` bytes, with `rest` bytes still to come.
    void PutAscii(std::string_view ascii, std::size_t consumed, std::size_t rest) {
        const std::size_t needed = ascii.size() + rest;
        if (static_cast<std::size_t>(m_end - m_out) < needed + consumed) {
            Grow(needed + consumed);
        }
        for (char c : ascii) {
            *m_out++ = static_cast<char16_t>(c);
        }
    }
    QString Take() {
        m_text.truncate(m_out - Begin());
        return std::move(m_text);
    }

private:
    char16_t* Begin() { return reinterpret_cast<char16_t*>(m_text.data()); }
    void Grow(std::size_t room) {
        const qsizetype used = m_out - Begin();
        m_text.resize(std::max<qsizetype>(m_text.size() * 2, used + static_cast<qsizetype>(room)));
        m_out = Begin() + used;
        m_end = Begin() + m_text.size();
    }

    QString m_text;
    char16_t* m_out;
    char16_t* m_end;
};

// Decodes `bytes`, which hold no line feed; `rest` bytes of the report follow them.
void DecodeLine(std::string_view bytes, std::size_t rest, bool marks, const core::ReportEncoding& encoding,
                Utf16Writer& out) {
    const std::array<char16_t, 128>& high = core::HighHalf(encoding.codePage);
    const bool codePage = encoding.codePage != core::TextEncoding::Utf8;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        char32_t codePoint = c;
        std::size_t length = 1;
        if (c == '\r') {
            out.Put(kCarriageReturnSymbol);
            ++i;
            continue;
        }
        bool invalid = false;
        if (c >= 0x80) {
            const int utf8 = encoding.utf8First ? core::DecodeUtf8(bytes.substr(i), codePoint) : 0;
            if (utf8 > 0) {
                length = static_cast<std::size_t>(utf8);
            } else if (codePage) {
                codePoint = high[c - 0x80];
            } else {
                invalid = true;
            }
        }
        i += length;
        if (invalid) {
            // UTF-8 was chosen and this byte is none: a mark in the window, the replacement character in a
            // copy.
            if (marks) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                const char mark[] = {'<', 'x', kHex[c >> 4], kHex[c & 15], '>'};
                out.PutAscii(std::string_view(mark, sizeof mark), length, bytes.size() - i + rest);
            } else {
                out.Put(u'\uFFFD');
            }
        } else if (marks && core::NeedsVisibleMark(codePoint)) {
            out.PutAscii(core::VisibleMark(codePoint), length, bytes.size() - i + rest);
        } else {
            out.PutCodePoint(codePoint);
        }
    }
}

// For display, long lines are cut and hidden characters marked; for a copy, the text is whole.
QString ReportToText(std::string_view bytes, bool forDisplay, const core::ReportEncoding& encoding) {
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
        const std::size_t shown = forDisplay ? core::DisplayedLineBytes(line) : line.size();
        DecodeLine(line.substr(0, shown), rest + (line.size() - shown), forDisplay, encoding, out);
        if (shown < line.size()) {
            out.PutAscii(core::CutLineMark(line.size()), line.size() - shown, rest);
        }
        if (lineFeed) {
            out.Put(u'\n');
        }
        start = end + 1;
    }
    return out.Take();
}

} // namespace

QString ReportToDisplayText(std::string_view bytes, const core::ReportEncoding& encoding) {
    return ReportToText(bytes, true, encoding);
}

QString ReportToCopiedText(std::string_view bytes, const core::ReportEncoding& encoding) {
    return ReportToText(bytes, false, encoding);
}

} // namespace quorvel::app
