#pragma once

#include <QVariant>
#include <memory>
#include <vector>

#include "shell/controls/fmCustomMDI.h"

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TDataSet;
class TDataSource;
class TkwCustomEdit;

// The base of the register forms: a coloured title, one toolbar whose buttons follow the state of
// the form's data set (DSDados), Ctrl+G / Ctrl+S to save, F9 to insert, copy and paste of a record,
// a question before closing with unsaved data, and the key filters the forms attach to their edits.
class TfrmToolBarForm : public TfrmCustomMDI {
    Q_OBJECT
public:
    explicit TfrmToolBarForm(QWidget* parent = nullptr);
    ~TfrmToolBarForm() override;

    QLabel* pnlTituloDaJanela;
    QToolBar* MainToolBar;
    QToolButton* tbVoltar;
    QToolButton* tbAvancar;
    QToolButton* tbIncluir;
    QToolButton* tbSalvar;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* tbExcluir;
    QToolButton* tbCancelar;
    QToolButton* tbLocalizar;
    QToolButton* tbImprimir;
    QToolButton* tbFechar;
    QToolButton* tbAjuda;
    TDataSource* DSDados;
    QAction* actDataSetDelete;
    QAction* actDataSetCancel;
    QAction* actDataSetInsert;
    QAction* actDataSetPost;
    QAction* actCopiar;
    QAction* actColar;
    QAction* actImprimir;

    // The form's creation: opens the data set and sizes the copy buffer from its fields. Concrete
    // forms call it at the end of their constructor, once DSDados is bound; showing the form calls
    // it when they did not.
    void FormCreate();

    virtual void BeforeDeleteRecord() {}
    virtual void CopyRecord();
    virtual void PasteRecord();
    virtual void OpenDataSet();
    bool HasPendingChanges() const;
    bool CopyBufferFilled() const { return bufferFilled_; }

    // Shows or hides a toolbar button for good. A toolbar shows its widgets after their actions, so a
    // button hidden on its own would come back when the toolbar lays itself out.
    void SetToolButtonVisible(QToolButton* button, bool visible);

    // The enabling of the actions from the data set's state.
    virtual void UpdateActions();

    // The actions' work; a descendant base adds confirmation, commits and error messages.
    virtual void InsertRecord();
    virtual bool PostRecord();    // false when the post was refused
    virtual bool DeleteRecord();  // false when the delete did not happen
    virtual void CancelRecord();

    bool FormKeyDown(QKeyEvent& event) override;

    // Key filters for the forms' edits (TkwCustomEdit::OnKeyPress): a refused character becomes
    // "no key" and the computer beeps; control characters (codes 0 to 31) pass unless said otherwise.
    static void SomenteNumerosKeyPress(TkwCustomEdit& sender, QChar& key);
    static void FoneKeyPress(TkwCustomEdit& sender, QChar& key);
    static void DataKeyPress(TkwCustomEdit& sender, QChar& key);
    static void PercentualKeyPress(TkwCustomEdit& sender, QChar& key);
    static void PalavraKeyPress(TkwCustomEdit& sender, QChar& key);
    static void AlfanumericoKeyPress(TkwCustomEdit& sender, QChar& key);
    static void ReferenciaKeyPress(TkwCustomEdit& sender, QChar& key);
    static void LocalizacaoKeyPress(TkwCustomEdit& sender, QChar& key);
    static void NomesKeyPress(TkwCustomEdit& sender, QChar& key);
    static void NomesMaiusculosKeyPress(TkwCustomEdit& sender, QChar& key);
    static void ObservacaoKeyPress(TkwCustomEdit& sender, QChar& key);

protected:
    TDataSet* DataSet() const;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class StateLink;
    QToolButton* AddButton(const char* name, const QString& caption, const QString& hint, QAction* action = nullptr);
    QAction* AddAction(const char* name, const QString& caption, const QString& hint);
    void BuildToolBar();
    void Colar();
    // The Voltar / Avançar buttons: the next or previous window of the MDI area.
    void ActivateSibling(bool next);

    std::unique_ptr<TDataSource> dataSource_;
    std::unique_ptr<StateLink> stateLink_;
    std::vector<QVariant> copyBuffer_;
    bool bufferFilled_ = false;
    bool created_ = false;
};
