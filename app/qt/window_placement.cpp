#include "app/qt/window_placement.h"

#include "app/core/placement.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quorvel::app {

namespace {

core::ScreenRect ToScreenRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The window's frame as the window system knows it now: the widget's own idea of it is refreshed only when
// the window moves.
QRect FrameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameGeometry() : window->frameGeometry();
}

void Place(QWidget* window, const QWidget* owner) {
    QScreen* screen = owner != nullptr ? owner->screen() : window->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // A window larger than the screen is made to fit, where it can be resized.
    if (window->minimumSize() != window->maximumSize()) {
        const QSize frame = FrameOf(window).size() - window->size();
        window->resize(window->size().boundedTo(area.size() - frame));
    }
    const QSize size = FrameOf(window).size();
    const std::optional<core::ScreenRect> over =
        owner != nullptr ? std::optional(ToScreenRect(FrameOf(owner))) : std::nullopt;
    const core::ScreenRect placed = core::PlaceWindow(size.width(), size.height(), ToScreenRect(area), over);
    // The client's own position, from the frame's: a widget's frame position goes by a frame size the widget
    // may not have heard of yet.
    if (QWindow* handle = window->windowHandle()) {
        const QMargins margins = handle->frameMargins();
        handle->setPosition(placed.x + margins.left(), placed.y + margins.top());
    } else {
        window->move(placed.x, placed.y);
    }
}

// The frame arrives from the window manager after the window is shown, and the window itself hears of
// it by no event; so its size is looked at for a while, and the window placed again once it has changed.
class PlacementFilter final : public QObject {
public:
    PlacementFilter(QWidget* window, const QWidget* owner)
        : QObject(window), m_window(window), m_owner(owner) {
        m_look.setInterval(kLookIntervalMs);
        connect(&m_look, &QTimer::timeout, this, [this] {
            if (FrameOf(m_window).size() != m_shownFrame) {
                m_look.stop();
                Place(m_window, m_owner);
            } else if (++m_looks * kLookIntervalMs >= kFrameWaitMs) {
                m_look.stop();
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            Place(m_window, m_owner);
            m_shownFrame = FrameOf(m_window).size();
            m_looks = 0;
            m_look.start();
        }
        return false;
    }

private:
    static constexpr int kLookIntervalMs = 20;
    static constexpr int kFrameWaitMs = 2000;
    QWidget* m_window;
    QPointer<const QWidget> m_owner;
    QSize m_shownFrame;
    QTimer m_look;
    int m_looks = 0;
};

} // namespace

void PlaceWhenShown(QWidget* window, const QWidget* owner) {
    window->installEventFilter(new PlacementFilter(window, owner));
}

} // namespace quorvel::app
