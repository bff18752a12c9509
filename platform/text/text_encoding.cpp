/*
 * Turns report bytes into characters: tables of the upper halves of single-byte code pages, a
 * strict UTF-8 decoder and the double-byte code page numbers feed the header's ReadLine template,
 * which ToUtf8 runs line by line. EncodingFromName and EncodingNames share one alias table,
 * EncodingFromDetectorName maps a detector's or the system's name to a choice, and
 * DetectedEncoding adds a letter-case test that can turn KOI8-R into Windows-1251. ResolveEncoding
 * makes the user's choice and the detected code page into the ReportEncoding the readers use.
 */
#include "platform/text/text_encoding.h"

#include <algorithm>
#include <cctype>

namespace quorvel::text {

namespace {

// Each table holds the characters of bytes 0x80-0xFF of one code page, indexed by the byte minus
// 0x80; HighHalf picks the table and ReadLine looks bytes up in it.
constexpr std::array<char16_t, 128> kWindows1250High{
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr std::array<char16_t, 128> kWindows1251High{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Also the table HighHalf returns for any encoding it has no case for, so a lookup always lands in
// a full 128-entry array.
constexpr std::array<char16_t, 128> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr std::array<char16_t, 128> kWindows1253High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x008A, 0x2039, 0x008C,
    0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x0384, 0x00B5, 0x00B6, 0x00B7, 0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F, 0x0390,
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D,
    0x039E, 0x039F, 0x03A0, 0x03A1, 0x00D2, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9, 0x03AA,
    0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF, 0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4,
    0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x00FF,
};

constexpr std::array<char16_t, 128> kWindows1254High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

constexpr std::array<char16_t, 128> kWindows1257High{
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x008A, 0x2039, 0x008C,
    0x00A8, 0x02C7, 0x00B8, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x009A, 0x203A, 0x009C, 0x00AF, 0x02DB, 0x009F, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6, 0x0104,
    0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112, 0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136,
    0x012A, 0x013B, 0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7, 0x0172, 0x0141, 0x015A,
    0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF, 0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C, 0x0161, 0x0144, 0x0146, 0x00F3, 0x014D,
    0x00F5, 0x00F6, 0x00F7, 0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,
};

constexpr std::array<char16_t, 128> kKoi8RHigh{
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580, 0x2584,
    0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248, 0x2264, 0x2265,
    0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555,
    0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401,
    0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E,
    0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C,
    0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437,
    0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422,
    0x0423, 0x0416, 0x0412, 0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// A continuation byte has the pattern 10xxxxxx: masking with 0xC0 keeps the top two bits, so 0xA9
// gives 0x80 and passes while 0xC3 gives 0xC0 and fails.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Gives detector names one letter case so the table in EncodingFromDetectorName can match them
// exactly; the cast to unsigned char keeps bytes above 0x7F from reaching std::toupper as negative
// values.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Encodes one code point as one to four bytes by its range. U+FFFD takes the three-byte branch:
// 0xE0 | 0xF gives 0xEF, 0x80 | 0x3F gives 0xBF, 0x80 | 0x3D gives 0xBD. The last branch does not
// test an upper bound, so the code point must be at most U+10FFFF.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// Zero is what ReadLine takes to mean the single-byte path; only these four encodings go through
// DecodeCodePage.
unsigned DoubleByteCodePage(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Gbk:
        return 936;
    case TextEncoding::Big5:
        return 950;
    case TextEncoding::ShiftJis:
        return 932;
    case TextEncoding::EucKr:
        return 949;
    default:
        return 0;
    }
}

// ASCII bytes are stepped over without decoding; any other byte must start a sequence DecodeUtf8
// accepts, and the scan jumps its whole length. A stray continuation byte or a sequence cut off at
// the end makes the line invalid; an empty line is valid.
bool IsValidUtf8(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8(line.substr(i), codePoint);
        if (length == 0) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// ReadLine takes a line without its line feed, so the text is cut at each feed and the feed
// written back after the line. For "a\nb", "a" is read, '\n' added, then "b" with nothing after
// it.
std::string ToUtf8(std::string_view bytes, const ReportEncoding& encoding) {
    std::string out;
    // One output byte per input byte is only a start: characters above 0x7F take two or more bytes
    // in UTF-8.
    out.reserve(bytes.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        ReadLine(bytes.substr(start, end - start), encoding,
                 [&](const ReadCharacter& c) { AppendUtf8(c.valid ? c.codePoint : 0xFFFD, out); });
        // Only feeds found in the input are written back, so no final line feed is added.
        if (end < bytes.size()) {
            out += '\n';
        }
        // When end is the size, this puts start past the end and ends the loop.
        start = end + 1;
    }
    return out;
}

namespace {

// One accepted spelling and its encoding; the table keeps all aliases of an encoding next to each
// other, which EncodingNames relies on.
struct NamedEncoding {
    std::string_view name;
    TextEncoding encoding;
};

// What a user may call each encoding: the first name of each is the one listed.
constexpr NamedEncoding kEncodingNames[] = {
    {"auto", TextEncoding::Automatic},
    {"automatic", TextEncoding::Automatic},
    {"utf-8", TextEncoding::Utf8},
    {"utf8", TextEncoding::Utf8},
    {"windows-1250", TextEncoding::Windows1250},
    {"cp1250", TextEncoding::Windows1250},
    {"windows-1251", TextEncoding::Windows1251},
    {"cp1251", TextEncoding::Windows1251},
    {"windows-1252", TextEncoding::Windows1252},
    {"cp1252", TextEncoding::Windows1252},
    {"latin1", TextEncoding::Windows1252},
    {"iso-8859-1", TextEncoding::Windows1252},
    {"windows-1253", TextEncoding::Windows1253},
    {"cp1253", TextEncoding::Windows1253},
    {"windows-1254", TextEncoding::Windows1254},
    {"cp1254", TextEncoding::Windows1254},
    {"windows-1257", TextEncoding::Windows1257},
    {"cp1257", TextEncoding::Windows1257},
    {"koi8-r", TextEncoding::Koi8R},
    {"koi8r", TextEncoding::Koi8R},
    {"gbk", TextEncoding::Gbk},
    {"gb18030", TextEncoding::Gbk},
    {"gb2312", TextEncoding::Gbk},
    {"cp936", TextEncoding::Gbk},
    {"big5", TextEncoding::Big5},
    {"cp950", TextEncoding::Big5},
    {"shift-jis", TextEncoding::ShiftJis},
    {"shift_jis", TextEncoding::ShiftJis},
    {"sjis", TextEncoding::ShiftJis},
    {"cp932", TextEncoding::ShiftJis},
    {"euc-kr", TextEncoding::EucKr},
    {"euckr", TextEncoding::EucKr},
    {"uhc", TextEncoding::EucKr},
    {"cp949", TextEncoding::EucKr},
};

} // namespace

// Lower-cases the name and matches it exactly, so "CP1251" and "Windows-1251" both give
// Windows1251; surrounding spaces or an unknown name give nothing.
std::optional<TextEncoding> EncodingFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedEncoding& known : kEncodingNames) {
        if (lower == known.name) {
            return known.encoding;
        }
    }
    return std::nullopt;
}

// A name is appended only when its encoding differs from the entry before, so just the first of
// each run of aliases shows: "auto" is added, "automatic" skipped, then "utf-8" follows after a
// comma. The empty optional differs from the first entry, whatever it is.
std::string EncodingNames() {
    std::string names;
    std::optional<TextEncoding> last;
    for (const NamedEncoding& known : kEncodingNames) {
        if (known.encoding != last) {
            names += names.empty() ? "" : ", ";
            names += known.name;
            last = known.encoding;
        }
    }
    return names;
}

// Automatic keeps UTF-8 first and falls back to the detected code page; a detection of Automatic
// or Utf8 names no code page, so Windows1252 stands in. Utf8 keeps the Utf8 marker, under which
// ReadLine flags undecodable bytes instead of mapping them. Any other choice turns UTF-8 off, so
// every byte above 0x7F goes through that code page, a double-byte one included.
ReportEncoding ResolveEncoding(TextEncoding chosen, TextEncoding detected) {
    switch (chosen) {
    case TextEncoding::Automatic:
        return {true, detected == TextEncoding::Automatic || detected == TextEncoding::Utf8
                          ? TextEncoding::Windows1252
                          : detected};
    case TextEncoding::Utf8:
        return {true, TextEncoding::Utf8};
    default:
        return {false, chosen};
    }
}

// Windows1252, Utf8 and the double-byte encodings all get the Windows-1252 table; for the last two
// ReadLine never reads it, since they go through DecodeCodePage, flag the byte, or decode only
// valid UTF-8.
const std::array<char16_t, 128>& HighHalf(TextEncoding codePage) {
    switch (codePage) {
    case TextEncoding::Windows1250:
        return kWindows1250High;
    case TextEncoding::Windows1251:
        return kWindows1251High;
    case TextEncoding::Windows1253:
        return kWindows1253High;
    case TextEncoding::Windows1254:
        return kWindows1254High;
    case TextEncoding::Windows1257:
        return kWindows1257High;
    case TextEncoding::Koi8R:
        return kKoi8RHigh;
    default:
        return kWindows1252High;
    }
}

// The caller must pass at least one byte, since s[0] is read before any size check. The lead byte
// sets the length, its payload bits and the smallest value that length may encode; 0xC0, 0xC1 and
// 0xF5 up never start a sequence. For C3 A9: 0x03, then (0x03 << 6) | 0x29 = 0xE9, at least 0x80,
// so 2 is returned.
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
    // A sequence cut off by the end of the view fails rather than reading past it.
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
    // Catches what the lead-byte ranges let through: E0 80 80 decodes to 0, below 0x800; ED A0 80
    // to the surrogate 0xD800; F4 90 80 80 to 0x110000.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Keeps only the lines that fail IsValidUtf8, each followed by a line feed, and stops once the
// kept text reaches `limit`; lines of valid UTF-8 are left out of what a detector sees.
std::string NonUtf8Lines(std::string_view report, std::size_t limit) {
    std::string lines;
    std::size_t start = 0;
    while (start < report.size() && lines.size() < limit) {
        std::size_t end = report.find('\n', start);
        if (end == std::string_view::npos) {
            end = report.size();
        }
        const std::string_view line = report.substr(start, end - start);
        if (!IsValidUtf8(line)) {
            // With limit 10 and 7 bytes already kept, only the first 3 bytes of the next invalid
            // line are taken.
            lines.append(line.substr(0, limit - lines.size()));
            lines += '\n';
        }
        start = end + 1;
    }
    return lines;
}

// Upper-cases the name and matches it exactly; anything not listed, the empty name, UTF-8 and
// ASCII included, gives Windows1252. A "WINDOWS-1251" built by systemLegacyEncoding lands on the
// same entry as a detector's answer.
TextEncoding EncodingFromDetectorName(std::string_view name) {
    const std::string upper = UpperCase(name);
    struct Known {
        std::string_view name;
        TextEncoding encoding;
    };
    // Cyrillic menus are Windows-1251 or KOI8-R; the detector's other Cyrillic guesses (DOS and Mac code
    // pages, ISO-8859-5) come from the same letters in a menu that is almost surely Windows-1251.
    static constexpr Known kKnown[] = {
        {"WINDOWS-1250", TextEncoding::Windows1250},
        {"ISO-8859-2", TextEncoding::Windows1250},
        {"WINDOWS-1251", TextEncoding::Windows1251},
        {"ISO-8859-5", TextEncoding::Windows1251},
        {"KOI8-R", TextEncoding::Koi8R},
        {"IBM866", TextEncoding::Windows1251},
        {"MAC-CYRILLIC", TextEncoding::Windows1251},
        {"IBM855", TextEncoding::Windows1251},
        {"WINDOWS-1252", TextEncoding::Windows1252},
        {"ISO-8859-1", TextEncoding::Windows1252},
        {"ISO-8859-15", TextEncoding::Windows1252},
        {"WINDOWS-1253", TextEncoding::Windows1253},
        {"ISO-8859-7", TextEncoding::Windows1253},
        {"WINDOWS-1254", TextEncoding::Windows1254},
        {"ISO-8859-9", TextEncoding::Windows1254},
        {"WINDOWS-1257", TextEncoding::Windows1257},
        {"ISO-8859-13", TextEncoding::Windows1257},
        {"ISO-8859-4", TextEncoding::Windows1257},
        // The East Asian code pages as Windows saves them; the detector names the standard each extends.
        // EUC-JP is left out: Japanese Windows saves Shift-JIS, and reading EUC-JP bytes as Shift-JIS
        // would show other characters than the ones meant.
        {"GB18030", TextEncoding::Gbk},
        {"GBK", TextEncoding::Gbk},
        {"GB2312", TextEncoding::Gbk},
        {"BIG5", TextEncoding::Big5},
        {"SHIFT_JIS", TextEncoding::ShiftJis},
        {"EUC-KR", TextEncoding::EucKr},
        {"UHC", TextEncoding::EucKr},
        // The system's own code page by its number.
        {"WINDOWS-936", TextEncoding::Gbk},
        {"WINDOWS-950", TextEncoding::Big5},
        {"WINDOWS-932", TextEncoding::ShiftJis},
        {"WINDOWS-949", TextEncoding::EucKr},
    };
    for (const Known& known : kKnown) {
        if (upper == known.name) {
            return known.encoding;
        }
    }
    return TextEncoding::Windows1252;
}

namespace {

// Whether every word of Cyrillic letters (bytes 0xC0-0xFF, letters in both code pages) is in one case or
// capitalised, with the capitals at 0xC0-0xDF (Windows-1251) or at 0xE0-0xFF (KOI8-R).
bool WordsRead(std::string_view lines, bool capitalsHigh) {
    // With capitalsHigh false, capitals are 0xC0-0xDF; with it true, 0xE0-0xFF. Only bytes from
    // 0xC0 are tested, so each is one or the other.
    const auto isCapital = [&](unsigned char c) { return (c >= 0xE0) == capitalsHigh; };
    std::size_t i = 0;
    // A word is a run of bytes from 0xC0 up; ASCII and bytes 0x80-0xBF end it.
    while (i < lines.size()) {
        if (static_cast<unsigned char>(lines[i]) < 0xC0) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < lines.size() && static_cast<unsigned char>(lines[i]) >= 0xC0) {
            ++i;
        }
        // Capitals are counted after the first letter only, so the first may be either case.
        std::size_t capitals = 0;
        for (std::size_t k = start + 1; k < i; ++k) {
            capitals += isCapital(static_cast<unsigned char>(lines[k])) ? 1u : 0u;
        }
        const std::size_t rest = i - start - 1;
        const bool allCapitals = isCapital(static_cast<unsigned char>(lines[start])) && capitals == rest;
        // A word passes when nothing after its first letter is a capital, or when every letter is
        // one. With capitalsHigh false, C0 E0 E0 passes, E0 C0 fails, and a one-letter word always
        // passes since rest and capitals are both 0.
        if (capitals != 0 && !allCapitals) {
            return false;
        }
    }
    return true;
}

} // namespace

// An empty detector name lets the system's name decide; both empty give Windows1252 through
// EncodingFromDetectorName.
TextEncoding DetectedEncoding(std::string_view lines, std::string_view detectorName,
                              std::string_view systemName) {
    const TextEncoding found = EncodingFromDetectorName(detectorName.empty() ? systemName : detectorName);
    // Only a KOI8-R answer is second-guessed, and only when the case pattern holds under both
    // readings: a word of bytes E0-FF reads as small letters in Windows-1251 and as capitals in
    // KOI8-R, so both tests pass and Windows1251 is returned. Text with no such words passes both
    // tests at once.
    if (found == TextEncoding::Koi8R && WordsRead(lines, false) && WordsRead(lines, true)) {
        return TextEncoding::Windows1251;
    }
    return found;
}

} // namespace quorvel::text
