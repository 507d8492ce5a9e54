/*
 * Search dialog for payment forms, which hands the chosen code and description back in a bundle.
 * Execute shows it, the inherited search calls on BuildSQL for the query, and FieldChanged fits
 * the input box to the field searched: 0 is the code, 1 the description.
 */
#include "registers/formaspgto/fmDlgPesquisaFormasPgto.h"
#include "platform/ui/ScreenCatalog.h"

#include <QList>

#include "core/bundle/Bundle.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"

namespace {

// The code's length, and the description's as it is compared: cast to 100 characters.
const QList<int> kFieldLengths = {2, 100};

}  // namespace

// Starts on the description. FieldChanged is called here because a base constructor cannot reach
// this class's override.
TfrmDlgPesquisaFormasPgto::TfrmDlgPesquisaFormasPgto(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaCodDesc(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaFormasPgto"));
    setWindowTitle(QStringLiteral("Pesquisa de formas de pagamento"));
    SetCampo(1);
    FieldChanged();
}

void TfrmDlgPesquisaFormasPgto::BuildSQL()
{
    Query1->SelectFields = GetKeyField() + QStringLiteral(", ") + GetDescField();
    Query1->Table = GetTableName();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const QVariant usuario = GetCodUsuarioAtual();
    // An unknown user is treated like an ordinary one: without a code the restricted forms stay
    // hidden.
    if (VarIsClear(usuario) || usuario.toInt() != 0)
        criteria->Add(Restricoes().Eq(QStringLiteral("bin_and(flags, 2)"), 0));
    const QString text = edtWhat->text().trimmed();
    // Blank input lists the forms by code. Otherwise the code must match exactly, while the
    // description uses a pattern and gets the text untrimmed.
    if (text.isEmpty()) {
        SetOrderText(GetKeyField());
    } else {
        switch (Campo()) {
        case 0:
            criteria->Add(Restricoes().Eq(GetKeyField(), text, TCritDataType::ftString));
            SetOrderText(GetKeyField());
            break;
        case 1:
            criteria->Add(Restricoes().Like(QStringLiteral("(cast(") + GetDescField()
                                                + QStringLiteral(" as varchar(%1) character set ISO8859_1) collate PT_BR)")
                                                    .arg(kFieldLengths[1]),
                                            edtWhat->text()));
            SetOrderText(GetDescField());
            break;
        default:
            throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
        }
    }
    // Drops the previous search's conditions before the new ones are added.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kFieldLengths.value(Campo()));
}

// Codes take two digits; descriptions take up to 30 characters of mixed input.
void TfrmDlgPesquisaFormasPgto::FieldChanged()
{
    const bool codigo = Campo() == 0;
    edtWhat->SetOptions(codigo ? foNumeric : foAlpha | foNumeric | foChar);
    edtWhat->setMaxLength(codigo ? 2 : 30);
}

// The bundle is created before the dialog opens, so cancelling gives the caller an empty bundle,
// not a null one.
bool TfrmDlgPesquisaFormasPgto::Execute(IBundlePtr& result)
{
    result = TBundle::Create();
    TfrmDlgPesquisaFormasPgto dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    result->SetString(QStringLiteral("codigo"), dialog.GetKeyValue().toString());
    result->SetString(QStringLiteral("descricao"), dialog.GetDescricao());
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaFormasPgto);
