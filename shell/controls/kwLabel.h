#pragma once

#include <QColor>
#include <QLabel>

enum TDirection { drUp, drDown, drLeft, drRight, drUpLeft, drUpRight, drDownLeft, drDownRight };
enum TLabelBorderStyle { lbsNone, lbsSingle };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// A label with a shadow, a text offset, a sunken border and its own disabled colour. It paints
// itself; with AutoSize it takes the size of its text plus border, offsets and shadow.
class TkwCustomLabel : public QLabel {
    Q_OBJECT
public:
    explicit TkwCustomLabel(QWidget* parent = nullptr);

    TDirection ShadowDirection() const { return shadowDirection_; }
    void SetShadowDirection(TDirection direction);
    int ShadowDepth() const { return shadowDepth_; }
    void SetShadowDepth(int depth);
    QColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const QColor& color);
    QColor DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(const QColor& color);
    qint16 OffsetX() const { return offsetX_; }
    void SetOffsetX(qint16 offset);
    qint16 OffsetY() const { return offsetY_; }
    void SetOffsetY(qint16 offset);
    TLabelBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TLabelBorderStyle style);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);

    // The shadow's displacement for a direction and depth.
    static QPoint ShadowOffset(TDirection direction, int depth);

    // QLabel's setText is not virtual: through this class a new caption also resizes.
    void setText(const QString& caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int TextFlags() const;
    QRect TextRect(const QRect& client, const QString& text) const;
    QString MeasuredText() const;
    void Resize();

    TDirection shadowDirection_ = drDownRight;
    int shadowDepth_ = 0;
    QColor shadowColor_;
    QColor disabledColor_{192, 192, 192};
    qint16 offsetX_ = 0;
    qint16 offsetY_ = 0;
    TLabelBorderStyle borderStyle_ = lbsNone;
    bool autoSize_ = true;
    bool transparent_ = false;
    TTextLayout layout_ = tlTop;
};

class TkwLabel : public TkwCustomLabel {
    Q_OBJECT
public:
    explicit TkwLabel(QWidget* parent = nullptr) : TkwCustomLabel(parent) {}
    TkwLabel(const QString& caption, QWidget* parent) : TkwCustomLabel(parent) { setText(caption); }
};

// A label that looks like a link while the mouse is over it: hand cursor, SelectedColor, underline.
class TkwHyperLabel : public TkwLabel {
    Q_OBJECT
public:
    explicit TkwHyperLabel(QWidget* parent = nullptr);

    QColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(const QColor& color) { selectedColor_ = color; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor selectedColor_{0, 0, 255};
    int helpContext_ = 0;
    bool hovering_ = false;
    QFont savedFont_;
    QPalette savedPalette_;
};
