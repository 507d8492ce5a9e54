#include "shell/controls/StatusPanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QStyle>
#include <QStyleOption>

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Every pixel is painted here: nothing under the panel is painted with it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture());
}

TStatusPanel::Look TStatusPanel::CurrentLook() const
{
    return {text(),   frameStyle(), lineWidth(), midLineWidth(),
            margin(), indent(),     alignment(), palette().currentColorGroup()};
}

// The panel as a label paints it over its window's colour, kept for its text, size, look and
// screen; a third text takes the place of the older one.
const QPixmap& TStatusPanel::Picture()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const Look look = CurrentLook();
    for (const Kept& kept : kept_)
        if (!kept.picture.isNull() && kept.look == look && kept.picture.size() == pixels
            && kept.picture.devicePixelRatio() == ratio)
            return kept.picture;
    Kept& kept = kept_[next_];
    next_ = 1 - next_;
    kept.look = look;
    kept.picture = QPixmap(pixels);
    kept.picture.setDevicePixelRatio(ratio);
    kept.picture.fill(palette().color(backgroundRole()));
    QPainter painter(&kept.picture);
    // What a painter on the panel itself starts with.
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(palette().brush(backgroundRole()));
    painter.setLayoutDirection(layoutDirection());
    Draw(painter);
    return kept.picture;
}

// The frame, then the text placed as a label places a plain text without a buddy: inside the
// margin, indented by half an "x" from a frame, aligned as set.
void TStatusPanel::Draw(QPainter& painter)
{
    drawFrame(&painter);
    const QString shown = text();
    if (shown.isEmpty())
        return;
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::LayoutDirection direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = QStyle::visualAlignment(direction, alignment());
    int indented = indent();
    if (indented < 0 && frameWidth())
        indented = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (indented > 0) {
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + indented);
        if (align & Qt::AlignRight)
            area.setRight(area.right() - indented);
        if (align & Qt::AlignTop)
            area.setTop(area.top() + indented);
        if (align & Qt::AlignBottom)
            area.setBottom(area.bottom() - indented);
    }
    QStyleOption option;
    option.initFrom(this);
    const int flags =
        align | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, area, flags, option.palette, isEnabled(), shown, foregroundRole());
}

void TStatusPanel::Forget()
{
    for (Kept& kept : kept_)
        kept = Kept();
}

// What the label looks like besides its text, frame and size: a change paints it anew.
void TStatusPanel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange: Forget(); break;
    default: break;
    }
    QLabel::changeEvent(event);
}
