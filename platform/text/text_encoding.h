#pragma once

#include "platform/text/code_page.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// How the report's bytes become characters in a window. Valid UTF-8 is read as UTF-8; other bytes come from
// menus saved in a legacy code page, which a detector guesses or the user chooses.
namespace quorvel::text {

enum class TextEncoding {
    Automatic,
    Utf8,
    Windows1250,
    Windows1251,
    Windows1252,
    Windows1253,
    Windows1254,
    Windows1257,
    Koi8R,
    Gbk,
    Big5,
    ShiftJis,
    EucKr,
};

struct EncodingChoice {
    TextEncoding encoding;
    std::string_view menuText;
};

// The choices a window offers, in the order of its menu.
inline constexpr EncodingChoice kEncodingChoices[] = {
    {TextEncoding::Automatic, "Automatic"},
    {TextEncoding::Utf8, "UTF-8"},
    {TextEncoding::Windows1250, "Windows-1250 (Central European)"},
    {TextEncoding::Windows1251, "Windows-1251 (Cyrillic)"},
    {TextEncoding::Windows1252, "Windows-1252 (Western)"},
    {TextEncoding::Windows1253, "Windows-1253 (Greek)"},
    {TextEncoding::Windows1254, "Windows-1254 (Turkish)"},
    {TextEncoding::Windows1257, "Windows-1257 (Baltic)"},
    {TextEncoding::Koi8R, "KOI8-R (Cyrillic)"},
    {TextEncoding::Gbk, "GBK (Simplified Chinese)"},
    {TextEncoding::Big5, "Big5 (Traditional Chinese)"},
    {TextEncoding::ShiftJis, "Shift-JIS (Japanese)"},
    {TextEncoding::EucKr, "EUC-KR (Korean)"},
};

// The Windows code page of a double-byte encoding (GBK 936, Big5 950, Shift-JIS 932, EUC-KR 949, each as
// Windows extends it), or 0 for a single-byte one.
unsigned DoubleByteCodePage(TextEncoding encoding);

// How bytes are read: UTF-8 where it is valid and the code page elsewhere (Automatic, once a code page is
// chosen for it), UTF-8 alone, or the code page for every byte above 0x7F (a code page the user chose).
struct ReportEncoding {
    bool utf8First = true;
    TextEncoding codePage = TextEncoding::Windows1252; // Utf8 for none
    bool operator==(const ReportEncoding&) const = default;
};

// What a choice means, with `detected` standing in for Automatic.
ReportEncoding ResolveEncoding(TextEncoding chosen, TextEncoding detected);

// The characters of bytes 0x80-0xFF in a single-byte code page. Bytes the code page leaves undefined keep
// their Latin-1 code points, as the Windows conversion functions do.
const std::array<char16_t, 128>& HighHalf(TextEncoding codePage);

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point, or 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF included).
int DecodeUtf8(std::string_view s, char32_t& codePoint);

// Whether every byte of `line` belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view line);

// One character of text read with an encoding: its code point and the bytes it took; `valid` is false for
// a byte that UTF-8, when it alone was chosen, cannot read (its code point is then the byte).
struct ReadCharacter {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

// The characters of `line` (bytes without a line feed) read with `encoding`. A single-byte code page reads
// byte by byte between UTF-8 sequences; a double-byte one reads a line that is not UTF-8 whole, since its
// pairs of bytes can pass for UTF-8 sequences one by one.
// `put` is called with each ReadCharacter in turn.
template <class Put> void ReadLine(std::string_view line, const ReportEncoding& encoding, Put&& put);

// `bytes` read with `encoding`, as UTF-8; a byte that cannot be read becomes U+FFFD. Line breaks stay.
std::string ToUtf8(std::string_view bytes, const ReportEncoding& encoding);

// The encoding a user names (on the command line): a name the Encoding menu shows before its parenthesis
// or a common alias ("cp1251", "sjis", "gb2312"...), in any letter case; "auto" gives Automatic.
std::optional<TextEncoding> EncodingFromName(std::string_view name);

// The names EncodingFromName accepts first, one per encoding: "auto, utf-8, windows-1250, ...".
std::string EncodingNames();

// The lines of `report` that are not valid UTF-8, joined by line feeds, at most `limit` bytes: what a
// detector of the legacy code page should look at.
std::string NonUtf8Lines(std::string_view report, std::size_t limit = 64 * 1024);

// The code page a detector's name (as libuchardet or ICU give it) stands for; nothing useful for UTF-8,
// ASCII or a name outside the choices gives Windows-1252, the code page of most menus.
TextEncoding EncodingFromDetectorName(std::string_view name);

// The code page of `lines` (bytes that are not UTF-8): the detector's answer `detectorName` (empty when it
// cannot tell), else the system's own legacy code page `systemName` (empty where there is none). KOI8-R gives
// way to Windows-1251 when both read the words as words, in capitals, in small letters or capitalised: the
// detector tells them apart by letter frequencies alone, and menus are saved on Windows.
TextEncoding DetectedEncoding(std::string_view lines, std::string_view detectorName,
                              std::string_view systemName);

template <class Put> void ReadLine(std::string_view line, const ReportEncoding& encoding, Put&& put) {
    if (const unsigned codePage = DoubleByteCodePage(encoding.codePage);
        codePage != 0 && !(encoding.utf8First && IsValidUtf8(line))) {
        for (const CodePageCharacter& c : DecodeCodePage(codePage, line)) {
            put(ReadCharacter{c.codePoint, c.length, true});
        }
        return;
    }
    const std::array<char16_t, 128>& high = HighHalf(encoding.codePage);
    const bool singleByte = encoding.codePage != TextEncoding::Utf8;
    std::size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        ReadCharacter read{c, 1, true};
        if (c >= 0x80) {
            char32_t codePoint = 0;
            const int utf8 = encoding.utf8First ? DecodeUtf8(line.substr(i), codePoint) : 0;
            if (utf8 > 0) {
                read = {codePoint, static_cast<std::size_t>(utf8), true};
            } else if (singleByte) {
                read.codePoint = high[c - 0x80];
            } else {
                read.valid = false;
            }
        }
        i += read.length;
        put(read);
    }
}

} // namespace quorvel::text
