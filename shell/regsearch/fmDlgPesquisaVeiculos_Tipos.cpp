/*
 * Searches vehicle types by code, description or manufacturer and returns the code and description
 * of the chosen one. The constructor sets up the grid and a detail panel fed from the same data
 * source, which resizeEvent keeps under the grid. BuildSQL translates the selected field and the
 * text into a filter and a sort order each time a search is built.
 */
#include "shell/regsearch/fmDlgPesquisaVeiculos_Tipos.h"

#include "platform/ui/ScreenCatalog.h"

#include <QList>

#include "core/bundle/Bundle.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/regsearch/RowDisplay.h"
#include "shell/search/SearchGrid.h"

namespace {

// The columns' lengths: code, description and the manufacturer's name.
const QList<int> kFieldLengths = {10, 100, 55};

}  // namespace

TfrmDlgPesquisaVeiculos_Tipos::TfrmDlgPesquisaVeiculos_Tipos(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisa(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaVeiculos_Tipos"));
    setWindowTitle(QStringLiteral("Pesquisa de Tipos de Veículos"));
    resize(560, 420);
    // The positions 0, 1 and 2 are the cases in BuildSQL and the indexes of kFieldLengths, so the
    // three must change together.
    SetSearchFields({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Fabricante")});
    SetCampo(1);
    SetFieldLengths(kFieldLengths);
    SetColumns({{QStringLiteral("ID"), QStringLiteral("Codigo"), 45, true},
                {QStringLiteral("ADESCRICAO"), QStringLiteral("Descrição"), 200, true},
                {QStringLiteral("ARAZAOSOCIAL"), QStringLiteral("Fabricante"), 150, true},
                {QStringLiteral("OBSERVACOES"), QStringLiteral("Observacões"), 150, true}});
    Display = new TRowDisplay(DataSource1, this);
    // The numbers are row, column and optional column span: 0, 1, 3 stretches the description over
    // the three columns after the code.
    Display->AddField(QStringLiteral("Código"), QStringLiteral("ID"), 0, 0);
    Display->AddField(QStringLiteral("Descrição"), QStringLiteral("ADESCRICAO"), 0, 1, 3);
    Display->AddField(QStringLiteral("Fabricante"), QStringLiteral("ARAZAOSOCIAL"), 1, 0, 2);
    Display->AddField(QStringLiteral("Observações"), QStringLiteral("OBSERVACOES"), 1, 2, 2);
}

void TfrmDlgPesquisaVeiculos_Tipos::resizeEvent(QResizeEvent* event)
{
    TfrmDlgPesquisa::resizeEvent(event);
    PlaceUnderGrid(DBGrid1, Display, Display->PreferredHeight());
}

void TfrmDlgPesquisaVeiculos_Tipos::BuildSQL()
{
    // The names without a prefix, also used in the conditions and sort orders below, must exist in
    // only one of the two joined tables; otherwise they become ambiguous.
    Query1->SelectFields = QStringLiteral("id, adescricao, fabricante_id, f.arazaosocial, v.observacoes");
    // The left join keeps types without a manufacturer in searches by code or description.
    Query1->Table = QStringLiteral(
        "veiculos_tipos v\n"
        "  left join fornecedor f on v.fabricante_id = f.acodfornecedor");
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const QString text = edtWhat->text();
    const bool blank = text.trimmed().isEmpty();
    switch (Campo()) {
    case 0:
        // A blank code adds no condition and so lists all types; otherwise the trimmed number must
        // match exactly.
        if (!blank)
            criteria->Add(Restricoes().Eq(QStringLiteral("ID"), StrToInt(text.trimmed())));
        SetOrderText(QStringLiteral("ID"));
        break;
    case 1:
        if (!blank)
            criteria->Add(Restricoes().Like(QStringLiteral("ADESCRICAO"), text.toUpper()));
        SetOrderText(QStringLiteral("ADESCRICAO"));
        break;
    case 2:
        // Also when blank: then only the types that have a manufacturer.
        criteria->Add(Restricoes().Like(QStringLiteral("F.ARAZAOSOCIAL"), text.toUpper()));
        SetOrderText(QStringLiteral("F.ARAZAOSOCIAL"));
        break;
    default:
        // Leaves before Where is touched, so an invalid field keeps the previous conditions.
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    }
    // Query1 keeps its conditions between searches, so they are emptied before the new ones go in.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kFieldLengths.value(Campo()));
}

bool TfrmDlgPesquisaVeiculos_Tipos::Execute(IBundlePtr& result)
{
    result = TBundle::Create();
    TfrmDlgPesquisaVeiculos_Tipos dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    // Read while the dialog still exists, because the query belongs to it.
    result->SetInteger(QStringLiteral("codigo"), dialog.Query1->FieldByName(QStringLiteral("id")).AsInteger());
    result->SetString(QStringLiteral("descricao"), dialog.Query1->FieldByName(QStringLiteral("adescricao")).AsString());
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaVeiculos_Tipos);
