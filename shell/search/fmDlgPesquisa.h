#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "core/criteria/CritParams.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"
#include "shell/search/SearchColumns.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class ICriteria;
class TDataSource;
class TIBDatabase;
class TIBTransaction;
class TkwButton;
class TkwEdit;
class TkwIBQuery;
class TLocalConfig;
class TSearchGrid;

// The base of every find-a-record dialog. The user picks a search field (combo or F2 to F8), types
// a value, searches, may count the rows, orders the result by a column title and confirms a row
// with OK, Enter or a double click. Descendants say what to select and how the typed value
// restricts the rows (BuildSQL), and adapt the search edit to the field (FieldChanged).
// Reads run in a read-only, read-committed, no-wait transaction of the dialog's own, so a search
// never holds the shared transaction. The last field and text and the grid layout are remembered
// per dialog class on this station.
class TfrmDlgPesquisa : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    // On the shared connection's database unless another one is given.
    explicit TfrmDlgPesquisa(QWidget* parent = nullptr, TIBDatabase* database = nullptr);
    ~TfrmDlgPesquisa() override;

    QLabel* Label7;
    QLabel* Label8;
    QComboBox* cboCampo;
    TkwEdit* edtWhat;
    TkwButton* btnPesquisar;
    QWidget* DBNavigator1;
    TIBTransaction* IBTransaction1;
    TkwIBQuery* Query1;
    TkwIBQuery* Query2;
    TDataSource* DataSource1;
    TSearchGrid* DBGrid1;
    QWidget* StatusBar1;
    QCheckBox* chkContarRegistros;

    // The station settings of the remembered search; the process-wide ones when not set.
    TLocalConfig* Settings = nullptr;

    // Hooks of the descendants.
    virtual void BeforeSearch() {}
    virtual void BuildSQL() {}
    virtual QString OrderFieldOfColumn(int column);
    virtual void FieldChanged() {}
    virtual void ToggleOrder(int column);
    virtual void AfterSearch();
    virtual void RunSearch();
    virtual void LoadLastSearch();
    virtual void SaveLastSearch();
    // After the result's statement was rebuilt from its parts, before it opens.
    virtual void SQLBuilt() {}

    // Panel `index` of the status bar, or every panel with -1; repainted at once.
    void SetStatusText(int index, const QString& text);
    QString StatusText(int index) const;
    // "Pesquisas." and the form name from its 4th character.
    QString GetConfigKey() const;

    // The search fields of the form (captions in order) and the grid's design columns.
    void SetSearchFields(const QStringList& captions);
    void SetColumns(const TSearchColumns& columns);
    int Campo() const;
    void SetCampo(int index);
    // The longest text each search field takes (its column's length), in the order of the fields;
    // 0 leaves the field to FieldChanged. Any field takes at most kMaxSearchLength characters.
    void SetFieldLengths(const QList<int>& lengths);
    static constexpr int kMaxSearchLength = 100;
    QString OrderText() const { return orderText_; }
    void SetOrderText(const QString& text) { orderText_ = text; }
    bool HasResult() const;

    // What a click on "Pesquisar" does: check, search, restore the cursor, AfterSearch.
    void Search();
    // A click on a column title: orders the result by that column (only with rows).
    virtual void OrderByColumn(int column);
    // OK or a double click: closes with OK only when the result has rows.
    void Confirm();

    bool FormKeyDown(QKeyEvent& event) override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Sets the hint of the field list and shows it as soon as the dialog is active.
    void PresentFieldHint(const QString& hint);
    // The hint shown on opening: the key that chooses each search field (F2 the first...).
    virtual QString FieldHint() const;

    // For BuildSQL: the criteria of the typed text join the result's conditions with their values as
    // parameters, so a new text of the same shape opens the statement prepared for the last one.
    // The engine sizes a text parameter by the column it is compared with: a criteria with a text
    // longer than `longestText` (that column's length) is written with its values in the
    // statement, which takes any length.
    void AddSearchCriteria(const ICriteria& criteria, int longestText);

    // Page Up, Page Down, Up and Down in another text of the dialog walk the result too.
    void PassGridKeys(QWidget* edit);

    // Makes "Pesquisar" or OK the default button (only one at a time).
    void SetPesquisarDefault(bool value);
    void SetOkDefault(bool value);

    // The grid goes on showing the last result until EndNewResult shows the new one (nestable).
    void BeginNewResult();
    void EndNewResult();

private:
    void BuildComponents();
    void OpenResult();
    void CountRecords();
    void EnsureColumnsLoaded();
    void SaveColumnsFile();
    void RebuildFieldHint();
    void QueryClosed();
    TLocalConfig* EffectiveSettings() const;
    void ApplyFieldLength();
    void BindSearchParams();

    QString orderText_;
    QList<QObject*> gridKeyEdits_;  // besides the search text
    TCritParams searchParams_;
    std::unique_ptr<TDataSource> dataSource_;
    std::unique_ptr<TIBTransaction> transaction_;
    std::unique_ptr<TkwIBQuery> query1_;
    std::unique_ptr<TkwIBQuery> query2_;
    QList<QLabel*> panels_;
    TSearchColumns designColumns_;
    QList<int> fieldLengths_;
    bool columnsLoaded_ = false;
    bool shown_ = false;
    bool fieldHintPending_ = false;
    void ShowPendingFieldHint();
    // Closes the field hint, shown or waiting: typing and results are never under it.
    void HideFieldHint();
};
