#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "platform/data/DataLink.h"

class TField;

// A read-only table model over a data source for grids. Columns are the visible fields; rows are
// fetched from the data set as the view scrolls (canFetchMore/fetchMore), never all at once, and
// column widths come from the fields' display widths, not from the rows.
class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetTableModel(TDataSource* source, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    TField* FieldOfColumn(int column) const;
    int BatchSize = 256;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    class Link;
    friend class Link;
    void Rebuild();
    void SyncRows();
    void RowChanged();

    std::unique_ptr<Link> link_;
    std::vector<TField*> columns_;
    int rows_ = 0;
};
