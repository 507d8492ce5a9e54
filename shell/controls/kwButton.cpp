#include "shell/controls/kwButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

#include "platform/ui/ModalResult.h"
#include "shell/controls/GradientFill.h"
#include "shell/controls/KeyboardRules.h"

QString StripAccelerator(const QString& caption, int* underlined)
{
    const int amp = caption.indexOf(u'&');
    if (underlined)
        *underlined = (amp >= 0 && amp + 1 < caption.size()) ? amp : -1;
    if (amp < 0)
        return caption;
    QString text = caption;
    text.remove(amp, 1);
    return text;
}

TkwButton::TkwButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    resize(75, 25);
}

TkwButton::TkwButton(const QString& caption, QWidget* parent) : TkwButton(parent)
{
    setText(caption);
}

void TkwButton::SetGradientStartColor(const QColor& color)
{
    gradientStart_ = color;
    update();
}

void TkwButton::SetGradientEndColor(const QColor& color)
{
    gradientEnd_ = color;
    update();
}

void TkwButton::SetDefault(bool value)
{
    // Only the frame's colour shows it: a button that stays as it was is not painted again.
    if (default_ == value)
        return;
    default_ = value;
    update();
}

void TkwButton::SetTransparent(bool value)
{
    transparent_ = value;
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

bool TkwButton::CanFocus() const
{
    return isVisible() && isEnabled() && window()->isEnabled();
}

void TkwButton::Click()
{
    if (inClick_ || !isEnabled())
        return;
    inClick_ = true;
    QPointer<TkwButton> self(this);
    QPointer<QWidget> form(window());
    if (modalResult_ != mrNone)
        ::SetModalResult(form, modalResult_);
    emit clicked(false);
    if (form)
        CloseIfModalResult(form);
    if (self)
        inClick_ = false;
}

bool TkwButton::event(QEvent* event)
{
    // The accelerator clicks at once; Qt's own animated click would wait on a timer.
    if (event->type() == QEvent::Shortcut) {
        if (CanFocus())
            Click();
        return true;
    }
    return QAbstractButton::event(event);
}

void TkwButton::enterEvent(QEnterEvent* event)
{
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TkwButton::leaveEvent(QEvent* event)
{
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TkwButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt has already tried to give a click-focus button the focus; the control that held it may
    // have refused to let go (its exit check failed), and then the press is ignored.
    if (!(focusPolicy() & Qt::ClickFocus))
        setFocus(Qt::MouseFocusReason);
    if (window()->focusWidget() != this)
        return;
    setDown(true);
    update();
}

void TkwButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isDown()) {
        event->ignore();
        return;
    }
    setDown(false);
    update();
    if (rect().contains(event->position().toPoint()))
        Click();
}

void TkwButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        hot_ = true;
        setDown(true);
        update();
        return;
    }
    if (IsEnterKey(*event)) {
        Click();
        return;
    }
    event->ignore();
}

void TkwButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown()) {
        hot_ = false;
        setDown(false);
        update();
        Click();
        return;
    }
    event->ignore();
}

void TkwButton::focusInEvent(QFocusEvent* event)
{
    update();
    QAbstractButton::focusInEvent(event);
}

void TkwButton::focusOutEvent(QFocusEvent* event)
{
    if (isDown())
        setDown(false);
    update();
    QAbstractButton::focusOutEvent(event);
}

void TkwButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

// The face is drawn once per look and kept: a button goes back and forth between a few looks (default
// or not, hot, pressed, enabled) and is painted again at each, often several times a search. The
// caption is drawn on the button itself, so its letters are smoothed as on any other control.
void TkwButton::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const int state = (isEnabled() ? 1 : 0) | (isDown() ? 2 : 0) | (hot_ ? 4 : 0) | (default_ ? 8 : 0)
                      | (transparent_ ? 16 : 0);
    QString key = QStringLiteral("kwButton|");
    for (const qint64 part : {qint64(width()), qint64(height()), qint64(ratio * 100), qint64(state),
                              qint64(gradientStart_.rgba()), qint64(gradientEnd_.rgba())})
        key += QString::number(part) + u'|';
    QPixmap face;
    if (!QPixmapCache::find(key, &face)) {
        face = QPixmap((QSizeF(size()) * ratio).toSize());
        face.setDevicePixelRatio(ratio);
        face.fill(Qt::transparent);
        QPainter onFace(&face);
        PaintFace(onFace);
        onFace.end();
        QPixmapCache::insert(key, face);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, face);
    PaintCaptionAndFocus(painter);
}

void TkwButton::PaintFace(QPainter& painter) const
{
    const int w = width();
    const int h = height();
    const QRect face(QPoint(4, 4), QPoint(w - 5, h - 5));
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!isEnabled()) {
        painter.setPen(QColor(196, 195, 191));
        painter.setBrush(QColor(241, 241, 237));
        painter.drawRoundedRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)), 2.5, 2.5);
        return;
    }
    const bool pressed = isDown();
    if (!transparent_) {
        painter.setPen(QColor(211, 211, 211));
        painter.setBrush(QColor(211, 211, 211));
        painter.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 1.5, 1.5);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(default_ ? QColor(255, 60, 0) : QColor(0, 60, 116));
    painter.drawRoundedRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)), 2.5, 2.5);

    if (pressed && hot_)
        FillGradient(painter, face, gradientStart_, quint8(std::min(255, h / 2)), 1, gradientEnd_);
    else
        FillGradient(painter, face, gradientStart_, quint8(std::min(255, h / 3)), 0, gradientEnd_);

    painter.setPen(QColor(206, 231, 255));
    painter.drawLine(3, 2, w - 4, 2);
    painter.setPen(QColor(105, 130, 238));
    painter.drawLine(3, h - 3, w - 4, h - 3);
    painter.setPen(QColor(188, 212, 246));
    painter.drawRect(QRect(QPoint(2, 3), QPoint(w - 3, h - 4)));
    painter.setPen(QColor(247, 247, 247));
    painter.drawLine(3, 4, 3, h - 5);
    painter.drawLine(w - 4, 4, w - 4, h - 5);
    painter.drawLine(3, h - 1, w - 4, h - 1);
    painter.drawLine(w - 1, h - 4, w - 1, 3);

    if (hot_) {
        painter.setPen(QColor(248, 179, 48));
        painter.drawRoundedRect(QRect(QPoint(3, 3), QPoint(w - 4, h - 4)), 1, 1);
    }
}

// The caption and the focus frame, drawn on the face.
void TkwButton::PaintCaptionAndFocus(QPainter& painter) const
{
    const QRect face(QPoint(4, 4), QPoint(width() - 5, height() - 5));
    if (!isEnabled()) {
        PaintCaption(painter, face, QColor(161, 161, 146), 0);
        return;
    }
    PaintCaption(painter, face, palette().color(QPalette::ButtonText), isDown() ? 1 : 0);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = face;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

const TkwButton::TCaptionLayout& TkwButton::CaptionLayout() const
{
    TCaptionLayout& layout = captionLayout_;
    if (captionMeasured_ && layout.Text == text() && layout.Font == font())
        return layout;
    int underlined = -1;
    layout.Text = text();
    layout.Font = font();
    layout.Caption = StripAccelerator(layout.Text, &underlined);
    const QFontMetrics metrics(layout.Font);
    layout.Advance = metrics.horizontalAdvance(layout.Caption);
    layout.Height = metrics.height();
    layout.Ascent = metrics.ascent();
    layout.UnderlineFrom = layout.UnderlineTo = -1;
    if (underlined >= 0) {
        layout.UnderlineFrom = metrics.horizontalAdvance(layout.Caption.left(underlined));
        layout.UnderlineTo = metrics.horizontalAdvance(layout.Caption.left(underlined + 1));
    }
    captionMeasured_ = true;
    return layout;
}

void TkwButton::PaintCaption(QPainter& painter, const QRect& area, const QColor& color, int shift) const
{
    const TCaptionLayout& layout = CaptionLayout();
    const int x = area.left() + (area.width() - layout.Advance) / 2 + shift;
    const int y = area.top() + (area.height() - layout.Height) / 2 + shift;
    painter.setFont(layout.Font);
    painter.setPen(color);
    painter.drawText(x, y + layout.Ascent, layout.Caption);
    if (layout.UnderlineFrom >= 0) {
        const int baseline = y + layout.Height - 1;
        painter.drawLine(x + layout.UnderlineFrom, baseline, x + layout.UnderlineTo - 1, baseline);
    }
}

bool DispatchDialogKey(QWidget* form, const QKeyEvent& event)
{
    if (!form)
        return false;
    const bool enter = IsEnterKey(event);
    const bool escape = event.key() == Qt::Key_Escape
        && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter && !escape)
        return false;
    if (enter) {
        QWidget* focus = form->focusWidget();
        if (auto* focused = qobject_cast<TkwButton*>(focus); focused && focused->CanFocus()) {
            focused->Click();
            return true;
        }
        // Qt's own push and tool buttons are pressed by Enter as well, not passed over.
        if (auto* button = qobject_cast<QAbstractButton*>(focus);
            button && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    for (TkwButton* button : form->findChildren<TkwButton*>()) {
        if (button->window() != form->window() || !button->CanFocus())
            continue;
        if ((enter && button->Default()) || (escape && button->Cancel())) {
            button->Click();
            return true;
        }
    }
    return false;
}
