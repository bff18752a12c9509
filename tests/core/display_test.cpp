// What the window decides about showing things, without any toolkit: where a window opens, how progress
// reads, which code page a report is read in, where a long report or line is cut, and the characters the
// report box shows.
#include "app/core/check_progress.h"
#include "app/core/display_line.h"
#include "app/core/placement.h"
#include "app/core/report_display.h"
#include "app/core/text_encoding.h"
#include "platform/text/text_detection.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::app::core {
namespace {

struct PlacementCase {
    const char* name;
    int width;
    int height;
    ScreenRect area;
    std::optional<ScreenRect> owner;
    ScreenRect placed;
};

TEST(Placement, CentredAndWholeOnTheScreen) {
    const ScreenRect screen{0, 0, 1920, 1080};
    const PlacementCase cases[] = {
        {"centred on the screen", 800, 600, screen, std::nullopt, {560, 240, 800, 600}},
        {"work area below a top panel", 800, 600, {0, 40, 1920, 1040}, std::nullopt, {560, 260, 800, 600}},
        {"second screen", 400, 200, {1920, 0, 1280, 1024}, std::nullopt, {2360, 412, 400, 200}},
        {"over its owner", 300, 100, screen, ScreenRect{100, 100, 700, 500}, {300, 300, 300, 100}},
        {"owner near the right edge: moved back inside",
         300,
         100,
         screen,
         ScreenRect{1800, 500, 200, 200},
         {1620, 550, 300, 100}},
        {"owner above the top: moved down",
         300,
         100,
         screen,
         ScreenRect{100, -400, 300, 300},
         {100, 0, 300, 100}},
        // Doubled on a 1920x1080 screen: taller than the area, the title bar stays on the screen.
        {"larger than the screen", 1300, 1200, {0, 0, 960, 540}, std::nullopt, {0, 0, 1300, 1200}},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(PlaceWindow(c.width, c.height, c.area, c.owner), c.placed) << c.name;
    }
}

TEST(CheckProgress, ReadsAsBytesOfTheWhole) {
    EXPECT_EQ(CheckProgressText(1234567, std::nullopt), "1,234,567 bytes read");
    EXPECT_EQ(CheckProgressText(268435456, 1073741824), "268,435,456 of 1,073,741,824 bytes read (25%)");
    EXPECT_EQ(CheckProgressText(0, 0), "0 of 0 bytes read (100%)");
    EXPECT_EQ(CheckProgressText(300, 100), "300 of 100 bytes read (100%)"); // the file grew while read
    EXPECT_EQ(CheckProgressText(999, 1000), "999 of 1,000 bytes read (99%)");
}

// What a choice of encoding means, and what the detector's names stand for.
TEST(Encodings, ChoicesAndDetectorNames) {
    EXPECT_EQ(ResolveEncoding(TextEncoding::Automatic, TextEncoding::Windows1251),
              (ReportEncoding{true, TextEncoding::Windows1251}));
    EXPECT_EQ(ResolveEncoding(TextEncoding::Automatic, TextEncoding::Automatic),
              (ReportEncoding{true, TextEncoding::Windows1252}));
    EXPECT_EQ(ResolveEncoding(TextEncoding::Utf8, TextEncoding::Windows1251),
              (ReportEncoding{true, TextEncoding::Utf8}));
    EXPECT_EQ(ResolveEncoding(TextEncoding::Windows1250, TextEncoding::Windows1251),
              (ReportEncoding{false, TextEncoding::Windows1250}));
    EXPECT_EQ(EncodingFromDetectorName("windows-1251"), TextEncoding::Windows1251);
    EXPECT_EQ(EncodingFromDetectorName("ISO-8859-2"), TextEncoding::Windows1250);
    EXPECT_EQ(EncodingFromDetectorName("KOI8-R"), TextEncoding::Koi8R);
    EXPECT_EQ(EncodingFromDetectorName("ASCII"), TextEncoding::Windows1252);
    EXPECT_EQ(EncodingFromDetectorName(""), TextEncoding::Windows1252);
    // Only lines that are not UTF-8 go to the detector.
    EXPECT_EQ(NonUtf8Lines("ascii\r\ncaf\xC3\xA9\r\n\xC8\xCD\xD4\xCE\r\nend"), "\xC8\xCD\xD4\xCE\r\n");
}

struct DetectionCase {
    const char* lines;
    const char* detector;
    const char* system;
    TextEncoding expected;
};

// The detector's answer first, the system's code page when it has none; KOI8-R only where Windows-1251 would
// not read the words as words.
TEST(Encodings, DetectedCodePage) {
    const DetectionCase cases[] = {
        // ПОСТРОИТЬ ВХОД in Windows-1251, in KOI8-R small letters
        {"\xCF\xCE\xD1\xD2\xD0\xCE\xC8\xD2\xDC \xC2\xD5\xCE\xC4", "KOI8-R", "", TextEncoding::Windows1251},
        // Привет, мир in KOI8-R: mixed case in Windows-1251
        {"\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2", "KOI8-R", "", TextEncoding::Koi8R},
        // Бросить in Windows-1251, which the detector could not tell
        {"\xC1\xF0\xEE\xF1\xE8\xF2\xFC", "", "WINDOWS-1251", TextEncoding::Windows1251},
        {"\xC1\xF0\xEE\xF1\xE8\xF2\xFC", "", "", TextEncoding::Windows1252},
        {"\xE8\xB9", "WINDOWS-1250", "WINDOWS-1251", TextEncoding::Windows1250},
        {"\xE8\xB9", "", "WINDOWS-874", TextEncoding::Windows1252},
        // 购买 in GBK on a Chinese system, and the same bytes where the detector reads them as GB18030
        {"\xB9\xBA\xC2\xF2", "", "WINDOWS-936", TextEncoding::Gbk},
        {"\xB9\xBA\xC2\xF2", "GB18030", "WINDOWS-1252", TextEncoding::Gbk},
        {"\xB9\xBA\xC2\xF2", "", "WINDOWS-950", TextEncoding::Big5},
        {"\x95\x90\x8A\xED", "", "WINDOWS-932", TextEncoding::ShiftJis},
        {"\xB9\xAB\xB1\xE2", "UHC", "", TextEncoding::EucKr},
        // A Japanese menu in EUC-JP would show other characters as Shift-JIS: the detector's guess is left.
        {"\xC9\xF0\xB4\xEF", "EUC-JP", "", TextEncoding::Windows1252},
    };
    for (const DetectionCase& c : cases) {
        EXPECT_EQ(DetectedEncoding(c.lines, c.detector, c.system), c.expected) << c.lines;
    }
}

struct EastAsianMenu {
    const char* file;
    TextEncoding encoding;
    const char16_t* firstButton; // the first button's line as the report box shows it
};

// Menus saved on Chinese, Japanese and Korean Windows: the detector tells their code page with no choice
// made, and every byte pair reads as its character, also pairs whose second byte is ASCII (0x5C, a
// backslash alone, in 表 in Shift-JIS) or that pass for UTF-8.
TEST(Encodings, DoubleByteMenusAreDetectedAndRead) {
    const EastAsianMenu menus[] = {
        {"gbk.txt", TextEncoding::Gbk, u"\"1\" \"\u8D2D\u4E70\u6B66\u5668\" \"say_team 1\""},
        {"big5.txt", TextEncoding::Big5, u"\"1\" \"\u8CFC\u8CB7\u6B66\u5668\" \"say_team 1\""},
        {"shift_jis.txt", TextEncoding::ShiftJis, u"\"1\" \"\u6B66\u5668\u3092\u8CFC\u5165\" \"say_team 1\""},
        {"euc_kr.txt", TextEncoding::EucKr, u"\"1\" \"\uBB34\uAE30 \uAD6C\uC785\" \"say_team 1\""},
    };
    for (const EastAsianMenu& menu : menus) {
        const std::string bytes =
            test::ReadFile(std::filesystem::path(QUORVEL_TEST_DATA_DIR) / "code_pages" / menu.file);
        const std::string lines = NonUtf8Lines(bytes);
        EXPECT_EQ(DetectedEncoding(lines, platform::detectLegacyEncoding(lines).value_or(""), ""),
                  menu.encoding)
            << menu.file;
        const std::u16string shown =
            ReportDisplayText(bytes, ResolveEncoding(TextEncoding::Automatic, menu.encoding), u"\n");
        EXPECT_NE(shown.find(menu.firstButton), std::u16string::npos) << menu.file;
    }
    // 表 in Shift-JIS ends in a backslash; a lead byte at the end of a line or before a byte that is no trail
    // stays itself.
    const ReportEncoding shiftJis{false, TextEncoding::ShiftJis};
    EXPECT_EQ(ReportCopiedText("\x95\x5C\\", shiftJis), u"\u8868\\");
    EXPECT_EQ(ReportCopiedText("a\x95", shiftJis), u"a\u0095");
    EXPECT_EQ(ReportCopiedText("\x95\n\x5C", shiftJis, u"\n"), u"\u0095\n\\");
    // Automatic reads a line that is UTF-8 as UTF-8 and one that is not as GBK, whole: C3A9 is é in UTF-8
    // but 茅 in GBK, after 中.
    const ReportEncoding gbk = ResolveEncoding(TextEncoding::Automatic, TextEncoding::Gbk);
    EXPECT_EQ(ReportCopiedText("caf\xC3\xA9\n\xD6\xD0\xC3\xA9", gbk, u"\n"), u"caf\u00E9\n\u4E2D\u8305");
}

// A report too long for a text box shows whole lines up to the limit; long lines count as they are shown.
TEST(DisplayedBytes, ReportIsCutAtWholeLines) {
    EXPECT_EQ(DisplayedReportBytes("a\r\nb"), 4u);
    const std::string line(99, 'x');
    std::string many;
    while (many.size() <= 2 * kMaxDisplayedReportBytes) {
        many += line + "\r\n";
    }
    const std::size_t shown = DisplayedReportBytes(many);
    EXPECT_LE(shown, kMaxDisplayedReportBytes);
    EXPECT_GT(shown, kMaxDisplayedReportBytes - 101);
    EXPECT_EQ(shown % 101, 0u); // whole lines
    const std::string huge = std::string(3 * kMaxDisplayedReportBytes, 'x') + "\r\n" + std::string(5, 'y');
    EXPECT_EQ(DisplayedReportBytes(huge), huge.size());
}

// A long line is cut at the limit, never inside a UTF-8 sequence.
TEST(DisplayedBytes, LineIsCutBetweenCharacters) {
    const std::string exact(kMaxDisplayedLineBytes, 'x');
    EXPECT_EQ(DisplayedLineBytes(exact), kMaxDisplayedLineBytes);
    EXPECT_EQ(DisplayedLineBytes(exact + "y"), kMaxDisplayedLineBytes);
    // A three-byte character straddles the limit: the cut moves before it.
    const std::string straddling = std::string(kMaxDisplayedLineBytes - 1, 'x') + "\xE2\x82\xAC" + "tail";
    EXPECT_EQ(DisplayedLineBytes(straddling), kMaxDisplayedLineBytes - 1);
    // Bytes that only look like continuations of nothing are cut at most three back.
    const std::string continuations(kMaxDisplayedLineBytes + 10, '\x80');
    EXPECT_EQ(DisplayedLineBytes(continuations), kMaxDisplayedLineBytes - 3);
}

struct DisplayCase {
    const char* name;
    std::string_view bytes;
    std::u16string_view shown;
};

// No byte of a menu line is dropped or hides: bytes that are not UTF-8 read as Windows-1252, and characters
// that would hide, pass for others or rearrange the line show as marks.
TEST(ReportDisplayText, EveryByteShows) {
    const DisplayCase cases[] = {
        {"CR LF is a line break", "a\r\nb\r\n", u"a\nb\n"},
        {"lone LF is a line break", "a\nb", u"a\nb"},
        {"lone CR stays on its line", "a\rb\r", u"a\u240Db\u240D"},
        {"CR CR LF", "a\r\r\nb", u"a\u240D\nb"},
        {"tab", "Previous Line: \t{", u"Previous Line: \t{"},
        {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC"},
        {"UTF-8 outside the BMP", "\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
        {"Windows-1252 quotes", "\x93say\x94", u"\u201Csay\u201D"},
        {"Latin-1 letter", "caf\xE9!", u"caf\u00E9!"},
        {"undefined 1252 byte", "\x81", u"<U+0081>"},
        {"cut-off sequence", "\xE2\x82", u"\u00E2\u201A"},
        {"overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\u00ED<NBSP>\u20AC"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4<U+0090>\u20AC\u20AC"},
        {"valid after invalid", "\xFF\xC3\xA9", u"\u00FF\u00E9"},
        {"byte order mark", "Line 1 >>>: \t\xEF\xBB\xBF\"1\" \"a\"", u"Line 1 >>>: \t<U+FEFF>\"1\" \"a\""},
        {"zero-width space",
         "a\xE2\x80\x8B"
         "b",
         u"a<U+200B>b"},
        {"soft hyphen, UTF-8 and 1252",
         "a\xC2\xAD"
         "b\xAD",
         u"a<U+00AD>b<U+00AD>"},
        {"no-break space, UTF-8 and 1252",
         "a\xC2\xA0"
         "b\xA0",
         u"a<NBSP>b<NBSP>"},
        {"vertical tab and form feed",
         "a\x0B"
         "b\x0C",
         u"a<VT>b<FF>"},
        {"other control characters", "\x01\x1B\x7F", u"<U+0001><U+001B><U+007F>"},
        {"right-to-left override is never applied", "\"1\" \xE2\x80\xAE\"abc\"", u"\"1\" <U+202E>\"abc\""},
        {"line separator does not split the line",
         "a\xE2\x80\xA8"
         "b\r\nc",
         u"a<U+2028>b\nc"},
        {"next line, C1 control",
         "a\xC2\x85"
         "b",
         u"a<U+0085>b"},
        {"letters and symbols stay", "\xD0\x98 \xE2\x80\x94 \xE2\x82\xAC", u"\u0418 \u2014 \u20AC"},
    };
    for (const DisplayCase& c : cases) {
        EXPECT_EQ(ReportDisplayText(c.bytes), c.shown) << c.name;
    }
    for (int b = 1; b < 256; ++b) {
        EXPECT_FALSE(ReportDisplayText(std::string(1, static_cast<char>(b))).empty()) << "byte " << b;
    }
}

// A Windows edit control breaks lines at CR LF only: every line break of the report becomes one, a lone CR
// still stays on its line, and marks and cut lines are the same as with line feeds.
TEST(ReportDisplayText, LineBreaksOfTheFace) {
    const std::string report = "a\r\nb\nc\rd\r\n\xEF\xBB\xBF" + std::string(kMaxDisplayedLineBytes + 1, 'x');
    const std::u16string withFeeds = ReportDisplayText(report);
    const std::u16string withCrLf = ReportDisplayText(report, {}, u"\r\n");
    EXPECT_EQ(withFeeds.substr(0, 16), u"a\nb\nc\u240Dd\n<U+FEFF>");
    EXPECT_EQ(withCrLf.substr(0, 19), u"a\r\nb\r\nc\u240Dd\r\n<U+FEFF>");
    EXPECT_EQ(withCrLf.size(), withFeeds.size() + 3);
    EXPECT_TRUE(withCrLf.ends_with(u" [... cut for display: the line has 4,100 bytes]"));
    // A copy keeps every character and marks nothing.
    EXPECT_EQ(ReportCopiedText("\xEF\xBB\xBF\n\x93", {}, u"\r\n"), u"\uFEFF\r\n\u201C");
}

} // namespace
} // namespace quorvel::app::core
