// How report bytes appear in the report box, and how dialog units become pixels.
#include "app/dialog_units.h"
#include "app/report_text.h"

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
    QTest::newRow("undefined 1252 byte") << QByteArray("\x81") << QStringLiteral("\u0081");
    QTest::newRow("cut-off sequence") << QByteArray("\xE2\x82") << QStringLiteral("\u00E2\u201A");
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED\u00A0\u20AC");
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                    << QStringLiteral("\u00F4\u0090\u20AC\u20AC");
    QTest::newRow("valid after invalid") << QByteArray("\xFF\xC3\xA9") << QStringLiteral("\u00FF\u00E9");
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
        QCOMPARE(ReportToDisplayText(one).size(), qsizetype(1));
    }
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
