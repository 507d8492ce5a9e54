#include "shell/search/GridLines.h"

#include <QColor>
#include <QHeaderView>
#include <QPainter>
#include <QRect>
#include <QTableView>
#include <QWidget>
#include <algorithm>

void PaintGridLines(const QTableView& view, QPainter& painter, const QColor& color)
{
    const QHeaderView& rows = *view.verticalHeader();
    const QHeaderView& columns = *view.horizontalHeader();
    // The last pixel of the last column and row on the viewport.
    const int right = columns.length() - columns.offset() - 1;
    const int bottom = rows.length() - rows.offset() - 1;
    if (right < 0 || bottom < 0)
        return;
    const QWidget& viewport = *view.viewport();
    int firstRow = rows.visualIndexAt(0);
    int lastRow = rows.visualIndexAt(std::min(bottom, viewport.height() - 1));
    if (firstRow < 0)
        firstRow = 0;
    if (lastRow < 0)
        lastRow = rows.count() - 1;
    for (int visual = firstRow; visual <= lastRow; ++visual) {
        const int row = rows.logicalIndex(visual);
        if (rows.isSectionHidden(row))
            continue;
        const int y = rows.sectionViewportPosition(row) + rows.sectionSize(row) - 1;
        painter.fillRect(QRect(0, y, right + 1, 1), color);
    }
    int firstColumn = columns.visualIndexAt(0);
    int lastColumn = columns.visualIndexAt(std::min(right, viewport.width() - 1));
    if (firstColumn < 0)
        firstColumn = 0;
    if (lastColumn < 0)
        lastColumn = columns.count() - 1;
    for (int visual = firstColumn; visual <= lastColumn; ++visual) {
        const int column = columns.logicalIndex(visual);
        if (columns.isSectionHidden(column))
            continue;
        const int x = columns.sectionViewportPosition(column) + columns.sectionSize(column) - 1;
        painter.fillRect(QRect(x, 0, 1, bottom + 1), color);
    }
}
