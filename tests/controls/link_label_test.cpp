/*
 * Drives a CLinkLabel inside a real, shown host window, with a RecordingDesktop receiving and
 * recording whatever the label asks the desktop to do. Each test function builds a fresh host and
 * label through makeLabel, sends synthetic mouse, timer and help events, and then reads the
 * label's hover, launch and followed state, its geometry and colours, its grabbed pixels, and the
 * desktop's recorded calls. init resets the desktop before each test, and cleanup destroys the
 * host, which deletes the label as its Qt child. ProbedLabel counts paints so a test can prove
 * that an action caused no repaint, and Host collects the regions it was asked to repaint.
 */
#include "controls/qt/link_label.h"
#include "platform/fake/recording_desktop.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QStyleHints>
#include <QTest>
#include <QTimerEvent>
#include <QToolTip>
#include <QWidget>

#include <memory>

using quorvel::controls::CLinkLabel;
using quorvel::platform::RecordingDesktop;
using Call = RecordingDesktop::Call;

namespace {

// Compared by rgb() with TextColour and with grabbed pixels, so the label must use exactly these
// values for normal, visited and hovered text.
const QColor kLink(0, 0, 238);
const QColor kVisited(85, 26, 139);
const QColor kHover(255, 0, 0);

// Counts its paints, and optionally has no hand cursor.
class ProbedLabel : public CLinkLabel {
public:
    // With hasHand false, SystemHandCursor yields nullopt, which lets a test check that the label
    // then leaves the cursor unset.
    explicit ProbedLabel(quorvel::platform::Desktop& desktop, QWidget* parent = nullptr, bool hasHand = true)
        : CLinkLabel(desktop, parent), m_hasHand(hasHand) {}
    int paints = 0;

protected:
    // Counts first and then delegates, so drawing still happens; a test compares this count before
    // and after an action.
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        CLinkLabel::paintEvent(event);
    }
    std::optional<QCursor> SystemHandCursor() const override {
        return m_hasHand ? CLinkLabel::SystemHandCursor() : std::nullopt;
    }

private:
    bool m_hasHand;
};

// The window the label sits in; it records what it was asked to repaint.
class Host : public QWidget {
public:
    // The union of every region asked for; a test empties it before an action and then checks what
    // the action covered.
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

// A full scan that stops at the first pixel whose rgb() matches, so alpha is ignored; an empty
// image gives false.
bool hasPixel(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class LinkLabelTest : public QObject {
    Q_OBJECT

private:
    RecordingDesktop m_desktop;
    std::unique_ptr<Host> m_host;
    // Owned by m_host through Qt parenting; cleanup clears it after the host is gone, so it never
    // outlives its label.
    ProbedLabel* m_label = nullptr;

    // A shown window holding an attached link label with `caption` at 20,30 and 300x40.
    void makeLabel(const QString& caption, Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop,
                   bool hasHand = true) {
        // Replacing m_host deletes the previous host together with its label, which is why
        // handCursor can call makeLabel twice.
        m_host = std::make_unique<Host>();
        m_host->resize(400, 200);
        m_label = new ProbedLabel(m_desktop, m_host.get(), hasHand);
        m_label->setText(caption);
        m_label->setAlignment(alignment);
        m_label->setGeometry(20, 30, 300, 40);
        // The attach step: the tests show that it fits the geometry to the caption and takes the
        // caption as the address.
        m_label->PreSubclassWindow();
        m_host->show();
        // A failing QVERIFY here returns only from this helper, not from the calling test.
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void moveOver(const QPoint& local) {
        // The real cursor is moved as well, so that a later timer tick sees the pointer where this
        // move left it.
        QCursor::setPos(m_label->mapToGlobal(local));
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(m_label->mapToGlobal(local)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_label, &move);
    }
    // One hover timer tick with the pointer at `local`.
    void tickAt(const QPoint& local) {
        QCursor::setPos(m_label->mapToGlobal(local));
        // The timer event is sent straight to the label, so the tick takes effect at once instead
        // of after a timer interval.
        QTimerEvent tick(1);
        QApplication::sendEvent(m_label, &tick);
    }
    void click() { QTest::mouseClick(m_label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2)); }
    QImage grabbed() { return m_label->grab().toImage(); }
    // Writes name.png into that folder only when the variable is set; otherwise this does nothing.
    void saveScreenshot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            m_host->grab().save(dir + "/" + name + ".png");
        }
    }

private slots:
    void init() { m_desktop = RecordingDesktop{}; }
    void cleanup() {
        m_host.reset();
        m_label = nullptr;
    }

    void fitsToItsCaptionOnAttach_data() {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("centred") << Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("right") << Qt::Alignment(Qt::AlignRight | Qt::AlignTop);
        QTest::newRow("left, vertically centred") << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void fitsToItsCaptionOnAttach() {
        QFETCH(Qt::Alignment, alignment);
        makeLabel("Read the Quorvel help page", alignment);
        QFont underline = m_label->font();
        underline.setUnderline(true);
        const QFontMetrics metrics(underline);
        const int w = metrics.horizontalAdvance(m_label->text());
        const int h = metrics.height();
        const QRect fitted = m_label->geometry();
        if (alignment & Qt::AlignHCenter) {
            // Integer halving: for w = 181, d = 59, giving left 79 and width 182, one pixel wider
            // than the caption.
            const int d = (300 - w) / 2;
            QCOMPARE(fitted.left(), 20 + d);
            QCOMPARE(fitted.width(), 300 - 2 * d);
        } else if (alignment & Qt::AlignRight) {
            QCOMPARE(fitted.left() + fitted.width(), 320);
            QCOMPARE(fitted.width(), w);
        } else {
            QCOMPARE(fitted.left(), 20);
            QCOMPARE(fitted.width(), w);
        }
        if (alignment & Qt::AlignVCenter) {
            // For h = 16, d = 12, giving top 42 and height 16.
            const int d = (40 - h) / 2;
            QCOMPARE(fitted.top(), 30 + d);
            QCOMPARE(fitted.height(), 40 - 2 * d);
        } else {
            QCOMPARE(fitted.top(), 30);
            QCOMPARE(fitted.height(), h);
        }
        // The address fits the label again, to the same caption.
        m_label->SetLinkURL("https://example.org/a/much/longer/address/than/the/caption");
        QCOMPARE(m_label->geometry(), fitted);
    }

    void attachingTakesTheCaptionAsAddress() {
        makeLabel("Quorvel help");
        QCOMPARE(m_label->LinkURL(), QString("Quorvel help"));
        QCOMPARE(m_label->toolTip(), QString("Quorvel help"));
        // The underline appears only while the pointer hovers.
        QVERIFY(!m_label->font().underline());
        m_label->SetLinkURL("file:///usr/share/quorvel/readme.html");
        QCOMPARE(m_label->text(), QString("Quorvel help"));
        QCOMPARE(m_label->toolTip(), QString("file:///usr/share/quorvel/readme.html"));
    }

    void addressBeforeAttachingOnlyStored() {
        // Has no parent and is not attached, so SetLinkURL only stores the address: the geometry
        // is unchanged and there is no tooltip.
        CLinkLabel label(m_desktop);
        label.setGeometry(0, 0, 300, 40);
        label.SetLinkURL("https://example.org/");
        QCOMPARE(label.geometry(), QRect(0, 0, 300, 40));
        QVERIFY(label.toolTip().isEmpty());
        // An empty caption becomes the address, and the label fits it.
        label.PreSubclassWindow();
        QCOMPARE(label.text(), QString("https://example.org/"));
        QCOMPARE(label.toolTip(), QString("https://example.org/"));
        QCOMPARE(label.width(), label.fontMetrics().horizontalAdvance(label.text()));
    }

    void tooltipShowsTheAddress() {
        makeLabel("Quorvel help");
        m_label->SetLinkURL("https://example.org/");
        QHelpEvent inside(QEvent::ToolTip, QPoint(2, 2), m_label->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(m_label, &inside);
        // Polls while processing events until the tip is shown.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("https://example.org/"));
        QToolTip::hideText();
    }

    void handCursor() {
        makeLabel("link");
        QVERIFY(m_label->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(m_label->cursor().shape(), Qt::PointingHandCursor);
        makeLabel("link", Qt::AlignLeft, /*hasHand=*/false);
        QVERIFY(!m_label->testAttribute(Qt::WA_SetCursor));
    }

    void hoverStartsOnceAndEndsOutside_data() {
        QTest::addColumn<QPoint>("outside");
        // The right and bottom rows are set at run time, because the label's size is known only
        // after makeLabel; the left row uses x = -1 directly.
        QTest::newRow("right edge") << QPoint(-1, 0); // replaced by the label's width below
        QTest::newRow("bottom edge") << QPoint(0, -1);
        QTest::newRow("left of it") << QPoint(-1, 2);
    }
    void hoverStartsOnceAndEndsOutside() {
        QFETCH(QPoint, outside);
        makeLabel("Quorvel help");
        const QRect rect = m_label->rect();
        if (QTest::currentDataTag() == QByteArray("right edge")) {
            // x equal to the width is the first column past the label, since rect() covers 0 to
            // width - 1.
            outside = QPoint(rect.width(), 2);
        } else if (QTest::currentDataTag() == QByteArray("bottom edge")) {
            outside = QPoint(2, rect.height());
        }

        QVERIFY(!m_label->IsHover());
        moveOver(QPoint(3, 3));
        QVERIFY(m_label->IsHover());
        QVERIFY(m_label->IsHoverTimerActive());
        QVERIFY(m_label->font().underline());
        QCOMPARE(m_label->TextColour(), kHover);
        // Handles the pending paints first, so the count below measures only the moves that
        // follow.
        QCoreApplication::processEvents();

        // Moving on inside the label changes nothing and repaints nothing.
        const int paints = m_label->paints;
        moveOver(QPoint(5, 4));
        // The bottom-right pixel is still inside the label.
        tickAt(QPoint(rect.width() - 1, rect.height() - 1));
        QCoreApplication::processEvents();
        QCOMPARE(m_label->paints, paints);
        QVERIFY(m_label->IsHover());

        m_host->painted = QRegion();
        tickAt(outside);
        QVERIFY(!m_label->IsHover());
        QVERIFY(!m_label->IsHoverTimerActive());
        QVERIFY(!m_label->font().underline());
        QCOMPARE(m_label->TextColour(), kLink);
        // The repaint reaches 10 pixels below the label.
        QTRY_VERIFY(m_host->painted.contains(m_label->geometry().adjusted(0, 0, 0, 10)));
    }

    void hoverTimerRunsEveryTenthOfASecond() {
        makeLabel("Quorvel help");
        moveOver(QPoint(3, 3));
        // No event is sent here, so only the label's own running hover timer can notice that the
        // pointer has left; the wait allows 2 seconds.
        QCursor::setPos(m_host->mapToGlobal(QPoint(390, 190)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_label->IsHover(), 2000);
    }

    // A launcher that tells its outcome only after a while (xdg-open's exit status) is followed on the
    // label's own timer, without blocking: here the desktop fails and the registered command opens it.
    void clickFollowsASlowLaunch() {
        // The desktop fails the open, offers a registered command, and stays undecided for its
        // first three looks.
        m_desktop.openUrlResult = 2;
        m_desktop.registeredCommand = "b.exe %1";
        m_desktop.undecidedLooks = 3;
        makeLabel("Quorvel help");
        m_label->SetLinkURL("https://example.org/");
        moveOver(QPoint(1, 1));
        click();
        // A click ends the hover at once, even while the launch is still pending.
        QVERIFY(!m_label->IsHover());
        QVERIFY(m_label->IsLaunching());
        QTRY_VERIFY(!m_label->IsLaunching());
        QVERIFY(m_label->IsFollowed());
        QCOMPARE(m_desktop.calls.back(), (Call{"startCommandLine", "b.exe  https://example.org/"}));
    }

    void failedClickAfterSuccessClearsVisitedWithoutRepaint() {
        makeLabel("Quorvel help");
        m_label->SetLinkURL("https://example.org/");
        click();
        QVERIFY(m_label->IsFollowed());
        QCOMPARE(m_label->TextColour(), kVisited);
        QCoreApplication::processEvents();

        // This time the open fails: the label beeps and drops the followed state, and the test
        // requires that no repaint follows.
        m_desktop.openUrlResult = 2;
        const int paints = m_label->paints;
        click();
        QCoreApplication::processEvents();
        QVERIFY(!m_label->IsFollowed());
        QCOMPARE(m_label->paints, paints);
        QCOMPARE(m_desktop.calls.back(), (Call{"warningBeep", ""}));
        QCOMPARE(m_label->TextColour(), kLink);
    }

    void doubleClickOpensOnce() {
        makeLabel("Quorvel help");
        m_label->SetLinkURL("https://example.org/");
        // Kept as quint64 so it can be added to event timestamps.
        const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // Presses as the window system delivers them: a double click's second press comes as a press too.
        auto press = [&](quint64 timestamp) {
            QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), m_label->mapToGlobal(QPointF(2, 2)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            event.setTimestamp(timestamp);
            QApplication::sendEvent(m_label, &event);
        };
        // With a 400 ms interval, presses at 10000 and 10200 make one double click, so the desktop
        // is called only once.
        press(10000);
        press(10000 + interval / 2);
        QCOMPARE(m_desktop.calls.size(), std::size_t(1));
        press(10000 + interval / 2 + 1); // a third press is a new click
        QCOMPARE(m_desktop.calls.size(), std::size_t(2));
        press(20000 + 3 * interval); // and so is a press after a pause
        QCOMPARE(m_desktop.calls.size(), std::size_t(3));
    }

    void clickAfterHoverKeepsTimerUntilPointerLeaves() {
        makeLabel("Quorvel help");
        // A click after hovering ends the hover but keeps the timer and the underline until a tick
        // finds the pointer outside.
        moveOver(QPoint(1, 1));
        click();
        QVERIFY(!m_label->IsHover());
        QVERIFY(m_label->IsHoverTimerActive());
        QVERIFY(m_label->font().underline());
        // The next move over the label hovers again.
        moveOver(QPoint(2, 2));
        QVERIFY(m_label->IsHover());
        tickAt(QPoint(-5, -5));
        QVERIFY(!m_label->IsHoverTimerActive());
    }

    void drawnInLinkColoursOverTheButtonFace() {
        makeLabel("Read the Quorvel help page");
        m_label->SetLinkURL("https://example.org/");
        QImage image = grabbed();
        QVERIFY(hasPixel(image, kLink));
        // The corner pixel is background, so it must be the palette's button colour.
        QCOMPARE(image.pixelColor(0, 0).rgb(), m_label->palette().color(QPalette::Button).rgb());
        saveScreenshot("link-normal");

        moveOver(QPoint(2, 2));
        image = grabbed();
        QVERIFY(hasPixel(image, kHover));
        QVERIFY(!hasPixel(image, kLink));
        saveScreenshot("link-hovered");

        // The hover is ended first, so the visited colour is not hidden by the hover colour.
        tickAt(QPoint(-5, -5));
        click();
        image = grabbed();
        QVERIFY(hasPixel(image, kVisited));
        saveScreenshot("link-visited");

        // A new button face shows at the next erase.
        QPalette palette = QApplication::palette();
        // Restored at the end, so later tests see the original palette.
        const QPalette saved = palette;
        palette.setColor(QPalette::Button, QColor(1, 2, 3));
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        QCOMPARE(grabbed().pixelColor(0, 0), QColor(1, 2, 3));
        QApplication::setPalette(saved);
    }
};

// Creates the application object and runs each private slot, calling init and cleanup around every
// test function; the moc include supplies Q_OBJECT code for a class defined in this file.
QTEST_MAIN(LinkLabelTest)
#include "link_label_test.moc"
