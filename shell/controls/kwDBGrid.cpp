#include "shell/controls/kwDBGrid.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/rtl/Exception.h"
#include "shell/controls/kwDialogs.h"

namespace {

constexpr char kLoaded[] = "kwGridEditorLoaded";

// The cell's text editor; with the grid's upper case, typed characters become capitals.
class TGridLineEdit : public QLineEdit {
public:
    TGridLineEdit(QWidget* parent, bool upper) : QLineEdit(parent), upper_(upper) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        if (upper_ && !text.isEmpty() && text != text.toUpper()) {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), text.toUpper(), event->isAutoRepeat(),
                            static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&upper);
            event->setAccepted(upper.isAccepted());
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    bool upper_;
};

class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(TkwDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const TkwDBGridColumn* spec = grid_->ColumnSpec(index.column());
        if (spec && (!spec->PickValues.isEmpty() || spec->LookupDataSet)) {
            auto* combo = new QComboBox(parent);
            combo->setFrame(false);
            FillList(*spec, *combo);
            QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), grid_, [this] { grid_->BeginRowEdit(); });
            grid_->EditorOpened(combo, index);
            return combo;
        }
        auto* edit = new TGridLineEdit(parent, grid_->UpperCase());
        edit->setFrame(false);
        if (const TField* field = grid_->DataModel()->EditFieldOfColumn(index.column());
            field && (field->DataType == TFieldType::ftString || field->DataType == TFieldType::ftFixedChar) && field->Size > 0)
            edit->setMaxLength(field->Size);
        QObject::connect(edit, &QLineEdit::textEdited, grid_, [this] { grid_->BeginRowEdit(); });
        grid_->EditorOpened(edit, index);
        return edit;
    }

    // A pick-list cell shows the text the list shows for its value.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TkwDBGridColumn* spec = grid_->ColumnSpec(index.column());
        if (spec && !spec->PickTexts.isEmpty()) {
            const int at = spec->PickValues.indexOf(option->text.trimmed());
            if (at >= 0 && at < spec->PickTexts.size())
                option->text = spec->PickTexts[at];
        }
        if (grid_->OnCellStyle)
            grid_->OnCellStyle(*option, index);
    }

    // Loaded once: later redraws of the row while typing must not overwrite the text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor->property(kLoaded).toBool())
            return;
        editor->setProperty(kLoaded, true);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const TField* field = grid_->DataModel()->EditFieldOfColumn(index.column());
            combo->setCurrentIndex(field ? combo->findData(field->AsString().trimmed()) : -1);
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (!EditorText(editor, index, text))
            return;
        grid_->WriteCell(index, text);
    }

    // The editor's text when it differs from the field's, on the data set's own row.
    bool EditorText(QWidget* editor, const QModelIndex& index, QString& text) const
    {
        TDataSetTableModel* model = grid_->DataModel();
        const TField* field = model->EditFieldOfColumn(index.column());
        if (!field || index.row() != model->CurrentGridRow())
            return false;  // written already, before the grid left that row
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() < 0)
                return false;
            text = combo->currentData().toString();
            return text != field->AsString().trimmed();
        }
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            return false;
        text = edit->text();
        return text != field->Text();
    }

private:
    static void FillList(const TkwDBGridColumn& spec, QComboBox& combo)
    {
        if (!spec.PickValues.isEmpty()) {
            for (int i = 0; i < spec.PickValues.size(); ++i)
                combo.addItem(i < spec.PickTexts.size() ? spec.PickTexts[i] : spec.PickValues[i], spec.PickValues[i]);
            return;
        }
        if (spec.BeforeDropDown)
            spec.BeforeDropDown();
        TDataSet& list = *spec.LookupDataSet;
        if (!list.Active())
            return;
        list.FetchAll();
        const TField& key = list.FieldByName(spec.LookupKeyField);
        const TField& shown = list.FieldByName(spec.LookupResultField.isEmpty() ? spec.LookupKeyField : spec.LookupResultField);
        for (int row = 0; row < list.RecordCount(); ++row)
            combo.addItem(list.ValueAt(row, shown).toString().trimmed(), list.ValueAt(row, key).toString().trimmed());
    }

    TkwDBGrid* grid_;
};

bool GridGuarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const Exception& error) {
        ApplicationShowException(error);
        return false;
    }
}

}  // namespace

TkwDBGrid::TkwDBGrid(TDataSource* source, QWidget* parent)
    : QTableView(parent), source_(source), model_(new TDataSetTableModel(source, this))
{
    model_->SetEditable(true);
    setModel(model_);
    setItemDelegate(new TGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    connect(model_, &TDataSetTableModel::CurrentRowChanged, this, [this](int row) { FollowDataSet(row); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { SizeColumns(); });
    // A post from elsewhere (the form's save) takes the text being typed with it.
    model_->OnUpdateData = [this] { CommitEditor(); };
    SizeColumns();
    FollowDataSet(model_->CurrentGridRow());
}

TkwDBGrid::~TkwDBGrid()
{
    model_->OnUpdateData = nullptr;
}

TDataSet* TkwDBGrid::DataSet() const
{
    return model_->DataSet();
}

void TkwDBGrid::SetColumns(std::vector<TkwDBGridColumn> columns)
{
    columns_ = std::move(columns);
    QStringList names;
    for (const TkwDBGridColumn& column : columns_)
        names << column.FieldName;
    model_->SetColumns(names);
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
        if (!columns_[i].KeyField.isEmpty())
            model_->SetEditField(i, columns_[i].KeyField);
}

const TkwDBGridColumn* TkwDBGrid::ColumnSpec(int column) const
{
    if (columns_.empty())
        return nullptr;
    const TField* field = model_->FieldOfColumn(column);
    for (const TkwDBGridColumn& spec : columns_)
        if (field && spec.FieldName.compare(field->FieldName, Qt::CaseInsensitive) == 0)
            return &spec;
    return nullptr;
}

TField* TkwDBGrid::SelectedField() const
{
    return model_->FieldOfColumn(currentIndex().isValid() ? currentIndex().column() : -1);
}

void TkwDBGrid::SetReadOnly(bool value)
{
    readOnly_ = value;
    setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void SizeColumnsToFields(QTableView& grid)
{
    QAbstractItemModel* model = grid.model();
    if (!model)
        return;
    // Digits are the widest common characters; the current column's title is drawn in bold.
    const int charWidth = grid.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QFont bold = grid.horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics titleMetrics(bold);
    for (int column = 0; column < model->columnCount(); ++column) {
        const int chars = std::clamp(model->headerData(column, Qt::Horizontal, Qt::UserRole).toInt(), 3, 40);
        const int title = titleMetrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + 20;
        grid.setColumnWidth(column, std::max(chars * charWidth + 16, title));
    }
}

void KeepColumnsSizedToFields(QTableView& grid)
{
    SizeColumnsToFields(grid);
    if (QAbstractItemModel* model = grid.model())
        QObject::connect(model, &QAbstractItemModel::modelReset, &grid, [&grid] { SizeColumnsToFields(grid); });
}

void TkwDBGrid::SizeColumns()
{
    SizeColumnsToFields(*this);
}

void TkwDBGrid::EditorOpened(QWidget* editor, const QModelIndex& index)
{
    editor_ = editor;
    editorIndex_ = index;
}

void TkwDBGrid::CommitEditor()
{
    if (!editor_ || !editorIndex_.isValid())
        return;
    QString text;
    if (static_cast<TGridDelegate*>(itemDelegate())->EditorText(editor_, editorIndex_, text))
        model_->SetCellText(editorIndex_, text);
}

void TkwDBGrid::DiscardEditor()
{
    if (!editor_)
        return;
    editorIndex_ = QPersistentModelIndex();  // nothing left to write
    closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

bool TkwDBGrid::WriteCell(const QModelIndex& index, const QString& text)
{
    if (writing_)
        return false;  // the error box took the focus from the editor being written
    writing_ = true;
    const bool written = GridGuarded([&] { model_->SetCellText(index, text); });
    writing_ = false;
    if (!written) {
        refused_ = true;
        refusedText_ = text;
        refusedIndex_ = index;
    }
    return written;
}

void TkwDBGrid::BeginRowEdit()
{
    TDataSet* dataSet = DataSet();
    if (dataSet && dataSet->State() == TDataSetState::dsBrowse && !dataSet->IsEmpty())
        GridGuarded([dataSet] { dataSet->Edit(); });
}

bool TkwDBGrid::GoToRow(int row)
{
    return GridGuarded([&] {
        CommitEditor();
        model_->MoveToRow(row);
    });
}

// The data set moved (or a row came or went): the grid shows its record as current.
void TkwDBGrid::FollowDataSet(int row)
{
    if (row < 0 || row >= model_->rowCount() || following_)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    int column = current.isValid() ? current.column() : 0;
    while (column + 1 < model_->columnCount() && isColumnHidden(column))
        ++column;
    following_ = true;
    setCurrentIndex(model_->index(row, column));
    following_ = false;
}

QModelIndex TkwDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const int last = model_->rowCount() - 1;
    if (action == MoveDown && !readOnly_ && !fixedRows_ && (!current.isValid() || current.row() == last)) {
        TDataSet* dataSet = DataSet();
        // An appended row left untouched stays the last one.
        if (!dataSet || (dataSet->State() == TDataSetState::dsInsert && !dataSet->Modified()) || !AppendRow())
            return current;
        return model_->index(model_->CurrentGridRow(), current.isValid() ? current.column() : 0);
    }
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    if (!target.isValid() || !current.isValid() || target.row() == current.row())
        return target;
    if (!GoToRow(target.row()))
        return current;
    return model_->index(model_->CurrentGridRow(), target.column());
}

void TkwDBGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (clicked.isValid() && currentIndex().isValid() && clicked.row() != currentIndex().row()) {
        setFocus(Qt::MouseFocusReason);
        if (GoToRow(clicked.row()))
            setCurrentIndex(model_->index(model_->CurrentGridRow(), clicked.column()));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TkwDBGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!readOnly_ && !fixedRows_ && event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        InsertRow();
        event->accept();
        return;
    }
    if (!readOnly_ && !fixedRows_ && event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        DeleteRow();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        TDataSet* dataSet = DataSet();
        if (dataSet && (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert)) {
            CancelRow();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TkwDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Any other way the current row changed (a program's setCurrentIndex): the data set follows,
    // or the grid goes back to the record that could not be left.
    if (following_ || !current.isValid() || current.row() == model_->CurrentGridRow())
        return;
    if (!GoToRow(current.row()))
        QTimer::singleShot(0, this, [this] { FollowDataSet(model_->CurrentGridRow()); });
}

void TkwDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == editor_) {
        editor_ = nullptr;
        editorIndex_ = QPersistentModelIndex();
    }
    const bool refused = refused_ && hint != QAbstractItemDelegate::RevertModelCache;
    refused_ = false;
    QTableView::closeEditor(editor, refused ? QAbstractItemDelegate::NoHint : hint);
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        CancelRow();  // Esc in a cell drops the row's changes, as Esc on the grid does
        return;
    }
    // The clerk stays in the refused cell with what was typed, to correct it.
    if (refused && refusedIndex_.isValid() && refusedIndex_ == currentIndex() && QTableView::edit(refusedIndex_, AllEditTriggers, nullptr)) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor_.data()))
            edit->setText(refusedText_);
    }
}

bool TkwDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (readOnly_ && trigger != QAbstractItemView::AllEditTriggers)
        return false;
    if (const TkwDBGridColumn* spec = index.isValid() ? ColumnSpec(index.column()) : nullptr; spec && spec->ReadOnly)
        return false;
    if (index.isValid() && trigger != QAbstractItemView::AllEditTriggers && index.row() != model_->CurrentGridRow()
        && !GoToRow(index.row()))
        return false;
    return QTableView::edit(index, trigger, event);
}

bool TkwDBGrid::InsertRow()
{
    TDataSet* dataSet = DataSet();
    if (readOnly_ || fixedRows_ || !dataSet)
        return false;
    return GridGuarded([&] {
        CommitEditor();
        dataSet->Insert();
    });
}

bool TkwDBGrid::AppendRow()
{
    TDataSet* dataSet = DataSet();
    if (readOnly_ || fixedRows_ || !dataSet)
        return false;
    return GridGuarded([&] {
        CommitEditor();
        dataSet->Append();
    });
}

bool TkwDBGrid::DeleteRow()
{
    TDataSet* dataSet = DataSet();
    if (readOnly_ || fixedRows_ || !dataSet || (dataSet->IsEmpty() && dataSet->State() != TDataSetState::dsInsert))
        return false;
    if (!AskYesNo(DeleteQuestion, QStringLiteral("Confirmação")))
        return false;
    if (editor_)
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
    return GridGuarded([dataSet] { dataSet->Delete(); });
}

void TkwDBGrid::CancelRow()
{
    if (TDataSet* dataSet = DataSet())
        GridGuarded([dataSet] { dataSet->Cancel(); });
}
