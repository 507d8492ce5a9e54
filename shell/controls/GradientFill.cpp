/*
 * Paints stepped colour gradients and does the rounded integer arithmetic behind them.
 * FillGradient draws a whole rectangle in equal bands, while the two band functions give one
 * band's edges and colour for callers that paint by themselves. Both ways mix colours through
 * Blend, so the first band has exactly the starting colour and the last the end colour.
 */
#include "shell/controls/GradientFill.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // 64 bits hold the product of any two ints. Rounding works on magnitudes: 5 / 2 gives (5 + 1)
    // / 2 = 3, and -5 / 2 gives -3.
    const qint64 product = qint64(a) * b;
    const qint64 half = std::abs(qint64(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const qint64 magnitude = (std::abs(product) + half) / std::abs(qint64(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

QColor Blend(const QColor& from, const QColor& to, int i, int last)
{
    auto channel = [&](int a, int b) { return std::clamp(a + MulDiv(i, b - a, last), 0, 255); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

}  // namespace

void FillGradient(QPainter& painter, const QRect& rect, const QColor& first, quint8 steps, quint8 kind,
                  const QColor& second)
{
    if (rect.isEmpty())
        return;
    if (steps < 2) {
        painter.fillRect(rect, first);
        return;
    }
    const bool reversed = kind == 1 || kind == 3;
    const bool horizontalBands = kind <= 1;
    const QColor& start = reversed ? second : first;
    const QColor& end = reversed ? first : second;
    const int size = horizontalBands ? rect.height() : rect.width();
    // No more bands than pixels, but at least 2, so that n - 1 is never zero in Blend. A run of 1
    // pixel gets thickness 0 and is painted wholly by the tail.
    const int n = std::max(2, std::min<int>(steps, size));
    const int thickness = size / n;
    if (thickness > 0) {
        for (int i = 0; i < n; ++i) {
            const int offset = i * thickness;
            const QRect band = horizontalBands
                ? QRect(rect.left(), rect.top() + offset, rect.width(), thickness)
                : QRect(rect.left() + offset, rect.top(), thickness, rect.height());
            painter.fillRect(band, Blend(start, end, i, n - 1));
        }
    }
    // For example, 100 pixels in 32 steps give bands of 3 pixels, 96 in all, and a tail of 4.
    const int rest = size - std::max(thickness, 0) * n;
    if (rest > 0) {
        const QRect tail = horizontalBands
            ? QRect(rect.left(), rect.bottom() - rest + 1, rect.width(), rest)
            : QRect(rect.right() - rest + 1, rect.top(), rest, rect.height());
        painter.fillRect(tail, end);
    }
}

TBandBounds GradientBandBounds(int band, int length, int steps)
{
    // Neighbouring bands compute their common edge alike, so they neither overlap nor leave a gap.
    // With 5 pixels and 10 steps, band 0 runs from 0 to 0.5, rounded to 0, and is empty.
    auto edge = [&](int i) { return static_cast<int>(std::nearbyint(double(i) * length / steps)); };
    return {edge(band), edge(band + 1)};
}

QColor GradientBandColor(int band, const QColor& from, const QColor& to, int steps)
{
    return steps < 2 ? from : Blend(from, to, band, steps - 1);
}
