/*
 * Lays a second table view over the left edge of the first and keeps the two aligned. Both share
 * one model, one selection and one delegate, while signals from the table's headers and scroll
 * bars carry widths, heights and positions across. An event filter on the table and its viewport
 * places the overlay again when they move, resize or appear.
 */
#include "shell/controls/FrozenColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

TFrozenColumn::TFrozenColumn(QTableView* table) : QTableView(table), table_(table)
{
    setObjectName(table->objectName() + QStringLiteral("_fixa"));
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(table->verticalScrollMode());
    setSelectionBehavior(table->selectionBehavior());
    setSelectionMode(table->selectionMode());
    // The table's look for the cells; its editors belong to the table alone.
    setItemDelegate(table->itemDelegate());
    // setItemDelegate has also connected the shared delegate's commit and close signals to this
    // view; left connected, they would report the table's editors here too.
    disconnect(table->itemDelegate(), nullptr, this, nullptr);
    setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    FollowRowHeight();
    FollowModel();
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == 0) {
            setColumnWidth(0, size);
            UpdateGeometry();
        }
    });
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { setRowHeight(row, size); });
    // The two connections form no endless loop, because a scroll bar emits valueChanged only when
    // its value really changes.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, table->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(table->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    // Rows added after the table scrolled: the position the table holds, once this view's range
    // has grown to reach it.
    connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this,
            [this] { verticalScrollBar()->setValue(table_->verticalScrollBar()->value()); });
    table->viewport()->stackUnder(this);
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    show();
    UpdateGeometry();
}

void TFrozenColumn::FollowModel()
{
    // Also runs after each reset of the same model; the check keeps the modelReset connection from
    // being made twice.
    if (model() != table_->model()) {
        setModel(table_->model());
        // Must follow setModel, which gives the view a selection model of its own; sharing the
        // table's makes a row chosen in either view selected in both.
        setSelectionModel(table_->selectionModel());
        if (model())
            connect(model(), &QAbstractItemModel::modelReset, this, [this] { FollowModel(); });
    }
    if (!model())
        return;
    // Repeated after a reset, since the columns may then be different ones.
    for (int column = 0; column < model()->columnCount(); ++column)
        setColumnHidden(column, column != 0);
    setColumnWidth(0, table_->columnWidth(0));
    UpdateGeometry();
}

void TFrozenColumn::FollowRowHeight()
{
    // New rows take the table's own height, or the rows drift apart row by row.
    const QHeaderView* rows = table_->verticalHeader();
    if (verticalHeader()->minimumSectionSize() != rows->minimumSectionSize())
        verticalHeader()->setMinimumSectionSize(rows->minimumSectionSize());
    if (verticalHeader()->defaultSectionSize() != rows->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(rows->defaultSectionSize());
}

bool TFrozenColumn::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == table_ || watched == table_->viewport())
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)) {
        FollowRowHeight();
        UpdateGeometry();
    }
    return QTableView::eventFilter(watched, event);
}

void TFrozenColumn::UpdateGeometry()
{
    // Over the rows' left edge, from the column titles down to the horizontal scroll bar.
    const QRect linhas = table_->viewport()->geometry();
    // Coordinates are the table's own. With a frame of 1 and rows from y 25 to 224, the height is
    // 224 + 1 - 1 = 224, so the overlay covers y 1 to 224.
    setGeometry(linhas.left(), table_->frameWidth(), table_->columnWidth(0),
                linhas.bottom() + 1 - table_->frameWidth());
    // Equal title heights make the first row start at the same y in both views.
    horizontalHeader()->setFixedHeight(table_->horizontalHeader()->height());
}
