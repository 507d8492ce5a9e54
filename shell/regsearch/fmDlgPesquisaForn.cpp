/*
 * Searches the supplier table by code, name, trade name or document and returns the chosen row in
 * a bundle. Execute lays the caller's options over the defaults, shows the dialog and, on OK,
 * reads the current record of Query1. For each search BuildSQL turns the selected field, the typed
 * text and the options into the select, while FieldChanged limits what can be typed for that
 * field. One field index ties together the search list, the lengths and the sort orders.
 */
#include "shell/regsearch/fmDlgPesquisaForn.h"

#include "platform/ui/ScreenCatalog.h"

#include <QList>

#include "core/bundle/Bundle.h"
#include "core/bundle/Configuration.h"
#include "core/codes/OpcoesPesquisa.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/regsearch/SearchOptions.h"
#include "shell/search/SearchGrid.h"

namespace {

// The values are positions in the SetSearchFields list, in kFieldLengths and in the orders of
// BuildSQL, so a new field must go into all four at the same place.
enum { cCodigo, cNome, cFantasia, cCpfCnpj };
// The shortest column each field's text is compared with (the CPF's 14 for a document); the edit
// takes no more.
const QList<int> kFieldLengths = {10, 55, 30, 14};

// Pairs an option key with its letter in o.atipocadastro. The constructor creates the keys from
// this list and BuildSQL filters by the letters.
const TKindOptions kKinds = {{QStringLiteral("ExibirFornecedores"), QStringLiteral("F")},
                             {QStringLiteral("ExibirFabricantes"), QStringLiteral("B")},
                             {QStringLiteral("ExibirRepresentantes"), QStringLiteral("R")},
                             {QStringLiteral("ExibirTransportadores"), QStringLiteral("T")},
                             {QStringLiteral("ExibirVendedores"), QStringLiteral("V")}};

}  // namespace

TfrmDlgPesquisaForn::TfrmDlgPesquisaForn(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaPessoa(parent, database), Options(TConfiguration::Create())
{
    setObjectName(QStringLiteral("frmDlgPesquisaForn"));
    setWindowTitle(QStringLiteral("Pesquisa Fornecedor, Fabricante, Representante..."));
    resize(685, 420);
    for (const auto& [key, kind] : kKinds)
        Options->SetBoolean(key, false);
    Options->SetBoolean(QStringLiteral("ExibirInativos"), false);
    SetSearchFields({QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Nome Fantasia"),
                     QStringLiteral("CPF/CNPJ")});
    SetCampo(cNome);
    SetColumns({{QStringLiteral("ACODFORNECEDOR"), QStringLiteral("Cód."), 40, true},
                {QStringLiteral("ARAZAOSOCIAL"), QStringLiteral("Raz. Social"), 200, true},
                {QStringLiteral("AFANTASIA"), QStringLiteral("Nome Fantasia"), 150, true},
                {QStringLiteral("ATIPO"), QStringLiteral("Tipo"), 30, true},
                {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 116, true},
                {QStringLiteral("ACONTATO"), QStringLiteral("Contato"), 110, true},
                {QStringLiteral("AFONE"), QStringLiteral("Fone"), 90, true},
                {QStringLiteral("ACELULAR"), QStringLiteral("Celular"), 90, true},
                {QStringLiteral("DESCR_INATIVO"), QStringLiteral("Inativo"), 45, true},
                {QStringLiteral("DESCR_TIPO_CADASTRO"), QStringLiteral("Tipo de Cadastro"), 100, true}});
    // The lambda holds this dialog's pointer, so the delegate must not be used after the dialog is
    // gone.
    DBGrid1->setItemDelegate(new TRowColorDelegate([this](int row) { return ColorsOfRow(row); }, DBGrid1));
}

void TfrmDlgPesquisaForn::FieldChanged()
{
    // Clears the "%" that the document field accepts, which would otherwise stay allowed after a
    // change to another field.
    edtWhat->SetAcceptChars(QString());
    edtWhat->SetOptions(foAlpha | foNumeric | foChar);
    // With no valid field selected the length falls back to the name's 55 instead of indexing
    // outside the list.
    edtWhat->setMaxLength(kFieldLengths.value(Campo(), kFieldLengths[cNome]));
    if (Campo() == cCodigo) {
        edtWhat->SetOptions(foNumeric);
    } else if (Campo() == cCpfCnpj) {
        edtWhat->SetOptions(foNumeric);
        // Lets a LIKE wildcard be typed among the digits.
        edtWhat->SetAcceptChars(QStringLiteral("%"));
    }
}

void TfrmDlgPesquisaForn::BuildSQL()
{
    // nullif turns an empty acgc into null, so that coalesce falls through to acpf: '' with acpf
    // '123' gives cpf_cnpj '123'.
    Query1->SelectFields = QStringLiteral(
        "o.acodfornecedor, o.arazaosocial, o.afantasia, o.acontato, coalesce(nullif(o.acgc,''), o.acpf) cpf_cnpj, "
        "o.acgf, o.atipo, o.afone, o.acelular, o.linativo, "
        "case o.linativo when 'T' then 'Sim' else 'Não' end descr_inativo, "
        "case o.atipocadastro when 'F' then 'Fornecedor' when 'B' then 'Fabricante' when 'R' then 'Representante' "
        "when 'T' then 'Transportador' when 'V' then 'Vendedor' end descr_tipo_cadastro");
    Query1->Table = QStringLiteral("fornecedor o");

    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const QString text = edtWhat->text();
    // "5" sorts by the fifth selected column, the computed cpf_cnpj. A column inserted before it
    // in SelectFields would silently change that order.
    static const QStringList orders = {QStringLiteral("o.acodfornecedor"), QStringLiteral("o.arazaosocial"),
                                       QStringLiteral("o.afantasia"), QStringLiteral("5")};
    const int campo = Campo();
    // Must come before orders and kFieldLengths are indexed with campo; a field index of -1 ends
    // here too.
    if (campo < 0 || campo >= orders.size())
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    if (!text.trimmed().isEmpty()) {
        switch (campo) {
        case cCodigo: criteria->Add(r.Eq(QStringLiteral("o.acodfornecedor"), StrToInt(text.trimmed()))); break;
        case cNome: criteria->Add(r.Like(QStringLiteral("o.arazaosocial"), text.toUpper())); break;
        case cFantasia: criteria->Add(r.Like(QStringLiteral("o.afantasia"), text.toUpper())); break;
        case cCpfCnpj:
            // Either column may hold the document shown as cpf_cnpj, so both are searched.
            criteria->Add(r.Or(r.Like(QStringLiteral("o.acgc"), text), r.Like(QStringLiteral("o.acpf"), text)));
            break;
        }
    }
    SetOrderText(orders[campo]);

    // With no kind switched on there is no kind filter, so the default options list every kind.
    if (const QStringList kinds = KindsOfOptions(*Options, kKinds); !kinds.isEmpty())
        criteria->Add(r.In(QStringLiteral("o.atipocadastro"), kinds));
    if (!Options->GetBoolean(QStringLiteral("ExibirInativos"), false))
        criteria->Add(r.Eq(QStringLiteral("o.linativo"), QStringLiteral("F")));

    // Query1 is reused between searches, so conditions left from the previous one must go before
    // the new ones are added.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kFieldLengths[campo]);
}

// Reads the row being painted by its index, not the current record. A closed query or an index
// outside the records gives the default colours.
TRowColors TfrmDlgPesquisaForn::ColorsOfRow(int row) const
{
    if (!Query1->Active() || row < 0 || row >= Query1->RecordCount())
        return {};
    if (Query1->ValueAt(row, Query1->FieldByName(QStringLiteral("LINATIVO"))).toString() == QStringLiteral("T"))
        return {QColor(Qt::red), QColor()};
    return {};
}

bool TfrmDlgPesquisaForn::Execute(IBundlePtr& result, const IConfigurationPtr& options)
{
    // Replaced before the dialog opens, so a cancel also leaves the caller with an empty bundle.
    result = TBundle::Create();
    TfrmDlgPesquisaForn dialog;
    // Has to happen before ShowModal, since BuildSQL reads Options. Null keeps the constructor's
    // values: active rows of all kinds.
    if (options)
        dialog.Options->AssignText(*options);
    if (dialog.ShowModal() != mrOk)
        return false;
    const TkwIBQuery& q = *dialog.Query1;
    result->SetInteger(QStringLiteral("codigo"), q.FieldByName(QStringLiteral("acodfornecedor")).AsInteger());
    result->SetString(QStringLiteral("nome"), q.FieldByName(QStringLiteral("arazaosocial")).AsString());
    result->SetString(QStringLiteral("tipo"), q.FieldByName(QStringLiteral("atipo")).AsString());
    result->SetString(QStringLiteral("cpf_cnpj"), q.FieldByName(QStringLiteral("cpf_cnpj")).AsString());
    result->SetString(QStringLiteral("ie"), q.FieldByName(QStringLiteral("acgf")).AsString());
    return true;
}

bool TfrmDlgPesquisaForn::ExecuteWithOptions(IBundlePtr& result, const QString& optionsText, bool fromDefaults)
{
    return Execute(result, OptionsFromText(optionsText, fromDefaults, OpcoesPesquisaFornecedor()));
}

REGISTER_SCREEN(TfrmDlgPesquisaForn);
