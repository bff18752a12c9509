#include "controls/qt/link_label.h"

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

namespace core = app::core;

unsigned StaticStyleFromAlignment(Qt::Alignment alignment) {
    unsigned style = 0;
    if (alignment & Qt::AlignHCenter) {
        style |= core::kSsCenter;
    }
    if (alignment & Qt::AlignRight) {
        style |= core::kSsRight;
    }
    if (alignment & Qt::AlignVCenter) {
        style |= core::kSsCenterImage;
    }
    return style;
}

CLinkLabel::CLinkLabel(QWidget* parent) : CLinkLabel(platform::systemDesktop(), parent) {}

CLinkLabel::CLinkLabel(platform::Desktop& desktop, QWidget* parent) : QLabel(parent), m_core(*this, desktop) {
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
    m_core.SetLinkURL(strLinkURL.toStdString());
}

void CLinkLabel::PreSubclassWindow() {
    if (m_core.IsAttached()) {
        return;
    }
    // The label now answers the pointer: moves for the hover state, presses for the click.
    setMouseTracking(true);
    QFont font = this->font();
    m_fontNormal = font;
    font.setUnderline(true);
    m_fontUnderline = font;
    LoadHandCursor();
    m_core.Attach();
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
    const core::LinkColour colour = m_core.TextColour();
    return QColor(colour.red, colour.green, colour.blue);
}

std::string CLinkLabel::Caption() const {
    return text().toStdString();
}

void CLinkLabel::SetCaption(const std::string& caption) {
    setText(QString::fromStdString(caption));
}

core::LinkFitInput CLinkLabel::MeasureForFit() const {
    const QRect outer = geometry();
    const int margin = this->margin();
    const QRect inner = contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics(m_fontUnderline.value_or(font()));
    return {{outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()},
            inner.width(),
            inner.height(),
            metrics.horizontalAdvance(text()),
            metrics.height(),
            StaticStyleFromAlignment(alignment())};
}

void CLinkLabel::MoveTo(const core::LinkRect& rect) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

void CLinkLabel::SetUnderlined(bool underlined) {
    const std::optional<QFont>& font = underlined ? m_fontUnderline : m_fontNormal;
    if (font) {
        setFont(*font);
    }
}

void CLinkLabel::SetToolTip(const std::string& text) {
    if (!m_wndTip.m_bCreated) {
        m_wndTip.m_bCreated = true;
        m_wndTip.m_rect = rect();
    }
    setToolTip(QString::fromStdString(text));
}

void CLinkLabel::InvalidateWithErase(int extendBelow) {
    if (extendBelow == 0) {
        update();
        return;
    }
    // A widget paints only inside itself; the parent repaints the part below the label, and with it the
    // label.
    const QRect clientRect = rect().adjusted(0, 0, 0, extendBelow);
    if (QWidget* parent = parentWidget()) {
        parent->update(clientRect.translated(pos()));
    } else {
        update(clientRect);
    }
}

void CLinkLabel::StartTimer(core::LinkTimer timer, int periodMs) {
    int& id = timer == core::LinkTimer::Hover ? m_nHoverTimerID : m_nLaunchTimerID;
    if (id != 0) {
        killTimer(id);
    }
    id = startTimer(periodMs);
}

void CLinkLabel::StopTimer(core::LinkTimer timer) {
    int& id = timer == core::LinkTimer::Hover ? m_nHoverTimerID : m_nLaunchTimerID;
    if (id != 0) {
        killTimer(id);
        id = 0;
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
    m_core.OnMouseMove();
    QLabel::mouseMoveEvent(event);
}

void CLinkLabel::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_nLaunchTimerID) {
        m_core.OnLaunchTimer();
        return;
    }
    // Any other tick is the hover timer's. The pointer is read at the tick itself.
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    m_core.OnHoverTimer(core::LinkRect{0, 0, width(), height()}.Contains(pointer.x(), pointer.y()));
    QLabel::timerEvent(event);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (!m_core.IsAttached() || event->button() != Qt::LeftButton) {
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
    m_core.OnLinkClicked();
}

void CLinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports the second press of a double click as a press as well; that press decides.
    if (m_core.IsAttached() && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace quorvel::controls
