#pragma once

#include <QStyledItemDelegate>

// Paints the text cells of a search grid with one text layout each: the row's panel as the style
// draws it, the text placed by its alignment in the margins the style keeps, cut with "..." only
// when it does not fit. Cells with an icon or a check box are left to the standard painting.
// Descendants change the colours through initStyleOption, as with the standard delegate.
class TSearchCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TSearchCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
