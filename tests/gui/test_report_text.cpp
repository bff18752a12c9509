// How report bytes appear in the report box, and how dialog units become pixels.
#include "app/qt/dialog_units.h"
#include "app/qt/report_text.h"

#include <QFont>
#include <QtTest>

#include <string>

using quorvel::app::DialogUnits;
using quorvel::app::ReportToDisplayText;

class TestReportText : public QObject {
    Q_OBJECT
private slots:
    void display_data();
    void display();
    void everyByteShows();
    void marksStayInTheWindow();
    void dialogUnits();
};

void TestReportText::display_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CR LF is a line break") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::newRow("lone LF is a line break") << QByteArray("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone CR stays on its line") << QByteArray("a\rb\r") << QStringLiteral("a\u240Db\u240D");
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\u240D\nb");
    QTest::newRow("tab") << QByteArray("Previous Line: \t{") << QStringLiteral("Previous Line: \t{");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("caf\u00E9 \u20AC");
    QTest::newRow("UTF-8 outside the BMP") << QByteArray("\xF0\x9F\x8E\xAE") << QStringLiteral("\U0001F3AE");
    QTest::newRow("Windows-1252 quotes") << QByteArray("\x93say\x94") << QStringLiteral("\u201Csay\u201D");
    QTest::newRow("Latin-1 letter") << QByteArray("caf\xE9!") << QStringLiteral("caf\u00E9!");
    QTest::newRow("undefined 1252 byte") << QByteArray("\x81") << QStringLiteral("<U+0081>");
    QTest::newRow("cut-off sequence") << QByteArray("\xE2\x82") << QStringLiteral("\u00E2\u201A");
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED<NBSP>\u20AC");
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                    << QStringLiteral("\u00F4<U+0090>\u20AC\u20AC");
    QTest::newRow("valid after invalid") << QByteArray("\xFF\xC3\xA9") << QStringLiteral("\u00FF\u00E9");

    // Characters that would hide, pass for others or rearrange the line show as marks.
    QTest::newRow("byte order mark") << QByteArray("Line 1 >>>: \t\xEF\xBB\xBF\"1\" \"a\"")
                                     << QStringLiteral("Line 1 >>>: \t<U+FEFF>\"1\" \"a\"");
    QTest::newRow("zero-width space") << QByteArray("a\xE2\x80\x8B"
                                                    "b")
                                      << QStringLiteral("a<U+200B>b");
    QTest::newRow("soft hyphen, UTF-8 and 1252") << QByteArray("a\xC2\xAD"
                                                               "b\xAD")
                                                 << QStringLiteral("a<U+00AD>b<U+00AD>");
    QTest::newRow("no-break space, UTF-8 and 1252") << QByteArray("a\xC2\xA0"
                                                                  "b\xA0")
                                                    << QStringLiteral("a<NBSP>b<NBSP>");
    QTest::newRow("vertical tab and form feed") << QByteArray("a\x0B"
                                                              "b\x0C")
                                                << QStringLiteral("a<VT>b<FF>");
    QTest::newRow("other control characters")
        << QByteArray("\x01\x1B\x7F") << QStringLiteral("<U+0001><U+001B><U+007F>");
    QTest::newRow("right-to-left override is never applied")
        << QByteArray("\"1\" \xE2\x80\xAE\"abc\"") << QStringLiteral("\"1\" <U+202E>\"abc\"");
    QTest::newRow("line separator does not split the line") << QByteArray("a\xE2\x80\xA8"
                                                                          "b\r\nc")
                                                            << QStringLiteral("a<U+2028>b\nc");
    QTest::newRow("next line, C1 control") << QByteArray("a\xC2\x85"
                                                         "b")
                                           << QStringLiteral("a<U+0085>b");
    QTest::newRow("letters and symbols stay")
        << QByteArray("\xD0\x98 \xE2\x80\x94 \xE2\x82\xAC") << QStringLiteral("\u0418 \u2014 \u20AC");
}

void TestReportText::display() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(ReportToDisplayText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
             shown);
}

// No byte value is dropped: every byte outside CR LF pairs gives at least one character.
void TestReportText::everyByteShows() {
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        QVERIFY(ReportToDisplayText(one).size() >= 1);
    }
}

// Marks are the window's picture only: a copy gives the characters themselves. Many marks in a row, more
// than the report's bytes would make room for, come out whole.
void TestReportText::marksStayInTheWindow() {
    const std::string bytes = "\xEF\xBB\xBF\"1\"\x0B\xC2\xA0\r\n" + std::string(5000, '\x01');
    QCOMPARE(quorvel::app::ReportToCopiedText(bytes),
             QStringLiteral("\uFEFF\"1\"\u000B\u00A0\n") + QString(5000, QChar(1)));
    const QString shown = ReportToDisplayText(bytes);
    QVERIFY(shown.startsWith(QStringLiteral("<U+FEFF>\"1\"<VT><NBSP>\n<U+0001><U+0001>")));
    QVERIFY(shown.endsWith(QStringLiteral("<U+0001> [... cut for display: the line has 5,000 bytes]")));
}

void TestReportText::dialogUnits() {
    const DialogUnits units(QFont(QStringLiteral("DejaVu Sans"), 9));
    QVERIFY(units.baseWidth() > 0);
    QVERIFY(units.baseHeight() > 0);
    QCOMPARE(units.toPixelsX(4), units.baseWidth());
    QCOMPARE(units.toPixelsY(8), units.baseHeight());
    // Neighbouring rectangles meet exactly: the report box ends where the link label's row begins.
    const QRect a = units.toPixels({7, 5, 399, 182});
    const QRect b = units.toPixels({7, 187, 399, 8});
    QCOMPARE(a.bottom() + 1, b.top());
    QCOMPARE(a.left(), b.left());
    QCOMPARE(a.right(), b.right());
}

QTEST_MAIN(TestReportText)
#include "test_report_text.moc"
