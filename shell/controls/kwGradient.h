#pragma once

#include <QColor>
#include <QWidget>

enum TGradientOrientation { goHorizontal, goVertical };

// A band shaded from ColorA to ColorB in Steps bands along its height (goVertical) or width.
class TkwGradient : public QWidget {
    Q_OBJECT
public:
    explicit TkwGradient(QWidget* parent = nullptr);

    QColor ColorA() const { return colorA_; }
    void SetColorA(const QColor& color);
    QColor ColorB() const { return colorB_; }
    void SetColorB(const QColor& color);
    int Steps() const { return steps_; }
    void SetSteps(int steps);
    TGradientOrientation Orientation() const { return orientation_; }
    void SetOrientation(TGradientOrientation orientation);

    // Paints the bands on any device (the widget, or an image in a test).
    static void PaintBands(QPainter& painter, const QRect& rect, const QColor& a, const QColor& b, int steps,
                           TGradientOrientation orientation);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colorA_{0, 0, 255};
    QColor colorB_{0, 0, 0};
    int steps_ = 64;
    TGradientOrientation orientation_ = goVertical;
};
