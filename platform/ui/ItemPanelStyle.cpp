#include "platform/ui/ItemPanelStyle.h"

#include <QApplication>
#include <QBrush>
#include <QStyleOptionViewItem>
#include <QVariant>

TItemPanelStyle::TItemPanelStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

TItemPanelStyle* TItemPanelStyle::Shared()
{
    static const char* const kProperty = "oficinexItemPanelStyle";
    auto* application = QCoreApplication::instance();
    if (auto* style = application->property(kProperty).value<QObject*>())
        return static_cast<TItemPanelStyle*>(style);
    auto* style = new TItemPanelStyle(QApplication::style()->name());
    style->setParent(application);
    application->setProperty(kProperty, QVariant::fromValue<QObject*>(style));
    return style;
}

bool TItemPanelStyle::PanelIsEmpty(PrimitiveElement element, const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!item || (item->state & State_Selected))
        return false;
    // A cell paints its own background; a row, the alternate rows' colour.
    if (element == PE_PanelItemViewItem)
        return item->backgroundBrush.style() == Qt::NoBrush;
    if (element == PE_PanelItemViewRow)
        return !(item->features & QStyleOptionViewItem::Alternate);
    return false;
}

void TItemPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (PanelIsEmpty(element, option))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
