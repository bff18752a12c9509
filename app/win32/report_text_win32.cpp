/*
 * Turns raw report bytes into edit-control text line by line: the public function splits at LF,
 * drops the CR of each CR LF, cuts overlong lines and appends CR LF, while the per-line decoder
 * turns each byte or UTF-8 sequence into UTF-16, mark text or a hex mark. Empty input gives empty
 * text, and a final LF ends the output with CR LF and no extra empty line.
 */
#include "app/win32/report_text_win32.h"

#include "app/core/display_line.h"
#include "app/core/visible_marks.h"

namespace quorvel::app::win32 {

namespace {

constexpr wchar_t kCarriageReturnSymbol = 0x240D;

void PutAscii(std::wstring& out, std::string_view ascii) {
    out.append(ascii.begin(), ascii.end());
}

void PutCodePoint(std::wstring& out, char32_t c) {
    // Code points above the BMP become a surrogate pair, e.g. U+1F600 gives 0xF600, then 0xD83D
    // and 0xDE00.
    if (c > 0xFFFF) {
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<wchar_t>(c);
    }
}

// Decodes one line, which holds no line feed.
void DecodeLine(std::string_view bytes, const core::ReportEncoding& encoding, std::wstring& out) {
    const std::array<char16_t, 128>& high = core::HighHalf(encoding.codePage);
    const bool codePage = encoding.codePage != core::TextEncoding::Utf8;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The caller has already removed the CR of each CR LF, so any CR reaching here is a lone
        // one.
        if (c == '\r') {
            out += kCarriageReturnSymbol;
            ++i;
            continue;
        }
        char32_t codePoint = c;
        std::size_t length = 1;
        bool invalid = false;
        if (c >= 0x80) {
            // UTF-8 is tried first only when the encoding allows it; a failed sequence falls back
            // to the code page's table for bytes 0x80 to 0xFF, and with UTF-8 as the code page the
            // byte is marked invalid.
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
            static constexpr char kHex[] = "0123456789ABCDEF";
            // A byte with no reading is shown as its hex value, e.g. 0xE9 becomes <xE9>.
            const char mark[] = {'<', 'x', kHex[c >> 4], kHex[c & 15], '>'};
            PutAscii(out, std::string_view(mark, sizeof mark));
        } else if (core::NeedsVisibleMark(codePoint)) {
            PutAscii(out, core::VisibleMark(codePoint));
        } else {
            PutCodePoint(out, codePoint);
        }
    }
}

} // namespace

std::wstring ReportToWindowText(std::string_view bytes, const core::ReportEncoding& encoding) {
    std::wstring out;
    // The extra sixteenth is room for the added CR before each LF and for marks.
    out.reserve(bytes.size() + bytes.size() / 16);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool lineFeed = end != std::string_view::npos;
        if (!lineFeed) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        // A CR is stripped only when an LF follows; a CR ending the report with no LF stays and
        // shows as the symbol.
        if (lineFeed && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Only the displayed prefix is decoded; when the line is longer, the mark carries the full
        // byte length.
        const std::size_t shown = core::DisplayedLineBytes(line);
        DecodeLine(line.substr(0, shown), encoding, out);
        if (shown < line.size()) {
            PutAscii(out, core::CutLineMark(line.size()));
        }
        if (lineFeed) {
            out += L"\r\n";
        }
        // On the last line without LF, end equals the size, so start passes it and the loop ends.
        start = end + 1;
    }
    return out;
}

} // namespace quorvel::app::win32
