/*
 * Filters item-view panels before they reach the base style: drawPrimitive asks PanelIsEmpty and
 * returns without painting when it answers true, otherwise it delegates.
 */
#include "platform/ui/ItemPanelStyle.h"

#include <QApplication>
#include <QBrush>
#include <QStyleOptionViewItem>

#include "platform/ui/SharedApplicationObject.h"

TItemPanelStyle::TItemPanelStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

TItemPanelStyle* TItemPanelStyle::Shared()
{
    return static_cast<TItemPanelStyle*>(SharedApplicationObject(
        "oficinexItemPanelStyle", [] { return new TItemPanelStyle(QApplication::style()->name()); }));
}

bool TItemPanelStyle::PanelIsEmpty(PrimitiveElement element, const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    // Any selected item is drawn, and so is a panel whose option is not an item-view one, since
    // nothing can be judged from it.
    if (!item || (item->state & State_Selected))
        return false;
    // A cell paints its own background; a row, the alternate rows' colour.
    if (element == PE_PanelItemViewItem)
        return item->backgroundBrush.style() == Qt::NoBrush;
    // An unselected alternate row is drawn; its unselected neighbour is skipped.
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
