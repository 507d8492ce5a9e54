/*
 * Serves line-edit panels from QPixmapCache. On a miss, drawPrimitive renders the panel through
 * the base style into a pixmap and stores it under a key built from its look; hit or miss, it then
 * copies the pixmap to the option's position. Other elements and the excluded edits go straight to
 * QProxyStyle.
 */
#include "platform/ui/CachedPanelStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTransform>
#include <QWidget>

#include "platform/ui/SharedApplicationObject.h"

TCachedPanelStyle::TCachedPanelStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

TCachedPanelStyle* TCachedPanelStyle::Shared()
{
    // The static_cast holds only while this property name is used for this class alone.
    return static_cast<TCachedPanelStyle*>(SharedApplicationObject(
        "oficinexCachedPanelStyle", [] { return new TCachedPanelStyle(QApplication::style()->name()); }));
}

void TCachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // An edit inside a combo or spin box is drawn by its box; a painter turned or scaled would not
    // take the kept pixels as they are.
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    // Plain translation still passes; an empty rectangle does not, as it would give a null pixmap
    // that QPainter cannot paint on.
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty()
        || painter->transform().type() > QTransform::TxTranslate || qobject_cast<const QComboBox*>(parent)
        || qobject_cast<const QAbstractSpinBox*>(parent)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // The position is left out, so equal edits in different places share one pixmap.
    const QString key = QStringLiteral("oficinex-panel:%1x%2:%3:%4:%5:%6:%7:%8:%9")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(int(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(int(frame->features))
                            .arg(int(option->direction))
                            .arg(ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        // Sized in device pixels: a 100x24 panel at ratio 1.5 gets a 150x36 pixmap.
        panel = QPixmap((QSizeF(option->rect.size()) * ratio).toSize());
        panel.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined, and what the style leaves unpainted must let the
        // background through.
        panel.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter onPanel(&panel);
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        // Painting has to end before the pixmap is handed to the cache and drawn from.
        onPanel.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(option->rect.topLeft(), panel);
}
