#include "app/report_text.h"

#include "app/core/display_line.h"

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

// Decodes `bytes`, which hold no line feed, to `out`; returns the end of what was written.
char16_t* DecodeLine(std::string_view bytes, char16_t* out) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            *out++ = kCarriageReturnSymbol;
            ++i;
        } else if (c < 0x80) {
            *out++ = c;
            ++i;
        } else {
            char32_t codePoint = 0;
            if (const int length = DecodeUtf8(bytes.substr(i), codePoint); length > 0) {
                if (codePoint > 0xFFFF) {
                    *out++ = QChar::highSurrogate(codePoint);
                    *out++ = QChar::lowSurrogate(codePoint);
                } else {
                    *out++ = static_cast<char16_t>(codePoint);
                }
                i += static_cast<std::size_t>(length);
            } else {
                *out++ = c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
                ++i;
            }
        }
    }
    return out;
}

QString ReportToText(std::string_view bytes, bool cutLongLines) {
    // Written through a raw pointer: appending one QChar at a time costs several times as much on a
    // report of many megabytes. No byte gives more than one UTF-16 unit, and a cut mark is far shorter than
    // what it stands for, so the size is an upper bound.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const begin = out;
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
        const std::size_t shown = cutLongLines ? core::DisplayedLineBytes(line) : line.size();
        out = DecodeLine(line.substr(0, shown), out);
        if (shown < line.size()) {
            const QString mark = QString::fromStdString(core::CutLineMark(line.size()));
            out = std::copy(mark.utf16(), mark.utf16() + mark.size(), out);
        }
        if (lineFeed) {
            *out++ = u'\n';
        }
        start = end + 1;
    }
    text.truncate(out - begin);
    return text;
}

} // namespace

QString ReportToDisplayText(std::string_view bytes) {
    return ReportToText(bytes, true);
}

QString ReportToCopiedText(std::string_view bytes) {
    return ReportToText(bytes, false);
}

} // namespace quorvel::app
