#include "shell/search/SearchCellDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

namespace {

// One unwrapped line of `text`, laid out (and its glyphs found) once.
QTextLine LayOut(QTextLayout& layout, const QString& text)
{
    layout.setText(text);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    return line;
}

}  // namespace

TSearchCellDelegate::TSearchCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TSearchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator
                         | QStyleOptionViewItem::WrapText)
        || cell.text.contains(u'\n')) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    painter->save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);

    if (!cell.text.isEmpty()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
        QTextLayout layout(QString(), cell.font, painter->device());
        QTextLine line = LayOut(layout, cell.text);
        if (line.isValid() && line.naturalTextWidth() > room.width())
            line = LayOut(layout, QFontMetrics(cell.font, painter->device())
                                      .elidedText(cell.text, cell.textElideMode, room.width()));
        if (line.isValid()) {
            const QRect placed = QStyle::alignedRect(
                cell.direction, cell.displayAlignment,
                QSize(qCeil(line.naturalTextWidth()), qCeil(line.height())), room);
            const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                               : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                                     : QPalette::Inactive;
            painter->setPen(cell.palette.color(
                group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            line.draw(painter, QPointF(placed.left(), placed.top()) - line.position());
        }
    }

    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(cell);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = cell.palette.color(
            group, cell.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
