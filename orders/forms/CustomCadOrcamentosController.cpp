/*
 * Holds the order being edited and carries it between the database and the form. Pedido is the
 * client data set of the header, with Items and Check_List nested in it, and dspDados writes all
 * three back in one apply. Loading or creating an order fills them, AtualizarTotais derives the
 * figures of the foot from the rows and the order discount, and SavePedido copies those figures to
 * the header and applies everything in one transaction. Abrir has to run first, since it prepares
 * the queries, the lists and the service object the other methods use.
 */
#include "orders/forms/CustomCadOrcamentosController.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <utility>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/money/MoneyRules.h"
#include "core/money/ValorBruto.h"
#include "core/numbering/Sequencias.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CadOrcamentosHistorico.h"
#include "orders/forms/CadOrcamentosService.h"
#include "orders/model/uValorItem.h"
#include "platform/data/SQLResolver.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/clientes/dmClientes.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "core/syslog/LogSys.h"
#include "shell/auth/SupervisorConsent.h"

namespace {

// The header's select up to the state texts; the rest follows them.
const QStringList kHeaderSQL = {
    QStringLiteral("select first 1 p.id pedido_id, p.*, c.afone,"),
    QStringLiteral("case p.status"),
};

// Opens with the "end" that closes the case begun in kHeaderSQL; the "when" branches of
// GetTextosStatus go between them.
const QStringList kHeaderFromSQL = {
    QStringLiteral("end desc_status,"),
    QStringLiteral("s.descricao desc_situacao, v.anome nome_vend"),
    QStringLiteral("from pedidos p "),
    QStringLiteral("  left join situacoes s on (p.situacao = s.id)"),
    QStringLiteral("  left join vendedores v on (p.vendedor_id = v.acodvendedor)"),
    QStringLiteral("  left join cliente c on (p.cliente_id = c.acodcliente)"),
};

// The products and mechanics are read in the order's own company: the same code may name another
// row in another store.
const QString kItemsSQL = QStringLiteral(
    "select i.pedido_id, i.item_id, i.produto_id, i.qtde, i.valorunit, i.desconto, i.acodempresa,\n"
    "  i.quant_atend, i.npercipi, i.mecanico_id, i.descricao, i.qtde_atend, i.acodincidencia,\n"
    "  i.servico_terc, i.lpeca_original, i.vr_desconto, i.datainclusao, i.status, i.aunidade,\n"
    "  i.acrescimo_desconto, cast(i.descr_servico as varchar(4000)) descr_servico,\n"
    "  i.motivo_cancelamento, i.conferencia_id_ent_wms,\n"
    "  m.aapelido, p.areferencia, p.tipoproduto, p.class_fiscal cod_ncm,\n"
    "  sc.id sc_id, sc.status sc_status, sc.status_aprov sc_status_aprov,\n"
    "  case i.status when 'E' then 'Regular/Emitido' when 'C' then 'Cancelado'\n"
    "    when 'F' then 'Ag. Conferência de Entrada' end desc_status\n"
    "from itemspedido i\n"
    "  left join mecanicos m on (i.mecanico_id = m.acodmecanico and m.acodempresa = :acodempresa)\n"
    "  left join produtos p on (i.produto_id = p.acodproduto and p.acodempresa = :acodempresa)\n"
    "  left join solicitacoes_compras sc on (sc.pedido_id = i.pedido_id and i.produto_id = sc.codigo_produto)\n"
    "where i.pedido_id = :pedido_id\n"
    "order by i.item_id");

// Columns that come from joins, aliases or the case expression. They have no column of their own
// in PEDIDOS, so they get no provider flags and stay out of the update.
const QSet<QString> kHeaderReadOnly = {QStringLiteral("PEDIDO_ID"), QStringLiteral("AFONE"),
                                       QStringLiteral("DESC_SITUACAO"), QStringLiteral("NOME_VEND"),
                                       QStringLiteral("DESC_STATUS")};
const QSet<QString> kHeaderRequired = {QStringLiteral("STATUS"),        QStringLiteral("TIPONOTA"),
                                       QStringLiteral("ACODEMPRESA"),   QStringLiteral("ACODNATOPE"),
                                       QStringLiteral("FATURADO"),      QStringLiteral("DOMICILIO"),
                                       QStringLiteral("NVALORCREDITO"), QStringLiteral("ESTACAO_ID")};
// A header changed in the database since it was read (state, kind, change counter...) is not found.
const QSet<QString> kHeaderWhere = {QStringLiteral("STATUS"),   QStringLiteral("ACODEMPRESA"),
                                    QStringLiteral("TIPO"),     QStringLiteral("MODIFY"),
                                    QStringLiteral("IND_PRES"), QStringLiteral("IND_INTERMED")};
// Columns of the joined tables and the computed status text; ITEMSPEDIDO has no place to write
// them.
const QSet<QString> kItemsReadOnly = {QStringLiteral("AAPELIDO"),  QStringLiteral("AREFERENCIA"),
                                      QStringLiteral("TIPOPRODUTO"), QStringLiteral("COD_NCM"),
                                      QStringLiteral("SC_ID"),     QStringLiteral("SC_STATUS"),
                                      QStringLiteral("SC_STATUS_APROV"), QStringLiteral("DESC_STATUS")};

const QStringList kCheckListFlags = {
    QStringLiteral("LRETRO_ESQ"),        QStringLiteral("LRETRO_DIR"),       QStringLiteral("LKIT_FERRAMENTAS"),
    QStringLiteral("LDOCUMENTOS"),       QStringLiteral("LFAROL_ALTO"),      QStringLiteral("LFAROL_BAIXO"),
    QStringLiteral("LFAROL_MILHA"),      QStringLiteral("LBUZINA"),          QStringLiteral("LLANTERNA_TRAS"),
    QStringLiteral("LALARME"),           QStringLiteral("LPROTETOR_MOTOR"),  QStringLiteral("LPISCA_DIANT_DIR"),
    QStringLiteral("LPISCA_DIANT_ESQ"),  QStringLiteral("LPISCA_TRAS_DIR"),  QStringLiteral("LPISCA_TRAS_ESQ"),
    QStringLiteral("LCHAVES"),           QStringLiteral("LOUTROS_1"),        QStringLiteral("LOUTROS_2"),
    QStringLiteral("LOUTROS_3"),         QStringLiteral("LPROTETOR_CARTER"), QStringLiteral("LEXTINTOR"),
    QStringLiteral("LMACACO"),           QStringLiteral("LESTEPE"),          QStringLiteral("LCALOTAS"),
    QStringLiteral("LISQUEIRO"),         QStringLiteral("LTAPETES"),         QStringLiteral("LRETROVISORES"),
    QStringLiteral("LLUZES"),            QStringLiteral("LVIDROS_ELETRICOS"), QStringLiteral("LTRAVAS_ELETRICAS"),
    QStringLiteral("LAR_CONDICIONADO"),  QStringLiteral("LTACOGRAFO"),       QStringLiteral("LTRIANGULO"),
    QStringLiteral("LSOM"),              QStringLiteral("LBATERIA")};

// Leaves out calculated fields such as TOTAL and the fields that hold a nested data set; neither
// takes part in the update flags.
bool IsDataField(const TField& field)
{
    return field.FieldKind == TFieldKind::fkData && field.DataType != TFieldType::ftDataSet;
}

// A row's value as TField::AsFloat and AsString read the current row.
double NumeroNaLinha(const TDataSet& dataSet, int row, const TField& field)
{
    const QVariant valor = dataSet.ValueAt(row, field);
    // Null counts as 0, so a row without a discount still enters the totals.
    if (VarIsClear(valor))
        return 0;
    if (valor.typeId() == QMetaType::QString)
        return StrToFloat(Trim(valor.toString()));
    return valor.toDouble();
}

QString TextoNaLinha(const TDataSet& dataSet, int row, const TField& field)
{
    const QVariant valor = dataSet.ValueAt(row, field);
    return VarIsClear(valor) ? QString() : valor.toString();
}

void SetIfPresent(TDataSet& dataSet, const QString& name, const QVariant& value)
{
    // A column that the query does not return is passed over, so the default values do not depend
    // on every column being there.
    if (TField* field = dataSet.FindField(name))
        field->SetValue(value);
}

}  // namespace

// Only wires the data sets together; no query has a database yet. PrepararConsultas gives them one
// when Abrir is called.
TCustomCadOrcamentosController::TCustomCadOrcamentosController()
    : historico_(std::make_unique<TCadOrcamentosHistorico>(*this))
{
    qryOrcamentos.Name = QStringLiteral("qryOrcamentos");
    // This name and the next one are more than labels: PedidoAfterOpen finds the nested data set
    // fields of Pedido by them.
    qryOrcamentos_Items.Name = QStringLiteral("qryOrcamentos_Items");
    qryCheck_List.Name = QStringLiteral("qryCheck_List");
    Pedido.Name = QStringLiteral("Pedido");
    Items.Name = QStringLiteral("Items");
    Check_List.Name = QStringLiteral("Check_List");
    dsQryOrcamentos_.SetDataSet(&qryOrcamentos);
    DSPedidos.SetDataSet(&Pedido);
    DSItens.SetDataSet(&Items);
    DSCheck_List.SetDataSet(&Check_List);

    dspDados.SetDataSet(&qryOrcamentos);
    dspDados.Options = poIncFieldProps | poPropogateChanges;
    // The where clause takes the fields flagged pfInWhere, so the flags set in the AfterOpen
    // handlers and in dspDadosOnUpdateRecord decide when a row counts as changed by someone else.
    dspDados.UpdateMode = TUpdateMode::upWhereAll;
    // Cleared at the start of every apply; otherwise items added to a stored order would get the
    // id of an order inserted earlier.
    dspDados.BeforeApplyUpdates = [this](TDataSetProvider&) { NovoPedidoId = VarNull(); };
    dspDados.BeforeUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                         TUpdateKind kind, bool&) { dspDadosBeforeUpdateRecord(source, delta, kind); };
    dspDados.OnUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind kind) {
        dspDadosOnUpdateRecord(source, delta, kind);
    };
    dspDados.AfterUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                        TUpdateKind kind) { dspDadosAfterUpdateRecord(source, delta, kind); };
    dspDados.OnGetTableName = [this](TDataSetProvider&, TDataSet& source, QString& tableName) {
        dspDadosGetTableName(source, tableName);
    };

    Pedido.SetProvider(&dspDados);
    Pedido.Params().CreateParam(QStringLiteral("numero"));
    Pedido.AfterOpen = [this](TDataSet& dataSet) { PedidoAfterOpen(dataSet); };
    Pedido.OnNewRecord = [this](TDataSet& dataSet) { PedidoNewRecord(dataSet); };
    Pedido.AfterEdit = [this](TDataSet&) { Gravado = false; };
    Pedido.BeforePost = [this](TDataSet& dataSet) {
        Salvando = true;
        PedidoBeforePost(dataSet);
    };
    // Both events end the saving state that BeforePost began.
    for (TDataSetNotifyEvent* fim : {&Pedido.AfterScroll, &Pedido.AfterDelete})
        *fim = [this](TDataSet&) { Salvando = false; };
    // An edit given up leaves the order as saved when nothing else waits to be applied.
    Pedido.AfterCancel = [this](TDataSet&) {
        Salvando = false;
        // Changes posted earlier but not yet applied still count as unsaved.
        Gravado = Pedido.ChangeCount() == 0;
    };
    Pedido.AfterPost = [this](TDataSet&) { Gravado = true; };
    Pedido.OnReconcileError = [this](TClientDataSet& dataSet, const Exception& error, TUpdateKind kind,
                                     TReconcileAction& action) { PedidoReconcileError(dataSet, error, kind, action); };

    Items.AddField(QStringLiteral("TOTAL"), TFieldType::ftCurrency);
    // The grid's total uses the same calculation as the spreading of the discount, so both show
    // the same net for a row.
    Items.OnCalcFields = [](TDataSet& dataSet) {
        dataSet.FieldByName(QStringLiteral("TOTAL")).SetValue(CalcTotalItem(dataSet));
    };
    Items.AfterOpen = [this](TDataSet& dataSet) { ItemsAfterOpen(dataSet); };
    // Recounts the foot after each row; code that posts many rows sets AlterandoItens to hold this
    // back until the end.
    Items.AfterPost = [this](TDataSet&) { AtualizarTotais(); };
    Items.AfterDelete = [this](TDataSet&) { AtualizarTotais(); };
    Check_List.AfterOpen = [](TDataSet& dataSet) {
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            TField& field = dataSet.Field(i);
            // The inspection may be saved with blanks; only its ID is made a key, and the other
            // fields keep the provider flags they have.
            field.Required = false;
            if (field.FieldName.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                field.ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
        }
    };
    Check_List.OnNewRecord = [this](TDataSet& dataSet) { Check_ListNewRecord(dataSet); };
}

// Defined here, where the types held by the unique_ptr members are complete.
TCustomCadOrcamentosController::~TCustomCadOrcamentosController() = default;

TCadOrcamentosCabecalho& TCustomCadOrcamentosController::Cabecalho()
{
    // Created on first use and kept for the life of the controller.
    if (!cabecalho_)
        cabecalho_ = std::make_unique<TCadOrcamentosCabecalho>(*this);
    return *cabecalho_;
}

TIBDatabase* TCustomCadOrcamentosController::Database() const
{
    return Connection().Database1;
}

TIBTransaction* TCustomCadOrcamentosController::Transaction() const
{
    return Connection().IBTransaction1;
}

void TCustomCadOrcamentosController::PrepararConsultas()
{
    for (TIBQuery* query : {&qryOrcamentos, &qryOrcamentos_Items, &qryCheck_List}) {
        query->SetDatabase(Database());
        query->SetTransaction(Transaction());
    }
    // The statement is put together in order: the columns up to the case, the variant's status
    // branches, then the joins. With "first 1" and the descending id, the newest order wins when a
    // number and kind occur more than once.
    QStringList header = kHeaderSQL;
    header << GetTextosStatus() << kHeaderFromSQL;
    // The kind is the variant's constant, never a typed value.
    header << QStringLiteral("where (p.numero = :numero) and (p.tipo = '%1')").arg(GetTipoPedido())
           << QStringLiteral("order by p.id desc");
    qryOrcamentos.SetSQL(header.join(u'\n'));
    qryOrcamentos_Items.SetSQL(kItemsSQL);
    // The detail query takes :pedido_id and :acodempresa from the current header row through this
    // data source, which is why the header's select must return both columns.
    qryOrcamentos_Items.SetDataSource(&dsQryOrcamentos_);
    qryCheck_List.SetSQL(QStringLiteral("select cl.*  from check_list cl  where cl.pedido_id = :PEDIDO_ID"));
    qryCheck_List.SetDataSource(&dsQryOrcamentos_);
}

void TCustomCadOrcamentosController::Abrir()
{
    if (aberto_)
        return;
    // Later calls return at once, so lists and order are not reset when a window asks again.
    aberto_ = true;
    PrepararConsultas();
    formasPgto_ = std::make_unique<TFormasPgto>(nullptr, Database(), Transaction());
    clientes_ = std::make_unique<TClientes>(nullptr, Database(), Transaction());
    // The lists need formasPgto_ and the emptied order needs the prepared queries, so the two
    // calls below come last.
    service_ = std::make_unique<TCadOrcamentosService>(*this);
    CarregarListas();
    EsvaziarPedido();
}

void TCustomCadOrcamentosController::CarregarListas()
{
    FormasPgto.clear();
    if (formasPgto_->OpenAll(QStringLiteral("codigo"), -1)) {
        TDataSet& dados = formasPgto_->GetDataSet();
        for (dados.First(); !dados.Eof(); dados.Next())
            FormasPgto.push_back({dados.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed().toInt(),
                                  dados.FieldByName(QStringLiteral("DESCRICAO")).AsString()});
    }
    // The first payment form is preselected; -1 stands for no choice and makes GetCodFormaPgto
    // return an empty text.
    FormaPgtoIndex = FormasPgto.empty() ? -1 : 0;

    TecnicosVistoria.clear();
    TIBSQL tecnicos(Database(), Transaction());
    // Only the current company's technicians: the header's check refuses any other.
    tecnicos.SetSQL(QStringLiteral("select acodmecanico, anome from mecanicos where inativo <> 'T' "
                                   "and acodempresa = :acodempresa"));
    tecnicos.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtual());
    for (tecnicos.ExecQuery(); !tecnicos.Eof(); tecnicos.Next())
        TecnicosVistoria.push_back({tecnicos.FieldByName(QStringLiteral("ACODMECANICO")).AsInteger(),
                                    tecnicos.FieldByName(QStringLiteral("ANOME")).AsString()});
}

void TCustomCadOrcamentosController::EsvaziarPedido()
{
    // An open edit is given up first, so that closing the data set does not have to deal with it.
    if (Pedido.State() == TDataSetState::dsEdit || Pedido.State() == TDataSetState::dsInsert)
        Pedido.Cancel();
    Pedido.Close();
    // In SQL nothing equals null, so the query returns no row: Pedido opens empty but with all its
    // fields, ready for an Insert.
    Pedido.ParamByName(QStringLiteral("numero")).Clear();
    Pedido.Open();
    // Empties the change log, so that the next save starts with nothing left over.
    Pedido.MergeChangeLog();
    // No discount of the order shown before passes to the next one.
    TipoDesconto = TTipoDesconto::Valor;
    DescontoSubtotal = 0;
    // Comes after the discount is reset, because the net is computed from it.
    AtualizarTotais();
}

void TCustomCadOrcamentosController::PedidoAfterOpen(TDataSet& dataSet)
{
    Salvando = false;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Field(i);
        if (!IsDataField(field))
            continue;
        const QString name = field.FieldName.toUpper();
        // Set again on each opening, from the list alone: a field not in kHeaderRequired is not
        // demanded here, whatever the provider sent.
        field.Required = kHeaderRequired.contains(name);
        // The header starts with its ID as the only search key. The other fields of the where
        // clause are chosen for each save in dspDadosOnUpdateRecord.
        if (kHeaderReadOnly.contains(name))
            field.ProviderFlags = 0;
        else if (name == QLatin1String("ID"))
            field.ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
        else
            field.ProviderFlags = pfInUpdate;
    }
    // A service order shows its discount percentage and amount in these formats.
    if (!ModoOrcamento) {
        if (TField* field = dataSet.FindField(QStringLiteral("PERCENTUALDESCONTO")))
            field->DisplayFormat = QStringLiteral("##0.000");
        if (TField* field = dataSet.FindField(QStringLiteral("NVALORDESC")))
            field->DisplayFormat = QStringLiteral("##,##0.00");
    }
    // The nested fields exist only once Pedido is open, so the link is made here, and just the
    // first time.
    if (!Items.DataSetField())
        Items.SetDataSetField(&dataSet.FieldByName(qryOrcamentos_Items.Name));
    if (!Check_List.DataSetField())
        Check_List.SetDataSetField(&dataSet.FieldByName(qryCheck_List.Name));
    // Opened after both links are set, since their rows come from the header's nested fields.
    if (!Items.Active())
        Items.Open();
    if (!Check_List.Active())
        Check_List.Open();
}

void TCustomCadOrcamentosController::ItemsAfterOpen(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Field(i);
        if (!IsDataField(field))
            continue;
        const QString name = field.FieldName.toUpper();
        field.Required = false;
        // Unlike the header, an item is searched by all its stored columns as read: if another
        // station changed one of them, the row is not found and the apply fails.
        if (kItemsReadOnly.contains(name))
            field.ProviderFlags = 0;
        else if (name == QLatin1String("PEDIDO_ID") || name == QLatin1String("ITEM_ID"))
            field.ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
        else
            field.ProviderFlags = pfInUpdate | pfInWhere;
    }
    // The grid's titles as the clerk reads them.
    const std::pair<const char*, const char*> titulos[] = {
        {"ITEM_ID", "Nº Item"},       {"ACODINCIDENCIA", "Incid."},  {"PRODUTO_ID", "Código"},
        {"AREFERENCIA", "Referência"}, {"DESCR_SERVICO", "Descrição"}, {"QTDE", "Qtde"},
        {"VALORUNIT", "Preco Unit."}, {"DESCONTO", "Desc. %"},       {"VR_DESCONTO", "Vr_Desc."},
        {"TOTAL", "Total"},           {"COD_NCM", "NCM"},            {"MECANICO_ID", "Técnico"},
        {"AAPELIDO", "Nome Técnico"}, {"DESC_STATUS", "Status"}};
    for (const auto& [campo, titulo] : titulos)
        if (TField* field = dataSet.FindField(QLatin1String(campo)))
            field->DisplayLabel = QString::fromUtf8(titulo);
    // Money as the shop's documents show it.
    for (const char* campo : {"VALORUNIT", "VR_DESCONTO", "TOTAL"})
        if (TField* field = dataSet.FindField(QLatin1String(campo)))
            field->DisplayFormat = QStringLiteral(",0.00");
}

void TCustomCadOrcamentosController::Check_ListNewRecord(TDataSet& dataSet)
{
    // A new inspection starts with every item of the list marked "T", so the clerk only has to
    // change the exceptions.
    for (const QString& flag : kCheckListFlags)
        SetIfPresent(dataSet, flag, QStringLiteral("T"));
    SetIfPresent(dataSet, QStringLiteral("NNIVEL_COMBUSTIVEL"), 1);
    SetIfPresent(dataSet, QStringLiteral("AESTADO_PNEU_TRAS"), QStringLiteral("B"));
    SetIfPresent(dataSet, QStringLiteral("AESTADO_PNEU_DIANT"), QStringLiteral("B"));
    SetIfPresent(dataSet, QStringLiteral("AESTADO_PNEU_ESTEPE"), QStringLiteral("B"));
    SetIfPresent(dataSet, QStringLiteral("ATIPOPNEUS"), QStringLiteral("O"));
}

void TCustomCadOrcamentosController::PedidoNewRecord(TDataSet& dataSet)
{
    Salvando = false;
    BloqueadoNoWms = false;
    JaSalvou = false;
    // A new record always starts as a quote.
    ModoOrcamento = true;
    RegistroNovo = true;
    // Taken once, so that the issue time and the delivery day cannot fall on two sides of
    // midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    SetIfPresent(dataSet, QStringLiteral("TIPO"), QStringLiteral("X"));
    SetIfPresent(dataSet, QStringLiteral("STATUS"), QStringLiteral("A"));
    SetIfPresent(dataSet, QStringLiteral("STATUS_ATEND"), QStringLiteral("A"));
    SetIfPresent(dataSet, QStringLiteral("SITUACAO"), Config().GetCodSituacaoInicial());
    SetIfPresent(dataSet, QStringLiteral("DATAEMISSAO"), agora);
    // The delivery date is the same day with the time set to 00:00.
    SetIfPresent(dataSet, QStringLiteral("DATA_ENTREGA"), QDateTime(agora.date(), QTime(0, 0)));
    SetIfPresent(dataSet, QStringLiteral("ACODNATOPE"), QStringLiteral("5102"));
    SetIfPresent(dataSet, QStringLiteral("TIPO_FRETE"), QStringLiteral("2"));
    SetIfPresent(dataSet, QStringLiteral("TIPONOTA"), QStringLiteral("N"));
    SetIfPresent(dataSet, QStringLiteral("TIPO_COMBUSTIVEL"), QStringLiteral("G"));
    SetIfPresent(dataSet, QStringLiteral("FATURADO"), QStringLiteral("F"));
    SetIfPresent(dataSet, QStringLiteral("DOMICILIO"), QStringLiteral("F"));
    SetIfPresent(dataSet, QStringLiteral("ACODEMPRESA"), GetCodEmpresaAtualText());
    SetIfPresent(dataSet, QStringLiteral("ACODUSUARIO"), GetCodUsuarioAtual());
    SetIfPresent(dataSet, QStringLiteral("ESTACAO_ID"), 1);
    SetIfPresent(dataSet, QStringLiteral("IND_INTERMED"), QStringLiteral("0"));
    SetIfPresent(dataSet, QStringLiteral("IND_PRES"), QStringLiteral("1"));
    // Amounts, weights and volume start at 0 instead of null.
    for (const char* zero : {"VALORPEDIDO", "NVALORDESC", "NVALORDESCIT", "NVALOR_ENT", "NVALORCREDITO", "VR_FRETE",
                             "PESO_LIQ", "PESO_BRUTO", "VOLUME"})
        SetIfPresent(dataSet, QLatin1String(zero), 0);
    // The controller's own figures are reset with the record, so the discount and gross of the
    // order shown before do not remain.
    DescontoSubtotal = 0;
    valorBruto_ = 0;
}

bool TCustomCadOrcamentosController::CarregarPedido(int numero)
{
    // The order on screen is dropped without a question: an open edit is cancelled, and the close
    // below discards what was not applied.
    if (Pedido.State() == TDataSetState::dsEdit || Pedido.State() == TDataSetState::dsInsert)
        Pedido.Cancel();
    // Reasons belong to the order they were given for.
    MotivosExclusao.clear();
    Pedido.Close();
    Pedido.ParamByName(QStringLiteral("numero")).SetAsInteger(numero);
    Pedido.Open();
    Gravado = true;
    // The order's own discount, stored as an amount (the conclusion's general discount), comes back
    // in the foot whatever window opens the order.
    TipoDesconto = TTipoDesconto::Valor;
    DescontoSubtotal = Pedido.IsEmpty() ? 0.0 : Pedido.FieldByName(QStringLiteral("NVALORDESC")).AsFloat();
    // After the discount is set, because the net shown is the subtotal less that amount. An
    // unknown number leaves an empty order, a discount of 0 and a result of false.
    AtualizarTotais();
    return !Pedido.IsEmpty();
}

void TCustomCadOrcamentosController::Novo()
{
    // Closes what was there and clears the discount; the Insert below then runs PedidoNewRecord,
    // which fills in the defaults.
    EsvaziarPedido();
    MotivosExclusao.clear();
    Pedido.Insert();
    AtualizarTotais();
}

bool TCustomCadOrcamentosController::Salvar()
{
    Salvando = true;
    // Salvando goes back to false on every way out, also when a check throws.
    struct TFimSalvar {
        bool& salvando;
        ~TFimSalvar() { salvando = false; }
    } fim{Salvando};
    // The steps keep this order: checks first, then the phone question, the preparation and the
    // save itself. A false result or an error up to SavePedido keeps the order on screen.
    CheckBeforeSave();
    if (!ConfirmarTelefone())
        return false;
    BeforeSave();
    if (!SavePedido())
        return false;
    // Reached only after the save is committed, since it prints, informs the warehouse and empties
    // the form.
    FinishSave();
    return true;
}

namespace {

bool Perguntar(const QString& titulo, const QString& texto)
{
    TMessageRequest pergunta;
    pergunta.Title = titulo;
    pergunta.Text = texto;
    pergunta.Icon = QMessageBox::Question;
    pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
    // Any answer but Yes counts as No, including a dialog closed without a button.
    return ShowMessageBox(pergunta) == QMessageBox::Yes;
}

}  // namespace

bool TCustomCadOrcamentosController::ExcluirPedido()
{
    if (!Pedido.Active() || Pedido.IsEmpty())
        return false;
    QString supervisor;
    if (!CheckSupervisor(supervisor))
        return false;
    const QString status = Pedido.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    // The status check concerns service orders; a quote goes on to the question whatever its
    // status.
    if (!ModoOrcamento && status == QLatin1String("B")) {
        TMessageRequest aviso;
        aviso.Title = QStringLiteral("Atenção");
        aviso.Text = QStringLiteral("Não é possível excluir uma OS já concluída ou Faturada");
        aviso.Icon = QMessageBox::Warning;
        ShowMessageBox(aviso);
        return false;
    }
    if (!Perguntar(QStringLiteral("Exclusão"), ModoOrcamento ? QStringLiteral("Tem certeza que quer excluir este Orcamento?")
                                                              : QStringLiteral("Tem certeza que quer excluir esta OS?")))
        return false;
    // Built while the record is still there, because its fields are gone after the Delete; cut to
    // 200 characters.
    const QString log = Format(QStringLiteral("Orcamento %.6d Excluido / Valor R$: %8.2f / Cliente: %.5d - %s"),
                               {Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger(),
                                Pedido.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat(),
                                Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(),
                                Pedido.FieldByName(QStringLiteral("NOMECLIENTE")).AsString()})
                            .left(200);
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
    // Leaving without Commit undoes what was written, so each early return below needs no cleanup
    // in the database.
    TSaveGuard guard(*Transaction());
    // A pending header edit is posted before the nested rows are deleted.
    if (Pedido.State() != TDataSetState::dsBrowse)
        Pedido.Post();
    Items.DisableControls();
    // Rows are deleted one at a time so that each becomes a delete of its own in the apply, where
    // dspDadosBeforeUpdateRecord takes it out of the warehouse queue and the history receives it.
    while (!Items.IsEmpty())
        Items.Delete();
    Items.EnableControls();
    if (!Perguntar(QStringLiteral("Confirme"), QStringLiteral("Exclui a OS/Orçamento e todos os seus itens?"))) {
        // The deletions so far exist only in the client data set, and CancelUpdates brings the
        // rows back.
        Pedido.CancelUpdates();
        return false;
    }
    Pedido.Delete();
    // With 0 errors tolerated, one refused row fails the whole deletion. The reconcile handler has
    // already shown the reason.
    if (Pedido.ApplyUpdates(0) > 0) {
        Pedido.CancelUpdates();
        return false;
    }
    // Written in the same transaction as the deletion, so that neither is kept without the other.
    WriteLogSysTrans(log, 3, Transaction());
    guard.Commit();
    // The window is told after the commit, when the order is really gone.
    if (Tela.PedidoExcluido)
        Tela.PedidoExcluido();
    return true;
}

void TCustomCadOrcamentosController::PostItems()
{
    // Moving the cursor settles a row still being edited; the pass ends on the first row.
    Items.First();
    while (!Items.Eof())
        Items.Next();
    Items.First();
}

bool TCustomCadOrcamentosController::SavePedido()
{
    // The header is put in edit even if the clerk touched only the items, because the totals below
    // have to be written to it.
    if (Pedido.State() != TDataSetState::dsEdit && Pedido.State() != TDataSetState::dsInsert)
        Pedido.Edit();
    // The apply must run inside this save's transaction, never commit on its own.
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
    TSaveGuard guard(*Transaction());
    // Before the totals are copied: posting a pending row recounts the foot, and the header must
    // get the figures that include that row.
    PostItems();
    // The header stores the net, the gross, the order discount and the items' discounts
    // separately. A gross of 200 with 10 off the items and 19 off the order is stored as 171, 200,
    // 19 and 10.
    Pedido.FieldByName(QStringLiteral("VALORPEDIDO")).SetAsFloat(valorLiquido_);
    Pedido.FieldByName(QStringLiteral("NVALORBRUTO")).SetAsFloat(valorBruto_);
    Pedido.FieldByName(QStringLiteral("NVALORDESC")).SetAsFloat(GetValorDesconto());
    Pedido.FieldByName(QStringLiteral("NVALORDESCIT")).SetAsFloat(valorDescontoItens_);
    Pedido.FieldByName(QStringLiteral("PERCENTUALDESCONTO")).SetAsFloat(GetPercentualDesconto());
    const QString formaPgto = GetCodFormaPgto();
    // Without a chosen payment form the one already in the header is kept.
    if (!formaPgto.isEmpty())
        Pedido.FieldByName(QStringLiteral("FORMAPGTO")).SetAsString(formaPgto);
    Pedido.Post();
    // The reconcile handler has shown why; the guard undoes what the apply's hooks wrote.
    if (Pedido.ApplyUpdates(0) > 0)
        return false;
    // Runs before the commit, so an error raised there undoes the whole save.
    AfterSave();
    JaSalvou = true;
    guard.Commit();
    // Dropped only once the save is committed; after a failed save the reasons for the removed
    // items are still there for the next try.
    MotivosExclusao.clear();
    return true;
}

void TCustomCadOrcamentosController::FinishSave()
{
    // Id and number are read now, because LimparAposGravar empties the order they come from.
    const int pedidoId = Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger();
    const int numero = Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    // The slip is offered (0) or printed (1) only; any other setting skips the order's item dates.
    const int modo = ModoOrcamento ? -1 : GetLocalConfig().GetImprimirRomaneioAoFinalizarOS();
    // A quote gets -1 above and so skips the test for the slip. The check reads the item dates as
    // just saved.
    if ((modo == 0 || modo == 1) && PrecisaImprimirRomaneio(pedidoId)) {
        bool imprimir = modo == 1;
        if (modo == 0) {
            TMessageRequest pergunta;
            pergunta.Title = QStringLiteral("Impressão de Pedido");
            pergunta.Text = QStringLiteral("Deseja Imprimir o Romaneio de Separação?");
            pergunta.Icon = QMessageBox::Question;
            pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
            imprimir = ShowMessageBox(pergunta) == QMessageBox::Yes;
        }
        if (imprimir && Tela.ImprimirRomaneioParcial)
            Tela.ImprimirRomaneioParcial();
    }
    // The warehouse is informed before the form is emptied, while the order and RegistroNovo still
    // describe what was saved.
    EnviarWmsAposGravar(pedidoId);
    LimparAposGravar(numero);
}

void TCustomCadOrcamentosController::EnviarWmsAposGravar(int pedidoId)
{
    if (Config().GetUsaConferenciaWms() && !ModoOrcamento) {
        EnviarConferenciaWms(pedidoId);
        // The release applies to an order that existed before this save and already has a
        // warehouse order; a new one has nothing to release.
        if (!RegistroNovo && TemPedidoWms(pedidoId))
            DesbloquearConferenciaWms(pedidoId);
    }
}

void TCustomCadOrcamentosController::LimparAposGravar(int numero)
{
    BloqueadoNoWms = false;
    RegistroNovo = false;
    // Called with the number passed by value, since the field it was read from is closed here.
    EsvaziarPedido();
    // The last step, so the window finds an empty order and reset flags when it reacts.
    if (Tela.PedidoGravado)
        Tela.PedidoGravado(numero);
}

bool TCustomCadOrcamentosController::GravarSemChecagens()
{
    Salvando = true;
    struct TFimSalvar {
        bool& salvando;
        ~TFimSalvar() { salvando = false; }
    } fim{Salvando};
    // The same save as Salvar without its checks, the phone question, the preparation and the
    // slip; warehouse and cleanup follow as usual.
    if (!SavePedido())
        return false;
    EnviarWmsAposGravar(Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger());
    // The number is read from the record before the cleanup closes it.
    LimparAposGravar(Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger());
    return true;
}

bool TCustomCadOrcamentosController::CheckEstoqueItem(TBaseProdutos&, bool)
{
    // Accepts any item without looking at the stock.
    return true;
}

QStringList TCustomCadOrcamentosController::GetTextosStatus() const
{
    // Each text is a "when" branch placed in the header's case expression on the status letter, so
    // it must stay valid SQL. A letter without a branch gives a null desc_status.
    return {QStringLiteral("when 'A' then 'Pendente'"), QStringLiteral("when 'P' then 'Aprovado'"),
            QStringLiteral("when 'C' then 'Cancelado'"), QStringLiteral("when 'B' then 'Faturado'"),
            QStringLiteral("when 'X' then 'Bx. no Caixa'"), QStringLiteral("when 'Y' then 'Ag. Pgto Serviços' ")};
}

int TCustomCadOrcamentosController::GetNextNumero()
{
    // Asked for while a new header is being applied, and only if it has no number yet.
    return TSequencias(Database(), Transaction()).NextNumeroCompartilhado(QStringLiteral("ult_service_orcamento"), 1);
}

void TCustomCadOrcamentosController::MarkImpresso(int pedidoId)
{
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
    TSaveGuard guard(*Transaction());
    TIBSQL update(Database(), Transaction());
    // Goes straight to the table and not through Pedido, so an order already loaded does not show
    // the new values until it is read again.
    update.SetSQL(QStringLiteral("update pedidos set limpresso = 'T', reimpressao = 'S' where id = :id"));
    update.ParamByName(QStringLiteral("id")).SetAsInteger(pedidoId);
    update.ExecQuery();
    guard.Commit();
}

void TCustomCadOrcamentosController::SetMotivoExclusao(int itemId, const QString& motivo)
{
    for (TMotivosExclusao& par : MotivosExclusao)
        if (par.ItemId == itemId) {
            par.Motivo = motivo;
            return;
        }
    MotivosExclusao.push_back({itemId, motivo});
}

QString TCustomCadOrcamentosController::GetMotivoExclusao(int itemId) const
{
    for (const TMotivosExclusao& par : MotivosExclusao)
        if (par.ItemId == itemId)
            return par.Motivo;
    // An empty text means that no reason was given for the item.
    return QString();
}

int TCustomCadOrcamentosController::GetProximoItemId()
{
    // The highest number in use plus 1: items 1, 2 and 5 give 6, so gaps are not filled; an order
    // without items starts at 1.
    int maior = 0;
    for (int row = 0; row < Items.RecordCount(); ++row)
        maior = std::max(maior, Items.ValueAt(row, Items.FieldByName(QStringLiteral("ITEM_ID"))).toInt());
    // A row being typed is not among the stored rows yet, or holds a newer number, so its own
    // value is compared as well.
    if (Items.State() == TDataSetState::dsInsert || Items.State() == TDataSetState::dsEdit)
        maior = std::max(maior, Items.FieldByName(QStringLiteral("ITEM_ID")).AsInteger());
    return maior + 1;
}

double TCustomCadOrcamentosController::CalcTotalItem(TDataSet& itens)
{
    return CalcValorLiquidoItem(itens);
}

double TCustomCadOrcamentosController::CalcValorBrutoItem(TDataSet& itens)
{
    // The leading :: selects the free function; without it the method would call itself endlessly.
    return ::CalcValorBrutoItem(itens);
}

// --- provider

void TCustomCadOrcamentosController::dspDadosGetTableName(TDataSet& source, QString& tableName)
{
    if (&source == &qryOrcamentos_Items)
        tableName = QStringLiteral("ITEMSPEDIDO");
    else if (&source == &qryCheck_List)
        tableName = QStringLiteral("CHECK_LIST");
    else
        tableName = QStringLiteral("PEDIDOS");
}

void TCustomCadOrcamentosController::dspDadosBeforeUpdateRecord(TDataSet&, TClientDataSet& delta, TUpdateKind kind)
{
    // The delta is compared by address with the client data sets themselves, which tells the
    // header from its nested rows.
    if (&delta == &Pedido) {
        if (kind != TUpdateKind::ukInsert)
            return;
        // The id is drawn when the order is applied, not when it is created on screen, so a new
        // order given up before saving uses none.
        const int id = Connection().GenID(QStringLiteral("pedidos_idgen"), 1);
        // Remembered for the items and the inspection applied after the header, which need the id
        // of the order they belong to.
        NovoPedidoId = id;
        delta.FieldByName(QStringLiteral("PEDIDO_ID")).SetNewValue(id);
        delta.FieldByName(QStringLiteral("ID")).SetNewValue(id);
        TField& numero = delta.FieldByName(QStringLiteral("NUMERO"));
        // A number already in the header is kept; a blank one takes the next from the shared
        // counter.
        if (VarIsClear(numero.Value()) || numero.AsString().trimmed().isEmpty())
            numero.SetNewValue(GetNextNumero());
        return;
    }
    if (kind == TUpdateKind::ukInsert) {
        TField& pedidoId = delta.FieldByName(QStringLiteral("PEDIDO_ID"));
        // For a new order the id drawn by the header wins over anything in the row. For a stored
        // order NovoPedidoId is empty, and the row keeps its own id if it has one.
        if (!VarIsClear(NovoPedidoId))
            pedidoId.SetNewValue(NovoPedidoId);
        else if (VarIsClear(pedidoId.Value()))
            // A row added to a stored order belongs to the order it was added under.
            pedidoId.SetNewValue(Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).Value());
        return;
    }
    if (&delta == &Items && kind == TUpdateKind::ukDelete) {
        // The item leaves the warehouse queue before it leaves the order.
        TIBSQL fila(qryOrcamentos.Database(), qryOrcamentos.Transaction());
        fila.SetSQL(QStringLiteral("delete from tbl_itens_separacao where pedido_id = :pedido_id and item_id = :item_id"));
        // The old values identify the row as it is stored, which is what a deletion has to match.
        fila.ParamByName(QStringLiteral("pedido_id")).SetAsVariant(delta.FieldByName(QStringLiteral("PEDIDO_ID")).OldValue());
        fila.ParamByName(QStringLiteral("item_id")).SetAsVariant(delta.FieldByName(QStringLiteral("ITEM_ID")).OldValue());
        fila.ExecQuery();
    }
}

void TCustomCadOrcamentosController::dspDadosOnUpdateRecord(TDataSet&, TClientDataSet& delta, TUpdateKind kind)
{
    // An insert has no stored row to search for. Items and the inspection keep the flags set when
    // they were opened.
    if (&delta != &Pedido || kind == TUpdateKind::ukInsert)
        return;
    // The header is found by its state, kind and counters as read, and by every column this save
    // changes as read: a second station's save of the same field is refused, not overwritten.
    for (int i = 0; i < delta.FieldCount(); ++i) {
        TField& field = delta.Field(i);
        const QString name = field.FieldName.toUpper();
        // ID is skipped so that it keeps the key flags from PedidoAfterOpen.
        if (!IsDataField(field) || kHeaderReadOnly.contains(name) || name == QLatin1String("ID"))
            continue;
        // If a save changes the salesman from 3 to 5, the where clause also asks for salesman 3,
        // so the update fails when another station has changed it meanwhile. A deletion is
        // searched by the fixed list and the id.
        const bool where = kHeaderWhere.contains(name) || (kind == TUpdateKind::ukModify && TSQLResolver::FieldChanged(field));
        // Written anew for every field on each save, so a field changed last time does not stay in
        // the where clause.
        field.ProviderFlags = pfInUpdate | (where ? pfInWhere : 0);
    }
}

void TCustomCadOrcamentosController::dspDadosAfterUpdateRecord(TDataSet&, TClientDataSet& delta, TUpdateKind kind)
{
    // Called for each record after it was written and inside the same transaction, so the history
    // is undone together with a failed save.
    historico_->Registrar(delta, kind);
}

void TCustomCadOrcamentosController::PedidoReconcileError(TClientDataSet&, const Exception& error, TUpdateKind,
                                                          TReconcileAction& action)
{
    TMessageRequest erro;
    erro.Title = QStringLiteral("Erro aplicando as alterações");
    erro.Text = error.Message();
    erro.Icon = QMessageBox::Critical;
    ShowMessageBox(erro);
    // Stops the apply; ApplyUpdates then reports an error, and the callers leave without
    // committing.
    action = TReconcileAction::raAbort;
}

// --- the foot

void TCustomCadOrcamentosController::AtualizarTotais()
{
    // While a pass rewrites the rows the old figures stay as they are; the code that ran the pass
    // has to call this again afterwards.
    if (AlterandoItens)
        return;
    int qtde = 0;
    double bruto = 0;
    double descontos = 0;
    double servicos = 0;
    // With Items closed or a row in edit, all figures become 0. Code that needs them settles the
    // edit first.
    if (Items.Active() && Items.State() == TDataSetState::dsBrowse) {
        // The rows are read where they are kept: the grid's row does not move, and the fields are
        // found once, not per row.
        TField& campoQtde = Items.FieldByName(QStringLiteral("QTDE"));
        TField& campoPreco = Items.FieldByName(QStringLiteral("VALORUNIT"));
        TField& campoDesconto = Items.FieldByName(QStringLiteral("DESCONTO"));
        TField& campoTipoDesconto = Items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO"));
        TField& campoTipo = Items.FieldByName(QStringLiteral("TIPOPRODUTO"));
        const bool truncar = MetodoArredTrunca();
        for (int row = 0; row < Items.RecordCount(); ++row) {
            ++qtde;
            const long double quantidade = NumeroNaLinha(Items, row, campoQtde);
            const long double preco = NumeroNaLinha(Items, row, campoPreco);
            // Gross and net are computed per row and then added: 3 pieces at 10.00 with 10% give
            // 30.00 gross and 27.00 net, so 3.00 goes to the items' discounts.
            const double brutoItem = static_cast<double>(CalcValorBruto(quantidade, preco, truncar));
            const double liquido = CalcValorLiquidoItem(
                quantidade, preco, NumeroNaLinha(Items, row, campoDesconto),
                TextoNaLinha(Items, row, campoTipoDesconto).trimmed() == QLatin1String("A"));
            bruto += brutoItem;
            descontos += brutoItem - liquido;
            const QString tipo = TextoNaLinha(Items, row, campoTipo).trimmed();
            // Product types 2 and 3 count as services, with their net value; RecebeDescontoPedido
            // uses the same two types.
            if (tipo == QLatin1String("2") || tipo == QLatin1String("3"))
                servicos += liquido;
        }
    }
    // The members are set together after the loop, because CalcValorLiquido reads the gross and
    // the discounts as a pair.
    qtdeItens_ = qtde;
    valorDescontoItens_ = descontos;
    valorServicos_ = servicos;
    valorBruto_ = bruto;
    CalcValorLiquido();
}

bool TCustomCadOrcamentosController::EdicaoSemDescontoServicos()
{
    const int edicao = Config().GetCodCliente();
    // For these codes services take no part in the order discount. The choice of rows and the
    // limit in AplicarDescontoGlobal both ask here, so they cannot disagree.
    return edicao == 15 || edicao == 16 || edicao == 25 || edicao == 30 || edicao == 32;
}

bool TCustomCadOrcamentosController::RecebeDescontoPedido(int row) const
{
    // A regular row has status "E" and is not marked "A" in ACRESCIMO_DESCONTO. The preview of the
    // net and the spreading of the discount both rely on this one test; a second rule elsewhere
    // would make the stored net differ from the one shown.
    if (TextoNaLinha(Items, row, Items.FieldByName(QStringLiteral("STATUS"))).trimmed() != QLatin1String("E")
        || TextoNaLinha(Items, row, Items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO"))).trimmed() == QLatin1String("A"))
        return false;
    const QString tipo = TextoNaLinha(Items, row, Items.FieldByName(QStringLiteral("TIPOPRODUTO"))).trimmed();
    return !(EdicaoSemDescontoServicos() && (tipo == QLatin1String("2") || tipo == QLatin1String("3")));
}

double TCustomCadOrcamentosController::LiquidoComPercentual(double percentual) const
{
    // No percentage means the rows keep their own discounts. Without this exit 0 would replace
    // them, and a row of 100 with 10% would be previewed at 100 instead of 90.
    if (qAbs(percentual) < 1e-9 || !Items.Active())
        return subtotal_;
    TField& campoQtde = Items.FieldByName(QStringLiteral("QTDE"));
    TField& campoPreco = Items.FieldByName(QStringLiteral("VALORUNIT"));
    TField& campoDesconto = Items.FieldByName(QStringLiteral("DESCONTO"));
    TField& campoTipoDesconto = Items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO"));
    long double liquido = 0;
    for (int row = 0; row < Items.RecordCount(); ++row) {
        const bool recebe = RecebeDescontoPedido(row);
        // A row that takes part gets the order's percentage in place of its own: 100 with 10% of
        // its own and 5% for the order gives 95, not 85.50. The other rows keep their value.
        liquido += CalcValorLiquidoItem(NumeroNaLinha(Items, row, campoQtde), NumeroNaLinha(Items, row, campoPreco),
                                        recebe ? percentual : NumeroNaLinha(Items, row, campoDesconto),
                                        !recebe && TextoNaLinha(Items, row, campoTipoDesconto).trimmed() == QLatin1String("A"));
    }
    return static_cast<double>(RoundABNT(liquido, 2));
}

double TCustomCadOrcamentosController::CalcValorLiquido()
{
    // The subtotal is the gross less the items' own discounts; the order discount comes off after
    // that.
    subtotal_ = valorBruto_ - valorDescontoItens_;
    // A percentage is previewed as the rows will hold it: each regular row takes it, to the cent
    // of its own calculator, so that the net the clerk sees is the one stored.
    double liquido = TipoDesconto == TTipoDesconto::Valor ? subtotal_ - DescontoSubtotal
                                                          : LiquidoComPercentual(DescontoSubtotal);
    // The small margin keeps rounding noise around 0 from being taken for a negative total.
    if (liquido < -1e-4) {
        TipoDesconto = TTipoDesconto::Valor;
        DescontoSubtotal = 0;
        TMessageRequest aviso;
        aviso.Title = QStringLiteral("Atenção");
        aviso.Text = QStringLiteral("Atencao, o Total Ficará negativo!");
        aviso.Icon = QMessageBox::Warning;
        ShowMessageBox(aviso);
    }
    valorLiquido_ = liquido;
    return liquido;
}

int TCustomCadOrcamentosController::GetQtdeItens()
{
    AtualizarTotais();
    // Asking for the count also puts the cursor on the first row, so a caller walking the items
    // must not ask in the middle of its loop.
    if (Items.Active() && Items.State() == TDataSetState::dsBrowse)
        Items.First();
    return qtdeItens_;
}

double TCustomCadOrcamentosController::GetValorDesconto() const
{
    // Only the order discount: the items' own discounts are already out of the subtotal. With a
    // subtotal of 190 and a net of 171 the result is 19.
    return static_cast<double>(TruncTo(static_cast<long double>(subtotal_) - valorLiquido_, -2));
}

double TCustomCadOrcamentosController::GetPercentualDesconto()
{
    // A typed percentage is returned as it is; one worked back from the rounded net could differ
    // in the decimals.
    if (TipoDesconto == TTipoDesconto::Percentual)
        return DescontoSubtotal;
    const bool semPreco = !Items.Active() || Items.IsEmpty()
                          || qAbs(Items.FieldByName(QStringLiteral("VALORUNIT")).AsFloat()) < 1e-9;
    if (semPreco || qAbs(subtotal_) < 1e-9)
        return 0;
    // An amount is expressed as a share of the subtotal: 190 left of 200 gives 5.
    return (subtotal_ - valorLiquido_) / subtotal_ * 100.0;
}

int TCustomCadOrcamentosController::ContarItens(const QString& status)
{
    if (!Items.Active())
        return 0;
    int total = 0;
    TField& campo = Items.FieldByName(QStringLiteral("STATUS"));
    // Reads the rows in place, so the grid's current row does not move.
    for (int row = 0; row < Items.RecordCount(); ++row)
        if (Items.ValueAt(row, campo).toString().trimmed() == status)
            ++total;
    return total;
}

// --- lists

QString TCustomCadOrcamentosController::GetCodFormaPgto() const
{
    // The index is -1 without a choice, and an index beyond the list is treated the same way.
    if (FormaPgtoIndex < 0 || FormaPgtoIndex >= static_cast<int>(FormasPgto.size()))
        return QString();
    // The list holds the codes as numbers; the leading zero is put back here, so 7 becomes "07".
    return QStringLiteral("%1").arg(FormasPgto[FormaPgtoIndex].Codigo, 2, 10, QLatin1Char('0'));
}

void TCustomCadOrcamentosController::SetCodFormaPgto(const QString& codigo)
{
    const int numero = StrToInt(codigo.trimmed());
    // A code that is not in the list leaves no payment form selected instead of keeping the one
    // before. The comparison is by number, so "07" and "7" find the same entry.
    FormaPgtoIndex = -1;
    for (int i = 0; i < static_cast<int>(FormasPgto.size()); ++i)
        if (FormasPgto[i].Codigo == numero) {
            FormaPgtoIndex = i;
            return;
        }
}

void TCustomCadOrcamentosController::AbrirFormaPgto()
{
    formasPgto_->OpenByKey(GetCodFormaPgto());
}

IService& TCustomCadOrcamentosController::Service()
{
    // The object is created in Abrir, so this must not be called earlier.
    return *service_;
}

// --- warehouse

bool TCustomCadOrcamentosController::TemPedidoWms(int pedidoId)
{
    TIBSQL consulta(Database(), Transaction());
    consulta.SetSQL(QStringLiteral("select count(*) from pedidos where id = :id and order_id_wms is not null"));
    consulta.ParamByName(QStringLiteral("id")).SetAsInteger(pedidoId);
    consulta.ExecQuery();
    // The id selects at most one order, so the count is 1 when that order has a warehouse id and 0
    // otherwise.
    return consulta.Fields()[0].AsInteger() > 0;
}

bool TCustomCadOrcamentosController::PrecisaImprimirRomaneio(int pedidoId)
{
    // The order's own id: the items' id column would make a bare "id" ambiguous.
    TIBSQL consulta(Database(), Transaction());
    consulta.SetSQL(QStringLiteral("select i.datainclusao, p.dh_ult_imp_rom "
                                   "from pedidos p inner join itemspedido i on (p.id = i.pedido_id) where p.id = :id"));
    consulta.ParamByName(QStringLiteral("id")).SetAsInteger(pedidoId);
    for (consulta.ExecQuery(); !consulta.Eof(); consulta.Next()) {
        // An item without an inclusion date cannot be compared and does not ask for a slip.
        if (consulta.Fields()[0].IsNull())
            continue;
        // One item is enough: the slip was not printed yet, or the item came in after the last
        // print. With a print at 10:00, an item added at 10:30 gives true and one from 9:00 does
        // not.
        if (consulta.Fields()[1].IsNull() || consulta.Fields()[0].AsDateTime() > consulta.Fields()[1].AsDateTime())
            return true;
    }
    return false;
}
