/*
 * Lays a dialog's per-row colours over the base cell style, leaving selected cells as the base
 * styled them.
 */
#include "shell/regsearch/RowColors.h"

#include <QStyle>

TRowColorDelegate::TRowColorDelegate(TColorsOfRow colorsOfRow, QObject* parent)
    : TSearchCellDelegate(parent), colorsOfRow_(std::move(colorsOfRow))
{
}

void TRowColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills the option first, so the row's colours go on top.
    TSearchCellDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected)
        return;
    const TRowColors colors = colorsOfRow_(index.row());
    if (colors.Text.isValid())
        option->palette.setColor(QPalette::Text, colors.Text);
    if (colors.Background.isValid())
        option->backgroundBrush = colors.Background;
}
