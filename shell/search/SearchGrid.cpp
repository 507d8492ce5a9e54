#include "shell/search/SearchGrid.h"

#include <QAccessible>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/data/DataLink.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/ui/ItemPanelStyle.h"
#include "shell/search/GridLines.h"
#include "shell/search/SearchCellDelegate.h"

namespace {

// A header that lays its sections out again with every new result but is painted again only when
// what it shows changed: the sections on screen, their sizes and texts, and the scroll offset.
class THeldHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    // The texts on screen are those the model gives now.
    bool ShowsCurrentTitles() const { return painted_.valid && painted_.titles == Shown().titles; }

    void doItemsLayout() override
    {
        // Laying out asks for a whole repaint even when every section stayed as it was.
        const bool held = viewport()->updatesEnabled();
        if (held)
            viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
        QHeaderView::doItemsLayout();
        if (held)
            viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
        if (!painted_.valid || !(painted_ == Shown()))
            viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        painted_ = Shown();
    }

private:
    struct Picture {
        bool valid = false;
        int offset = 0;
        QSize size;
        std::vector<std::array<int, 3>> sections;  // logical index, size, hidden
        QStringList titles;                        // of those sections
        bool operator==(const Picture&) const = default;
    };
    // The titles all, few as they are; of the row indicator only the rows on screen, however many
    // the result has read.
    Picture Shown() const
    {
        Picture picture;
        picture.valid = true;
        picture.offset = offset();
        picture.size = viewport()->size();
        int first = 0;
        int last = count() - 1;
        if (orientation() == Qt::Vertical && count() > 0) {
            first = std::max(0, visualIndexAt(0));
            const int bottom = visualIndexAt(viewport()->height() - 1);
            last = bottom < 0 ? last : bottom;
        }
        QAbstractItemModel* source = model();
        for (int visual = first; visual <= last; ++visual) {
            const int logical = logicalIndex(visual);
            picture.sections.push_back({logical, sectionSize(logical), isSectionHidden(logical) ? 1 : 0});
            if (source)
                picture.titles << source->headerData(logical, orientation(), Qt::DisplayRole).toString();
        }
        return picture;
    }

    Picture painted_;
};

// The row indicator: a narrow fixed column, so its size never needs measuring every row's title. It
// shows no row numbers (no more than a digit would fit): the current row has the arrow, the others
// nothing.
class TRowIndicator : public THeldHeader {
public:
    explicit TRowIndicator(QWidget* parent) : THeldHeader(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override { return QSize(minimumWidth(), 0); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const QItemSelectionModel* selection = selectionModel();
        if (!selection || selection->currentIndex().row() != logicalIndex)
            return;
        const QPoint centre = rect.center();
        const QPolygon arrow({QPoint(centre.x() - 2, centre.y() - 4), QPoint(centre.x() + 2, centre.y()),
                              QPoint(centre.x() - 2, centre.y() + 4)});
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(arrow);
        painter->restore();
    }
};

// The column titles: one line each, so their height follows the font and the style only, and is
// measured once instead of from every title after each new result.
class TTitles : public THeldHeader {
public:
    explicit TTitles(QWidget* parent) : THeldHeader(Qt::Horizontal, parent) {}
    QSize sizeHint() const override
    {
        if (count() == 0)
            return QHeaderView::sizeHint();
        if (!hint_.isValid())
            hint_ = QHeaderView::sizeHint();
        return hint_;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            hint_ = QSize();
        QHeaderView::changeEvent(event);
    }
    // The titles of the current column and of the selected rows look like the others unless
    // titles are highlighted: a new selection repaints them only then.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (highlightSections())
            QHeaderView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        if (highlightSections())
            QHeaderView::selectionChanged(selected, deselected);
    }

private:
    mutable QSize hint_;
};

}  // namespace

TSearchGrid::TSearchGrid(TDataSource* source, QWidget* parent)
    : QTableView(parent), model_(new TDataSetTableModel(source, this)), source_(source)
{
    // Rows and cells without a colour of their own leave the grid's background as it is.
    setStyle(TItemPanelStyle::Shared());
    setVerticalHeader(new TRowIndicator(this));
    setHorizontalHeader(new TTitles(this));
    // A new search of the same columns changes only the rows: the titles and columns on screen
    // stay as they are, not reset and laid out again.
    model_->KeepColumnsOnReopen = true;
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setItemDelegate(new TSearchCellDelegate(this));
    setWordWrap(false);  // one line per row, cut at the column's edge
    // The cells keep the grid's room; paintEvent fills the lines.
    setGridStyle(Qt::NoPen);
    // Codes, names and addresses need no shaping of their letters: each text is laid out faster.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    setFont(plain);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(12);  // the row indicator
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    QPalette grey = palette();
    grey.setColor(QPalette::Base, QColor(221, 221, 221));
    // The current row stays highlighted while the user types in the search box.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        grey.setColor(QPalette::Inactive, role, grey.color(QPalette::Active, role));
    setPalette(grey);
    // A new result shows its current row selected; one that ShowNewResult will shape is selected
    // there, once it is laid out.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (!newResultPending_)
            SelectCurrentRow();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TSearchGrid::titleClicked);
    // Rows or columns that came or went since the last layout: the grid is laid out again.
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                         &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model_, changed, this, [this] { layoutStale_ = true; });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { layoutStale_ = true; });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { layoutStale_ = true; });
}

TField* TSearchGrid::FieldOfColumn(int column) const
{
    return model_->FieldOfColumn(column);
}

QString TSearchGrid::TitleOfColumn(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A section resized, even to its own width, lays the grid out and paints it again later.
void TSearchGrid::ResizeSection(int logical, int width)
{
    if (horizontalHeader()->sectionSize(logical) != width)
        horizontalHeader()->resizeSection(logical, width);
}

int TSearchGrid::TitleWidth(const QString& title)
{
    const QHeaderView* header = horizontalHeader();
    if (header->font() != titleFont_) {
        titleFont_ = header->font();
        titleWidths_.clear();
    }
    auto known = titleWidths_.constFind(title);
    if (known == titleWidths_.constEnd())
        known = titleWidths_.insert(title, header->fontMetrics().horizontalAdvance(title) + 10);
    return *known;
}

void TSearchGrid::ApplyColumns()
{
    QHeaderView* header = horizontalHeader();
    const int count = model_->columnCount();
    if (Columns.empty()) {
        // Every field in its own order and the standard width, as a new result shows them.
        for (int logical = 0; logical < count; ++logical) {
            if (header->visualIndex(logical) != logical)
                header->moveSection(header->visualIndex(logical), logical);
            ResizeSection(logical, header->defaultSectionSize());
            header->setSectionHidden(logical, false);
        }
        return;
    }
    // Each field's column, looked up once.
    std::vector<int> columnOf(count);
    for (int logical = 0; logical < count; ++logical)
        columnOf[logical] = IndexOfColumn(Columns, model_->FieldOfColumn(logical)->FieldName);
    // Titles first: the titles compare what they show with the result's whole set of titles.
    for (int logical = 0; logical < count; ++logical)
        if (columnOf[logical] >= 0 && !Columns[columnOf[logical]].Title.isEmpty())
            model_->FieldOfColumn(logical)->DisplayLabel = Columns[columnOf[logical]].Title;
    // Sections of known columns in the list's order first; fields without a column stay hidden.
    int visual = 0;
    for (int index = 0; index < static_cast<int>(Columns.size()); ++index) {
        const TSearchColumn& column = Columns[index];
        for (int logical = 0; logical < count; ++logical) {
            if (columnOf[logical] != index)
                continue;
            TField* field = model_->FieldOfColumn(logical);
            // A section moved, even to its own place, lays the grid out and repaints the titles.
            if (header->visualIndex(logical) != visual)
                header->moveSection(header->visualIndex(logical), visual);
            ++visual;
            // Never narrower than its title, so the clerk reads every title whole.
            ResizeSection(logical, std::max(column.Width, TitleWidth(field->DisplayName())));
            header->setSectionHidden(logical, !column.Visible);
        }
    }
    for (int logical = 0; logical < count; ++logical)
        if (columnOf[logical] < 0)
            header->setSectionHidden(logical, true);
    // New titles are painted; the same ones a new result brings again are not.
    const auto* titles = dynamic_cast<const THeldHeader*>(header);
    if (!titles || !titles->ShowsCurrentTitles())
        emit model_->headerDataChanged(Qt::Horizontal, 0, count - 1);
}

void TSearchGrid::SelectCurrentRow()
{
    TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || dataSet->RecNo() <= 0 || dataSet->RecNo() > model_->rowCount())
        return;
    const int row = dataSet->RecNo() - 1;
    // A new result of the same columns keeps the last one's selection: its first row, selected and
    // current, stays so without being selected again.
    const QItemSelectionModel* selection = selectionModel();
    if (selection->currentIndex().row() == row && selection->selection().size() == 1 && selection->isRowSelected(row))
        return;
    selectRow(row);
}

void TSearchGrid::ExpectNewResult()
{
    newResultPending_ = true;
}

void TSearchGrid::ReadFirstPage()
{
    // The page's height is known once the titles and scroll bars of a result are in place.
    if (model_->columnCount() == 0)
        return;
    TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    const int pageRows = viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 2;
    if (viewport()->height() > 0 && dataSet && dataSet->Active() && dataSet->RecordCount() < pageRows)
        dataSet->FetchRows(pageRows - dataSet->RecordCount());
}

void TSearchGrid::ShowNewResult()
{
    newResultPending_ = false;
    if (model_->columnCount() == 0)
        return;
    // The page the grid shows, read before the layout so that the scroll bars are set once.
    ReadFirstPage();
    if (model_->DataSet() && model_->DataSet()->RecordCount() > model_->rowCount())
        model_->fetchMore(QModelIndex());  // shows them
    ApplyColumns();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // The same rows and columns as the last result's (only their texts changed) keep its layout.
    if (layoutStale_)
        doItemsLayout();
    // Selected after the layout: selecting first would lay the grid out for the lone first row
    // and then again for the page, its scroll bar going and coming back.
    SelectCurrentRow();
}

TSearchColumns TSearchGrid::CurrentColumns() const
{
    const QHeaderView* header = horizontalHeader();
    const int count = model_->columnCount();
    if (count == 0)
        return Columns;
    TSearchColumns current;
    for (int visual = 0; visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        TField* field = model_->FieldOfColumn(logical);
        const int known = IndexOfColumn(Columns, field->FieldName);
        if (!Columns.empty() && known < 0)
            continue;
        TSearchColumn column;
        column.FieldName = field->FieldName;
        column.Title = known >= 0 ? Columns[known].Title : field->DisplayName();
        const bool hiddenByLayout = known >= 0 && !Columns[known].Visible;
        column.Visible = !header->isSectionHidden(logical);
        column.Width = hiddenByLayout ? Columns[known].Width : header->sectionSize(logical);
        current.push_back(column);
    }
    // Columns of fields the last result did not bring keep their settings.
    for (const TSearchColumn& column : Columns)
        if (IndexOfColumn(current, column.FieldName) < 0)
            current.push_back(column);
    return current;
}

// Every row of the result redrawn (a new result's rows, a refresh): the page on screen is painted
// again as it is, without working out where each changed cell lies.
void TSearchGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    const bool whole = topLeft.isValid() && bottomRight.isValid() && topLeft.row() == 0 && topLeft.column() == 0
                    && bottomRight.row() == model_->rowCount() - 1
                    && bottomRight.column() == model_->columnCount() - 1;
    if (!whole || QAccessible::isActive()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (isVisible())
        viewport()->update();
}

// The lines between the cells, filled in the grid's colour where the table's pen would draw them.
void TSearchGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!showGrid())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const auto color = static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    QPainter painter(viewport());
    PaintGridLines(*this, painter, QColor::fromRgba(color));
}

// Laying out sets the steps of the scroll bars and raises their frames again, which repaints them
// even when nothing moved: here they repaint only when their range, steps or position changed.
void TSearchGrid::updateGeometries()
{
    layoutStale_ = false;
    using State = std::array<int, 5>;
    const auto stateOf = [](const QScrollBar* bar) {
        return State{bar->minimum(), bar->maximum(), bar->singleStep(), bar->pageStep(), bar->value()};
    };
    QScrollBar* const bars[] = {verticalScrollBar(), horizontalScrollBar()};
    State before[2];
    std::vector<QWidget*> held;
    for (int i = 0; i < 2; ++i) {
        before[i] = stateOf(bars[i]);
        for (QWidget* part : {static_cast<QWidget*>(bars[i]), bars[i]->parentWidget()}) {
            if (part && part != this && part->updatesEnabled()) {
                part->setAttribute(Qt::WA_UpdatesDisabled, true);
                held.push_back(part);
            }
        }
    }
    QTableView::updateGeometries();
    for (QWidget* part : held)
        part->setAttribute(Qt::WA_UpdatesDisabled, false);
    for (int i = 0; i < 2; ++i)
        if (stateOf(bars[i]) != before[i])
            bars[i]->update();
}

void TSearchGrid::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && text.at(0).isPrint()) {
        emit printableKey(text);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TSearchGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

void TSearchGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit entered();
}

void TSearchGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    emit exited();
}
