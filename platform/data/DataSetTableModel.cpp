#include "platform/data/DataSetTableModel.h"

#include <QSize>

#include "platform/data/DataSet.h"

class TDataSetTableModel::Link : public TDataLink {
public:
    explicit Link(TDataSetTableModel& model) : model_(model) {}

protected:
    void ActiveChanged() override { model_.Rebuild(); }
    void DataSetChanged() override { model_.Rebuild(); }
    void LayoutChanged() override { model_.Rebuild(); }
    void DataSetScrolled() override { model_.SyncRows(); }
    void RecordChanged(TField*) override { model_.RowChanged(); }
    void EditingChanged() override { model_.RowChanged(); }

private:
    TDataSetTableModel& model_;
};

TDataSetTableModel::TDataSetTableModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), link_(std::make_unique<Link>(*this))
{
    link_->SetDataSource(source);
    Rebuild();
}

TDataSetTableModel::~TDataSetTableModel() = default;

void TDataSetTableModel::Rebuild()
{
    beginResetModel();
    columns_.clear();
    rows_ = 0;
    if (TDataSet* dataSet = link_->DataSet(); dataSet && dataSet->Active()) {
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            if (dataSet->Field(i).Visible && dataSet->Field(i).DataType != TFieldType::ftDataSet)
                columns_.push_back(&dataSet->Field(i));
        rows_ = dataSet->RecordCount();
    }
    endResetModel();
}

// The data set may have read more rows on its own (Last, Locate): show them.
void TDataSetTableModel::SyncRows()
{
    TDataSet* dataSet = link_->DataSet();
    int now = dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
    if (now > rows_) {
        beginInsertRows(QModelIndex(), rows_, now - 1);
        rows_ = now;
        endInsertRows();
    } else if (now < rows_) {
        Rebuild();
    }
}

void TDataSetTableModel::RowChanged()
{
    TDataSet* dataSet = link_->DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->RecNo() <= 0 || columns_.empty())
        return;
    int row = dataSet->RecNo() - 1;
    if (row < rows_)
        emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

TField* TDataSetTableModel::FieldOfColumn(int column) const
{
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column] : nullptr;
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    TDataSet* dataSet = link_->DataSet();
    if (!index.isValid() || !dataSet || index.row() >= rows_ || index.row() >= dataSet->RecordCount())
        return QVariant();
    TField* field = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole: return dataSet->DisplayTextAt(index.row(), *field);
    case Qt::TextAlignmentRole:
        return field->IsNumeric() ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                  : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return QVariant();
    }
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

bool TDataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    TDataSet* dataSet = link_->DataSet();
    return !parent.isValid() && dataSet && (dataSet->CanFetchMore() || dataSet->RecordCount() > rows_);
}

void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    TDataSet* dataSet = link_->DataSet();
    if (parent.isValid() || !dataSet)
        return;
    if (dataSet->RecordCount() <= rows_)
        dataSet->FetchRows(BatchSize);
    SyncRows();
}
