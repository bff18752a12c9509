#pragma once

#include <array>
#include <string>
#include <string_view>

// How the report's bytes become characters in a window. Valid UTF-8 is read as UTF-8; other bytes come from
// menus saved in a legacy code page, which a detector guesses or the user chooses.
namespace quorvel::app::core {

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
};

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

} // namespace quorvel::app::core
