#include "shell/search/SearchGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"

TSearchGrid::TSearchGrid(TDataSource* source, QWidget* parent)
    : QTableView(parent), model_(new TDataSetTableModel(source, this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(12);  // the row indicator
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    QPalette grey = palette();
    grey.setColor(QPalette::Base, QColor(221, 221, 221));
    setPalette(grey);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TSearchGrid::titleClicked);
}

TField* TSearchGrid::FieldOfColumn(int column) const
{
    return model_->FieldOfColumn(column);
}

QString TSearchGrid::TitleOfColumn(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void TSearchGrid::ApplyColumns()
{
    QHeaderView* header = horizontalHeader();
    const int count = model_->columnCount();
    if (Columns.empty()) {
        for (int i = 0; i < count; ++i)
            header->setSectionHidden(i, false);
        return;
    }
    // Sections of known columns in the list's order first; fields without a column stay hidden.
    int visual = 0;
    for (const TSearchColumn& column : Columns) {
        for (int logical = 0; logical < count; ++logical) {
            TField* field = model_->FieldOfColumn(logical);
            if (field->FieldName.compare(column.FieldName, Qt::CaseInsensitive) != 0)
                continue;
            if (!column.Title.isEmpty())
                field->DisplayLabel = column.Title;
            header->moveSection(header->visualIndex(logical), visual++);
            header->resizeSection(logical, column.Width);
            header->setSectionHidden(logical, !column.Visible);
        }
    }
    for (int logical = 0; logical < count; ++logical)
        if (IndexOfColumn(Columns, model_->FieldOfColumn(logical)->FieldName) < 0)
            header->setSectionHidden(logical, true);
    emit model_->headerDataChanged(Qt::Horizontal, 0, count - 1);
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
