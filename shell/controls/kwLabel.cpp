/*
 * Draws labels with an offset, a border and a shadow, and sizes them to fit. Setters that affect
 * the measured size end in Resize, which applies sizeHint when AutoSize is on and then repaints;
 * those for colours, background and vertical layout just repaint. Measuring and painting share
 * TextFlags, so the text wraps when drawn as it did when measured. The hyperlink label swaps its
 * font and palette when the mouse enters and puts the saved ones back when it leaves.
 */
#include "shell/controls/kwLabel.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>

TkwCustomLabel::TkwCustomLabel(QWidget* parent)
    : QLabel(parent), shadowColor_(QApplication::palette().color(QPalette::Dark))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TkwCustomLabel::SetShadowDirection(TDirection direction)
{
    shadowDirection_ = direction;
    Resize();
}

void TkwCustomLabel::SetShadowDepth(int depth)
{
    shadowDepth_ = depth;
    Resize();
}

void TkwCustomLabel::SetShadowColor(const QColor& color)
{
    shadowColor_ = color;
    update();
}

void TkwCustomLabel::SetDisabledColor(const QColor& color)
{
    disabledColor_ = color;
    update();
}

void TkwCustomLabel::SetOffsetX(qint16 offset)
{
    offsetX_ = offset;
    Resize();
}

void TkwCustomLabel::SetOffsetY(qint16 offset)
{
    offsetY_ = offset;
    Resize();
}

void TkwCustomLabel::SetBorderStyle(TLabelBorderStyle style)
{
    borderStyle_ = style;
    Resize();
}

void TkwCustomLabel::SetAutoSize(bool value)
{
    autoSize_ = value;
    Resize();
}

void TkwCustomLabel::SetTransparent(bool value)
{
    transparent_ = value;
    update();
}

void TkwCustomLabel::SetLayout(TTextLayout layout)
{
    layout_ = layout;
    update();
}

// Widget coordinates grow downwards, so up is negative: drUpRight with depth 2 gives (2, -2).
QPoint TkwCustomLabel::ShadowOffset(TDirection direction, int depth)
{
    switch (direction) {
    case drUp: return {0, -depth};
    case drDown: return {0, depth};
    case drLeft: return {-depth, 0};
    case drRight: return {depth, 0};
    case drUpLeft: return {-depth, -depth};
    case drUpRight: return {depth, -depth};
    case drDownLeft: return {-depth, depth};
    case drDownRight: return {depth, depth};
    }
    return {};
}

// Only the horizontal alignment is passed on. The text is drawn from the top of its rectangle,
// because TextRect does the vertical placing by moving that rectangle.
int TkwCustomLabel::TextFlags() const
{
    int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextExpandTabs
        | Qt::TextShowMnemonic;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

QString TkwCustomLabel::MeasuredText() const
{
    const QString caption = text();
    // An empty caption or a lone "&" is measured as a space, so the label keeps the height of a
    // line.
    return caption.isEmpty() || caption == QStringLiteral("&") ? QStringLiteral(" ") : caption;
}

QSize TkwCustomLabel::sizeHint() const
{
    // Wrapped text is measured at the label's present width, so its height depends on the width
    // set before; other text has no limit.
    const int wrapWidth = wordWrap() ? std::max(width(), 1) : QWIDGETSIZE_MAX;
    QSize size = fontMetrics().boundingRect(QRect(0, 0, wrapWidth, QWIDGETSIZE_MAX), TextFlags(), MeasuredText()).size();
    // A text of 60 x 14 with a border gives 68 x 22, offsets of 2 and 1 make it 70 x 23, and a
    // drDownRight shadow of depth 3 makes it 73 x 26.
    if (borderStyle_ == lbsSingle)
        size += QSize(8, 8);
    size += QSize(offsetX_, offsetY_);
    if (shadowDirection_ == drDown || shadowDirection_ == drDownLeft || shadowDirection_ == drDownRight)
        size.rheight() += shadowDepth_;
    if (shadowDirection_ == drRight || shadowDirection_ == drUpRight || shadowDirection_ == drDownRight)
        size.rwidth() += shadowDepth_;
    return size;
}

void TkwCustomLabel::Resize()
{
    if (autoSize_) {
        const QSize size = sizeHint();
        const bool keepRight = alignment() & Qt::AlignRight;
        // The right edge is noted before the resize, so right-aligned text grows to the left: a
        // label at 100 that goes from 50 to 70 wide moves to 80. With word wrap the width is kept
        // and just the height follows the text.
        const int right = x() + width();
        if (wordWrap())
            resize(width(), size.height());
        else
            resize(size);
        if (keepRight && !wordWrap())
            move(right - width(), y());
    }
    update();
}

QRect TkwCustomLabel::TextRect(const QRect& client, const QString& caption) const
{
    // The 4 pixels taken from each side match the 8 that sizeHint adds for a border.
    QRect area = borderStyle_ == lbsSingle ? client.adjusted(4, 4, -4, -4) : client;
    if (layout_ != tlTop) {
        const int textHeight = fontMetrics().boundingRect(area, TextFlags(), caption).height();
        // An area 40 high with text 14 high has room for 26: centred text moves down 13, bottom
        // text 26. Text taller than the area makes the room negative and moves up.
        const int room = area.height() - textHeight;
        area.translate(0, layout_ == tlCenter ? room / 2 : room);
    }
    return area.translated(offsetX_, offsetY_);
}

void TkwCustomLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    if (!transparent_)
        painter.fillRect(client, palette().color(backgroundRole()));
    if (borderStyle_ == lbsSingle) {
        // Two sunken panels of one pixel each make the border, which leaves 2 of the 4 pixels as a
        // gap before the text.
        qDrawShadePanel(&painter, client, palette(), true, 1);
        qDrawShadePanel(&painter, client.adjusted(1, 1, -1, -1), palette(), true, 1);
    }
    const QString caption = text();
    const QRect area = TextRect(client, caption);
    painter.setFont(font());
    // The shadow is drawn first so that the text lies over it; a depth of 0 or less draws none.
    if (shadowDepth_ > 0) {
        painter.setPen(shadowColor_);
        painter.drawText(area.translated(ShadowOffset(shadowDirection_, shadowDepth_)), TextFlags(), caption);
    }
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : disabledColor_);
    painter.drawText(area, TextFlags(), caption);
}

void TkwCustomLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void TkwCustomLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

void TkwCustomLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A new font changes the text's extent. This also runs when TkwHyperLabel underlines its text
    // or restores its font.
    if (event->type() == QEvent::FontChange)
        Resize();
}

void TkwCustomLabel::setText(const QString& caption)
{
    QLabel::setText(caption);
    Resize();
}

// ---------------------------------------------------------------- TkwHyperLabel

TkwHyperLabel::TkwHyperLabel(QWidget* parent) : TkwLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TkwHyperLabel::enterEvent(QEnterEvent* event)
{
    // The hovering_ test keeps a second enter event from saving the underlined look as the normal
    // one. A disabled label does not change its look.
    if (isEnabled() && !hovering_) {
        hovering_ = true;
        savedFont_ = font();
        savedPalette_ = palette();
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        QPalette selected = palette();
        selected.setColor(QPalette::WindowText, selectedColor_);
        setPalette(selected);
    }
    TkwLabel::enterEvent(event);
}

void TkwHyperLabel::leaveEvent(QEvent* event)
{
    // Only hovering_ is tested, so a label disabled under the mouse still gets its normal look
    // back.
    if (hovering_) {
        hovering_ = false;
        setFont(savedFont_);
        setPalette(savedPalette_);
    }
    TkwLabel::leaveEvent(event);
}

void TkwHyperLabel::changeEvent(QEvent* event)
{
    TkwLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
