// The main window driven as a user drives it: buttons, keys and menu items, with a recording desktop in
// place of the editor and the page viewer, and real menu files in a temporary folder.
#include "app/core/check_progress.h"
#include "app/core/display_line.h"
#include "app/core/window_core.h"
#include "app/qt/about_dlg.h"
#include "app/qt/help_page.h"
#include "app/qt/main_app.h"
#include "app/qt/main_dlg.h"
#include "app/qt/report_text.h"
#include "controls/qt/link_label.h"
#include "platform/fake/recording_desktop.h"
#include "quorvel/menu_checker.h"
#include "res/resource.h"
#include "res/templates.h"
#include "support/engine_report.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

using quorvel::app::CAboutDlg;
using quorvel::app::CMainApp;
using quorvel::app::CMainDlg;
using quorvel::platform::RecordingDesktop;
namespace res = quorvel::res;

namespace {

// The window's starting report, with CRLF line ends as the report keeps them. startState,
// selectMenuCancelled, enterOnOpenInNotepadStartsNoCheck and aboutBox compare the window's text
// with it, and menuKeys compares the box with its display form. A change to the window's first
// text must be made here too.
constexpr char kIntroduction[] =
    "Click \"Start Check\" to begin checking Commandmenu.txt.\r\n\r\n"
    "To check a menu with a different filename, click File/Select Menu to Check\r\n\r\n"
    "If you do not understand an error description given by the Quorvel, click the Help menu above.";

// Line 3 lacks a quotation mark and the group is never closed: two findings.
constexpr char kBrokenMenu[] = "\"1\" \"Chat\"\r\n{\r\n\t\"1\" \"Hello\" \"say hello\r\n";

using quorvel::test::EngineReport;

// Makes the parent folders first, so names such as "other pack/my menu.txt" can be written in one
// call. WriteOnly on a QFile truncates, so an existing file is replaced whole. A file that cannot
// be opened fails the current test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps only the recorded calls of one operation, in the order they were made. Tests can then
// compare a whole sequence of, say, editor launches while ignoring help-page or window-lookup
// calls made in between.
std::vector<RecordingDesktop::Call> CallsOf(const RecordingDesktop& desktop, const std::string& operation) {
    std::vector<RecordingDesktop::Call> found;
    for (const auto& call : desktop.calls) {
        if (call.operation == operation) {
            found.push_back(call);
        }
    }
    return found;
}

// A check runs on a thread of its own; its report reaches the window soon after it ends.
void WaitForCheck(CMainDlg* dlg) {
    // QTRY polls while the event loop runs, which lets the finished check's report be delivered to
    // the window. It allows up to 20 seconds, enough for the 20000-line menu of
    // bigReportIsShownWhole.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->IsChecking(), 20000);
}

// Closes the modal dialog a check ran in when the check returns early, so that a failure cannot hang.
auto RejectModalAtExit() {
    // The guard runs when the lambda that holds it returns, whether it ends normally or through a
    // failed QVERIFY. When no modal dialog is active by then, the cast yields null and nothing is
    // closed.
    return qScopeGuard([] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies rows for the slot
// of the same name. init and cleanup run around every test and row. Each one therefore starts in a
// new temporary current folder, with a new recording desktop and a new, shown window.
class TestMainDlg : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void startCheck_data();
    void startCheck();
    void typedTextVanishesAtNextRefresh();
    void bigReportIsShownWhole();
    void longCheckShowsProgressAndCancels_data();
    void longCheckShowsProgressAndCancels();
    void longLineIsCutForDisplayAndCopiedWhole();
    void selectMenuThenCheck();
    void selectMenuCancelled();
    void fileDialogStartsWithAllFiles();
    void editorCommands();
    void enterOnOpenInNotepadStartsNoCheck();
    void doubleClickOnAFindingOpensTheEditorAtItsLine();
    void failedLaunchShowsErrorBox_data();
    void failedLaunchShowsErrorBox();
    void ends_data();
    void ends();
    void gameWindowWatch_data();
    void gameWindowWatch();
    void gameWindowWhileAboutBoxIsOpen();
    void aboutBox();
    void fixMenu();
    void aboutNoteAgreesWithTheLink();
    void helpPage();
    void helpKeyThroughTheApplication();
    void fileNamedAtStartIsSelected();
    void droppedFileIsSelected();
    void encodings_data();
    void encodings();
    void reportEndsWithWhatTheGameMakesOfTheFile_data();
    void reportEndsWithWhatTheGameMakesOfTheFile();
    void menuKeys_data();
    void menuKeys();
    void escapeAfterAnAltKeyThatOpenedNoMenu();
    void keyboardTableOfTheHelpPage();
    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();

private:
    // Each helper finds a child by object name. Each returns null when the window has no such
    // child, so a renamed control makes the calling test crash or fail there.
    QPushButton* button(const char* name) { return m_dlg->findChild<QPushButton*>(name); }
    QPlainTextEdit* reportBox() { return m_dlg->findChild<QPlainTextEdit*>("IDC_REPORT"); }
    QAction* menuItem(const char* name) { return m_dlg->findChild<QAction*>(name); }
    QString shown() { return reportBox()->toPlainText(); }
    // Double-clicks the report box where the box's text has `position`, scrolled into view as a user would.
    void doubleClickReportAt(qsizetype position) {
        QTextCursor cursor = reportBox()->textCursor();
        cursor.setPosition(static_cast<int>(position));
        reportBox()->setTextCursor(cursor);
        // This scrolls first, so that cursorRect, in viewport coordinates, lies inside the visible
        // viewport before the click is sent there.
        reportBox()->ensureCursorVisible();
        const QRect place = reportBox()->cursorRect(cursor);
        // The click lands 2 pixels right of the cursor's centre. That places it on the character
        // at `position` rather than on the boundary before it.
        QTest::mouseDClick(reportBox()->viewport(), Qt::LeftButton, {}, place.center() + QPoint(2, 0));
    }

    // The folder is held by pointer so cleanup can delete it, which removes the folder and its
    // files, only after the current folder has been moved back out of it.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_startFolder;
    // The window is built with this desktop. The window member is declared after it, so it is
    // destroyed first, and cleanup also resets it explicitly.
    RecordingDesktop m_desktop;
    std::unique_ptr<CMainDlg> m_dlg;
};

void TestMainDlg::init() {
    // The start folder is saved so cleanup can restore it, because each test changes the
    // process-wide current folder.
    m_startFolder = QDir::currentPath();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // With the temporary folder current, the window's default relative menu name "commandmenu.txt"
    // resolves to a file that each test writes or leaves absent.
    QVERIFY(QDir::setCurrent(m_folder->path()));
    // Assigning a new desktop clears the calls, window titles and launch failures a previous test
    // left.
    m_desktop = RecordingDesktop{};
    m_dlg = std::make_unique<CMainDlg>(m_desktop);
    m_dlg->show();
    // Key and mouse events from QTest reach the window reliably only once it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
}

void TestMainDlg::cleanup() {
    // The window goes first, so any check it still runs ends while the temporary folder and its
    // files still exist. Leaving the folder comes before deleting it.
    m_dlg.reset();
    QDir::setCurrent(m_startFolder);
    m_folder.reset();
}

void TestMainDlg::startState() {
    // ReportText is the raw report, and shown() is the box's text. The box gets the report through
    // ReportToDisplayText, which, as typedTextVanishesAtNextRefresh expects, turns CRLF into "\n".
    QCOMPARE(m_dlg->ReportText(), std::string(kIntroduction));
    QCOMPARE(shown(), quorvel::app::ReportToDisplayText(kIntroduction));
    QCOMPARE(reportBox()->textCursor().position(), 0);
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Quorvel 1.0 - By Tobbin"));
    QVERIFY(!m_dlg->windowIcon().isNull());
    // Every size the project draws, for large and scaled screens.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QVERIFY2(m_dlg->windowIcon().availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
    }

    QCOMPARE(m_dlg->focusWidget(), button("IDOK"));
    QVERIFY(button("IDOK")->isDefault());

    // The tab order: Start Check, the report box, Open Menu in Notepad, Menu Preview, and round again.
    QStringList order;
    // This walks the focus chain as Tab does, skipping widgets that take no Tab focus, are hidden
    // or are disabled.
    QWidget* w = button("IDOK");
    do {
        order << w->objectName();
        do {
            w = w->nextInFocusChain();
        } while (!((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_dlg.get()) && w->isEnabled()));
    } while (w != button("IDOK") && order.size() < 10);
    QCOMPARE(order, (QStringList{"IDOK", "IDC_REPORT", "IDC_OPEN_IN_NOTEPAD", "IDC_MENU_PREVIEW"}));

    // Tab leaves the report box instead of typing a tab into it.
    reportBox()->setFocus();
    // After the Tab, the box's text must still equal the introduction's display form, with no tab
    // character added.
    QTest::keyClick(reportBox(), Qt::Key_Tab);
    QCOMPARE(shown(), quorvel::app::ReportToDisplayText(kIntroduction));

    // The menu bar: File with five items, View with one, Help with two, nothing else.
    QStringList menus;
    // Each top-level action of the bar has a menu, whose item texts are joined. A separator's text
    // is empty, which is what gives the ", , " in the expected strings.
    for (QAction* menu : m_dlg->findChild<QMenuBar*>()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions()) {
            items << item->text();
        }
        menus << menu->text() + ": " + items.join(", ");
    }
    // In the Game and Encoding menus, an "Automatic" item comes first, followed by a separator.
    // The Game menu also names the SDK entry a second time after the separator.
    QCOMPARE(
        menus,
        (QStringList{"File: Start Check, Select Menu to Check, Open in Notepad, Fix Menu..., Exit", "View: Menu Preview",
                     "Game: Automatic (from the folder): any game built on the Half-Life SDK, , any game built on the "
                     "Half-Life SDK, Counter-Strike, "
                     "Half-Life, Team Fortress Classic, Day of Defeat, Sven Co-op",
                     "Encoding: Automatic, , UTF-8, Windows-1250 (Central European), Windows-1251 "
                     "(Cyrillic), Windows-1252 (Western), Windows-1253 (Greek), Windows-1254 "
                     "(Turkish), Windows-1257 (Baltic), KOI8-R (Cyrillic), GBK (Simplified Chinese), Big5 "
                     "(Traditional Chinese), Shift-JIS (Japanese), EUC-KR (Korean)",
                     "Help: About, Help"}));

    // The link control under the report box must exist and be shown when the window opens.
    auto* link = m_dlg->findChild<QWidget*>("IDC_LINK");
    QVERIFY(link);
    QVERIFY(link->isVisible());
}

void TestMainDlg::startCheck_data() {
    // All four ways of starting a check must end in the same report.
    QTest::addColumn<QString>("how");
    QTest::newRow("Start Check button") << "button";
    QTest::newRow("Enter on Start Check") << "enter on button";
    QTest::newRow("Enter in the report box") << "enter in report";
    QTest::newRow("File/Start Check") << "menu";
}

void TestMainDlg::startCheck() {
    QFETCH(QString, how);
    WriteFile(m_folder->filePath("commandmenu.txt"), kBrokenMenu);
    // EngineReport computes the expected report through the engine directly, from the full path
    // and the short display name. The window's report must match it byte for byte.
    const std::string expected =
        EngineReport(m_folder->filePath("commandmenu.txt").toStdString(), "commandmenu.txt");
    QVERIFY(expected.find("Line: 3") != std::string::npos);

    if (how == "button") {
        QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    } else if (how == "enter on button") {
        QTest::keyClick(button("IDOK"), Qt::Key_Return);
    } else if (how == "enter in report") {
        reportBox()->setFocus();
        QTest::keyClick(reportBox(), Qt::Key_Return);
    } else {
        // trigger() runs the menu command without opening the File menu.
        menuItem("ID_FILE_STARTCHECK")->trigger();
    }
    WaitForCheck(m_dlg.get());

    QCOMPARE(m_dlg->ReportText(), expected);
    QCOMPARE(shown(), quorvel::app::ReportToDisplayText(expected));
    // The introduction must be gone, which shows the box was replaced, not appended to.
    QVERIFY(!shown().contains(QStringLiteral("Click \"Start Check\"")));
    // The cursor at position 0 keeps the top of the report in view after a check.
    QCOMPARE(reportBox()->textCursor().position(), 0);
    QVERIFY(m_dlg->isVisible());

    // A second run writes the same report.
    menuItem("ID_FILE_STARTCHECK")->trigger();
    WaitForCheck(m_dlg.get());
    // The second report equals the first rather than holding both, so each check starts from an
    // empty report.
    QCOMPARE(m_dlg->ReportText(), expected);
}

void TestMainDlg::typedTextVanishesAtNextRefresh() {
    // A one-line menu with no findings, so the report after Enter is short and exactly known, as
    // the comparison below shows.
    WriteFile(m_folder->filePath("commandmenu.txt"), "\"1\" \"Chat\"\r\n");
    reportBox()->setFocus();
    QTest::keyClicks(reportBox(), "typed by hand");
    QVERIFY(shown().contains("typed by hand"));
    // Typing edits only the box, and the stored report keeps none of the typed text.
    QVERIFY(m_dlg->ReportText().find("typed by hand") == std::string::npos);

    // Enter in the report box starts a check, as in startCheck, and the check's report then
    // replaces everything in the box.
    QTest::keyClick(reportBox(), Qt::Key_Return);
    WaitForCheck(m_dlg.get());
    QVERIFY(!shown().contains("typed by hand"));
    QCOMPARE(shown(), QStringLiteral("Checking commandmenu.txt . . .\n\n\nNo errors found."));
}

// Many findings reach the box in order, bytes that are not UTF-8 included. A report too long for a text box
// shows its beginning, says how long it is, and is copied whole.
void TestMainDlg::bigReportIsShownWhole() {
    QByteArray menu;
    constexpr int lines = 20000;
    // Each line puts text before its quotation marks and has an odd number of them, giving one
    // finding of each kind per line, 20000 of each in all. Two of its bytes are not UTF-8.
    for (int i = 0; i < lines; ++i) {
        menu += "x \"\x93quoted\x94\r\n";
    }
    WriteFile(m_folder->filePath("commandmenu.txt"), menu);
    menuItem("ID_FILE_STARTCHECK")->trigger();
    WaitForCheck(m_dlg.get());
    const std::string& report = m_dlg->ReportText();
    // The report must exceed the display limit, or the cut path below would not run.
    QVERIFY(report.size() > quorvel::app::core::kMaxDisplayedReportBytes);
    const QString text = shown();
    // DisplayedReportBytes says how much of the report's start is shown. The box must hold exactly
    // that prefix followed by the cut mark, both converted for display the same way.
    const std::size_t shownBytes = quorvel::app::core::DisplayedReportBytes(report);
    QCOMPARE(text, quorvel::app::ReportToDisplayText(std::string_view(report).substr(0, shownBytes)) +
                       quorvel::app::ReportToDisplayText(
                           quorvel::app::core::CutReportMark(shownBytes, report.size())));
    // A finding's quoted line appears with its two non-UTF-8 bytes shown as the characters this
    // assertion names.
    QVERIFY(text.contains(QStringLiteral("Line 2 >>>: \tx \"\u201Cquoted\u201D")));
    QVERIFY(text.endsWith(
        QString::fromStdString(" bytes are shown. Ctrl+A and Ctrl+C in this box copy all of it; "
                               "quorvel-check prints it whole.]")));
    QCOMPARE(reportBox()->textCursor().position(), 0);

    // The vertical scroll bar knows every shown line from the start and does not grow while scrolling.
    QScrollBar* bar = reportBox()->verticalScrollBar();
    // A QPlainTextEdit's vertical scroll range counts lines. The maximum may fall short of the
    // line count only by about a page, which the margin of 100 allows for.
    const int lineCount = static_cast<int>(text.count(u'\n')) + 1;
    QVERIFY2(bar->maximum() > lineCount - 100, qPrintable(QString::number(bar->maximum())));
    const int maximum = bar->maximum();
    // The bar is moved to the middle and to the end, and events are processed each time. Its
    // maximum must not change, so the whole length is laid out from the start rather than found
    // while scrolling.
    bar->setValue(maximum / 2);
    QCoreApplication::processEvents();
    bar->setValue(maximum);
    QCoreApplication::processEvents();
    QCOMPARE(bar->maximum(), maximum);

    // Ctrl+A, Ctrl+C: every finding.
    reportBox()->setFocus();
    QTest::keySequence(reportBox(), QKeySequence::SelectAll);
    QTest::keySequence(reportBox(), QKeySequence::Copy);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied.count(QStringLiteral("ERROR: Too few or too many quotation marks")), lines);
    QCOMPARE(copied.count(QStringLiteral("ERROR: Text before quotation marks")), lines);
    QVERIFY(copied.contains(QStringLiteral("Line 20000 >>>: \tx \"\u201Cquoted\u201D")));

    // Far down, where lines share a paragraph, a double-click still finds the menu line.
    doubleClickReportAt(text.indexOf(QStringLiteral("Line 3000 >>>:")));
    QCOMPARE(CallsOf(m_desktop, "startTextEditorAt"),
             (std::vector<RecordingDesktop::Call>{
                 {"startTextEditorAt", m_dlg->Core().MenuFiles().g_menuPath + ":3000"}}));
}

// A check that never ends by itself (a device, a named pipe nobody writes to) runs while the window goes on
// answering, shows its progress after half a second, and ends with Escape or Cancel, saying so.
void TestMainDlg::longCheckShowsProgressAndCancels_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("how");
    // /dev/zero never reaches an end of file. A named pipe with no writer blocks the reader, so
    // the check must be cancellable while blocked.
    QTest::newRow("device, Escape") << "/dev/zero"
                                    << "escape";
    QTest::newRow("device, Cancel button") << "/dev/zero"
                                           << "button";
    QTest::newRow("named pipe, Cancel button") << "fifo"
                                               << "button";
    QTest::newRow("named pipe, window closed") << "fifo"
                                               << "close";
}

void TestMainDlg::longCheckShowsProgressAndCancels() {
    QFETCH(QString, input);
    QFETCH(QString, how);
    QString path = input;
    if (input == "fifo") {
        path = m_folder->filePath("pipe");
        // The pipe is made in the temporary folder with owner-only access. mkfifo returns 0 on
        // success, and anything else fails the row.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // SelectMenu is given the path's bytes in the file-system encoding.
    m_dlg->SelectMenu(QFile::encodeName(path).toStdString());
    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    // The click returns while the check is still running, because the check runs on its own thread
    // and never ends by itself here.
    QVERIFY(m_dlg->IsChecking());

    auto* panel = m_dlg->findChild<QWidget*>("CheckProgress");
    QVERIFY(panel);
    // The progress panel is hidden at first. QTRY_VERIFY then waits, up to its default timeout,
    // for it to appear.
    QVERIFY(!panel->isVisible());
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(m_dlg->IsChecking());
    const QString progress = panel->findChild<QLabel*>()->text();
    // The panel's label reports how many bytes have been read so far.
    QVERIFY2(progress.contains(QStringLiteral(" bytes read")), qPrintable(progress));

    if (how == "escape") {
        // Escape is sent to whichever widget has focus, as a user's key would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (how == "button") {
        QTest::mouseClick(panel->findChild<QPushButton*>("CancelCheck"), Qt::LeftButton);
    } else {
        // Closing hides the window at once, even though its check has not ended.
        m_dlg->close();
        QVERIFY(!m_dlg->isVisible());
        m_dlg.reset(); // ends the check it ran, and must not hang on the pipe
        return;
    }
    WaitForCheck(m_dlg.get());
    QVERIFY(m_dlg->isVisible());
    QVERIFY(!panel->isVisible());
    const std::string& report = m_dlg->ReportText();
    // A cancelled report keeps its usual "Checking NAME . . ." header, which names the file by its
    // file name only.
    QVERIFY2(report.starts_with("Checking " + QFileInfo(path).fileName().toStdString() + " . . .\r\n"),
             report.c_str());
    // It ends by saying the rest was not checked. The cancel note comes after a blank line, and
    // the report never claims "No errors found.".
    QVERIFY2(report.ends_with(" bytes: the rest of the file was not checked."), report.c_str());
    QVERIFY(report.find("\r\n\r\nCheck cancelled after ") != std::string::npos);
    QVERIFY(report.find("No errors found.") == std::string::npos);
}

// A line of megabytes is shown cut, with a mark that gives its length, and never drawn whole; its bytes stay
// in the report, and copying the whole box gives them all.
void TestMainDlg::longLineIsCutForDisplayAndCopiedWhole() {
    const std::string longLine = "\"1\" \"" + std::string(3 * 1024 * 1024, 'x');
    WriteFile(m_folder->filePath("commandmenu.txt"),
              QByteArray::fromStdString("\"0\" \"a\"\r\n" + longLine + "\r\n"));
    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());
    // The stored report keeps the line whole, with its CRLF end.
    QVERIFY(m_dlg->ReportText().find("Line 2 >>>: \t" + longLine + "\r\n") != std::string::npos);
    const QString text = shown();
    // The box holds under 64K characters, although the line alone is over 3 million bytes.
    QVERIFY(text.size() < 64 * 1024);
    const std::string lineShown = "Line 2 >>>: \t" + longLine;
    const QString mark =
        QString::fromStdString("... cut for display: the line has " +
                               quorvel::app::core::GroupedNumber(lineShown.size()) + " bytes]");
    QVERIFY2(text.contains(mark), qPrintable(text.right(300)));

    reportBox()->setFocus();
    QTest::keySequence(reportBox(), QKeySequence::SelectAll);
    QTest::keySequence(reportBox(), QKeySequence::Copy);
    const QString copied = QApplication::clipboard()->text();
    // The copy equals ReportToCopiedText of the whole report, so the cut exists only in what the
    // box draws.
    QCOMPARE(copied, quorvel::app::ReportToCopiedText(m_dlg->ReportText()));
    QVERIFY(copied.contains(QString::fromStdString(longLine)));
}

void TestMainDlg::selectMenuThenCheck() {
    // The folder name has a space, and the file sits outside the current folder.
    const QString chosen = m_folder->filePath("other pack/my menu.txt");
    WriteFile(chosen, kBrokenMenu);
    // The answer stands in for the file dialog and is called with the dialog's parent. QCOMPARE
    // returns from its function on failure, so it is wrapped in a void lambda inside this lambda,
    // which returns an optional.
    m_dlg->SetFileDialogAnswer([&](QWidget* parent) {
        [&] { QCOMPARE(parent, static_cast<QWidget*>(m_dlg.get())); }();
        return std::optional<QString>(chosen);
    });

    menuItem("ID_FILE_SELECTMENUTOCHECK")->trigger();

    const std::string path = QFileInfo(chosen).absoluteFilePath().toStdString();
    // The stored path is absolute, and the stored name is the file name alone.
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuPath, path);
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuFileName, std::string("my menu.txt"));
    // Selecting a menu makes its folder the current folder.
    QCOMPARE(QDir::current().absolutePath(), QFileInfo(chosen).absolutePath());
    QCOMPARE(m_dlg->ReportText(), "New Menu file selected:\r\n" + path +
                                      "\r\n\r\nClick \"Start Check\" to begin checking this menu.");
    // The display form has "\n" where the report has CRLF.
    QCOMPARE(shown(),
             QString("New Menu file selected:\n%1\n\nClick \"Start Check\" to begin checking this menu.")
                 .arg(QString::fromStdString(path)));

    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());
    // The check then runs on the chosen file and names it by its file name.
    QCOMPARE(m_dlg->ReportText(), EngineReport(path, "my menu.txt"));
    QVERIFY(m_dlg->ReportText().starts_with("Checking my menu.txt . . ."));
}

void TestMainDlg::selectMenuCancelled() {
    bool asked = false;
    // An empty optional is how the answer reports a cancelled dialog.
    m_dlg->SetFileDialogAnswer([&](QWidget*) {
        asked = true;
        return std::optional<QString>();
    });
    const QString folder = QDir::currentPath();
    menuItem("ID_FILE_SELECTMENUTOCHECK")->trigger();
    QVERIFY(asked);
    QCOMPARE(m_dlg->ReportText(), std::string(kIntroduction));
    // The default path is the bare relative name, resolved against the current folder, which must
    // also stay unchanged.
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuPath, std::string("commandmenu.txt"));
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuFileName, std::string("commandmenu.txt"));
    QCOMPARE(QDir::currentPath(), folder);
}

// The real dialog: one filter, "(all files)" in the name box, files without an extension listed, and the
// unchanged name accepted as a selection of a file that does not exist.
void TestMainDlg::fileDialogStartsWithAllFiles() {
    // A file with no extension is listed only if the filter accepts names without a dot, and "All
    // Files (*.*)" must still list it.
    WriteFile(m_folder->filePath("README"), "no extension");
    WriteFile(m_folder->filePath("menu.txt"), "");
    QString nameBox;
    QStringList filters;
    bool listsMenu = false;
    bool listsFileWithoutDot = false;
    // trigger() blocks in the file dialog's own event loop. A zero timer fires inside that loop,
    // once the dialog is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        const auto closeModal = RejectModalAtExit();
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        nameBox = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        filters = dialog->nameFilters();
        auto* view = dialog->findChild<QAbstractItemView*>("listView");
        auto listed = [view](const QString& name) {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                if (view->model()->index(row, 0, root).data().toString() == name) {
                    return true;
                }
            }
            return false;
        };
        // The dialog fills its list in the background, so this polls until menu.txt appears. The
        // assignment keeps the last result for the check after the dialog closes.
        QTRY_VERIFY_WITH_TIMEOUT(listsMenu = listed("menu.txt"), 5000);
        listsFileWithoutDot = listed("README");
        // Accepting with the name box unchanged selects a file whose name is the box's placeholder
        // text.
        static_cast<QDialog*>(dialog)->accept();
    });
    menuItem("ID_FILE_SELECTMENUTOCHECK")->trigger();

    QCOMPARE(nameBox, QStringLiteral("(all files)"));
    QCOMPARE(filters, QStringList{"All Files (*.*)"});
    QVERIFY(listsMenu);
    QVERIFY(listsFileWithoutDot);
    // The placeholder is taken as a file name in the temporary folder.
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuFileName, std::string("(all files)"));
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuPath,
             QDir(m_folder->path()).absoluteFilePath("(all files)").toStdString());

    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());
    // A check of that absent file reports that it cannot be found, and does not fail silently.
    QVERIFY(m_dlg->ReportText().find("ERROR: Cannot find the commandmenu.txt file") != std::string::npos);
}

void TestMainDlg::editorCommands() {
    // Before any selection, both the button and the menu item pass the default bare name, as the
    // first two expected calls show.
    QTest::mouseClick(button("IDC_OPEN_IN_NOTEPAD"), Qt::LeftButton);
    menuItem("ID_FILE_OPENINNOTEPAD")->trigger();

    // The folder name holds a semicolon, quotation marks and "$(name)". These characters would
    // change the meaning of a command line if the path were pasted into one unquoted.
    const QString chosen = m_folder->filePath("pack; \"quoted\" $(name)/command menu.txt");
    WriteFile(chosen, "");
    m_dlg->SetFileDialogAnswer([&](QWidget*) { return std::optional<QString>(chosen); });
    menuItem("ID_FILE_SELECTMENUTOCHECK")->trigger();
    QTest::mouseClick(button("IDC_OPEN_IN_NOTEPAD"), Qt::LeftButton);
    menuItem("ID_FILE_OPENINNOTEPAD")->trigger();

    const std::string path = QFileInfo(chosen).absoluteFilePath().toStdString();
    const std::vector<RecordingDesktop::Call> expected{
        {"openInTextEditor", "commandmenu.txt"},
        {"openInTextEditor", "commandmenu.txt"},
        {"openInTextEditor", path},
        {"openInTextEditor", "command menu.txt"},
    };
    // The four arguments are compared in the order the commands ran: button, menu item, button,
    // menu item.
    QCOMPARE(CallsOf(m_desktop, "openInTextEditor"), expected);
    // The bare name opens the chosen file, as the current folder is now its folder.
    QVERIFY(QFileInfo(QString::fromStdString(expected.back().argument)).exists());
}

// A double-click on a line block or on a finding of the game's section opens the menu at its line; one on
// any other line opens nothing, nor does one on text the user typed into the box.
void TestMainDlg::doubleClickOnAFindingOpensTheEditorAtItsLine() {
    WriteFile(m_folder->filePath("commandmenu.txt"),
              "\"1\" \"Chat\"\r\n{\r\n\t\"1\" \"Hello\" \"say hello\r\n\t\"2\" \"Bye\" \"say bye\"\r\n}\r\n}\r\n"
              "\"2\" \"B\" \"b\"\r\n");
    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());
    const std::string path = m_dlg->Core().MenuFiles().g_menuPath;
    const QString text = shown();
    // Each pair is a piece of text to double-click and the suffix expected after the path in the
    // editor call. Null means the click must open nothing.
    const std::pair<const char*, const char*> clicks[] = {
        {"Checking", nullptr},
        {"ERROR: Too few", ":3"},
        {"Previous Line:", ":3"},
        {"Line 3 >>>:", ":3"},
        {"You will have to", nullptr},
        {"What the game makes", nullptr},
        {"Line 6, error:", ":6"},
    };
    std::vector<RecordingDesktop::Call> expected;
    // The full list of calls is compared after every click, so a click that opens something extra
    // fails at that click.
    for (const auto& [where, line] : clicks) {
        const qsizetype position = text.indexOf(QString::fromUtf8(where));
        QVERIFY2(position >= 0, where);
        doubleClickReportAt(position);
        if (line != nullptr) {
            expected.push_back({"startTextEditorAt", path + line});
        }
        QCOMPARE(CallsOf(m_desktop, "startTextEditorAt"), expected);
    }

    QTest::keyClicks(reportBox(), "typed");
    doubleClickReportAt(text.indexOf(QStringLiteral("Line 6, error:")));
    QCOMPARE(CallsOf(m_desktop, "startTextEditorAt"), expected);
}

void TestMainDlg::enterOnOpenInNotepadStartsNoCheck() {
    button("IDC_OPEN_IN_NOTEPAD")->setFocus();
    // Enter on the focused Notepad button presses that button, giving one editor call, instead of
    // the default Start Check button.
    QTest::keyClick(button("IDC_OPEN_IN_NOTEPAD"), Qt::Key_Return);
    QCOMPARE(CallsOf(m_desktop, "openInTextEditor").size(), std::size_t(1));
    QCOMPARE(m_dlg->ReportText(), std::string(kIntroduction));
    QVERIFY(m_dlg->isVisible());
}

// A program that cannot be started, or whose launcher fails a moment later, is reported in an error box
// with the reason; a launch that works shows none.
void TestMainDlg::failedLaunchShowsErrorBox_data() {
    using quorvel::platform::LaunchFailure;
    // The command is a resource id passed to OnCommand, and undecidedLooks is handed to the
    // recording desktop as it stands. The failure, or its absence, is what the desktop reports for
    // the launch.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("undecidedLooks");
    QTest::addColumn<std::optional<LaunchFailure>>("failure");
    QTest::addColumn<QString>("message");
    // The tail added when xdg-open itself cannot be started. ENOENT is the errno of a program that
    // does not exist.
    const QString noXdgOpen = "\n\n\"xdg-open\" could not be found. It comes with the package xdg-utils.";
    QTest::newRow("button, no xdg-open")
        << int(res::IDC_OPEN_IN_NOTEPAD) << 0 << std::optional(LaunchFailure::NotStarted("xdg-open", ENOENT))
        << "Quorvel could not open \"commandmenu.txt\" in a text editor." + noXdgOpen;
    QTest::newRow("menu item, no handler, known a moment later")
        << int(res::ID_FILE_OPENINNOTEPAD) << 3 << std::optional(LaunchFailure::Ended("xdg-open", 3))
        << "Quorvel could not open \"commandmenu.txt\" in a text editor.\n\n\"xdg-open\" found no program "
           "for "
           "this kind of file (exit status 3).";
    QTest::newRow("help, editor ends badly")
        << int(res::ID_HELP_HELP) << 2 << std::optional(LaunchFailure::Ended("viewer", 1))
        << "Quorvel could not open the help page \"%1\".\n\n\"viewer\" failed (exit status 1).";
    QTest::newRow("button, works") << int(res::IDC_OPEN_IN_NOTEPAD) << 3 << std::optional<LaunchFailure>()
                                   << QString();
}

void TestMainDlg::failedLaunchShowsErrorBox() {
    QFETCH(int, command);
    QFETCH(int, undecidedLooks);
    QFETCH(std::optional<quorvel::platform::LaunchFailure>, failure);
    QFETCH(QString, message);
    m_desktop.undecidedLooks = undecidedLooks;
    // The editor and the help page get the same failure, so the row's command alone decides which
    // one the window meets.
    m_desktop.textEditorFailure = failure;
    m_desktop.helpPageFailure = failure;
    // Only the help row has "%1". QString::arg on a string without it would leave the text
    // unchanged but print a warning.
    if (message.contains(QStringLiteral("%1"))) {
        message = message.arg(QString::fromStdString(quorvel::app::HelpPageForCurrentFolder()));
    }

    QStringList boxes;
    QTimer answer;
    // OnCommand may show the box modally and block. A timer firing every 10 ms inside that loop
    // records each warning box's text, checks its icon and accepts it.
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->accept();
        }
    });
    answer.start(10);
    m_dlg->OnCommand(command);
    if (message.isEmpty()) {
        // When no box is expected, 300 ms are allowed for a late failure to show one before
        // checking that none came.
        QTest::qWait(300);
        QCOMPARE(boxes, QStringList());
    } else {
        QTRY_COMPARE(boxes, QStringList{message});
    }
    // An error box never ends the program.
    QVERIFY(m_dlg->isVisible());
}

void TestMainDlg::ends_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Escape in the report box") << "escape in report";
    QTest::newRow("Alt+F4, with no window manager to bind it") << "alt f4";
    QTest::newRow("File/Exit") << "exit";
    QTest::newRow("close request") << "close";
}

void TestMainDlg::ends() {
    QFETCH(QString, how);
    // Every way of leaving must emit finished exactly once, with IDCANCEL, hide the window and
    // launch nothing on the desktop.
    QSignalSpy finished(m_dlg.get(), &QDialog::finished);
    if (how == "escape") {
        QTest::keyClick(m_dlg->focusWidget(), Qt::Key_Escape);
    } else if (how == "escape in report") {
        reportBox()->setFocus();
        QTest::keyClick(reportBox(), Qt::Key_Escape);
    } else if (how == "alt f4") {
        // Without a window manager to turn Alt+F4 into a close request, the key itself is sent to
        // the window.
        QTest::keyClick(m_dlg->focusWidget(), Qt::Key_F4, Qt::AltModifier);
    } else if (how == "exit") {
        menuItem("ID_FILE_EXIT")->trigger();
    } else {
        // close() returns true when the window accepts the close request.
        QVERIFY(m_dlg->close());
    }
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), res::IDCANCEL);
    QVERIFY(!m_dlg->isVisible());
    QVERIFY(m_desktop.calls.empty());
}

// The window asks the desktop for the game's title and ends when it is found. How titles are matched
// (letter case, whole title, top-level only) is the desktop's, tested against a real X server.
void TestMainDlg::gameWindowWatch_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("ends");
    QTest::newRow("the game's window exists") << QStringList{"editor", "Counter-Strike"} << true;
    QTest::newRow("other windows only") << QStringList{"editor"} << false;
    QTest::newRow("no windows") << QStringList{} << false;
}

void TestMainDlg::gameWindowWatch() {
    QFETCH(QStringList, titles);
    QFETCH(bool, ends);
    for (const QString& title : titles) {
        // The titles are given to the desktop before the window's watch first looks them up.
        m_desktop.windowTitles.push_back(title.toStdString());
    }
    QSignalSpy finished(m_dlg.get(), &QDialog::finished);
    // Waits for the watch's own timer: one tick comes within a second of the start.
    if (ends) {
        // The window ends with IDCANCEL, the same result as Escape, when the title is found.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 2500);
        QCOMPARE(finished.at(0).at(0).toInt(), res::IDCANCEL);
    } else {
        // Without the title, the test waits for at least one lookup and then checks the window is
        // still shown.
        QTRY_VERIFY_WITH_TIMEOUT(!CallsOf(m_desktop, "findTopLevelWindow").empty(), 2500);
        QVERIFY(m_dlg->isVisible());
    }
    // In every row, the first lookup asks for the title "Counter-Strike".
    QCOMPARE(CallsOf(m_desktop, "findTopLevelWindow").front().argument, std::string("Counter-Strike"));
}

// The game appearing while the About box is open ends the program once the box is closed, not before.
void TestMainDlg::gameWindowWhileAboutBoxIsOpen() {
    bool visibleWhileAboutOpen = false;
    bool aboutWasOpen = false;
    // trigger() below blocks in the About box's event loop. This timer runs inside it, puts the
    // game's title in place and calls OnTimer directly rather than waiting for the watch's tick.
    QTimer::singleShot(0, this, [&] {
        const auto closeModal = RejectModalAtExit();
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        aboutWasOpen = about != nullptr;
        m_desktop.windowTitles = {"Counter-Strike"};
        m_dlg->OnTimer();
        // Both windows must still be shown right after the game is found.
        visibleWhileAboutOpen = m_dlg->isVisible() && about && about->isVisible();
        if (about) {
            about->accept();
        }
    });
    QSignalSpy finished(m_dlg.get(), &QDialog::finished);
    menuItem("ID_HELP_ABOUT")->trigger();
    QVERIFY(aboutWasOpen);
    QVERIFY(visibleWhileAboutOpen);
    // Once the About box is accepted and trigger() returns, the main window has finished once and
    // is hidden.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!m_dlg->isVisible());
}

// File/Fix Menu...: the dialog lists the change before and after; Write Fixes writes it, keeps the old
// text and checks the fixed file.
void TestMainDlg::fixMenu() {
    // A relative name works because the temporary folder is current.
    WriteFile(QStringLiteral("commandmenu.txt"), kBrokenMenu);
    QString listed;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, this, [&] {
        const auto closeModal = RejectModalAtExit();
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Any other modal dialog is left to the guard, which rejects it. The listed text then
        // stays empty and the checks below fail.
        if (!dialog || dialog->objectName() != QStringLiteral("FixDialog")) {
            return;
        }
        parent = dialog->parentWidget();
        listed = dialog->findChild<QPlainTextEdit*>("FixChanges")->toPlainText();
        // Enter on Write Fixes writes the file, and a check of it follows, which WaitForCheck
        // awaits.
        QTest::keyClick(dialog->findChild<QPushButton*>("WriteFixes"), Qt::Key_Return);
    });
    menuItem("ID_FILE_FIXMENU")->trigger();
    QCOMPARE(parent, static_cast<QWidget*>(m_dlg.get()));
    QVERIFY2(listed.contains(QStringLiteral("Line 3: Close the quotation mark\n"
                                            "    before: \t\"1\" \"Hello\" \"say hello\n"
                                            "    after:  \t\"1\" \"Hello\" \"say hello\"\n")),
             qPrintable(listed));
    WaitForCheck(m_dlg.get());
    QFile fixed(QStringLiteral("commandmenu.txt"));
    QVERIFY(fixed.open(QIODevice::ReadOnly));
    QCOMPARE(fixed.readAll(), QByteArray("\"1\" \"Chat\"\r\n{\r\n\t\"1\" \"Hello\" \"say hello\"\r\n}\r\n"));
    // The old text is kept beside the file under the name with ".bak" added.
    QFile backup(QStringLiteral("commandmenu.txt.bak"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), QByteArray(kBrokenMenu));
    QVERIFY2(shown().contains(QStringLiteral("No errors found.")), qPrintable(shown()));
}

void TestMainDlg::aboutBox() {
    QString version;
    bool modal = false;
    bool hasIcon = false;
    QWidget* parent = nullptr;
    QPoint aboutCentre;
    bool aboutWhole = false;
    QTimer::singleShot(0, this, [&] {
        const auto closeModal = RejectModalAtExit();
        // The About box is reached as the active modal widget inside its own event loop.
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        if (!about) {
            return;
        }
        version = about->findChild<QLabel*>("IDC_VERSION")->text();
        modal = about->isModal();
        parent = about->parentWidget();
        // The icon counts as present when any label of the box shows a pixmap.
        for (auto* label : about->findChildren<QLabel*>()) {
            hasIcon = hasIcon || !label->pixmap().isNull();
        }
        QCOMPARE(about->windowTitle(), QStringLiteral("About Quorvel 1.0"));
        // Centred over the main window, which is centred on its screen, both whole on it.
        aboutCentre = about->frameGeometry().center();
        aboutWhole = about->screen()->availableGeometry().contains(about->frameGeometry());
        QTest::keyClick(about->findChild<QPushButton*>("IDOK"), Qt::Key_Return);
    });
    menuItem("ID_HELP_ABOUT")->trigger();
    QCOMPARE(version, QStringLiteral("Quorvel Version 1.0 \nBy: Tobbin - Written from scratch."));
    QVERIFY(modal);
    QVERIFY(hasIcon);
    QCOMPARE(parent, static_cast<QWidget*>(m_dlg.get()));
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(m_dlg->ReportText(), std::string(kIntroduction));
    const QPoint mainCentre = m_dlg->frameGeometry().center();
    // A tolerance of 2 pixels allows for rounding when a window is centred on an odd size.
    QVERIFY2((aboutCentre - mainCentre).manhattanLength() <= 2, qPrintable(QString("%1,%2 vs %3,%4")
                                                                               .arg(aboutCentre.x())
                                                                               .arg(aboutCentre.y())
                                                                               .arg(mainCentre.x())
                                                                               .arg(mainCentre.y())));
    QVERIFY(aboutWhole);
    // The main window itself is centred on the available area of its screen.
    QVERIFY(
        (m_dlg->frameGeometry().center() - m_dlg->screen()->availableGeometry().center()).manhattanLength() <=
        2);
}

// Help opens the pack's readme.html from the current folder, and the program's own page when there is
// none.
// The About box sends ideas and error reports through the window's link; where the link opens the help
// page, the page says how to report a problem.
void TestMainDlg::aboutNoteAgreesWithTheLink() {
    const auto* link = m_dlg->findChild<quorvel::controls::CLinkLabel*>("IDC_LINK");
    QVERIFY(link);
    // The About note sends the user to the web link. The checks below apply only where that link
    // is a local file.
    QVERIFY(QString::fromUtf8(res::about_dialog::kNoteText.data(), res::about_dialog::kNoteText.size())
                .contains(QStringLiteral("web link")));
    const QUrl address(link->LinkURL());
    // QSKIP ends this test as skipped, not failed, when the link points elsewhere.
    if (!address.isLocalFile()) {
        QSKIP("this build's link opens the author's web site");
    }
    QFile page(address.toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // The page needs a section with this id that mentions "link at the bottom", and a link
    // somewhere on the page that jumps to that section.
    const qsizetype section = html.indexOf("id=\"report-a-problem\"");
    QVERIFY2(section >= 0, "the help page has no section on reporting a problem");
    QVERIFY(html.indexOf("link at the bottom", section) >= 0);
    QVERIFY(html.indexOf("href=\"#report-a-problem\"") >= 0);
}

void TestMainDlg::helpPage() {
    // The installed page must exist, because Help falls back on it.
    const QString installed = quorvel::app::InstalledHelpPage();
    QVERIFY2(QFileInfo(installed).isFile(), qPrintable(installed));
    QVERIFY(installed.endsWith("readme.html"));

    // The first Help finds no readme.html in the current folder. The second runs after one has
    // been written there.
    menuItem("ID_HELP_HELP")->trigger();
    WriteFile(m_folder->filePath("readme.html"), "<p>the pack's own page</p>");
    menuItem("ID_HELP_HELP")->trigger();

    const auto calls = CallsOf(m_desktop, "openHelpPage");
    QCOMPARE(calls.size(), std::size_t(2));
    QCOMPARE(calls[0].argument, installed.toStdString());
    // The pack's page is passed as an absolute path.
    QCOMPARE(calls[1].argument, QDir(m_folder->path()).absoluteFilePath("readme.html").toStdString());
}

// F1 opens the help page while the application runs the window modally.
void TestMainDlg::helpKeyThroughTheApplication() {
    // The fixture's window is released so that the application's window is the only modal one.
    m_dlg.reset();
    RecordingDesktop desktop;
    CMainApp app(desktop);
    bool sawMainWindow = false;
    // InitInstance runs the window modally and blocks. A zero timer reaches it inside that loop.
    QTimer::singleShot(0, this, [&] {
        const auto closeModal = RejectModalAtExit();
        auto* dlg = qobject_cast<CMainDlg*>(QApplication::activeModalWidget());
        sawMainWindow = dlg != nullptr && dlg == app.m_pMainWnd;
        if (!dlg) {
            return;
        }
        // Keys go to the focused widget only once the window is active.
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        QTest::keyClick(dlg->focusWidget(), Qt::Key_F1);
        // F1 opens the help page, and Escape then ends the window, which lets InitInstance return.
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Escape);
    });
    // InitInstance returns false when the window ends, and it clears m_pMainWnd.
    QVERIFY(!app.InitInstance());
    QVERIFY(sawMainWindow);
    QCOMPARE(app.m_pMainWnd, nullptr);
    const auto calls = CallsOf(desktop, "openHelpPage");
    QCOMPARE(calls.size(), std::size_t(1));
    // With no readme.html in the current folder, F1 opens the installed page.
    QCOMPARE(calls[0].argument, quorvel::app::InstalledHelpPage().toStdString());
}

// `quorvel FILE`: the window opens with FILE selected, as File/Select Menu to Check would leave it.
void TestMainDlg::fileNamedAtStartIsSelected() {
    m_dlg.reset();
    const QString chosen = m_folder->filePath("pack/menu one.txt");
    WriteFile(chosen, kBrokenMenu);
    const std::string path = QFileInfo(chosen).absoluteFilePath().toStdString();
    RecordingDesktop desktop;
    CMainApp app(desktop);
    // A start menu given before InitInstance is selected before the window first shows.
    app.m_strStartMenu = chosen.toStdString();
    std::string shownAtStart;
    std::string afterCheck;
    QTimer::singleShot(0, this, [&] {
        const auto closeModal = RejectModalAtExit();
        auto* dlg = qobject_cast<CMainDlg*>(QApplication::activeModalWidget());
        if (!dlg) {
            return;
        }
        shownAtStart = dlg->ReportText();
        // OnCommand(IDOK) runs the check as the Start Check button would.
        dlg->OnCommand(res::IDOK);
        WaitForCheck(dlg);
        afterCheck = dlg->ReportText();
    });
    app.InitInstance();
    QCOMPARE(shownAtStart, "New Menu file selected:\r\n" + path +
                               "\r\n\r\nClick \"Start Check\" to begin checking this menu.");
    QCOMPARE(afterCheck, EngineReport(path, "menu one.txt"));
    // The current folder ends up in the folder of the named file, as a selection from the dialog
    // would leave it.
    QCOMPARE(QDir::current().absolutePath(), QFileInfo(chosen).absolutePath());
}

// Dropping one local file selects it; anything else is refused and changes nothing.
void TestMainDlg::droppedFileIsSelected() {
    const QString chosen = m_folder->filePath("dropped/commandmenu.txt");
    WriteFile(chosen, "\"1\" \"a\"\n");
    const QPoint centre = m_dlg->rect().center();

    QMimeData twoFiles;
    // Two files at once, or a URL that is not a local file, must be refused.
    twoFiles.setUrls({QUrl::fromLocalFile(chosen), QUrl::fromLocalFile(chosen)});
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/commandmenu.txt"))});
    for (QMimeData* refused : {&twoFiles, &remote}) {
        QDragEnterEvent enter(centre, Qt::CopyAction, refused, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_dlg.get(), &enter);
        // An ignored drag-enter event tells Qt the window will not take the drop.
        QVERIFY(!enter.isAccepted());
    }

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(chosen)});
    QDragEnterEvent enter(centre, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_dlg.get(), &enter);
    QVERIFY(enter.isAccepted());
    // The drop follows an accepted drag-enter, as in a real drag.
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_dlg.get(), &drop);
    QVERIFY(drop.isAccepted());

    QCOMPARE(m_dlg->Core().MenuFiles().g_menuPath, QFileInfo(chosen).absoluteFilePath().toStdString());
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuFileName, std::string("commandmenu.txt"));
    QVERIFY(m_dlg->ReportText().starts_with("New Menu file selected:\r\n"));
    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());
    // The one-line menu written above checks with no findings.
    QVERIFY(m_dlg->ReportText().ends_with("No errors found."));
}

// A Russian menu saved in Windows-1251 reads as Cyrillic: Automatic detects the code page of the report's
// lines that are not UTF-8, the user may choose another, and a copy gives the text as the box reads it.
void TestMainDlg::encodings_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("shownLine");
    QTest::addColumn<QString>("automaticText");
    const QString line = QStringLiteral("Line 4 >>>: \t \"1\" \"%1\" \"say %1");
    QTest::newRow("automatic") << "Automatic" << line.arg(QStringLiteral("Правила сервера"))
                               << "Automatic (Windows-1251)";
    QTest::newRow("Windows-1252 chosen")
        << "Windows-1252 (Western)" << line.arg(QStringLiteral("Ïðàâèëà ñåðâåðà"))
        << "Automatic (Windows-1251)";
    QTest::newRow("KOI8-R chosen") << "KOI8-R (Cyrillic)" << line.arg(QStringLiteral("оПЮБХКЮ ЯЕПБЕПЮ"))
                                   << "Automatic (Windows-1251)";
    QTest::newRow("UTF-8 chosen") << "UTF-8"
                                  << line.arg(QStringLiteral("<xCF><xF0><xE0><xE2><xE8><xEB><xE0> "
                                                             "<xF1><xE5><xF0><xE2><xE5><xF0><xE0>"))
                                  << "Automatic (Windows-1251)";
}

void TestMainDlg::encodings() {
    QFETCH(QString, choice);
    QFETCH(QString, shownLine);
    QFETCH(QString, automaticText);
    // QUORVEL_TEST_DATA_DIR is a path given at build time.
    QFile::copy(QStringLiteral(QUORVEL_TEST_DATA_DIR "/cyrillic-1251/commandmenu.txt"),
                m_folder->filePath("commandmenu.txt"));
    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());
    const std::string report = m_dlg->ReportText();

    auto* menu = m_dlg->findChild<QMenu*>("EncodingMenu");
    QVERIFY(menu);
    // The first item of the Encoding menu is Automatic, and its label names the code page it
    // detected. It is the checked item after a check.
    QAction* automatic = menu->actions().front();
    QCOMPARE(automatic->text(), automaticText);
    QVERIFY(automatic->isChecked());
    // The item whose text equals the row's choice is triggered. If none matches, nothing changes
    // and the next check fails.
    for (QAction* action : menu->actions()) {
        if (action->text() == choice) {
            action->trigger();
        }
    }
    QVERIFY2(shown().contains(shownLine), qPrintable(shown().left(400)));
    // A new encoding changes only the box. The stored report keeps its bytes.
    QCOMPARE(m_dlg->ReportText(), report); // the bytes stay as they are

    reportBox()->setFocus();
    QTest::keySequence(reportBox(), QKeySequence::SelectAll);
    QTest::keySequence(reportBox(), QKeySequence::Copy);
    const QString copied = QApplication::clipboard()->text();
    if (choice == "UTF-8") {
        // The copy of the UTF-8 reading holds U+FFFD replacement characters where the box shows
        // <xNN> marks.
        QVERIFY(copied.contains(QStringLiteral("\uFFFD\uFFFD")));
    } else {
        QVERIFY(copied.contains(shownLine));
    }
}

// Below the line report, the errors and warnings of the game's reading, and never "No errors found." above
// one of them: a CUSTOM button the game does not know, and real menus the game crashes on or cuts off.
void TestMainDlg::reportEndsWithWhatTheGameMakesOfTheFile_data() {
    // A name ending in ".txt" is a real menu copied from the corpus folder, and anything else is
    // written as the menu's text.
    QTest::addColumn<QString>("menu"); // a real menu's file name, or the text itself
    QTest::addColumn<QString>("line");
    // The first row's menu uses CUSTOM with a button name the game does not know.
    QTest::newRow("unknown CUSTOM button")
        << "CUSTOM \"1\" \"Team\" \"!NOPE\"\n{\n\"1\" \"T\" \"jointeam 1\"\n}\n"
        << "Line 1, error: The game crashes here: it does not know the CUSTOM button \"!NOPE\"";
    QTest::newRow("a } too many") << "pzwboy__Counter-Strike__cstrike__commandmenu.txt"
                                  << "Line 204, error: The game crashes here: this } closes a menu where none is open";
    QTest::newRow("cut off") << "hXR16F__Counter-Strike-1.6-Command-Menu__files__cstrike__commandmenu.txt"
                             << "Line 467, error: The game stops reading after this }";
}

void TestMainDlg::reportEndsWithWhatTheGameMakesOfTheFile() {
    QFETCH(QString, menu);
    QFETCH(QString, line);
    const QString target = m_folder->filePath("commandmenu.txt");
    if (menu.endsWith(".txt")) {
        const QString real = QStringLiteral(QUORVEL_REAL_CORPUS_DIR "/") + menu;
        if (!QFile::exists(real)) {
            // The test is skipped, not failed, when the corpus is not present on this machine.
            QSKIP(qPrintable("the real menu files are not here: " + real));
        }
        QVERIFY(QFile::copy(real, target));
    } else {
        WriteFile(target, menu.toUtf8());
    }
    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());

    reportBox()->setFocus();
    QTest::keySequence(reportBox(), QKeySequence::SelectAll);
    QTest::keySequence(reportBox(), QKeySequence::Copy);
    const QString copied = QApplication::clipboard()->text();
    // The game's section must come after the start of the report (index above 0). The expected
    // finding must come after that heading.
    const qsizetype section = copied.indexOf(QStringLiteral("What the game makes of this file:"));
    QVERIFY2(section > 0, qPrintable(copied.right(400)));
    QVERIFY2(copied.indexOf(line, section) > section, qPrintable(copied.mid(section, 600)));
    // A file the game cannot read whole is never called free of errors, even when the line report
    // finds nothing.
    QVERIFY(!copied.contains(QStringLiteral("No errors found.")));
}

// Alt and the first letter of a menu title open that menu and F10 reaches the menu bar, wherever the focus
// is; no Alt combination types into the report box.
void TestMainDlg::menuKeys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("menu"); // the title whose menu opens, or "bar" for the bar alone
    // Every key is tried from the report box and from both buttons. The Game menu has no row here,
    // and keyboardTableOfTheHelpPage tries Alt+G.
    for (const char* focus : {"IDC_REPORT", "IDOK", "IDC_OPEN_IN_NOTEPAD"}) {
        QTest::addRow("Alt+F, focus on %s", focus) << focus << (Qt::ALT | Qt::Key_F) << "File";
        QTest::addRow("Alt+V, focus on %s", focus) << focus << (Qt::ALT | Qt::Key_V) << "View";
        QTest::addRow("Alt+E, focus on %s", focus) << focus << (Qt::ALT | Qt::Key_E) << "Encoding";
        QTest::addRow("Alt+H, focus on %s", focus) << focus << (Qt::ALT | Qt::Key_H) << "Help";
        QTest::addRow("F10, focus on %s", focus) << focus << QKeyCombination(Qt::Key_F10) << "bar";
        // No menu title begins with X, so Alt+X must open nothing and highlight no title.
        QTest::addRow("Alt+X, focus on %s", focus) << focus << (Qt::ALT | Qt::Key_X) << "";
    }
}

void TestMainDlg::menuKeys() {
    QFETCH(QString, focus);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, menu);
    QWidget* focused = m_dlg->findChild<QWidget*>(focus);
    focused->setFocus();
    auto* bar = m_dlg->findChild<QMenuBar*>();
    // The combination is split back into a key and modifiers for QTest.
    QTest::keyClick(focused, key.key(), key.keyboardModifiers());
    // Before the menu is looked at, the box must still show the introduction: no Alt combination
    // or F10 types a character.
    QCOMPARE(shown(), quorvel::app::ReportToDisplayText(kIntroduction));
    // An open menu is the active popup widget.
    QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu.isEmpty()) {
        QVERIFY(open == nullptr);
        QVERIFY(bar->activeAction() == nullptr);
    } else if (menu == "bar") {
        QVERIFY(open == nullptr);
        QVERIFY(bar->activeAction() != nullptr);
        // F10 highlights the first title, File, without opening its menu.
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("File"));
    } else {
        QVERIFY(open != nullptr);
        QCOMPARE(open->title(), menu);
        open->close();
    }
    // The titles show no mnemonic mark.
    for (QAction* title : bar->actions()) {
        // The titles carry no "&" mnemonic mark, so the Alt letters come from the window and not
        // from the text.
        QVERIFY(!title->text().contains(u'&'));
    }
}

// Alt with a letter no menu begins with opens nothing; the Escape that follows backs out of it, not out of
// the program, and the next Escape ends the window.
void TestMainDlg::escapeAfterAnAltKeyThatOpenedNoMenu() {
    // Counted across both focus widgets: after each Alt+X and Escape pair, the window must not
    // have finished.
    QSignalSpy finished(m_dlg.get(), &QDialog::finished);
    for (const char* focus : {"IDOK", "IDC_REPORT"}) {
        QWidget* focused = m_dlg->findChild<QWidget*>(focus);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_X, Qt::AltModifier);
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(finished.size(), 0);
    }
    // A further Escape, with nothing open, ends the window once.
    QTest::keyClick(m_dlg->focusWidget(), Qt::Key_Escape);
    QCOMPARE(finished.size(), 1);
}

// Every key of the help page's keyboard table does what its row says. The table is read from the page, so
// a key added there without a check here fails.
void TestMainDlg::keyboardTableOfTheHelpPage() {
    // QUORVEL_HELP_PAGE is a path given at build time, and the table is read from the source page.
    QFile page(QStringLiteral(QUORVEL_HELP_PAGE));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const qsizetype table = html.indexOf(QStringLiteral("<h2 id=\"keyboard\">"));
    QVERIFY(table >= 0);
    // The rows are taken from the keyboard heading to the first "</table>" after it.
    const QString rows = html.mid(table, html.indexOf(QStringLiteral("</table>"), table) - table);
    QStringList keys;
    static const QRegularExpression firstCell(QStringLiteral("<tr><td>([^<]*)</td>"));
    for (auto match = firstCell.globalMatch(rows); match.hasNext();) {
        // The first cell of each row may name several keys. They are split at commas and at the
        // whole word "or", so "Enter or Space" would give "Enter" and "Space" after trimming.
        for (QString key : match.next().captured(1).split(QRegularExpression(QStringLiteral(",|\\bor\\b")))) {
            key = key.trimmed();
            if (!key.isEmpty()) {
                keys.append(key);
            }
        }
    }
    // At least 10 keys must be read, so a table the pattern fails to match cannot pass with
    // nothing checked.
    QVERIFY(keys.size() >= 10);

    auto* bar = m_dlg->findChild<QMenuBar*>();
    const auto widget = [&](const char* name) { return m_dlg->findChild<QWidget*>(name); };
    const auto press = [&](const char* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        widget(focus)->setFocus();
        QTest::keyClick(widget(focus), key, modifiers);
    };
    // Opens a menu by Alt and its letter from the Start Check button, checks its title and closes
    // it again.
    const auto openMenu = [&](Qt::Key letter, const QString& title) {
        press("IDOK", letter, Qt::AltModifier);
        QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(open != nullptr && open->title() == title, qPrintable(title));
        open->close();
    };
    // For keys that end the window. Exactly one finished signal is expected, then a new window on
    // the same desktop is shown, so the keys after it have a window to act on.
    const auto ends = [&](const std::function<void()>& act) {
        QSignalSpy finished(m_dlg.get(), &QDialog::finished);
        act();
        QCOMPARE(finished.size(), 1);
        // A new window for the keys after it.
        m_dlg = std::make_unique<CMainDlg>(m_desktop);
        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        // The old menu bar went with the old window, so the pointer that openMenu and the F10
        // check use is read again.
        bar = m_dlg->findChild<QMenuBar*>();
    };
    const std::map<QString, std::function<void()>> checks = {
        {"Enter",
         [&] {
             press("IDC_REPORT", Qt::Key_Return);
             // The check may already have finished by now. Either it is still running or its
             // report has begun, and the test then waits for it to end.
             QVERIFY(m_dlg->IsChecking() || m_dlg->ReportText().starts_with("Checking"));
             QTRY_VERIFY(!m_dlg->IsChecking());
         }},
        {"Space",
         [&] {
             press("IDC_OPEN_IN_NOTEPAD", Qt::Key_Space);
             // The desktop is never cleared in this test, so calls add up across keys. Space and
             // F1 each expect one call because each appears once in the table.
             QTRY_COMPARE(CallsOf(m_desktop, "openInTextEditor").size(), std::size_t(1));
         }},
        {"Tab",
         [&] {
             press("IDOK", Qt::Key_Tab);
             QCOMPARE(QApplication::focusWidget(), widget("IDC_REPORT"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QCOMPARE(QApplication::focusWidget(), widget("IDC_OPEN_IN_NOTEPAD"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QCOMPARE(QApplication::focusWidget(), widget("IDC_MENU_PREVIEW"));
         }},
        {"Shift+Tab",
         [&] {
             // Qt reports Shift+Tab as Key_Backtab with the Shift modifier.
             press("IDC_REPORT", Qt::Key_Backtab, Qt::ShiftModifier);
             QCOMPARE(QApplication::focusWidget(), widget("IDOK"));
         }},
        {"Escape", [&] { ends([&] { press("IDOK", Qt::Key_Escape); }); }},
        // The desktop turns Alt+F4 into a close request of the window.
        {"Alt+F4", [&] { ends([&] { QVERIFY(m_dlg->close()); }); }},
        {"F1",
         [&] {
             press("IDOK", Qt::Key_F1);
             QCOMPARE(CallsOf(m_desktop, "openHelpPage").size(), std::size_t(1));
         }},
        {"Alt+F", [&] { openMenu(Qt::Key_F, "File"); }},
        {"Alt+V", [&] { openMenu(Qt::Key_V, "View"); }},
        {"Alt+G", [&] { openMenu(Qt::Key_G, "Game"); }},
        {"Alt+E", [&] { openMenu(Qt::Key_E, "Encoding"); }},
        {"Alt+H", [&] { openMenu(Qt::Key_H, "Help"); }},
        {"F10",
         [&] {
             press("IDOK", Qt::Key_F10);
             QVERIFY(bar->activeAction() != nullptr);
             // Escape leaves the bar, and only the bar.
             QTest::keyClick(bar, Qt::Key_Escape);
             QVERIFY(bar->activeAction() == nullptr);
             QVERIFY(m_dlg->isVisible());
         }},
        {"Alt alone",
         [&] {
             widget("IDOK")->setFocus();
             // A tap of Alt, as the window hears it.
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
             for (QKeyEvent* event : {&down, &up}) {
                 QApplication::sendEvent(m_dlg.get(), event);
             }
             QVERIFY(bar->activeAction() != nullptr);
             // Escape leaves the bar, and only the bar.
             QTest::keyClick(bar, Qt::Key_Escape);
             QVERIFY(bar->activeAction() == nullptr);
             QVERIFY(m_dlg->isVisible());
         }},
    };
    // The keys are tried in table order. A key with no check fails by name.
    for (const QString& key : keys) {
        const auto check = checks.find(key);
        QVERIFY2(check != checks.end(), qPrintable("the table names a key this test does not know: " + key));
        check->second();
        // A QVERIFY inside a check returns only from its lambda. The test's failure state is
        // therefore read after each key, stopping at the first key that fails.
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable("the key " + key + " does not do what the table says"));
        }
    }
}

// Folders and files named in another encoding than the desktop's (Latin-1 bytes on a UTF-8 system) are
// opened and named by their bytes, however they were chosen.
void TestMainDlg::namesKeepTheirBytes_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("started in the folder") << "start";
    QTest::newRow("named on the command line") << "argument";
    QTest::newRow("file dialog") << "dialog";
    QTest::newRow("dropped") << "drop";
}

void TestMainDlg::namesKeepTheirBytes() {
    QFETCH(QString, how);
    namespace fs = std::filesystem;
    // std::filesystem keeps path bytes as they are. The folder name carries a byte that is not
    // valid UTF-8 after the temporary folder's encoded path.
    const fs::path folder = fs::path(QFile::encodeName(m_folder->path()).toStdString()) / "caf\xE9";
    // "start" uses the default name inside the folder. The other rows use a file name with the
    // same byte.
    const std::string fileName = how == "start" ? "commandmenu.txt" : "bad\xE9name.txt";
    const fs::path file = folder / fileName;
    fs::create_directories(folder);
    // The file is written as raw bytes with a one-line menu that checks clean.
    std::ofstream(file, std::ios::binary) << "\"1\" \"a\"\n";
    // QTemporaryDir cannot name what it did not make.
    const auto removeFolder = qScopeGuard([&] {
        std::error_code error;
        fs::remove_all(folder, error);
    });

    if (how == "start" || how == "argument") {
        m_dlg.reset();
        // "start" runs the application inside the folder. "argument" runs it from the temporary
        // folder with a relative path that names the folder's bytes.
        fs::current_path(how == "start" ? folder
                                        : fs::path(QFile::encodeName(m_folder->path()).toStdString()));
        RecordingDesktop desktop;
        CMainApp app(desktop);
        if (how == "argument") {
            app.m_strStartMenu = "caf\xE9/" + fileName;
        }
        std::string report;
        QTimer::singleShot(0, this, [&] {
            const auto closeModal = RejectModalAtExit();
            auto* dlg = qobject_cast<CMainDlg*>(QApplication::activeModalWidget());
            if (!dlg) {
                return;
            }
            dlg->OnCommand(res::IDOK);
            WaitForCheck(dlg);
            report = dlg->ReportText();
        });
        app.InitInstance();
        // The report must name the file by its original bytes, both in its path and in its name.
        QCOMPARE(report, EngineReport(file.string(), fileName));
        QVERIFY2(report.ends_with("No errors found."), report.c_str());
        return;
    }
    if (how == "dialog") {
        // Qt's dialog gives the name as it shows it, with replacement characters.
        m_dlg->SetFileDialogAnswer([&](QWidget*) { return std::optional(QFile::decodeName(file.c_str())); });
        menuItem("ID_FILE_SELECTMENUTOCHECK")->trigger();
    } else {
        QMimeData data;
        // The raw bytes are percent-encoded into a file URL, keeping "/" as the separator, so no
        // decoding takes place before the window reads the URL.
        data.setUrls({QUrl(QStringLiteral("file://") +
                           QString::fromLatin1(QByteArray(file.c_str()).toPercentEncoding("/")))});
        const QPoint centre = m_dlg->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_dlg.get(), &enter);
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_dlg.get(), &drop);
    }
    // Whichever way the file was chosen, the stored path, the name and the current folder all hold
    // the original bytes.
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuPath, file.string());
    QCOMPARE(m_dlg->Core().MenuFiles().g_menuFileName, fileName);
    QCOMPARE(fs::current_path(), folder);
    // The box shows the folder and file names as decoded for display.
    QVERIFY(shown().contains(QStringLiteral("caf\u00E9/bad\u00E9name.txt")));
    QTest::mouseClick(button("IDOK"), Qt::LeftButton);
    WaitForCheck(m_dlg.get());
    QCOMPARE(m_dlg->ReportText(), EngineReport(file.string(), fileName));
    QVERIFY(shown().startsWith(QStringLiteral("Checking bad\u00E9name.txt . . .")));
}

// QTEST_MAIN makes the QApplication and runs every test slot. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainDlg)
#include "test_main_dlg.moc"
