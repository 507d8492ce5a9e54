#include "shell/search/GridLines.h"

#include <QColor>
#include <QHeaderView>
#include <QPainter>
#include <QRect>
#include <QTableView>
#include <QWidget>
#include <algorithm>

namespace {

// Calls `line` with the last pixel of each section of `header` shown on the viewport up to `last`.
template <class Line>
void ForEachSectionEnd(const QHeaderView& header, int last, Line line)
{
    int first = header.visualIndexAt(0);
    int final = header.visualIndexAt(last);
    if (first < 0)
        first = 0;
    if (final < 0)
        final = header.count() - 1;
    for (int visual = first; visual <= final; ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            line(header.sectionViewportPosition(logical) + header.sectionSize(logical) - 1);
    }
}

}  // namespace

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
    ForEachSectionEnd(rows, std::min(bottom, viewport.height() - 1),
                      [&](int y) { painter.fillRect(QRect(0, y, right + 1, 1), color); });
    ForEachSectionEnd(columns, std::min(right, viewport.width() - 1),
                      [&](int x) { painter.fillRect(QRect(x, 0, 1, bottom + 1), color); });
}
