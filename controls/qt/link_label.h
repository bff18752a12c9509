#pragma once

#include "controls/core/link_label_core.h"
#include "platform/desktop.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QPointF>
#include <QRect>
#include <QString>

#include <optional>

namespace quorvel::controls {

// The alignment bits of a static control's style, as Qt's alignment maps onto them: horizontal centre,
// right, vertical centre.
unsigned StaticStyleFromAlignment(Qt::Alignment alignment);

// A label that looks and behaves like a web link: link colours, an underline and the hover colour while the
// pointer is over it, a hand cursor, a tooltip with its address, and a click that opens the address in the
// user's browser. The owner creates it with its caption, alignment and place, attaches it with
// PreSubclassWindow() and then gives it its address with SetLinkURL(); it always fits itself to its caption.
// What it decides is the link label core's; this widget draws it and forwards the pointer and its timers.
class CLinkLabel : public QLabel, private app::core::LinkLabelFace {
    Q_OBJECT

public:
    explicit CLinkLabel(QWidget* parent = nullptr);
    explicit CLinkLabel(platform::Desktop& desktop, QWidget* parent = nullptr);
    ~CLinkLabel() override;

    void SetLinkURL(QString strLinkURL);
    // Turns the label into a link; called once, after its caption, alignment and place are set.
    void PreSubclassWindow();
    // True while a click's launch is being followed.
    bool IsLaunching() const { return m_core.IsLaunching(); }

    bool IsAttached() const { return m_core.IsAttached(); }
    bool IsHover() const { return m_core.IsHover(); }
    bool IsFollowed() const { return m_core.IsFollowed(); }
    bool IsHoverTimerActive() const { return m_nHoverTimerID != 0; }
    QString LinkURL() const { return QString::fromStdString(m_core.LinkURL()); }
    // The colour the caption is drawn in at the next paint.
    QColor TextColour() const;

protected:
    void FitToText() { m_core.FitToText(); }
    void LoadHandCursor();
    // The system's pointing-hand cursor, or nothing when the system has none.
    virtual std::optional<QCursor> SystemHandCursor() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The face's part.
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    app::core::LinkFitInput MeasureForFit() const override;
    void MoveTo(const app::core::LinkRect& rect) override;
    void SetUnderlined(bool underlined) override;
    void SetToolTip(const std::string& text) override;
    void InvalidateWithErase(int extendBelow) override;
    void StartTimer(app::core::LinkTimer timer, int periodMs) override;
    void StopTimer(app::core::LinkTimer timer) override;

    app::core::LinkLabelCore m_core;
    std::optional<QFont> m_fontUnderline;
    std::optional<QFont> m_fontNormal;
    std::optional<QCursor> m_hHandCursor;
    // The tooltip shows the address while the pointer rests within the rectangle the label had when it was
    // attached; its text is the widget's tool tip.
    struct ToolTip {
        bool m_bCreated = false;
        QRect m_rect;
    } m_wndTip;
    // The running timers, 0 while none runs.
    int m_nHoverTimerID = 0;
    int m_nLaunchTimerID = 0;
    // The press that opened the address last, to tell a double click from two clicks.
    struct LastClick {
        quint64 timestamp;
        QPointF position;
    };
    std::optional<LastClick> m_lastClick;
};

} // namespace quorvel::controls
