#pragma once

// The least a Qt program does to show the rows it read: a plain QTableView over a
// QStandardItemModel, offscreen, with the columns and the size of the grid it stands beside.
// Each Show puts a page of texts into the model (its items kept from page to page) and waits until
// the view has painted them, as a search dialog's grid is waited for.

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QSize>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <vector>

#include "tests/support/PaintCounter.h"

namespace bench {

// Handles events until the watched widget has painted since `before` and a pass paints no more;
// false when it never painted.
inline bool WaitUntilPainted(const TPaintCounter& watch, int before)
{
    for (int pass = 0, paints = -1; pass < 20 && (watch.Paints == before || watch.Paints != paints); ++pass) {
        paints = watch.Paints;
        QApplication::processEvents();
    }
    return watch.Paints != before;
}

struct GridColumn {
    QString title;
    int width;
};

// The columns a grid shows, in the order on screen: their titles and widths.
inline std::vector<GridColumn> ColumnsOf(const QTableView& grid)
{
    std::vector<GridColumn> columns;
    const QHeaderView& header = *grid.horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            columns.push_back({grid.model()->headerData(logical, Qt::Horizontal).toString(), header.sectionSize(logical)});
    }
    return columns;
}

class BareGrid {
public:
    // `rowHeight`: the grid's, so that both paint the same rows.
    BareGrid(const QSize& size, int rowHeight, const std::vector<GridColumn>& columns)
    {
        QStringList titles;
        for (const GridColumn& column : columns)
            titles << column.title;
        model_.setColumnCount(static_cast<int>(columns.size()));
        model_.setHorizontalHeaderLabels(titles);
        view_.setModel(&model_);
        view_.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_.setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            view_.setColumnWidth(i, columns[static_cast<size_t>(i)].width);
        view_.verticalHeader()->setDefaultSectionSize(rowHeight);
        view_.resize(size);
        view_.show();
        QApplication::processEvents();
    }

    int Columns() const { return model_.columnCount(); }

    // The rows fitting the view's height, as a grid reads for its first page.
    int PageRows() const { return view_.viewport()->height() / view_.verticalHeader()->defaultSectionSize() + 1; }

    // The page's texts, row by row, each row with a text per column; false when nothing was painted.
    bool Show(const std::vector<std::vector<QString>>& page)
    {
        const int before = watch_.Paints;
        model_.setRowCount(static_cast<int>(page.size()));
        for (int row = 0; row < static_cast<int>(page.size()); ++row) {
            const std::vector<QString>& texts = page[static_cast<size_t>(row)];
            for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
                if (QStandardItem* item = model_.item(row, column))
                    item->setText(texts[static_cast<size_t>(column)]);
                else
                    model_.setItem(row, column, new QStandardItem(texts[static_cast<size_t>(column)]));
            }
        }
        view_.selectRow(0);
        view_.scrollToTop();
        // A new result is painted whole, even where its texts are the last one's.
        view_.viewport()->update();
        return WaitUntilPainted(watch_, before);
    }

private:
    QStandardItemModel model_;
    QTableView view_;
    TPaintCounter watch_{view_.viewport()};
};

}  // namespace bench
