// The help page's examples held to the checker: every broken example gives the message of the section it
// stands in, and every mended one gives none.
#include "engine/menu_checker.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <map>
#include <string>

namespace {

class StringSink final : public quorvel::engine::ReportSink {
public:
    std::string text;
    void replace(std::string_view t) override { text.assign(t); }
    void append(std::string_view t) override { text.append(t); }
    void refresh() override {}
};

std::string Check(const std::string& menu) {
    quorvel::engine::CheckState state;
    StringSink sink;
    quorvel::engine::MenuChecker(state, sink).OnStartCheck("commandmenu.txt", menu);
    return sink.text;
}

QString Unescaped(QString html) {
    return html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

// The message each section of the page is about; the brace rules show a missing left brace.
const std::map<QString, std::string> kSectionMessage = {
    {"quote-count", "ERROR: Too few or too many quotation marks (\") on Line: "},
    {"text-outside", "ERROR: Text outside of quotation marks on Line: "},
    {"text-before", "ERROR: Text before quotation marks on Line: "},
    {"missing-left-brace", "ERROR: You are missing one or more Left { curly brackets"},
    {"braces", "ERROR: You are missing one or more Left { curly brackets"},
    {"missing-right-brace", "ERROR: You are missing one or more Right } curly brackets"},
};

} // namespace

class TestHelpPage : public QObject {
    Q_OBJECT
private slots:
    void examples_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("menu");

        QFile page(QStringLiteral(QUORVEL_HELP_PAGE));
        QVERIFY2(page.open(QIODevice::ReadOnly), QUORVEL_HELP_PAGE);
        const QString html = QString::fromUtf8(page.readAll());
        const QRegularExpression heading(QStringLiteral("<h[23] id=\"([^\"]+)\""));
        const QRegularExpression example(QStringLiteral("<pre class=\"(broken|mended)\">(.*?)</pre>"),
                                         QRegularExpression::DotMatchesEverythingOption);
        int count = 0;
        for (const QRegularExpressionMatch& match : example.globalMatch(html)) {
            QString section;
            for (const QRegularExpressionMatch& h : heading.globalMatch(html.left(match.capturedStart()))) {
                section = h.captured(1);
            }
            // The examples of a missing file are about folders, not menu lines.
            if (section == "file-not-found") {
                continue;
            }
            const bool broken = match.captured(1) == "broken";
            QTest::addRow("%s, %s example %d", qPrintable(section), broken ? "broken" : "mended", ++count)
                << section << broken << Unescaped(match.captured(2));
        }
        QVERIFY(count >= 12);
    }

    void examples() {
        QFETCH(QString, section);
        QFETCH(bool, broken);
        QFETCH(QString, menu);
        QVERIFY2(kSectionMessage.count(section) == 1, qPrintable("an example in section " + section));
        const std::string report = Check(menu.toStdString());
        const std::string& message = kSectionMessage.at(section);
        if (broken) {
            QVERIFY2(report.find(message) != std::string::npos, report.c_str());
        } else {
            QVERIFY2(report.ends_with("\r\nNo errors found."), report.c_str());
        }
    }
};

QTEST_MAIN(TestHelpPage)
#include "test_help_page.moc"
