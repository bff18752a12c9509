#pragma once

#include "res/templates.h"

#include <QFont>

class QLabel;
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

// The rectangles of the templates were made for the narrow Windows dialog font; in a wider font a
// wrapped text would be cut off. A condensed face, and if need be a slightly smaller one, keeps the text of
// a word-wrapping label whole inside its rectangle.
void FitWrappedTextToRect(QLabel* label);

} // namespace quorvel::app
