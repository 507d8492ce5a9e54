#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

class QStyleOptionViewItem;
class TDataSet;
class TDataSetTableModel;
class TDataSource;
class TField;

// One column of a data grid: the field shown and, optionally, the list it is chosen from.
struct TkwDBGridColumn {
    QString FieldName{};
    // Pick list: the values stored and the texts the list shows for them (no texts: the values).
    QStringList PickValues{};
    QStringList PickTexts{};
    // Look-up list: the rows of LookupDataSet, showing LookupResultField; the choice writes its
    // LookupKeyField into KeyField (empty: the column's own field).
    TDataSet* LookupDataSet = nullptr;
    QString LookupKeyField{};
    QString LookupResultField{};
    QString KeyField{};
    // Runs before a list is filled, for lists that follow the row (the cities of the row's state).
    std::function<void()> BeforeDropDown{};
    // Shown only: the cell opens no editor.
    bool ReadOnly = false;
};

// Sizes each column of a grid over a data set's table model to its field's display width and its
// title, and again whenever the model is rebuilt (the data set reopened or its fields relabelled).
void SizeColumnsToFields(QTableView& grid);
void KeepColumnsSizedToFields(QTableView& grid);

// The data-aware grid of the register screens: the rows of a data source, edited in place.
// Its current row is the data set's current record and the other way round; leaving a row posts
// it (a refused post keeps the clerk on the row, in edit, with what was typed); Insert inserts a
// row, Down on the last row appends one (dropped again when left untouched), Ctrl+Delete deletes
// the row after a question and Esc cancels the row's changes. Typed text goes through the field's
// own text setter, so its checks and hooks run.
class TkwDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TkwDBGrid(TDataSource* source, QWidget* parent = nullptr);
    ~TkwDBGrid() override;
    using QTableView::edit;

    TDataSource* DataSource() const { return source_; }
    TDataSetTableModel* DataModel() const { return model_; }
    TDataSet* DataSet() const;

    // The columns shown, in order (none: every visible field, plain text).
    void SetColumns(std::vector<TkwDBGridColumn> columns);
    const TkwDBGridColumn* ColumnSpec(int column) const;
    TField* SelectedField() const;  // the field of the current column

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The cells are edited, but the rows are added and deleted elsewhere: Insert, Down on the
    // last row and Ctrl+Delete do nothing.
    bool FixedRows() const { return fixedRows_; }
    void SetFixedRows(bool value) { fixedRows_ = value; }
    // Characters typed into any cell are turned to upper case.
    bool UpperCase() const { return upperCase_; }
    void SetUpperCase(bool value) { upperCase_ = value; }
    QString DeleteQuestion = QStringLiteral("Excluir o registro?");
    // Dresses a cell after the grid's own look (a form colouring its rows by their state).
    std::function<void(QStyleOptionViewItem&, const QModelIndex&)> OnCellStyle;

    // The clerk's row operations (also on their keys); each shows its own refusal.
    bool InsertRow();
    bool AppendRow();
    bool DeleteRow();
    void CancelRow();
    // Writes the open cell editor's text into its field; raises the field's refusal.
    void CommitEditor();
    // Closes the open cell editor without writing it (a value chosen elsewhere replaces it).
    void DiscardEditor();

    // For the cell editors.
    bool WriteCell(const QModelIndex& index, const QString& text);
    void BeginRowEdit();
    void EditorOpened(QWidget* editor, const QModelIndex& index);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    bool GoToRow(int row);
    void FollowDataSet(int row);
    void SizeColumns();

    TDataSource* source_;
    TDataSetTableModel* model_;
    std::vector<TkwDBGridColumn> columns_;
    bool readOnly_ = false;
    bool fixedRows_ = false;
    bool upperCase_ = false;
    bool following_ = false;
    QPointer<QWidget> editor_;  // the cell editor open now, and its cell
    QPersistentModelIndex editorIndex_;
    // A cell text its field refused: the editor opens again with it.
    bool writing_ = false;
    bool refused_ = false;
    QString refusedText_;
    QPersistentModelIndex refusedIndex_;
};
