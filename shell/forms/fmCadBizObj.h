#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "shell/forms/RegisterRights.h"
#include "shell/forms/fmCadDataSet.h"

class QGridLayout;
class QLabel;
class QToolButton;
class TDataSetBizObj;
class TkwEdit;

// A register form over a business module: the code field opens a record when left, a new record
// shows "(Auto)" until it is saved, saving and deleting commit the shared transaction (a failure
// rolls it back and leaves the record as typed), and the user's rights on the register are asked
// before each insert, save and delete.
class TfrmCadBizObj : public TfrmCadDataSet {
    Q_OBJECT
public:
    TfrmCadBizObj(const QString& codigoPrograma, QWidget* parent = nullptr);
    ~TfrmCadBizObj() override;

    // The access right of a register, asked before its form is made; false tells the clerk.
    static bool CanOpen(const QString& codigoPrograma);

    TkwEdit* edtCodigo;
    QToolButton* spdPesquisa;  // the search beside the code

    TDataSetBizObj& BizObj() const { return *bizObj_; }
    // Opens the record of that key; the code field shows it when found.
    bool LocateByKey(const QVariant& key);

    void InsertRecord() override;
    bool PostRecord() override;
    bool DeleteRecord() override;
    void CancelRecord() override;

protected:
    // Binds the module to the form and opens it empty.
    void SetBizObj(std::unique_ptr<TDataSetBizObj> bizObj, const QString& keyField);
    // Puts the record into edit; an empty data set starts a new row instead.
    void EnsureEditing();
    // Adds a caption and a control to the next row of the data panel; the control spans `span` columns.
    void AddRow(const QString& caption, QWidget* control, int span = 1, QWidget* extra = nullptr);
    QLabel* Label(const QString& caption);

    virtual QWidget* FirstDataField() const = 0;
    // The key typed into the code field; a null value opens nothing.
    virtual QVariant CodigoDigitado() const;
    // Checks of the form before the module's own; false stops the save silently.
    virtual bool BeforeSave() { return true; }
    // Runs after the module saved, in the save's transaction, before its commit.
    virtual void AfterSave() {}
    // The user's right on the register, asked before each insert, save and delete; a refusal is
    // told to the clerk here and answers false.
    virtual bool CheckRight(TRegisterRight right) const;
    void CodigoExit();
    void ShowCodigo();
    void EnableCodigo(bool enabled);

    QString NotFoundText;
    QString DeleteQuestion;
    QWidget* pnlDados;
    QGridLayout* gridDados;

private:
    QString codigoPrograma_;
    QString keyField_;
    std::unique_ptr<TDataSetBizObj> bizObj_;
    int nextRow_ = 0;
    int codigoMaxLength_ = 32767;
};
