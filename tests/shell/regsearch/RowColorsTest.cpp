/*
 * Puts three rows behind a search grid, gives the grid a delegate that colours one of them, and
 * compares pixels of the painted viewport with the colours expected. Rows reach the grid from the
 * data set through the data source, and the delegate asks the lambda for each row's colours.
 * Events are processed after showing and again after selecting, so that the picture shows the
 * settled state.
 */
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "shell/regsearch/RowColors.h"
#include "shell/search/SearchGrid.h"
#include "tests/support/MemoryPacket.h"

// The colours a dialog gives a row reach every cell of it on screen; the selected row keeps the
// grid's own, and the rows without colours keep the grid's.
TEST(RowColors, ARowsColoursArePaintedInEachOfItsCells)
{
    TClientDataSet data;
    TDataSource source(&data);
    data.SetData(MemoryPacket({{QStringLiteral("NOME"), TFieldType::ftString, 20},
                               {QStringLiteral("UF"), TFieldType::ftString, 2}},
                              {{QStringLiteral("ANA"), QStringLiteral("SP")},
                               {QStringLiteral("BRUNO"), QStringLiteral("RJ")},
                               {QStringLiteral("CARLA"), QStringLiteral("MG")}}));
    const QColor overdue(255, 200, 200);
    QWidget window;
    window.resize(400, 200);
    auto* grid = new TSearchGrid(&source, &window);
    grid->resize(400, 200);
    // Row 1 alone gets colours. A default TRowColors stands for none, which is how row 2 comes to
    // show the palette's base.
    grid->setItemDelegate(new TRowColorDelegate(
        [&](int row) { return row == 1 ? TRowColors{Qt::blue, overdue} : TRowColors{}; }, grid));
    window.show();
    QApplication::processEvents();
    grid->selectRow(0);
    QApplication::processEvents();
    const QImage page = grid->viewport()->grab().toImage();
    const auto cellColour = [&](int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        // One pixel speaks for the cell, two pixels inside its right and top edges.
        return page.pixelColor(cell.right() - 2, cell.top() + 2);  // clear of the text
    };
    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cellColour(1, column), overdue);
        EXPECT_NE(cellColour(0, column), overdue);  // selected
        EXPECT_EQ(cellColour(2, column), grid->palette().color(QPalette::Base));
    }
}
