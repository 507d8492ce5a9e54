/*
 * Posts and deletes the records of one table, running each together with its commit inside a save
 * guard and passing failures through TryRecordAction. Two database errors get a message of their
 * own; the others are left to the common handling. PostRecord copies the field values first, so
 * that TypeAgain can put them back when the post went through but the commit did not.
 */
#include "shell/forms/fmCadDataSet.h"

#include <QAction>

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/text/DataSetUtils.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBTransaction.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/IBTable.h"
#include "shell/forms/RecordAction.h"

namespace {

// SQLCODE values as the database reports them; the handlers below compare against these and return
// false for any other error, which leaves the message to TryRecordAction.
constexpr int kForeignKeyViolation = -530;
constexpr int kUniqueKeyViolation = -803;

}  // namespace

TfrmCadDataSet::TfrmCadDataSet(QWidget* parent, TIBDatabase* database) : TfrmToolBarForm(parent)
{
    TIBDatabase* shared = database ? database : Connection().GetDatabase();
    // The table works in the default transaction of the chosen database, and that is the one each
    // save and delete commits.
    table_ = std::make_unique<TIBTable>(shared, shared->DefaultTransaction);
    tblDados = table_.get();
    tblDados->Name = QStringLiteral("tblDados");
    DSDados->SetDataSet(tblDados);
    actPesquisa = new QAction(QStringLiteral("Pesquisa"), this);
    actPesquisa->setObjectName(QStringLiteral("actPesquisa"));
    actPesquisa->setShortcut(Qt::Key_F3);
    // F3 answers only while the focus is inside this form, so several open forms can each have the
    // shortcut without a clash.
    actPesquisa->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actPesquisa);
}

TfrmCadDataSet::~TfrmCadDataSet()
{
    // table_ is destroyed before the base class that owns the data source, so the binding is cut
    // first.
    DSDados->SetDataSet(nullptr);
}

bool TfrmCadDataSet::PostRecord()
{
    if (!DataSetIsEditing(*tblDados))
        return true;
    const bool inserting = tblDados->State() == TDataSetState::dsInsert;
    QVariantList typed;
    for (int i = 0; i < tblDados->FieldCount(); ++i)
        typed << tblDados->Field(i).Value();
    // The post and its commit are one save: a refused commit leaves the database as it was.
    const auto save = [this] { TSaveGuard::Run(*tblDados->Transaction(), [this] { tblDados->Post(); }); };
    const bool posted = TryRecordAction(save, [](const EIBError& error) {
        if (error.SQLCode() != kUniqueKeyViolation)
            return false;
        ShowWarning(QStringLiteral("Há um outro registro com o mesmo código\nMens. Orig.: ") + error.Message());
        return true;
    });
    if (!posted) {
        // Still in edit means the post itself failed and the typed values are in place. Out of
        // edit means the commit failed after the post, and the values have to be restored.
        if (!DataSetIsEditing(*tblDados))
            TypeAgain(inserting, typed);
        return false;
    }
    tblDados->Refresh();
    return true;
}

// The record went in but its commit was refused: the rows follow the database again, and what was
// typed waits in the record for another try.
void TfrmCadDataSet::TypeAgain(bool inserting, const QVariantList& typed)
{
    tblDados->Refresh();  // back on the record of the same key
    if (inserting)
        tblDados->Insert();
    else
        tblDados->Edit();
    // Values go back by position; calculated and read-only fields are passed over because they do
    // not take typed input.
    for (int i = 0; i < tblDados->FieldCount() && i < typed.size(); ++i) {
        TField& field = tblDados->Field(i);
        if (!field.IsCalculated() && !field.ReadOnly)
            field.SetValue(typed[i]);
    }
}

bool TfrmCadDataSet::DeleteRecord()
{
    if (!AskYesNo(QStringLiteral("Quer realmente excluí-lo dos arquivos?"), QStringLiteral("Confirme")))
        return false;
    const auto remove = [this] { TSaveGuard::Run(*tblDados->Transaction(), [this] { tblDados->Delete(); }); };
    const bool deleted = TryRecordAction(remove, [](const EIBError& error) {
        if (error.SQLCode() != kForeignKeyViolation)
            return false;
        ShowWarning(QStringLiteral("Não é possível excluir este registro. Ele está sendo usado em outras tabelas"));
        return true;
    });
    return deleted;
}
