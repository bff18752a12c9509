// What the window decides without any toolkit: where a window opens, how progress reads, where a long line
// is cut.
#include "app/core/check_progress.h"
#include "app/core/display_line.h"
#include "app/core/placement.h"
#include "app/core/text_encoding.h"

#include <QtTest>

#include <optional>
#include <string>

using quorvel::app::core::ScreenRect;
// Registers both types with Qt's meta-type system, which QTest::addColumn and QFETCH need in order
// to hold them in the data rows below.
Q_DECLARE_METATYPE(ScreenRect)
Q_DECLARE_METATYPE(std::optional<ScreenRect>)

class TestWindowCore : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a window size with a screen area and an optional owner rectangle, and gives
    // the rectangle the window should get; the work-area and second-screen rows show that the
    // area's own origin is used, not only its size.
    void placement_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<ScreenRect>("area");
        QTest::addColumn<std::optional<ScreenRect>>("owner");
        QTest::addColumn<ScreenRect>("placed");
        // The whole 1920x1080 screen, used by the rows that name no other area.
        const ScreenRect screen{0, 0, 1920, 1080};
        // Centred: x = (1920 - 800) / 2 = 560, y = (1080 - 600) / 2 = 240.
        QTest::newRow("centred on the screen")
            << QSize(800, 600) << screen << std::optional<ScreenRect>() << ScreenRect{560, 240, 800, 600};
        // The area starts at y = 40, so y = 40 + (1040 - 600) / 2 = 260, while x stays 560.
        QTest::newRow("work area below a top panel")
            << QSize(800, 600) << ScreenRect{0, 40, 1920, 1040} << std::optional<ScreenRect>()
            << ScreenRect{560, 260, 800, 600};
        // x = 1920 + (1280 - 400) / 2 = 2360 and y = (1024 - 200) / 2 = 412: the second screen's
        // offset is added.
        QTest::newRow("second screen") << QSize(400, 200) << ScreenRect{1920, 0, 1280, 1024}
                                       << std::optional<ScreenRect>() << ScreenRect{2360, 412, 400, 200};
        // With an owner the window centres over it, not the screen: x = 100 + (700 - 300) / 2 =
        // 300, y = 100 + (500 - 100) / 2 = 300.
        QTest::newRow("over its owner")
            << QSize(300, 100) << screen << std::optional(ScreenRect{100, 100, 700, 500})
            << ScreenRect{300, 300, 300, 100};
        // Centred over the owner, x would be 1800 + (200 - 300) / 2 = 1750, ending at 2050 past
        // 1920, so it moves to 1920 - 300 = 1620; y = 500 + 50 = 550 is already inside.
        QTest::newRow("owner near the right edge: moved back inside")
            << QSize(300, 100) << screen << std::optional(ScreenRect{1800, 500, 200, 200})
            << ScreenRect{1620, 550, 300, 100};
        // Over the owner, y would be -400 + (300 - 100) / 2 = -300, so it moves to the area's top,
        // 0, while x = 100 stays.
        QTest::newRow("owner above the top: moved down")
            << QSize(300, 100) << screen << std::optional(ScreenRect{100, -400, 300, 300})
            << ScreenRect{100, 0, 300, 100};
        // Doubled on a 1920x1080 screen: taller than the area, the title bar stays on the screen.
        QTest::newRow("larger than the screen")
            << QSize(1300, 1200) << ScreenRect{0, 0, 960, 540} << std::optional<ScreenRect>()
            << ScreenRect{0, 0, 1300, 1200};
    }
    // The comparison uses QVERIFY on ==, so a failure names the row but not the fields that
    // differ.
    void placement() {
        QFETCH(QSize, size);
        QFETCH(ScreenRect, area);
        QFETCH(std::optional<ScreenRect>, owner);
        QFETCH(ScreenRect, placed);
        QVERIFY(quorvel::app::core::PlaceWindow(size.width(), size.height(), area, owner) == placed);
    }

    // Each row gives the bytes read, the file size when known, and the exact text; numbers are
    // grouped in threes with commas.
    void progress_data() {
        QTest::addColumn<quint64>("read");
        QTest::addColumn<std::optional<quint64>>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown size")
            << quint64(1234567) << std::optional<quint64>() << "1,234,567 bytes read";
        // 268,435,456 is a quarter of 1,073,741,824, so exactly 25%.
        QTest::newRow("part of a file") << quint64(268435456) << std::optional<quint64>(1073741824)
                                        << "268,435,456 of 1,073,741,824 bytes read (25%)";
        // A size of zero yields 100% rather than a division by zero.
        QTest::newRow("empty file") << quint64(0) << std::optional<quint64>(0) << "0 of 0 bytes read (100%)";
        // Reading more than the size gives 100%, not 300%.
        QTest::newRow("file grew while read")
            << quint64(300) << std::optional<quint64>(100) << "300 of 100 bytes read (100%)";
        // 999 / 1000 is 99.9%, shown as 99%: the percentage is cut down, not rounded up.
        QTest::newRow("small numbers")
            << quint64(999) << std::optional<quint64>(1000) << "999 of 1,000 bytes read (99%)";
    }
    void progress() {
        QFETCH(quint64, read);
        QFETCH(std::optional<quint64>, size);
        QFETCH(QString, text);
        // quint64 and std::uint64_t can be distinct types (unsigned long long against unsigned
        // long), so the optional is rebuilt rather than passed on.
        const std::optional<std::uint64_t> fileSize =
            size ? std::optional<std::uint64_t>(*size) : std::nullopt;
        QCOMPARE(QString::fromStdString(quorvel::app::core::CheckProgressText(read, fileSize)), text);
    }

    // What a choice of encoding means, and what the detector's names stand for.
    void encodings() {
        using namespace quorvel::app::core;
        // Automatic takes the detector's result; when the detector also answers Automatic,
        // Windows-1252 is used instead.
        QVERIFY((ResolveEncoding(TextEncoding::Automatic, TextEncoding::Windows1251) ==
                 ReportEncoding{true, TextEncoding::Windows1251}));
        QVERIFY((ResolveEncoding(TextEncoding::Automatic, TextEncoding::Automatic) ==
                 ReportEncoding{true, TextEncoding::Windows1252}));
        // A chosen UTF-8 keeps the first field true, as Automatic does, while a chosen
        // Windows-1250 in the next check makes it false; the detector's answer is ignored in both
        // cases.
        QVERIFY((ResolveEncoding(TextEncoding::Utf8, TextEncoding::Windows1251) ==
                 ReportEncoding{true, TextEncoding::Utf8}));
        QVERIFY((ResolveEncoding(TextEncoding::Windows1250, TextEncoding::Windows1251) ==
                 ReportEncoding{false, TextEncoding::Windows1250}));
        // Detector names map onto the code pages used here: ISO-8859-2 lands on Windows-1250, and
        // ASCII or an empty name on Windows-1252.
        QVERIFY(EncodingFromDetectorName("windows-1251") == TextEncoding::Windows1251);
        QVERIFY(EncodingFromDetectorName("ISO-8859-2") == TextEncoding::Windows1250);
        QVERIFY(EncodingFromDetectorName("KOI8-R") == TextEncoding::Koi8R);
        QVERIFY(EncodingFromDetectorName("ASCII") == TextEncoding::Windows1252);
        QVERIFY(EncodingFromDetectorName("") == TextEncoding::Windows1252);
        // Only lines that are not UTF-8 go to the detector.
        QCOMPARE(NonUtf8Lines("ascii\r\ncaf\xC3\xA9\r\n\xC8\xCD\xD4\xCE\r\nend"),
                 std::string("\xC8\xCD\xD4\xCE\r\n"));
    }

    // A report too long for a text box shows whole lines up to the limit; long lines count as they are shown.
    void displayedReportBytes() {
        using namespace quorvel::app::core;
        // Below the limit the whole report counts: "a\r\nb" is 4 bytes.
        QCOMPARE(DisplayedReportBytes("a\r\nb"), std::size_t(4));
        // Each line is 99 x's plus CRLF, 101 bytes, which is why a cut between whole lines is a
        // multiple of 101.
        const std::string line(99, 'x');
        std::string many;
        // Building past twice the limit makes sure a cut has to happen.
        while (many.size() <= 2 * kMaxDisplayedReportBytes) {
            many += line + "\r\n";
        }
        const std::size_t shown = DisplayedReportBytes(many);
        // The cut lands within one line, 101 bytes, below the limit and never above it.
        QVERIFY(shown <= kMaxDisplayedReportBytes && shown > kMaxDisplayedReportBytes - 101);
        QCOMPARE(shown % 101, std::size_t(0)); // whole lines
        // One line three times the limit long, then a short one: 3 * limit + 7 bytes in all.
        const std::string huge =
            std::string(3 * kMaxDisplayedReportBytes, 'x') + "\r\n" + std::string(5, 'y');
        // The long line counts only as its cut display length, so it does not push the report over
        // the limit and every byte is kept.
        QCOMPARE(DisplayedReportBytes(huge), huge.size());
    }

    // A long line is cut at the limit, never inside a UTF-8 sequence.
    void displayedLineBytes() {
        using quorvel::app::core::DisplayedLineBytes;
        using quorvel::app::core::kMaxDisplayedLineBytes;
        // A line exactly at the limit stays whole; one byte more is cut back to the limit.
        const std::string exact(kMaxDisplayedLineBytes, 'x');
        QCOMPARE(DisplayedLineBytes(exact), kMaxDisplayedLineBytes);
        QCOMPARE(DisplayedLineBytes(exact + "y"), kMaxDisplayedLineBytes);
        // A three-byte character straddles the limit: the cut moves before it.
        const std::string straddling = std::string(kMaxDisplayedLineBytes - 1, 'x') + "\xE2\x82\xAC" + "tail";
        // The euro sign's three bytes would begin at limit - 1 and end at limit + 1, so only the
        // limit - 1 x's before it stay.
        QCOMPARE(DisplayedLineBytes(straddling), kMaxDisplayedLineBytes - 1);
        // Bytes that only look like continuations of nothing are cut at most three back.
        const std::string continuations(kMaxDisplayedLineBytes + 10, '\x80');
        // Backing off stops after three bytes, the most continuation bytes one UTF-8 sequence
        // holds, so a run of lone 0x80 bytes is cut at limit - 3.
        QCOMPARE(DisplayedLineBytes(continuations), kMaxDisplayedLineBytes - 3);
    }
};

QTEST_MAIN(TestWindowCore)
#include "test_window_core.moc"
