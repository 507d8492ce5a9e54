#pragma once

#include <QColor>
#include <functional>

#include "shell/search/SearchCellDelegate.h"

// The colours of one grid row; an invalid colour keeps the grid's own.
struct TRowColors {
    QColor Text;
    QColor Background;
    bool operator==(const TRowColors& other) const = default;
};

// Paints the cells of a search grid in the colours its dialog gives for each row (cells not
// selected only), as the searches mark overdue clients, inactive suppliers or cancelled orders.
class TRowColorDelegate : public TSearchCellDelegate {
    Q_OBJECT
public:
    using TColorsOfRow = std::function<TRowColors(int row)>;
    TRowColorDelegate(TColorsOfRow colorsOfRow, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TColorsOfRow colorsOfRow_;
};
