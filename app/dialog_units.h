#pragma once

#include "res/templates.h"

#include <QFont>
#include <QRect>
#include <QSize>

namespace quorvel::app {

// Dialog units of a font, as dialog templates measure: a quarter of the average character width (over
// A-Z and a-z) across and an eighth of the font height down, so a window laid out in them grows with the
// user's font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int baseWidth() const { return m_baseWidth; }
    int baseHeight() const { return m_baseHeight; }

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(const res::DialogRect& rect) const;
    QSize toPixels(int cx, int cy) const { return {toPixelsX(cx), toPixelsY(cy)}; }

private:
    int m_baseWidth;
    int m_baseHeight;
};

} // namespace quorvel::app
