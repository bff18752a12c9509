#pragma once

#include "platform/desktop.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel::controls {

// The alignment bits of a static control's style (SS_CENTER, SS_RIGHT, SS_CENTERIMAGE), as the fit reads
// them. Qt's alignment maps onto them: horizontal centre, right, vertical centre.
inline constexpr unsigned kSsCenter = 0x0001;
inline constexpr unsigned kSsRight = 0x0002;
inline constexpr unsigned kSsCenterImage = 0x0200;
unsigned StaticStyleFromAlignment(Qt::Alignment alignment);

// A rectangle with exclusive right and bottom edges, as the window system measures controls.
struct LinkRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const LinkRect&) const = default;
};

// Where a control whose outer rectangle is `window` and whose inner rectangle is `clientWidth` by
// `clientHeight` goes when it is fitted to a caption of `textWidth` by `textHeight`: the border is kept,
// and the caption's alignment decides which edges stay.
LinkRect FitRectToText(const LinkRect& window, int clientWidth, int clientHeight, int textWidth,
                       int textHeight, unsigned style);

// A label that looks and behaves like a web link: link colours, an underline and the hover colour while the
// pointer is over it, a hand cursor, a tooltip with its address, and a click that opens the address in the
// user's browser. The owner creates it with its caption, alignment and place, attaches it with
// PreSubclassWindow() and then gives it its address with SetLinkURL(); it always fits itself to its caption.
class CLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit CLinkLabel(QWidget* parent = nullptr);
    explicit CLinkLabel(platform::Desktop& desktop, QWidget* parent = nullptr);
    ~CLinkLabel() override;

    void SetLinkURL(QString strLinkURL);
    // Turns the label into a link; called once, after its caption, alignment and place are set.
    void PreSubclassWindow();
    // True while a click's launch is being followed.
    bool IsLaunching() const { return m_launch != nullptr; }

    bool IsAttached() const { return m_bAttached; }
    bool IsHover() const { return m_bHover; }
    bool IsFollowed() const { return m_bFollowed; }
    bool IsHoverTimerActive() const { return m_nHoverTimerID != 0; }
    const QString& LinkURL() const { return m_strLinkURL; }
    // The colour the caption is drawn in at the next paint.
    QColor TextColour() const;

protected:
    void FitToText();
    void LoadHandCursor();
    // Opens the address through the desktop (xdg-open), then through the command registered for web pages;
    // each launch is followed until its outcome is known, without blocking the window. An empty address
    // opens nothing and counts as opened.
    void OnLinkClicked();
    // The system's pointing-hand cursor, or nothing when the system has none.
    virtual std::optional<QCursor> SystemHandCursor() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    static constexpr int kHoverTimerPeriodMs = 100;
    // How far below the label the repaint reaches when the hover state ends.
    static constexpr int kHoverEndRepaintBelow = 10;

    // Repaints `clientRect`, which may reach outside the label, with the background erased.
    void InvalidateWithErase(const QRect& clientRect);
    // Goes on with a click's launch once its outcome is known: the next way to open the address, or the end.
    void FollowLaunch();
    void EndClick(bool opened);

    platform::Desktop& m_desktop;
    bool m_bAttached = false;

    const QColor m_clrLink{0, 0, 238};
    const QColor m_clrVisited{85, 26, 139};
    const QColor m_clrHover{255, 0, 0};
    bool m_bHover = false;
    bool m_bFollowed = false;
    QString m_strLinkURL;
    std::optional<QFont> m_fontUnderline;
    std::optional<QFont> m_fontNormal;
    std::optional<QCursor> m_hHandCursor;
    // The tooltip shows the address while the pointer rests within the rectangle the label had when it was
    // attached; its text is the widget's tool tip.
    struct ToolTip {
        bool m_bCreated = false;
        QRect m_rect;
    } m_wndTip;
    // The running hover timer, 0 while none runs.
    int m_nHoverTimerID = 0;
    // The launch a click is waiting for, and whether it is the registered browser command, the last try.
    std::unique_ptr<platform::Launch> m_launch;
    bool m_bLastTry = false;
    int m_nLaunchTimerID = 0;
    // The press that opened the address last, to tell a double click from two clicks.
    struct LastClick {
        quint64 timestamp;
        QPointF position;
    };
    std::optional<LastClick> m_lastClick;
};

} // namespace quorvel::controls
