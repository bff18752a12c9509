#include "app/qt/dialog_units.h"

#include <QFontMetrics>
#include <QLabel>

namespace quorvel::app {

namespace {

// Multiplies and divides with rounding to the nearest, like the conversion of a dialog template.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average over the 52 letters, rounded to the nearest pixel.
    m_baseWidth = (width / 26 + 1) / 2;
    m_baseHeight = metrics.height();
}

int DialogUnits::toPixelsX(int units) const {
    return MulDiv(units, m_baseWidth, 4);
}

int DialogUnits::toPixelsY(int units) const {
    return MulDiv(units, m_baseHeight, 8);
}

QRect DialogUnits::toPixels(const res::DialogRect& rect) const {
    // Both edges are converted, not the size, so that neighbouring controls meet where the template says.
    const int left = toPixelsX(rect.x);
    const int top = toPixelsY(rect.y);
    return QRect(QPoint(left, top), QPoint(toPixelsX(rect.x + rect.cx) - 1, toPixelsY(rect.y + rect.cy) - 1));
}

void FitWrappedTextToRect(QLabel* label) {
    const QRect bounds(QPoint(0, 0), label->size());
    const QString text = label->text();
    auto fits = [&](const QFont& font) {
        const QRect needed = QFontMetrics(font).boundingRect(bounds, Qt::TextWordWrap, text);
        return needed.height() <= bounds.height() && needed.width() <= bounds.width();
    };
    QFont font = label->font();
    if (fits(font)) {
        return;
    }
    font.setStretch(QFont::Condensed);
    const qreal size = font.pointSizeF();
    for (qreal candidate = size; candidate > 0 && candidate >= size * 0.75; candidate -= 0.5) {
        font.setPointSizeF(candidate);
        if (fits(font)) {
            break;
        }
    }
    label->setFont(font);
}

} // namespace quorvel::app
