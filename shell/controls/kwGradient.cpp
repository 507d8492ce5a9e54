/*
 * Paints a rectangle as a run of solid bands that pass from one colour to another. Each setter
 * stores its value and asks for a repaint; paintEvent then hands the stored values to PaintBands,
 * which takes the bounds and colour of each band from the gradient helpers.
 */
#include "shell/controls/kwGradient.h"

#include <QPainter>

#include "shell/controls/GradientFill.h"

TkwGradient::TkwGradient(QWidget* parent) : QWidget(parent)
{
    resize(150, 80);
}

void TkwGradient::SetColorA(const QColor& color)
{
    colorA_ = color;
    update();
}

void TkwGradient::SetColorB(const QColor& color)
{
    colorB_ = color;
    update();
}

void TkwGradient::SetSteps(int steps)
{
    // Zero or a negative count becomes 1, so at least one band is asked for.
    steps_ = std::max(1, steps);
    update();
}

void TkwGradient::SetOrientation(TGradientOrientation orientation)
{
    orientation_ = orientation;
    update();
}

void TkwGradient::PaintBands(QPainter& painter, const QRect& rect, const QColor& a, const QColor& b, int steps,
                             TGradientOrientation orientation)
{
    const bool vertical = orientation == goVertical;
    const int length = vertical ? rect.height() : rect.width();
    for (int i = 0; i < steps; ++i) {
        const TBandBounds bounds = GradientBandBounds(i, length, steps);
        // With more steps than pixels, say 64 over a height of 40, a band can come out empty and
        // is skipped.
        if (bounds.end <= bounds.start)
            continue;
        const QRect band = vertical
            ? QRect(rect.left(), rect.top() + bounds.start, rect.width(), bounds.end - bounds.start)
            : QRect(rect.left() + bounds.start, rect.top(), bounds.end - bounds.start, rect.height());
        painter.fillRect(band, GradientBandColor(i, a, b, steps));
    }
}

void TkwGradient::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintBands(painter, rect(), colorA_, colorB_, steps_, orientation_);
}
