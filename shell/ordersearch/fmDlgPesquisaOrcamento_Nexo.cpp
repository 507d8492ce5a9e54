/*
 * Provides a smaller edition of the order search with three fields: client, issue date and control
 * number. It reuses the base dialog's radio group, key handling, kind condition and row colours,
 * and replaces the field list, columns, pre-search check and query. A search runs BeforeSearch,
 * which only tests that the text can be read, and then BuildSQL, which also fixes the sort order
 * for the chosen field.
 */
#include "shell/ordersearch/fmDlgPesquisaOrcamento_Nexo.h"

#include "platform/ui/ScreenCatalog.h"

#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/search/SearchGrid.h"

TfrmDlgPesquisaOrcamento_Nexo::TfrmDlgPesquisaOrcamento_Nexo(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaOrcamento(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaOrcamento_Nexo"));
    // Replaces the nine items the base constructor has already created. Positions and enum values
    // now differ: item 0 is coCliente, whose value is 1, so code must ask CampoAtual and not
    // compare ItemIndex with the enum.
    SetRadioItems({QStringLiteral("F3 - Cliente"), QStringLiteral("F4 - Data Emissão"), QStringLiteral("F5 - Nº Controle")},
                  {coCliente, coDataEmissao, coControle});
    SetColumns({{QStringLiteral("NUMERO"), QStringLiteral("Número"), 56, true},
                {QStringLiteral("PLACA"), QStringLiteral("Placa"), 66, false},
                {QStringLiteral("ACODCLIENTE"), QStringLiteral("Cliente"), 43, true},
                {QStringLiteral("NOMECLIENTE"), QStringLiteral("Nome"), 200, true},
                {QStringLiteral("DATAEMISSAO"), QStringLiteral("Data Emi."), 67, true},
                {QStringLiteral("VALORPEDIDO"), QStringLiteral("Valor"), 80, true},
                {QStringLiteral("ASTATUS"), QStringLiteral("Status"), 62, true},
                {QStringLiteral("ATIPO"), QStringLiteral("TP"), 100, true},
                {QStringLiteral("ID"), QStringLiteral("Nº Anterior"), 60, true},
                {QStringLiteral("NUM_CHASSI"), QStringLiteral("Chassi"), 120, false}});
}

// Only a date or number that cannot be read stops the search here.
void TfrmDlgPesquisaOrcamento_Nexo::BeforeSearch()
{
    const QString text = edtWhat->text().trimmed();
    // Nothing to convert, so the search goes on and lists documents without a field condition.
    if (text.isEmpty())
        return;
    try {
        if (CampoAtual() == coDataEmissao)
            StrToDateTime(text);
        else if (CampoAtual() == coControle)
            StrToInt(text);
    } catch (const Exception& error) {
        ApplicationShowException(error);
        // The message has been shown by now; the abort stops the search without a second one.
        throw EAbort();
    }
}

void TfrmDlgPesquisaOrcamento_Nexo::BuildSQL()
{
    // STATUS has to stay in this list too, since the inherited ColorsOfRow reads it. A status
    // letter other than A, B or P gives a null AStatus.
    Query1->SelectFields = QStringLiteral(
        "p.id, p.numero, c.anome, p.dataemissao, vt.adescricao, "
        "case p.status when 'A' then 'Aberto' when 'B' then 'Baixado' when 'P' then 'Pendente' end AStatus, "
        "p.placa, p.nomecliente, p.valorpedido, c.acodcliente, p.tipo, "
        "case p.tipo when 'X' then 'Orcamento' when 'R' then 'Ordem de Serviço' end ATipo, "
        "p.status, p.lfaturado, v.num_chassi, v.descr_veiculo");
    // The vehicle type comes from the document itself through p.veiculo_tipo, so it is found even
    // when the plate matches no vehicle.
    Query1->Table = QStringLiteral(
        "pedidos p\n"
        "  left join cliente c on p.cliente_id = c.acodcliente\n"
        "  left join veiculos_tipos vt on p.veiculo_tipo = vt.id\n"
        "  left join veiculos v on p.placa = v.placa");

    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const QString text = edtWhat->text();
    const bool blank = text.trimmed().isEmpty();
    switch (CampoAtual()) {
    case coCliente:
        if (!blank)
            criteria->Add(r.Like(QStringLiteral("p.nomecliente"), text.toUpper() + u'%'));
        // Set outside the test for blank text, so an empty search is sorted as well. The filter
        // uses the name stored in the document, while the order uses the name in the client table.
        SetOrderText(QStringLiteral("C.ANOME desc"));
        break;
    case coDataEmissao:
        if (!blank) {
            // The whole typed day: emission dates carry the time of day.
            const QDateTime day = StrToDateTime(text.trimmed()).date().startOfDay();
            criteria->Add(r.Ge(QStringLiteral("p.dataemissao"), day, TCritDataType::ftDateTime));
            // Up to the day's last millisecond: the next day's midnight does not exist after 31/12/9999.
            criteria->Add(r.Le(QStringLiteral("p.dataemissao"), day.date().endOfDay(), TCritDataType::ftDateTime));
        }
        SetOrderText(QStringLiteral("DATAEMISSAO desc"));
        break;
    // With the three items set in the constructor, only coControle gets here.
    default:
        if (!blank)
            criteria->Add(r.Eq(QStringLiteral("p.numero"), StrToInt(text.trimmed())));
        SetOrderText(QStringLiteral("P.NUMERO desc"));
        break;
    }
    switch (StatusIndex()) {
    case soAberto: criteria->Add(r.Eq(QStringLiteral("p.status"), QStringLiteral("A"))); break;
    case soPendente: criteria->Add(r.Eq(QStringLiteral("p.status"), QStringLiteral("P"))); break;
    case soConcluido:
        // Concluded takes two conditions in this edition: status B and also lfaturado "T". A
        // document with status B alone is not listed under this choice.
        criteria->Add(r.Eq(QStringLiteral("p.status"), QStringLiteral("B")));
        criteria->Add(r.Eq(QStringLiteral("p.lfaturado"), QStringLiteral("T")));
        break;
    default: break;
    }
    AddKindCondition(*criteria);
    // Drops the previous search's conditions before the new ones go in.
    Query1->Where.clear();
    if (const QString where = criteria->GetWhere(); !where.isEmpty())
        Query1->Where.append(where);
}

bool TfrmDlgPesquisaOrcamento_Nexo::Execute(bool ordemServico, int& id, int& numero)
{
    TfrmDlgPesquisaOrcamento_Nexo dialog;
    // Must be set before ShowModal: the window title at first show and the p.tipo condition both
    // depend on it.
    dialog.OrdemServico = ordemServico;
    if (dialog.ShowModal() != mrOk)
        return false;
    // Taken from the query's current record before the local dialog is destroyed; after a cancel
    // neither output is written.
    id = dialog.Query1->FieldByName(QStringLiteral("id")).AsInteger();
    numero = dialog.Query1->FieldByName(QStringLiteral("numero")).AsInteger();
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaOrcamento_Nexo);
