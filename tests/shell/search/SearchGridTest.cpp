/*
 * Checks what the search grid puts on screen: its grid lines, its columns after each new result,
 * and which parts are painted again. The tests feed in-memory results through a client data set
 * and data source to a grid in a shown window, then let processEvents deliver the pending paints.
 * Painting is observed either by rendering a viewport to an image or by event filters that count
 * paints or gather painted regions. Most checks run as tables of cases, and where one grid serves
 * the whole table, each case starts from the state the previous one left.
 */
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetTableModel.h"
#include "shell/search/SearchGrid.h"
#include "tests/support/MemoryPacket.h"

namespace {

// A result of text fields, each row holding the same values.
std::shared_ptr<TDataPacket> Result(const QStringList& fields, const QVariantList& values, int rows)
{
    std::vector<TFieldDef> defs;
    for (const QString& name : fields)
        defs.push_back({name, TFieldType::ftString, 30});
    // The parentheses matter: they build `rows` copies of `values`. The values must be in the
    // order of `fields`.
    return MemoryPacket(std::move(defs), std::vector<QVariantList>(rows, values));
}

// Counts the paint events of the widget it is installed on. The filter returns false so that the
// widget still receives the event and paints itself.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The area a widget paints.
struct PaintedArea : QObject {
    // Grows as the union of the painted regions until a test resets it, so one check can cover
    // several paint events.
    QRegion area;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            area += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A column on screen: its field, title and width.
struct ScreenColumn {
    QString field;
    QString title;
    int width;
    // Compares field, title and width together, which lets whole lists of columns be compared in
    // one expectation.
    bool operator==(const ScreenColumn&) const = default;
    // Googletest finds this by argument lookup and uses it to print readable columns when a
    // comparison fails.
    friend void PrintTo(const ScreenColumn& column, std::ostream* out)
    {
        *out << column.field.toStdString() << " '" << column.title.toStdString() << "' " << column.width;
    }
};

// A grid filling a window `width` wide, on screen.
TSearchGrid* GridOnScreen(TDataSource& source, QWidget& window, int width)
{
    window.resize(width, 300);
    // The window owns the grid as its parent. The tests declare the window after the data set and
    // source, so the grid is destroyed before the source it was given.
    auto* grid = new TSearchGrid(&source, &window);
    grid->resize(width, 300);
    window.show();
    return grid;
}

// A new result taken in as the search dialog does.
void ShowResult(TSearchGrid& grid, TClientDataSet& data, std::shared_ptr<TDataPacket> result)
{
    data.DisableControls();
    // The grid is told before the data arrives, while controls are disabled, and shows the result
    // once they are enabled again.
    grid.ExpectNewResult();
    data.SetData(std::move(result));
    data.EnableControls();
    grid.ShowNewResult();
}

std::vector<ScreenColumn> OnScreen(const TSearchGrid& grid)
{
    const QHeaderView* header = grid.horizontalHeader();
    std::vector<ScreenColumn> shown;
    // Walks the positions from left to right and maps each to its logical column, since moving a
    // section changes its position but not its logical index. Hidden sections are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown.push_back({grid.FieldOfColumn(logical)->FieldName, grid.TitleOfColumn(logical),
                             header->sectionSize(logical)});
    }
    return shown;
}

// The same grid with the table's own pen lines, for comparison.
class TPenLinesGrid : public TSearchGrid {
public:
    TPenLinesGrid(TDataSource* source, QWidget* parent) : TSearchGrid(source, parent) { setGridStyle(Qt::SolidLine); }

protected:
    // Goes straight to the table view's own painting, so the lines come from the solid grid style
    // set in the constructor.
    void paintEvent(QPaintEvent* event) override { QTableView::paintEvent(event); }
};

// The viewport as a paint of `area` leaves it, over a white page.
QImage Painted(QWidget& viewport, const QRect& area)
{
    QImage image(viewport.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The target offset equals the area's corner, so pixels keep their viewport position: an area
    // starting at (37, 20) lands at (37, 20) in the image. Everything outside it stays white.
    viewport.render(&image, area.topLeft(), QRegion(area));
    return image;
}

}  // namespace

// The filled lines are the pen's pixels: across and down to the last column and row, scrolled,
// with a hidden column, with a moved column, and in a paint of part of the grid.
TEST(SearchGrid, GridLinesFallOnThePixelsOfThePensLines)
{
    struct Case {
        const char* what;
        int rows;
        int width;  // of the grids
        bool scrolled, hidden, moved;
        QRect area;  // painted; empty: all of it
    };
    // The columns total 70 + 80 + 90 + 100 = 340 pixels, so they overflow a grid 260 wide and
    // leave room in one 700 wide. Three or five rows end above the bottom of the grid, where the
    // lines have to stop too.
    const Case cases[] = {
        {"fewer rows and columns than the room", 3, 700, false, false, false, {}},
        {"more rows and columns than the room", 40, 260, false, false, false, {}},
        {"scrolled down and right", 40, 260, true, false, false, {}},
        {"a hidden column", 5, 700, false, true, false, {}},
        {"a moved column", 5, 700, false, false, true, {}},
        {"part of the grid", 40, 700, true, false, false, QRect(37, 20, 121, 45)},
    };
    const QStringList fields = {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UF"),
                                QStringLiteral("VALOR")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TClientDataSet data;
        TDataSource source(&data);
        data.SetData(Result(fields, {QStringLiteral("12"), QStringLiteral("Ana"), QStringLiteral("SP"),
                                     QStringLiteral("1,50")}, c.rows));
        QWidget window;
        // Room for two grids side by side with a gap of 20: at width 260 the window is 540 wide
        // and the second grid starts at 280.
        window.resize(2 * c.width + 20, 300);
        // Both grids are declared after the window, so they are destroyed first and leave their
        // parent before it would delete its children.
        TSearchGrid filled(&source, &window);
        TPenLinesGrid pen(&source, &window);
        pen.move(c.width + 20, 0);
        // The cast gives both list entries the same pointer type, which the braced list needs.
        for (TSearchGrid* grid : {&filled, static_cast<TSearchGrid*>(&pen)}) {
            grid->resize(c.width, 300);
            for (int column = 0; column < fields.size(); ++column)
                grid->setColumnWidth(column, 70 + 10 * column);
            if (c.hidden)
                grid->setColumnHidden(1, true);
            // Moves the first column to the third position: NOME, UF, CODIGO, VALOR.
            if (c.moved)
                grid->horizontalHeader()->moveSection(0, 2);
        }
        window.show();
        // Lays out the shown grids, so that the scroll bars have their ranges before they are set
        // below.
        QApplication::processEvents();
        for (TSearchGrid* grid : {&filled, static_cast<TSearchGrid*>(&pen)}) {
            if (c.scrolled) {
                grid->verticalScrollBar()->setValue(7);
                grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            }
            // Selection and current cell are dropped in both grids so that no highlight enters the
            // comparison.
            grid->clearSelection();
            grid->setCurrentIndex(QModelIndex());
        }
        QApplication::processEvents();
        const QRect area = c.area.isEmpty() ? filled.viewport()->rect() : c.area;
        const QImage ours = Painted(*filled.viewport(), area);
        // Image equality covers size and pixels. A failure here ends the whole test, so later
        // cases do not run.
        ASSERT_EQ(ours, Painted(*pen.viewport(), area));
        // Two grids that painted nothing would also be equal, so the picture must differ from a
        // white page.
        QImage blank(ours.size(), ours.format());
        blank.fill(Qt::white);
        EXPECT_NE(ours, blank) << "nothing painted";
    }
}

// Each new result is shaped by the grid's columns, whatever fields and order it brings and
// whatever the user did to the last one; titles the grid already shows are not painted again.
TEST(SearchGrid, EveryNewResultShowsTheColumnsInTheirOrderAndWidths)
{
    TClientDataSet data;
    TDataSource source(&data);
    QWidget window;
    TSearchGrid* grid = GridOnScreen(source, window, 700);
    // VALOR has its last flag off and is expected in no case, even when a result brings it. OBS
    // and CIDADE are not listed here and are not expected on screen either.
    grid->Columns = {{QStringLiteral("NOME"), QStringLiteral("Nome"), 150, true},
                     {QStringLiteral("CODIGO"), QStringLiteral("Cód."), 70, true},
                     {QStringLiteral("UF"), QStringLiteral("Estado"), 90, true},
                     {QStringLiteral("VALOR"), QStringLiteral("Valor"), 80, false}};
    PaintCount titles;
    grid->horizontalHeader()->viewport()->installEventFilter(&titles);

    const std::vector<ScreenColumn> designed = {{"NOME", "Nome", 150}, {"CODIGO", "Cód.", 70}, {"UF", "Estado", 90}};
    struct Case {
        const char* what;
        QStringList fields;
        bool userMovesAndWidens;  // before this result
        std::vector<ScreenColumn> expected;
        bool titlesPainted;
    };
    // The order of the cases matters, as each is compared with the header the previous one left.
    // The second expects no title paint because it repeats the first. In the third CODIGO is
    // missing, so NOME and UF remain, in the order of Columns although the result brings UF first.
    const Case cases[] = {
        {"first result", {"CODIGO", "VALOR", "UF", "NOME"}, false, designed, true},
        {"the same fields again", {"CODIGO", "VALOR", "UF", "NOME"}, false, designed, false},
        {"fewer fields, another order", {"UF", "NOME", "OBS"}, false, {{"NOME", "Nome", 150}, {"UF", "Estado", 90}}, true},
        {"back to the first shape", {"CODIGO", "VALOR", "UF", "NOME"}, false, designed, true},
        {"after the user moved and widened", {"CODIGO", "VALOR", "UF", "NOME"}, true, designed, true},
        {"more fields", {"OBS", "NOME", "VALOR", "CODIGO", "UF", "CIDADE"}, false, designed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.userMovesAndWidens) {
            QHeaderView* header = grid->horizontalHeader();
            // Imitates the user: the section at position 0 goes to position 2, then the one now at
            // position 1 is widened to 300. The events are processed so that these paints are over
            // before the new result comes in.
            header->moveSection(0, 2);
            header->resizeSection(header->logicalIndex(1), 300);
            QApplication::processEvents();
        }
        QVariantList values;
        for (const QString& field : c.fields)
            values << field.toLower();
        data.DisableControls();
        grid->ExpectNewResult();
        data.SetData(Result(c.fields, values, 2));
        data.EnableControls();
        grid->ShowNewResult();
        // Reset after the result is in, so the count holds just the paints that processEvents
        // delivers next.
        titles.paints = 0;
        QApplication::processEvents();
        EXPECT_EQ(OnScreen(*grid), c.expected);
        EXPECT_EQ(grid->DataModel()->rowCount(), 2);
        EXPECT_EQ(titles.paints > 0, c.titlesPainted);
    }
}

// The row indicator is painted whole again when the rows on screen change; for a new result with
// the same rows only the current row's mark is painted.
TEST(SearchGrid, TheRowIndicatorIsPaintedWholeOnlyWhenItsRowsChange)
{
    TClientDataSet data;
    TDataSource source(&data);
    QWidget window;
    TSearchGrid* grid = GridOnScreen(source, window, 500);
    PaintedArea painted;
    grid->verticalHeader()->viewport()->installEventFilter(&painted);
    // One row's height separates the two outcomes: a mark for the current row alone stays within
    // it, while a whole repaint spans more.
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    struct Case {
        const char* what;
        int rows;
        bool whole;
    };
    // Each row count is judged against the one before: 3 after 3 and 2 after 2 keep the rows,
    // while 3 to 5 and 5 to 2 change them.
    const Case cases[] = {
        {"first result", 3, true},
        {"as many rows again", 3, false},
        {"more rows", 5, true},
        {"fewer rows", 2, true},
        {"as many again", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowResult(*grid, data, Result({QStringLiteral("NOME")}, {QStringLiteral("x")}, c.rows));
        QApplication::processEvents();
        EXPECT_EQ(grid->DataModel()->rowCount(), c.rows);
        EXPECT_EQ(painted.area.boundingRect().height() > rowHeight, c.whole) << painted.area.boundingRect().height();
        // Cleared at the end of the round, so the first case also includes what was painted since
        // the filter was installed.
        painted.area = QRegion();
    }
}

// Rows told as changed are painted again: every cell on screen when the whole result changed,
// only the changed cells otherwise.
TEST(SearchGrid, ChangedRowsArePaintedAgain)
{
    TClientDataSet data;
    TDataSource source(&data);
    QWidget window;
    TSearchGrid* grid = GridOnScreen(source, window, 500);
    ShowResult(*grid, data, Result({QStringLiteral("NOME"), QStringLiteral("UF")}, {QStringLiteral("x"), QStringLiteral("SP")}, 4));
    // The first paints are done before the filter goes in, so they do not count as repaints.
    QApplication::processEvents();
    PaintedArea painted;
    grid->viewport()->installEventFilter(&painted);
    TDataSetTableModel* model = grid->DataModel();
    struct Case {
        const char* what;
        QModelIndex from, to;
    };
    // The result has 4 rows and 2 columns, so (3, 1) is its last cell. These indexes stay usable
    // because no new result is loaded during the loop.
    const Case cases[] = {
        {"the whole result", model->index(0, 0), model->index(3, 1)},
        {"one row", model->index(1, 0), model->index(1, 1)},
        {"one cell", model->index(2, 1), model->index(2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        painted.area = QRegion();
        // The signal is emitted by hand and the data stays the same, so a repaint comes from the
        // notification alone.
        emit model->dataChanged(c.from, c.to);
        QApplication::processEvents();
        QRegion changed;
        for (int row = c.from.row(); row <= c.to.row(); ++row)
            for (int column = c.from.column(); column <= c.to.column(); ++column)
                changed += grid->visualRect(model->index(row, column));
        EXPECT_TRUE(painted.area.contains(changed.boundingRect())) << c.what;
        // For the whole result this is the first cell of row 3, inside the change; for the other
        // cases it is the first cell of row 0, outside it. QRegion's contains is true for a
        // rectangle on any overlap, so even a partly repainted cell in row 0 fails the check
        // below.
        const QRect other = grid->visualRect(model->index(c.from.row() == 0 ? 3 : 0, 0));
        EXPECT_EQ(painted.area.contains(other), c.from.row() == 0 && c.to.row() == 3);
    }
}
