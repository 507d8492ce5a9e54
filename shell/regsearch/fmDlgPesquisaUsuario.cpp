/*
 * Lets a row of the usuarios table be picked by code or name and returns both in a bundle. Execute
 * stores the flags in the dialog before showing it, and BuildSQL reads them for each search to
 * narrow the rows by state and type.
 */
#include "shell/regsearch/fmDlgPesquisaUsuario.h"

#include "platform/ui/ScreenCatalog.h"

#include <QList>

#include "core/bundle/Bundle.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"

namespace {

// The columns' lengths, code and name; the edit takes no more.
const QList<int> kFieldLengths = {10, 30};

}  // namespace

TfrmDlgPesquisaUsuario::TfrmDlgPesquisaUsuario(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaPessoa(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaUsuario"));
    setWindowTitle(QStringLiteral("Pesquisa Usuario"));
    SetColumns({{QStringLiteral("ACODUSUARIO"), QStringLiteral("Cód."), 40, true},
                {QStringLiteral("ANOMEUSUARIO"), QStringLiteral("Nome"), 300, true}});
}

// Field 0 takes up to 10 digits; any other index, even an invalid one, is treated as the name with
// 30 characters.
void TfrmDlgPesquisaUsuario::FieldChanged()
{
    const bool codigo = Campo() == 0;
    edtWhat->SetOptions(codigo ? foNumeric : foAlpha | foNumeric | foChar);
    edtWhat->setMaxLength(kFieldLengths[codigo ? 0 : 1]);
}

void TfrmDlgPesquisaUsuario::BuildSQL()
{
    Query1->SelectFields = QStringLiteral("o.acodusuario, o.anomeusuario");
    Query1->Table = QStringLiteral("usuarios o");
    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    // Each bit is tested on its own: flags 0x05 lists active and inactive rows of type U, while 0
    // lists the active rows of both types.
    if ((Flags & 0x01) == 0)
        criteria->Add(r.Eq(QStringLiteral("o.inativo"), QStringLiteral("F")));
    if (Flags & 0x08)
        criteria->Add(r.Eq(QStringLiteral("o.tipo"), QStringLiteral("G")));
    if (Flags & 0x04)
        criteria->Add(r.Eq(QStringLiteral("o.tipo"), QStringLiteral("U")));
    const QString text = edtWhat->text();
    switch (Campo()) {
    case 0:
        // Blank text adds no condition, so the search lists all rows the flags allow, still sorted
        // by the chosen field.
        if (!text.trimmed().isEmpty())
            criteria->Add(r.Eq(QStringLiteral("o.acodusuario"), StrToInt(text.trimmed())));
        SetOrderText(QStringLiteral("o.acodusuario"));
        break;
    case 1:
        if (!text.trimmed().isEmpty())
            criteria->Add(r.Like(QStringLiteral("o.anomeusuario"), text.toUpper()));
        SetOrderText(QStringLiteral("o.anomeusuario"));
        break;
    default:
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    }
    // Drops the previous search's conditions, as Query1 is reused.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kFieldLengths.value(Campo()));
}

bool TfrmDlgPesquisaUsuario::Execute(IBundlePtr& result, int flags)
{
    result = TBundle::Create();
    TfrmDlgPesquisaUsuario dialog;
    // Must be set before ShowModal, because searches run inside it.
    dialog.Flags = flags;
    if (dialog.ShowModal() != mrOk)
        return false;
    result->SetInteger(QStringLiteral("codigo"), dialog.Query1->FieldByName(QStringLiteral("acodusuario")).AsInteger());
    result->SetString(QStringLiteral("nome"), dialog.Query1->FieldByName(QStringLiteral("anomeusuario")).AsString());
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaUsuario);
