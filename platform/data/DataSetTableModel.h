#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/DataLink.h"

class TDataSet;
class TField;

// A table model over a data source for grids. Columns are the visible fields (or the ones named
// by SetColumns); rows are fetched from the data set as the view scrolls (canFetchMore/fetchMore),
// never all at once, and column widths come from the fields' display widths, not from the rows.
//
// Read-only unless SetEditable(true): then a cell of a field that is neither read-only nor
// calculated can be edited, the text going through the field's own text setter on the data set's
// current row; the record being inserted shows as a row of its own, and the model keeps its rows
// (no reset) while records are posted, cancelled or deleted, so a view keeps its place.
class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetTableModel(TDataSource* source, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    TDataSet* DataSet() const;
    TField* FieldOfColumn(int column) const;
    int ColumnOfField(const QString& fieldName) const;  // -1 when not shown
    int BatchSize = 256;
    // A read-only grid whose result is reopened with the same columns (names, titles and widths)
    // changes only its rows: the view keeps its column layout, its titles unpainted and the
    // selection of the rows still there, so the owner selects the row it wants to show.
    bool KeepColumnsOnReopen = false;

    // The fields shown, in this order (empty: every visible field). Names not found are skipped.
    void SetColumns(const QStringList& fieldNames);
    void SetEditable(bool editable);
    bool Editable() const { return editable_; }
    // The field a column's edit writes when it is not the one shown (a name shown for a code).
    void SetEditField(int column, const QString& fieldName);
    TField* EditFieldOfColumn(int column) const;
    bool CanEdit(int column) const;

    // Grid rows and data set rows differ by the record being inserted.
    int GridRowOfRecord(int dataSetRow) const;
    int CurrentGridRow() const;  // the data set's edited or current record; -1 none
    // The data set moves to the record of the grid row; moving off the edited record posts it
    // (or drops an inserted one left untouched). Raises what the post raises.
    void MoveToRow(int gridRow);
    // Writes the text into the cell's field on the data set's record of that row (which is put in
    // edit first). Raises the field's refusals; setData answers false for them instead.
    void SetCellText(const QModelIndex& index, const QString& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The data set is about to post: a view writes back the cell being typed (may raise).
    std::function<void()> OnUpdateData;

signals:
    // The data set's current (or inserted) record now shows on this grid row.
    void CurrentRowChanged(int gridRow);

private:
    class Link;
    friend class Link;
    void Rebuild();
    bool SameColumns(const std::vector<TField*>& columns) const;
    void ReplaceRows(std::vector<TField*> columns, std::vector<TField*> editFields, int rows);
    void SyncRows();
    void DataChanged();
    void RowChanged();
    int DataSetRowOf(int gridRow) const;  // -1: the inserted record
    bool Inserting() const;
    int TotalRows() const;

    std::unique_ptr<Link> link_;
    std::vector<TField*> columns_;
    std::vector<TField*> editFields_;
    QStringList names_;
    // What the view was last told of each column, kept by value: the fields may be gone by now.
    struct Shown {
        QString name, title;
        int width = 0;
    };
    std::vector<Shown> shape_;
    std::vector<std::pair<int, QString>> editNames_;
    int rows_ = 0;      // data set rows shown
    int shown_ = 0;     // grid rows (rows_ plus the inserted record)
    bool editable_ = false;
    bool asReset_ = false;  // no data-set event since the last reset
};
