// The Menu Preview on Qt's offscreen platform: the buttons as the game shows them, a submenu opening beside
// its button, the command of the button pointed at, a finding selecting its button and showing its line,
// and the preview following Start Check in the main window, filled from the check's own read of the file.
#include "app/qt/main_dlg.h"
#include "app/qt/menu_preview.h"
#include "platform/fake/recording_desktop.h"
#include "res/resource.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using quorvel::app::CMainDlg;
using quorvel::app::CMenuPreview;

namespace {

// A submenu, a second button with the key 1 (clashes), and a button with no key to press.
constexpr char kMenu[] =
    "\"1\" \"Chat\"\n{\n\t\"1\" \"Hello\" \"say hello\"\n\t\"2\" \"Bye\" \"say bye\"\n}\n"
    "\"1\" \"Again\" \"say again\"\n\"*\" \"Quit\" \"quit\"\n";

// The indexes of the tree's buttons, in file order.
constexpr int kChat = 0, kHello = 1, kBye = 2, kAgain = 3, kQuit = 4;

} // namespace

class TestMenuPreview : public QObject {
    Q_OBJECT
private slots:
    void showsTheTopLevelAsTheGameDraws();
    void submenuOpensBesideItsButton();
    void findingSelectsItsButtonAndShowsItsLine();
    void submenuStartsAtItsButtonsRow();
    void findingScrollsItsButtonIntoView();
    void findingLinesStayInsideTheWindow();
    void followsStartCheck();
    void fillsFromTheCheckOfAPipe();
    void cancelledCheckOffersToCheckAgain();
};

void TestMenuPreview::showsTheTopLevelAsTheGameDraws() {
    CMenuPreview preview;
    preview.SetMenuFile("commandmenu.txt", kMenu);
    QVERIFY(preview.ButtonWidget(kChat));
    QCOMPARE(preview.ButtonWidget(kChat)->text(), QStringLiteral("  1  Chat  \u25B8"));
    QCOMPARE(preview.ButtonWidget(kAgain)->text(), QStringLiteral("  1  Again"));
    QCOMPARE(preview.ButtonWidget(kQuit)->text(), QStringLiteral("  *  Quit"));
    // The submenu's buttons stay closed until their button is pointed at.
    QVERIFY(!preview.ButtonWidget(kHello));
    QVERIFY(preview.findChild<QLabel*>("summary")->text().contains("5 buttons in 2 menus"));
}

void TestMenuPreview::submenuOpensBesideItsButton() {
    CMenuPreview preview;
    preview.SetMenuFile("commandmenu.txt", kMenu);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    QTest::mouseClick(preview.ButtonWidget(kChat), Qt::LeftButton);
    QPushButton* hello = preview.ButtonWidget(kHello);
    QVERIFY(hello);
    QCOMPARE(hello->text(), QStringLiteral("  1  Hello"));
    QVERIFY(preview.ButtonWidget(kBye));
    // Beside its button, in the next column.
    QTRY_VERIFY(hello->isVisible());
    QVERIFY(hello->mapTo(&preview, QPoint()).x() >
            preview.ButtonWidget(kChat)->mapTo(&preview, QPoint()).x());

    // Pointing at a button shows its command below; pointing at a top-level button closes the submenu.
    preview.PointAt(kHello);
    QVERIFY(preview.findChild<QLabel*>("command")->text().contains("say hello"));
    preview.PointAt(kAgain);
    QVERIFY(preview.findChild<QLabel*>("command")->text().contains("say again"));
    QVERIFY(!preview.ButtonWidget(kHello));
}

void TestMenuPreview::findingSelectsItsButtonAndShowsItsLine() {
    CMenuPreview preview;
    preview.SetMenuFile("commandmenu.txt", kMenu);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    auto* findings = preview.findChild<QListWidget*>("findings");
    QCOMPARE(findings->count(), 2);
    QVERIFY(findings->item(0)->text().startsWith("Line 6: warning QV411:"));
    QVERIFY(findings->item(1)->text().startsWith("Line 7: note QV412:"));

    QTest::mouseClick(findings->viewport(), Qt::LeftButton, {},
                      findings->visualItemRect(findings->item(0)).center());
    QCOMPARE(preview.SelectedButton(), kAgain);
    QVERIFY(preview.ButtonWidget(kAgain)->isChecked());
    QCOMPARE(preview.findChild<QLabel*>("line")->text(),
             QStringLiteral("Line 6: \"1\" \"Again\" \"say again\""));

    // A finding in a submenu opens it to select its button.
    preview.SetMenuFile("commandmenu.txt", "\"1\" \"Chat\"\n{\n\t\"*\" \"Hello\" \"say hello\"\n}\n");
    findings->setCurrentRow(0);
    QCOMPARE(preview.SelectedButton(), 1);
    QVERIFY(preview.ButtonWidget(1));
    QVERIFY(preview.ButtonWidget(1)->isChecked());
    QVERIFY(preview.ButtonWidget(0)->isChecked()); // the button whose submenu is open
}

// A submenu opened from the third button starts level with that button, not at the top row.
void TestMenuPreview::submenuStartsAtItsButtonsRow() {
    CMenuPreview preview;
    preview.SetMenuFile("commandmenu.txt", "\"1\" \"A\" \"say a\"\n\"2\" \"B\" \"say b\"\n\"3\" \"Sub\"\n{\n"
                                           "\"1\" \"X\" \"say x\"\n}\n");
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.PointAt(2);
    QPushButton* opener = preview.ButtonWidget(2);
    QPushButton* first = preview.ButtonWidget(3);
    QVERIFY(opener && first);
    QTRY_VERIFY(first->isVisible());
    QTRY_COMPARE(first->mapTo(&preview, QPoint()).y(), opener->mapTo(&preview, QPoint()).y());
    QVERIFY(first->mapTo(&preview, QPoint()).x() >= opener->mapTo(&preview, QPoint(opener->width(), 0)).x());
    // Its label is drawn whole: the column is as wide as the label.
    QVERIFY(opener->fontMetrics().horizontalAdvance(opener->text()) < opener->width());
}

// A finding of a button far down a long menu brings the button into view.
void TestMenuPreview::findingScrollsItsButtonIntoView() {
    std::string menu;
    for (int i = 0; i < 60; ++i) {
        menu += "\"" + std::to_string(i % 9 + 1) + "\" \"Button " + std::to_string(i) + "\" \"say " +
                std::to_string(i) + "\"\n";
    }
    menu += "\"*\" \"Last\" \"say last\"\n";
    CMenuPreview preview;
    preview.SetMenuFile("commandmenu.txt", menu);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* findings = preview.findChild<QListWidget*>("findings");
    auto* scroll = preview.findChild<QScrollArea*>("columns");
    QPushButton* last = preview.ButtonWidget(60);
    QVERIFY(last);
    const auto inView = [&] {
        QPushButton* button = preview.ButtonWidget(60);
        const QRect shown(button->mapTo(scroll->viewport(), QPoint()), button->size());
        return scroll->viewport()->rect().contains(shown);
    };
    QVERIFY(!inView());
    findings->setCurrentRow(findings->count() - 1);
    QCOMPARE(preview.SelectedButton(), 60);
    QTRY_VERIFY(inView());
}

// A finding's line wraps inside the list, never past it, and shows whole on hover.
void TestMenuPreview::findingLinesStayInsideTheWindow() {
    CMenuPreview preview;
    preview.SetMenuFile("commandmenu.txt", "\"1\" \"" + std::string(40, 'x') + "\" \"say " +
                                               std::string(300, 'y') + "\"\n\"1\" \"b\" \"say b\"\n");
    preview.resize(400, 500);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* findings = preview.findChild<QListWidget*>("findings");
    QVERIFY(findings->count() > 0);
    QCOMPARE(findings->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < findings->count(); ++row) {
        QListWidgetItem* item = findings->item(row);
        QCOMPARE(item->toolTip(), item->text());
        QVERIFY(findings->visualItemRect(item).right() <= findings->viewport()->width());
    }
    QVERIFY(preview.width() < 600);
}

void TestMenuPreview::followsStartCheck() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("commandmenu.txt");
    const auto write = [&](const char* bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write(kMenu);

    quorvel::platform::RecordingDesktop desktop;
    CMainDlg dlg(desktop);
    dlg.SelectMenu(QFile::encodeName(path).toStdString());
    // The button beside Open Menu in Notepad holds its text, in the space before the tip's frame.
    QPushButton* button = dlg.findChild<QPushButton*>("IDC_MENU_PREVIEW");
    QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
    QTest::mouseClick(button, Qt::LeftButton);
    CMenuPreview* preview = dlg.MenuPreview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    // Filled by the check the preview starts, on its thread.
    QTRY_COMPARE(preview->Reading().tree.buttons.size(), 5u);

    write("\"1\" \"Only\" \"say only\"\n");
    dlg.OnCommand(quorvel::res::IDOK);
    QTRY_COMPARE(preview->Reading().tree.buttons.size(), 1u);
    QCOMPARE(preview->ButtonWidget(0)->text(), QStringLiteral("  1  Only"));

    // The menu item reaches the same window.
    dlg.findChild<QAction*>("ID_VIEW_MENUPREVIEW")->trigger();
    QCOMPARE(dlg.MenuPreview(), preview);
}

// A named pipe can be read once: the preview shows the reading the check made of those bytes.
void TestMenuPreview::fillsFromTheCheckOfAPipe() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.filePath("commandmenu.txt"));
    QCOMPARE(mkfifo(path.constData(), 0600), 0);
    std::thread writer([&] {
        QFile pipe(QString::fromLocal8Bit(path));
        if (pipe.open(QIODevice::WriteOnly)) {
            pipe.write(kMenu);
        }
    });
    // Should the check never read the pipe, a reader of our own lets the writer end before the test does.
    struct JoinWriter {
        std::thread& writer;
        const QByteArray& path;
        ~JoinWriter() {
            const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
            writer.join();
            if (fd >= 0) {
                ::close(fd);
            }
        }
    } joinWriter{writer, path};

    quorvel::platform::RecordingDesktop desktop;
    CMainDlg dlg(desktop);
    dlg.SelectMenu(path.toStdString());
    dlg.findChild<QAction*>("ID_VIEW_MENUPREVIEW")->trigger();
    CMenuPreview* preview = dlg.MenuPreview();
    QVERIFY(preview);
    QTRY_COMPARE(preview->Reading().tree.buttons.size(), 5u);
    // The line of a finding comes from the bytes the check read.
    auto* findings = preview->findChild<QListWidget*>("findings");
    QVERIFY(findings->count() > 0);
    findings->setCurrentRow(0);
    QVERIFY(!preview->findChild<QLabel*>("line")->text().isEmpty());
}

// Opened on a pipe nobody writes to, the preview says that it waits for the check; the check cancelled, it
// says so and offers Check Again instead of running the check again behind an empty window.
void TestMenuPreview::cancelledCheckOffersToCheckAgain() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("commandmenu.txt");
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    quorvel::platform::RecordingDesktop desktop;
    CMainDlg dlg(desktop);
    dlg.SelectMenu(QFile::encodeName(path).toStdString());
    QAction* open = dlg.findChild<QAction*>("ID_VIEW_MENUPREVIEW");
    open->trigger();
    CMenuPreview* preview = dlg.MenuPreview();
    QVERIFY(preview);
    auto* summary = preview->findChild<QLabel*>("summary");
    auto* checkAgain = preview->findChild<QPushButton*>("checkAgain");
    QVERIFY2(summary->text().startsWith("Checking commandmenu.txt"), qPrintable(summary->text()));
    QVERIFY(!checkAgain->isVisible());

    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTRY_VERIFY2(summary->text().startsWith("The last check of commandmenu.txt was cancelled"),
                 qPrintable(summary->text()));
    QVERIFY(checkAgain->isVisible());
    QVERIFY(preview->Reading().tree.buttons.empty());
    open->trigger();
    QVERIFY(!dlg.IsChecking());
    QVERIFY(summary->text().startsWith("The last check of"));

    QVERIFY(QFile::remove(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kMenu);
    file.close();
    QTest::mouseClick(checkAgain, Qt::LeftButton);
    QTRY_COMPARE(preview->Reading().tree.buttons.size(), 5u);
    QVERIFY(!checkAgain->isVisible());
}

QTEST_MAIN(TestMenuPreview)
#include "test_menu_preview.moc"
