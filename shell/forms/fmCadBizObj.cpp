/*
 * Joins a business module to the register form: SetBizObj points the base form's data source at
 * the module's data set, so the inherited toolbar then follows the module. Leaving the code field
 * opens a record by key, while insert, save, delete and cancel go through the module and then
 * bring the code field back in step. The text "(Auto)" in that field is shared state: InsertRecord
 * writes it, and ShowCodigo and EnableCodigo read it to know that the field's length limit has to
 * be restored.
 */
#include "shell/forms/fmCadBizObj.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bizobj/DataSetBizObj.h"
#include "core/connection/SaveGuard.h"
#include "core/text/DataSetUtils.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Variants.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/RecordAction.h"
#include "shell/forms/RegisterRights.h"

TfrmCadBizObj::TfrmCadBizObj(const QString& codigoPrograma, QWidget* parent)
    : TfrmCadDataSet(parent), codigoPrograma_(codigoPrograma)
{
    pnlDados = new QWidget(this);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    gridDados = new QGridLayout(pnlDados);
    gridDados->setColumnStretch(3, 1);
    // The cast is not checked at run time; it holds because BuildToolBar, run by the base
    // constructor, gave the form a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(pnlDados, 1);

    edtCodigo = new TkwEdit(pnlDados);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->SetEditStyle(esInteger);
    spdPesquisa = new QToolButton(pnlDados);
    spdPesquisa->setObjectName(QStringLiteral("spdPesquisa"));
    spdPesquisa->setText(QStringLiteral("..."));
    spdPesquisa->setToolTip(QStringLiteral("Pesquisar (F3)"));
    connect(edtCodigo, &TkwCustomEdit::exited, this, [this] { CodigoExit(); });
    connect(spdPesquisa, &QToolButton::clicked, this, [this] {
        // The search action serves the focused field, so the code takes the focus before the
        // action is triggered.
        edtCodigo->setFocus();
        actPesquisa->trigger();
    });
}

TfrmCadBizObj::~TfrmCadBizObj()
{
    // bizObj_ is destroyed right after this body and before the base destructors, so the data
    // source lets go of the module's data set while it still exists.
    DSDados->SetDataSet(nullptr);
}

bool TfrmCadBizObj::CheckRight(TRegisterRight right) const
{
    return CheckRegisterRight(codigoPrograma_, right);
}

bool TfrmCadBizObj::CanOpen(const QString& codigoPrograma)
{
    return CheckRegisterRight(codigoPrograma, TRegisterRight::Acessar);
}

QLabel* TfrmCadBizObj::Label(const QString& caption)
{
    auto* label = new QLabel(caption, pnlDados);
    return label;
}

// The caption takes column 0, the control starts at column 1 and `extra` follows it: with a span
// of 2 the control fills columns 1 and 2 and `extra` lands in column 3, the one that stretches.
void TfrmCadBizObj::AddRow(const QString& caption, QWidget* control, int span, QWidget* extra)
{
    QLabel* label = Label(caption);
    label->setBuddy(control);
    gridDados->addWidget(label, nextRow_, 0);
    gridDados->addWidget(control, nextRow_, 1, 1, span);
    if (extra)
        gridDados->addWidget(extra, nextRow_, 1 + span);
    ++nextRow_;
}

void TfrmCadBizObj::SetBizObj(std::unique_ptr<TDataSetBizObj> bizObj, const QString& keyField)
{
    bizObj_ = std::move(bizObj);
    keyField_ = keyField;
    // Until here DSDados shows the base form's tblDados; the inherited actions work on whatever is
    // bound to it.
    DSDados->SetDataSet(&bizObj_->GetDataSet());
    bizObj_->OpenByKey(-1);
}

void TfrmCadBizObj::EnsureEditing()
{
    TDataSet& dataSet = bizObj_->GetDataSet();
    if (DataSetIsEditing(dataSet))
        return;
    // InsertRecord asks for the right to insert and may refuse, so a caller cannot take it for
    // granted that the data set is in edit afterwards. Editing asks for nothing here; PostRecord
    // checks Gravar later.
    if (dataSet.IsEmpty())
        InsertRecord();
    else
        dataSet.Edit();
}

QVariant TfrmCadBizObj::CodigoDigitado() const
{
    // An empty code, or the "0" a new form shows, asks for nothing.
    if (edtCodigo->text().trimmed().isEmpty() || edtCodigo->GetAsInteger() == 0)
        return VarNull();
    return edtCodigo->GetAsInteger();
}

// Codes typed and stored may differ in zeros on the left ("10" and "000010").
static bool MesmoCodigo(const QVariant& digitado, const QVariant& atual)
{
    // Numbers decide only when both sides parse: "7" and "007" both give 7 and match. With "A1"
    // the parse fails and the trimmed texts have to be equal character by character.
    bool numero1 = false;
    bool numero2 = false;
    const qlonglong n1 = digitado.toString().trimmed().toLongLong(&numero1);
    const qlonglong n2 = atual.toString().trimmed().toLongLong(&numero2);
    if (numero1 && numero2)
        return n1 == n2;
    return digitado.toString().trimmed() == atual.toString().trimmed();
}

void TfrmCadBizObj::CodigoExit()
{
    // During an insert the field shows "(Auto)", which is no key to look up, and before SetBizObj
    // there is no module to ask.
    if (!bizObj_ || bizObj_->GetDataSet().State() == TDataSetState::dsInsert)
        return;
    const QVariant codigo = CodigoDigitado();
    if (VarIsClear(codigo))
        return;
    // The focus passes through the code when a page that held it is left; the record shown with
    // the clerk's changes pending is not loaded again over them.
    TDataSet& dataSet = bizObj_->GetDataSet();
    if (dataSet.Active() && !dataSet.IsEmpty() && (DataSetIsEditing(dataSet) || bizObj_->HasPendingChanges())
        && MesmoCodigo(codigo, bizObj_->FieldByName(keyField_).Value()))
        return;
    if (!bizObj_->OpenByKey(codigo)) {
        ShowWarning(NotFoundText);
        edtCodigo->setFocus();
    }
    UpdateActions();
}

bool TfrmCadBizObj::LocateByKey(const QVariant& key)
{
    const bool found = bizObj_->OpenByKey(key);
    if (found)
        ShowCodigo();
    UpdateActions();
    return found;
}

void TfrmCadBizObj::ShowCodigo()
{
    // The text is tested before the style and the new text replace it, since "(Auto)" is the only
    // sign that InsertRecord raised the limit.
    if (edtCodigo->text() == QStringLiteral("(Auto)"))
        edtCodigo->setMaxLength(codigoMaxLength_);
    edtCodigo->SetEditStyle(esInteger);
    edtCodigo->setText(bizObj_->FieldByName(keyField_).AsString());
}

void TfrmCadBizObj::EnableCodigo(bool enabled)
{
    // "(Auto)" is still there when an insert is cancelled; after a save ShowCodigo has already put
    // the real key in its place.
    if (enabled && edtCodigo->text() == QStringLiteral("(Auto)")) {
        edtCodigo->clear();
        edtCodigo->SetEditStyle(esInteger);
        edtCodigo->setMaxLength(codigoMaxLength_);
    }
    edtCodigo->setEnabled(enabled);
    spdPesquisa->setEnabled(enabled);
}

void TfrmCadBizObj::InsertRecord()
{
    if (!CheckRight(TRegisterRight::Incluir))
        return;
    if (bizObj_->GetDataSet().Active() && !bizObj_->IsEmpty() && !DataSetIsEditing(bizObj_->GetDataSet()))
        bizObj_->OpenByKey(-1);  // the new row alone: cancelling leaves an empty form
    bizObj_->Insert();
    // Plain text while inserting: the integer style would show "(Auto)" as 0.
    edtCodigo->SetEditStyle(esGeneral);
    // The field's own limit is kept for later and lifted, because "(Auto)" has six characters: a
    // limit of 4 would cut it to "(Aut", and the tests for the marker would no longer match.
    codigoMaxLength_ = edtCodigo->maxLength();
    edtCodigo->setMaxLength(32767);
    edtCodigo->setText(QStringLiteral("(Auto)"));
    EnableCodigo(false);
    if (QWidget* first = FirstDataField())
        first->setFocus();
}

bool TfrmCadBizObj::PostRecord()
{
    TDataSet& dataSet = bizObj_->GetDataSet();
    if (!DataSetIsEditing(dataSet) && !bizObj_->HasPendingChanges())
        return true;
    // Read before the save can change the state. A row being inserted needs Incluir; an edited
    // row, or changes already posted and still pending, need Gravar.
    const bool inserting = dataSet.State() == TDataSetState::dsInsert;
    if (!CheckRight(inserting ? TRegisterRight::Incluir : TRegisterRight::Gravar))
        return false;
    // The controls write what was typed first, so the form's own checks see it.
    if (DataSetIsEditing(dataSet) && !TryRecordAction([&] { dataSet.UpdateRecord(); }))
        return false;
    if (!BeforeSave())
        return false;
    // The session is rolled back on any failure: the record stays as typed and nothing half-written
    // waits in the shared transaction for another form's commit.
    const bool saved = TryRecordAction([&] {
        // AfterSave shares the guard with Save, so an exception in it undoes the module's save as
        // well.
        TSaveGuard::Run(*bizObj_->Transaction(), [&] {
            bizObj_->Save();
            AfterSave();
        });
    });
    if (!saved)
        return false;
    ShowCodigo();
    // Enabled before it is focused, as Qt gives no focus to a disabled widget.
    EnableCodigo(true);
    edtCodigo->setFocus();
    return true;
}

bool TfrmCadBizObj::DeleteRecord()
{
    if (!bizObj_->GetDataSet().Active() || bizObj_->IsEmpty())
        return false;
    if (!CheckRight(TRegisterRight::Excluir))
        return false;
    // Asked after the right, so nobody confirms a delete that is then refused.
    if (!AskYesNo(DeleteQuestion, QStringLiteral("Exclusão")))
        return false;
    const bool deleted =
        TryRecordAction([&] { TSaveGuard::Run(*bizObj_->Transaction(), [&] { bizObj_->Delete(); }); });
    // The module's pending changes are dropped too, so that a delete still waiting among them does
    // not go out with a later save.
    if (!deleted) {
        bizObj_->CancelUpdates();
        return false;
    }
    edtCodigo->clear();
    EnableCodigo(true);
    edtCodigo->setFocus();
    return true;
}

void TfrmCadBizObj::CancelRecord()
{
    TfrmCadDataSet::CancelRecord();
    // A cancelled new row leaves nothing: opening empty again clears every field shown.
    if (bizObj_->IsEmpty())
        bizObj_->OpenByKey(-1);
    // After a cancelled edit the code stays in the field; after a cancelled insert this call
    // clears "(Auto)".
    EnableCodigo(true);
    edtCodigo->setFocus();
}
