// The help page's examples held to the checker: every broken example gives the message of the section it
// stands in, and every mended one gives none. The sections on the game's reading are held to the game's
// reading: a broken example gives the section's code, a mended one does not.
#include "quorvel/game/game_reader.h"
#include "quorvel/menu_checker.h"
#include "support/engine_report.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace {

std::string Check(const std::string& menu) {
    return quorvel::test::CheckBytes(menu);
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

// The kind of game finding a section of the page is about, by its id.
std::optional<quorvel::engine::game::GameFindingKind> GameKindOf(const QString& section) {
    using quorvel::engine::game::GameFindingKind;
    for (int kind = 0; kind < quorvel::engine::game::kGameFindingKindCount; ++kind) {
        const auto gameKind = static_cast<GameFindingKind>(kind);
        if (section.toStdString() == quorvel::engine::game::GameFindingHelpId(gameKind)) {
            return gameKind;
        }
    }
    return std::nullopt;
}

// The page writes what cannot be shown as text in brackets, and a run of numbered lines as its first line,
// "..." and its last line; the menu the game reads has the bytes and every line.
std::string GameMenuBytes(const QString& example) {
    const QRegularExpression number(QStringLiteral("\\d+"));
    const QStringList lines = example.split('\n');
    QStringList expanded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool elided = lines[i] == "..." && i > 0 && i + 1 < lines.size();
        if (!elided) {
            expanded << lines[i];
            continue;
        }
        // The numbers that differ between the first and the last line count up; the others stay.
        const QString& first = lines[i - 1];
        QStringList from;
        QStringList to;
        for (const QRegularExpressionMatch& m : number.globalMatch(first)) {
            from << m.captured();
        }
        for (const QRegularExpressionMatch& m : number.globalMatch(lines[i + 1])) {
            to << m.captured();
        }
        const auto start = std::min(from.size(), to.size()) > 0 ? from.front().toInt() : 0;
        int last = start;
        for (qsizetype n = 0; n < std::min(from.size(), to.size()); ++n) {
            if (from[n] != to[n]) {
                last = to[n].toInt();
            }
        }
        for (int k = start + 1; k < last; ++k) {
            QString line;
            qsizetype at = 0;
            qsizetype n = 0;
            for (const QRegularExpressionMatch& m : number.globalMatch(first)) {
                line += first.mid(at, m.capturedStart() - at);
                line += n < to.size() && from[n] != to[n] ? QString::number(k) : m.captured();
                at = m.capturedEnd();
                ++n;
            }
            expanded << line + first.mid(at);
        }
    }
    std::string bytes = expanded.join('\n').toStdString();
    const auto replace = [&](const std::string& shown, const std::string& real) {
        for (std::size_t at = bytes.find(shown); at != std::string::npos; at = bytes.find(shown, at)) {
            bytes.replace(at, shown.size(), real);
        }
    };
    replace("[byte order mark]", "\xEF\xBB\xBF");
    replace("[NUL]", std::string(1, '\0'));
    return bytes;
}

std::string GameCodes(const std::string& menu, int menuLimit) {
    std::string codes;
    quorvel::engine::game::ReadAsGame(
        menu,
        [&](const quorvel::engine::game::GameFinding& finding) {
            codes += std::string(quorvel::engine::game::GameFindingCode(finding.kind)) + " ";
        },
        {menuLimit});
    return codes;
}

} // namespace

class TestHelpPage : public QObject {
    Q_OBJECT
private slots:
    void examples_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("menuLimit");

        QFile page(QStringLiteral(QUORVEL_HELP_PAGE));
        QVERIFY2(page.open(QIODevice::ReadOnly), QUORVEL_HELP_PAGE);
        const QString html = QString::fromUtf8(page.readAll());
        const QRegularExpression heading(QStringLiteral("<h[23] id=\"([^\"]+)\""));
        const QRegularExpression example(QStringLiteral("<pre class=\"(broken|mended)\">(.*?)</pre>"),
                                         QRegularExpression::DotMatchesEverythingOption);
        int count = 0;
        for (const QRegularExpressionMatch& match : example.globalMatch(html)) {
            QString section;
            qsizetype sectionStart = 0;
            for (const QRegularExpressionMatch& h : heading.globalMatch(html.left(match.capturedStart()))) {
                section = h.captured(1);
                sectionStart = h.capturedStart();
            }
            // A section may check its examples against a smaller limit of menus than the game's 80.
            int menuLimit = quorvel::engine::game::GameReadOptions{}.menuLimit;
            const QRegularExpression limit(QStringLiteral("with a limit of (\\d+)"));
            const QString sectionText = html.mid(sectionStart, match.capturedStart() - sectionStart);
            for (const QRegularExpressionMatch& l : limit.globalMatch(sectionText)) {
                menuLimit = l.captured(1).toInt();
            }
            // The examples of a missing file are about folders, not menu lines.
            if (section == "file-not-found") {
                continue;
            }
            const bool broken = match.captured(1) == "broken";
            QTest::addRow("%s, %s example %d", qPrintable(section), broken ? "broken" : "mended", ++count)
                << section << broken << Unescaped(match.captured(2)) << menuLimit;
        }
        QVERIFY(count >= 12);
    }

    void examples() {
        QFETCH(QString, section);
        QFETCH(bool, broken);
        QFETCH(QString, menu);
        QFETCH(int, menuLimit);
        if (const auto kind = GameKindOf(section)) {
            const std::string code(quorvel::engine::game::GameFindingCode(*kind));
            const std::string codes = GameCodes(GameMenuBytes(menu), menuLimit);
            const bool found = codes.find(code) != std::string::npos;
            QVERIFY2(found == broken, qPrintable(QString::fromStdString(
                                          code + " expected " + (broken ? "" : "not ") + "in: " + codes)));
            return;
        }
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
