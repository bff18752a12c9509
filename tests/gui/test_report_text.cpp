// How the report box takes the core's text of report bytes, and how dialog units become pixels. Which
// characters the bytes give is the window core's, tested there.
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
    void marksStayInTheWindow();
    void dialogUnits();
};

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
