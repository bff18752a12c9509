#include "controls/link_label.h"

#include "platform/browser_command.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTimerEvent>
#include <QToolTip>

namespace quorvel::controls {

namespace {

// How often a click's launch is looked at until its outcome is known.
constexpr int kLaunchLookPeriodMs = 50;

} // namespace

unsigned StaticStyleFromAlignment(Qt::Alignment alignment) {
    unsigned style = 0;
    if (alignment & Qt::AlignHCenter) {
        style |= kSsCenter;
    }
    if (alignment & Qt::AlignRight) {
        style |= kSsRight;
    }
    if (alignment & Qt::AlignVCenter) {
        style |= kSsCenterImage;
    }
    return style;
}

LinkRect FitRectToText(const LinkRect& window, int clientWidth, int clientHeight, int textWidth,
                       int textHeight, unsigned style) {
    LinkRect r = window;
    const int w = textWidth + (r.Width() - clientWidth);
    const int h = textHeight + (r.Height() - clientHeight);

    // Integer division truncates toward zero, so an odd difference leaves the extra pixel inside.
    if (style & kSsCenterImage) {
        const int d = (r.Height() - h) / 2;
        r.top += d;
        r.bottom -= d;
    } else {
        r.bottom = r.top + h;
    }

    if (style & kSsCenter) {
        const int d = (r.Width() - w) / 2;
        r.left += d;
        r.right -= d;
    } else if (style & kSsRight) {
        r.left = r.right - w;
    } else {
        r.right = r.left + w;
    }
    return r;
}

CLinkLabel::CLinkLabel(QWidget* parent) : CLinkLabel(platform::systemDesktop(), parent) {}

CLinkLabel::CLinkLabel(platform::Desktop& desktop, QWidget* parent) : QLabel(parent), m_desktop(desktop) {
    // A caption or an address is shown as it stands, never read as markup.
    setTextFormat(Qt::PlainText);
    // A plain static control's caption starts at its top left.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

CLinkLabel::~CLinkLabel() {
    if (m_nHoverTimerID != 0) {
        killTimer(m_nHoverTimerID);
    }
    if (m_nLaunchTimerID != 0) {
        killTimer(m_nLaunchTimerID);
    }
}

void CLinkLabel::SetLinkURL(QString strLinkURL) {
    m_strLinkURL = std::move(strLinkURL);
    if (m_bAttached) {
        FitToText();
        setToolTip(m_strLinkURL);
    }
}

void CLinkLabel::PreSubclassWindow() {
    if (m_bAttached) {
        return;
    }
    m_bAttached = true;
    // The label now answers the pointer: moves for the hover state, presses for the click.
    setMouseTracking(true);

    if (m_strLinkURL.isEmpty()) {
        m_strLinkURL = text();
    }
    if (text().isEmpty()) {
        setText(QString());
        repaint();
        setText(m_strLinkURL);
        FitToText();
    }

    QFont font = this->font();
    m_fontNormal = font;
    font.setUnderline(true);
    m_fontUnderline = font;

    FitToText();
    LoadHandCursor();

    m_wndTip.m_bCreated = true;
    m_wndTip.m_rect = rect();
    setToolTip(m_strLinkURL);
}

void CLinkLabel::FitToText() {
    if (!m_bAttached) {
        return;
    }
    const QRect outer = geometry();
    const int margin = this->margin();
    const QRect inner = contentsRect().adjusted(margin, margin, -margin, -margin);

    const QFontMetrics metrics(m_fontUnderline.value_or(font()));
    const int textWidth = metrics.horizontalAdvance(text());
    const int textHeight = metrics.height();

    const LinkRect fitted = FitRectToText(
        {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()},
        inner.width(), inner.height(), textWidth, textHeight, StaticStyleFromAlignment(alignment()));
    setGeometry(fitted.left, fitted.top, fitted.Width(), fitted.Height());
}

void CLinkLabel::LoadHandCursor() {
    if (m_hHandCursor) {
        return;
    }
    m_hHandCursor = SystemHandCursor();
    // Without a hand cursor the label leaves the pointer as its surroundings show it.
    if (m_hHandCursor) {
        setCursor(*m_hHandCursor);
    }
}

std::optional<QCursor> CLinkLabel::SystemHandCursor() const {
    return QCursor(Qt::PointingHandCursor);
}

QColor CLinkLabel::TextColour() const {
    if (m_bHover) {
        return m_clrHover;
    }
    return m_bFollowed ? m_clrVisited : m_clrLink;
}

void CLinkLabel::InvalidateWithErase(const QRect& clientRect) {
    // A widget paints only inside itself; the parent repaints the part below the label, and with it the
    // label.
    if (QWidget* parent = parentWidget()) {
        parent->update(clientRect.translated(pos()));
    } else {
        update(clientRect);
    }
}

bool CLinkLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (m_wndTip.m_bCreated && m_wndTip.m_rect.contains(help->pos()) && !toolTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), toolTip(), this, m_wndTip.m_rect);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void CLinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The button face is looked up at each erase, so a change of the desktop's colours shows at once.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    drawFrame(&painter);

    QPalette colours = palette();
    colours.setColor(foregroundRole(), TextColour());
    const int margin = this->margin();
    const QRect textRect = contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, textRect, static_cast<int>(align), colours, isEnabled(), text(),
                          foregroundRole());
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event) {
    if (m_bAttached && !m_bHover) {
        m_bHover = true;
        setFont(*m_fontUnderline);
        update();
        // A click leaves the timer running; the same timer starts again.
        if (m_nHoverTimerID != 0) {
            killTimer(m_nHoverTimerID);
        }
        m_nHoverTimerID = startTimer(kHoverTimerPeriodMs);
    }
    QLabel::mouseMoveEvent(event);
}

void CLinkLabel::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_nLaunchTimerID) {
        FollowLaunch();
        return;
    }
    // The pointer is read at the tick itself; the right and bottom edges are outside.
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    const bool inside =
        pointer.x() >= 0 && pointer.y() >= 0 && pointer.x() < width() && pointer.y() < height();
    if (!inside) {
        m_bHover = false;
        if (m_nHoverTimerID != 0) {
            killTimer(m_nHoverTimerID);
            m_nHoverTimerID = 0;
        }
        if (m_fontNormal) {
            setFont(*m_fontNormal);
        }
        // The underline may reach below the caption.
        InvalidateWithErase(rect().adjusted(0, 0, 0, kHoverEndRepaintBelow));
    }
    QLabel::timerEvent(event);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (!m_bAttached || event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    event->accept();
    // The second press of a double click is no second click: one double click, one browser window. A third
    // press starts over.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool secondOfDouble =
        m_lastClick &&
        event->timestamp() - m_lastClick->timestamp <
            static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
        (event->position() - m_lastClick->position).manhattanLength() <= hints->mouseDoubleClickDistance();
    if (secondOfDouble) {
        m_lastClick.reset();
        return;
    }
    m_lastClick = LastClick{event->timestamp(), event->position()};
    OnLinkClicked();
}

void CLinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports the second press of a double click as a press as well; that press decides.
    if (m_bAttached && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void CLinkLabel::OnLinkClicked() {
    m_bHover = false;
    if (m_launch) {
        return; // the click before is still being followed
    }
    if (m_strLinkURL.isEmpty()) {
        EndClick(true);
        return;
    }
    m_launch = m_desktop.startUrl(m_strLinkURL.toStdString());
    m_bLastTry = false;
    FollowLaunch();
}

void CLinkLabel::FollowLaunch() {
    while (m_launch && m_launch->decided()) {
        if (!m_launch->failure()) {
            EndClick(true);
            return;
        }
        std::optional<std::string> command;
        if (!m_bLastTry) {
            command = m_desktop.registeredWebBrowserCommand();
        }
        if (!command) {
            EndClick(false);
            return;
        }
        m_launch = m_desktop.startBrowserCommand(platform::cutBrowserPlaceholder(*command),
                                                 m_strLinkURL.toStdString());
        m_bLastTry = true;
    }
    if (m_launch && m_nLaunchTimerID == 0) {
        m_nLaunchTimerID = startTimer(kLaunchLookPeriodMs);
    }
}

void CLinkLabel::EndClick(bool opened) {
    m_launch.reset();
    if (m_nLaunchTimerID != 0) {
        killTimer(m_nLaunchTimerID);
        m_nLaunchTimerID = 0;
    }
    m_bFollowed = opened;
    if (!opened) {
        // The colour follows at the next repaint; the beep is the only sign now.
        m_desktop.warningBeep();
        return;
    }
    update();
}

} // namespace quorvel::controls
