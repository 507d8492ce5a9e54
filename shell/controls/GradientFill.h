#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Windows' MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// The gradient the buttons paint with. Kinds 0 (top to bottom) and 2 (left to right) run from the
// first colour to the second, kinds 1 and 3 the other way. The rectangle is cut into at most
// `steps` bands of equal thickness; what the integer division leaves at the far edge takes the
// run's end colour.
void FillGradient(QPainter& painter, const QRect& rect, const QColor& first, quint8 steps, quint8 kind,
                  const QColor& second);

// The gradient band: band i of `steps` covers [start, end) along a run of `length` pixels,
// rounded half to even, so some bands are empty when there are more steps than pixels.
struct TBandBounds {
    int start;
    int end;
};
TBandBounds GradientBandBounds(int band, int length, int steps);
QColor GradientBandColor(int band, const QColor& from, const QColor& to, int steps);
