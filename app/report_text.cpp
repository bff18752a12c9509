#include "app/report_text.h"

#include "app/core/display_line.h"
#include "app/core/visible_marks.h"

#include <algorithm>

#include <array>
#include <cstdint>

namespace quorvel::app {

namespace {

// Windows-1252 at 0x80-0x9F. The five bytes it leaves undefined keep their Latin-1 code points, as the
// Windows conversion functions do.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t kCarriageReturnSymbol = 0x240D;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point, or 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF included).
int DecodeUtf8(std::string_view s, char32_t& codePoint) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    int length;
    char32_t minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        codePoint = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        codePoint = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        codePoint = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < static_cast<std::size_t>(length)) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if (!IsContinuation(b)) {
            return 0;
        }
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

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
void DecodeLine(std::string_view bytes, std::size_t rest, bool marks, Utf16Writer& out) {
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
        if (c >= 0x80) {
            if (const int utf8 = DecodeUtf8(bytes.substr(i), codePoint); utf8 > 0) {
                length = static_cast<std::size_t>(utf8);
            } else {
                codePoint = c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
            }
        }
        i += length;
        if (marks && core::NeedsVisibleMark(codePoint)) {
            out.PutAscii(core::VisibleMark(codePoint), length, bytes.size() - i + rest);
        } else {
            out.PutCodePoint(codePoint);
        }
    }
}

// For display, long lines are cut and hidden characters marked; for a copy, the text is whole.
QString ReportToText(std::string_view bytes, bool forDisplay) {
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
        DecodeLine(line.substr(0, shown), rest + (line.size() - shown), forDisplay, out);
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

QString ReportToDisplayText(std::string_view bytes) {
    return ReportToText(bytes, true);
}

QString ReportToCopiedText(std::string_view bytes) {
    return ReportToText(bytes, false);
}

} // namespace quorvel::app
