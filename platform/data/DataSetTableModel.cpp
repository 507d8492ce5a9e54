/*
 * Adapts a data set to Qt's table model, so that a grid shows its records as rows and its fields
 * as columns. The data set's events arrive through the private Link and end in Rebuild, SyncRows,
 * DataChanged or RowChanged, which bring the cached columns and row counts up to date and tell the
 * view. Edits go the other way: setData calls SetCellText, which moves the data set to the cell's
 * record, puts it in edit and hands the text to the field. The counts must change only between
 * Qt's begin and end calls or together with them, since rowCount answers from the cache and not
 * from the data set.
 */
#include "platform/data/DataSetTableModel.h"

#include <QSize>
#include <algorithm>
#include <utility>

#include "platform/data/DataSet.h"
#include "platform/rtl/Exception.h"

// Forwards the data source's events to the model. The events that move, edit or change a record
// clear asReset_ first, so that the next DataChanged of a read-only grid does a full Rebuild;
// ActiveChanged and LayoutChanged rebuild at once, because the cached field pointers may no longer
// match the data set.
class TDataSetTableModel::Link : public TDataLink {
public:
    explicit Link(TDataSetTableModel& model) : model_(model) {}

protected:
    void ActiveChanged() override { model_.Rebuild(); }
    void DataSetChanged() override { model_.DataChanged(); }
    void LayoutChanged() override { model_.Rebuild(); }
    void DataSetScrolled() override
    {
        model_.asReset_ = false;
        model_.SyncRows();
    }
    void RecordChanged(TField*) override
    {
        model_.asReset_ = false;
        model_.RowChanged();
    }
    void EditingChanged() override
    {
        model_.asReset_ = false;
        model_.RowChanged();
    }
    void UpdateData() override
    {
        if (model_.OnUpdateData)
            model_.OnUpdateData();
    }

private:
    TDataSetTableModel& model_;
};

TDataSetTableModel::TDataSetTableModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), link_(std::make_unique<Link>(*this))
{
    // The source is attached before Rebuild, which finds the data set through the link; the
    // explicit Rebuild fills the columns when the source is already open.
    link_->SetDataSource(source);
    Rebuild();
    // New titles told to the view (a grid naming its columns after the result opened) are what it
    // shows: a result reopened with them keeps its columns.
    connect(this, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation, int first, int last) {
        if (orientation != Qt::Horizontal)
            return;
        // The range comes from the signal and is cut to both vectors. Only the title is refreshed,
        // which is what lets SameColumns match after a reopen.
        for (int i = std::max(first, 0); i <= last && i < static_cast<int>(shape_.size()); ++i)
            if (i < static_cast<int>(columns_.size()))
                shape_[i].title = columns_[i]->DisplayName();
    });
}

// Defaulted here because unique_ptr needs the complete Link to destroy it, and the header only
// declares that class.
TDataSetTableModel::~TDataSetTableModel() = default;

// A closed data set counts as none, so the other methods need a single null test before they read
// records.
TDataSet* TDataSetTableModel::DataSet() const
{
    TDataSet* dataSet = link_->DataSet();
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

// Tied to editable_: a read-only grid gives the record being inserted no row, and its grid rows
// equal the data set's rows.
bool TDataSetTableModel::Inserting() const
{
    TDataSet* dataSet = DataSet();
    return editable_ && dataSet && dataSet->State() == TDataSetState::dsInsert;
}

// With 10 records and an insert under way in an editable grid this gives 11.
int TDataSetTableModel::TotalRows() const
{
    TDataSet* dataSet = DataSet();
    return dataSet ? dataSet->RecordCount() + (Inserting() ? 1 : 0) : 0;
}

void TDataSetTableModel::SetColumns(const QStringList& fieldNames)
{
    names_ = fieldNames;
    Rebuild();
}

void TDataSetTableModel::SetEditable(bool editable)
{
    editable_ = editable;
    Rebuild();
}

// Entries are kept by column position and applied in order at each Rebuild, so a later entry for
// the same column wins.
void TDataSetTableModel::SetEditField(int column, const QString& fieldName)
{
    editNames_.emplace_back(column, fieldName);
    Rebuild();
}

// Collects the fields anew and then either resets the model or, for a kept layout, changes just
// the rows. The new lists are built in locals so that SameColumns can compare them with shape_
// before the cached ones are replaced. With no open data set the lists stay empty and the view is
// reset to nothing.
void TDataSetTableModel::Rebuild()
{
    std::vector<TField*> columns;
    std::vector<TField*> editFields;
    int rows = 0;
    if (TDataSet* dataSet = DataSet()) {
        columns.reserve(static_cast<size_t>(names_.isEmpty() ? dataSet->FieldCount() : names_.size()));
        if (names_.isEmpty()) {
            for (int i = 0; i < dataSet->FieldCount(); ++i)
                if (dataSet->Field(i).Visible && dataSet->Field(i).DataType != TFieldType::ftDataSet)
                    columns.push_back(&dataSet->Field(i));
        } else {
            for (const QString& name : names_)
                if (TField* field = dataSet->FindField(name))
                    columns.push_back(field);
        }
        // Each column edits the field it shows unless SetEditField named another. A name that is
        // not found leaves null there, and CanEdit then refuses the column.
        editFields = columns;
        for (const auto& [column, name] : editNames_)
            if (column >= 0 && column < static_cast<int>(editFields.size()))
                editFields[column] = dataSet->FindField(name);
        rows = dataSet->RecordCount();
    }
    if (KeepColumnsOnReopen && !editable_ && SameColumns(columns)) {
        ReplaceRows(std::move(columns), std::move(editFields), rows);
        return;
    }
    beginResetModel();
    columns_ = std::move(columns);
    editFields_ = std::move(editFields);
    rows_ = rows;
    shown_ = rows_ + (Inserting() ? 1 : 0);
    shape_.clear();
    for (const TField* field : columns_)
        shape_.push_back({field->FieldName, field->DisplayName(), field->GetDisplayWidth()});
    endResetModel();
    // Lets a DataChanged that follows at once redraw instead of resetting a second time.
    asReset_ = true;
    if (editable_)
        emit CurrentRowChanged(CurrentGridRow());
}

// Compares with the values in shape_, not with columns_, whose fields may have been destroyed when
// the data set closed. No columns at all is never a match, so closing always resets.
bool TDataSetTableModel::SameColumns(const std::vector<TField*>& columns) const
{
    if (columns.empty() || columns.size() != shape_.size())
        return false;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TField& field = *columns[i];
        if (field.FieldName != shape_[i].name || field.DisplayName() != shape_[i].title
            || field.GetDisplayWidth() != shape_[i].width)
            return false;
    }
    return true;
}

// The same columns over new rows: the rows beyond the new count go, the new ones come, and the
// rows in common are redrawn.
void TDataSetTableModel::ReplaceRows(std::vector<TField*> columns, std::vector<TField*> editFields, int rows)
{
    columns_ = std::move(columns);
    editFields_ = std::move(editFields);
    // The old count decides which rows to announce: going from 5 to 3 removes rows 3 to 4, going
    // from 5 to 8 inserts rows 5 to 7. The cached counts change between the begin and end calls,
    // as Qt requires.
    const int before = shown_;
    if (rows < before) {
        beginRemoveRows(QModelIndex(), rows, before - 1);
        rows_ = shown_ = rows;
        endRemoveRows();
    } else if (rows > before) {
        beginInsertRows(QModelIndex(), before, rows - 1);
        rows_ = shown_ = rows;
        endInsertRows();
    }
    rows_ = shown_ = rows;
    asReset_ = true;
    if (const int common = std::min(before, rows); common > 0)
        emit dataChanged(index(0, 0), index(common - 1, static_cast<int>(columns_.size()) - 1));
}

// The data set may have read more rows on its own (Last, Locate): show them.
void TDataSetTableModel::SyncRows()
{
    TDataSet* dataSet = DataSet();
    const int now = dataSet ? dataSet->RecordCount() : 0;
    const int total = TotalRows();
    if (total > shown_) {
        beginInsertRows(QModelIndex(), shown_, total - 1);
        rows_ = now;
        shown_ = total;
        endInsertRows();
    } else if (total < shown_) {
        // Fewer rows in a read-only grid means another result, so it is rebuilt rather than
        // trimmed.
        if (!editable_) {
            Rebuild();
            return;
        }
        beginRemoveRows(QModelIndex(), total, shown_ - 1);
        rows_ = now;
        shown_ = total;
        endRemoveRows();
    }
    // Needed even when the total has not moved: posting an inserted record takes 10 records plus
    // the insert to 11 records, 11 grid rows both times, while rows_ must go from 10 to 11.
    rows_ = now;
    if (editable_)
        emit CurrentRowChanged(CurrentGridRow());
}

// Posted, cancelled, inserted or deleted: an editable grid keeps its rows and only redraws them.
// A read-only grid shows its rows anew, unless nothing has moved since its last reset (a data set
// reopened with its controls disabled tells both "active" and "changed"): then it only redraws.
void TDataSetTableModel::DataChanged()
{
    // The flag serves one event: it is read and cleared together, so a second change rebuilds a
    // read-only grid.
    const bool asReset = std::exchange(asReset_, false);
    if (!DataSet() || columns_.empty() || (!editable_ && !asReset)) {
        Rebuild();
        return;
    }
    SyncRows();
    if (shown_ > 0)
        emit dataChanged(index(0, 0), index(shown_ - 1, static_cast<int>(columns_.size()) - 1));
}

void TDataSetTableModel::RowChanged()
{
    // The current record may lie beyond the rows shown so far, or there may be none; nothing is
    // redrawn then.
    const int row = CurrentGridRow();
    if (row < 0 || row >= shown_ || columns_.empty())
        return;
    emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

TField* TDataSetTableModel::FieldOfColumn(int column) const
{
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column] : nullptr;
}

TField* TDataSetTableModel::EditFieldOfColumn(int column) const
{
    return column >= 0 && column < static_cast<int>(editFields_.size()) ? editFields_[column] : nullptr;
}

int TDataSetTableModel::ColumnOfField(const QString& fieldName) const
{
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
        if (columns_[i]->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Judged on the field the edit writes, not on the one shown, so a column showing a looked-up name
// is editable when its edit field is.
bool TDataSetTableModel::CanEdit(int column) const
{
    const TField* field = EditFieldOfColumn(column);
    return editable_ && field && !field->ReadOnly && field->FieldKind == TFieldKind::fkData
        && field->DataType != TFieldType::ftBlob && field->DataType != TFieldType::ftDataSet;
}

// With the insert on grid row 2, grid row 1 stays 1, row 2 gives -1 and row 3 gives record 2.
int TDataSetTableModel::DataSetRowOf(int gridRow) const
{
    if (!Inserting())
        return gridRow;
    const int inserted = DataSet()->EditingRow();
    return gridRow == inserted ? -1 : gridRow > inserted ? gridRow - 1 : gridRow;
}

// The reverse of DataSetRowOf: with the insert on grid row 2, record 2 shows on row 3.
int TDataSetTableModel::GridRowOfRecord(int dataSetRow) const
{
    if (!Inserting())
        return dataSetRow;
    return dataSetRow >= DataSet()->EditingRow() ? dataSetRow + 1 : dataSetRow;
}

int TDataSetTableModel::CurrentGridRow() const
{
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return -1;
    return Inserting() ? dataSet->EditingRow() : dataSet->RecNo() - 1;
}

void TDataSetTableModel::MoveToRow(int gridRow)
{
    TDataSet* dataSet = DataSet();
    // Staying on the current row returns before CheckBrowseMode, so typing in several cells of one
    // record does not post it between them.
    if (!dataSet || gridRow < 0 || gridRow == CurrentGridRow())
        return;
    const bool inserting = Inserting();
    const int inserted = inserting ? dataSet->EditingRow() : -1;
    const int before = dataSet->RecordCount();
    dataSet->CheckBrowseMode();  // posts the edited record, or drops an inserted one left untouched
    int target = gridRow;
    // An unchanged count means the insert was dropped: with it on row 2, a click on row 5 now
    // means row 4. Had it been posted, the count would have grown and row 5 would still be right.
    if (inserting && dataSet->RecordCount() == before && gridRow > inserted)
        --target;  // the dropped record's row is gone
    if (dataSet->IsEmpty())
        return;
    target = std::min(target, dataSet->RecordCount() - 1);
    if (target != dataSet->RecNo() - 1)
        dataSet->MoveBy(target - (dataSet->RecNo() - 1));
}

void TDataSetTableModel::SetCellText(const QModelIndex& index, const QString& text)
{
    TDataSet* dataSet = DataSet();
    TField* field = EditFieldOfColumn(index.column());
    if (!dataSet || !field)
        return;
    // Checked before MoveToRow, so a refused cell neither posts the record being edited nor moves
    // the data set.
    if (!CanEdit(index.column()))
        throw EDatabaseError(QStringLiteral("O campo '%1' não pode ser modificado.").arg(field->DisplayName()));
    MoveToRow(index.row());
    // A record already in edit or insert stays in that state and takes the text as one more
    // change.
    if (dataSet->State() == TDataSetState::dsBrowse)
        dataSet->Edit();
    field->SetText(text);
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    TDataSet* dataSet = DataSet();
    if (!index.isValid() || !dataSet || index.row() >= shown_ || index.column() >= static_cast<int>(columns_.size()))
        return QVariant();
    // -1 stands for the inserted record, which has no row in the data set yet: its text comes from
    // the field itself.
    const int row = DataSetRowOf(index.row());
    // The data set may have lost records before the view was told; such a row answers empty.
    if (row >= dataSet->RecordCount())
        return QVariant();
    TField* field = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return row < 0 ? field->DisplayText() : dataSet->DisplayTextAt(row, *field);
    case Qt::EditRole:
        // The editor opens on the data set's own record: the text as typed, not as shown.
        if (index.row() == CurrentGridRow())
            return field->Text();
        return row < 0 ? field->DisplayText() : dataSet->DisplayTextAt(row, *field);
    case Qt::TextAlignmentRole:
        return field->IsNumeric() ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                  : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return QVariant();
    }
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    try {
        SetCellText(index, value.toString());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && CanEdit(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const TField* field = columns_[section];
    if (role == Qt::DisplayRole)
        return field->DisplayName();
    if (role == Qt::UserRole)
        return field->GetDisplayWidth();  // characters, for the view to size the column
    return QVariant();
}

// True also when the data set has already read records that the grid does not show yet, even if
// nothing is left to fetch.
bool TDataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    TDataSet* dataSet = DataSet();
    return !parent.isValid() && dataSet && (dataSet->CanFetchMore() || dataSet->RecordCount() > rows_);
}

void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    TDataSet* dataSet = DataSet();
    if (parent.isValid() || !dataSet)
        return;
    // Reads a batch only when every record read is already shown; otherwise SyncRows alone shows
    // the waiting ones.
    if (dataSet->RecordCount() <= rows_)
        dataSet->FetchRows(BatchSize);
    SyncRows();
}
