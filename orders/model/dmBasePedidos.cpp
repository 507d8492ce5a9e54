#include "orders/model/dmBasePedidos.h"

#include <QHash>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/ConsultaFactory.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/updater/TableDataUpdater.h"
#include "orders/model/dmPedidos_Cheques.h"
#include "orders/model/dmPedidos_Items.h"
#include "orders/model/dmPedidos_Pgtos.h"
#include "orders/model/uDigesto.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "registers/historico/dmItemsPedidoHist.h"
#include "registers/mecanicos/dmMecanicos.h"
#include "registers/situacoes/dmSituacoes.h"
#include "registers/vendedores/dmVendedores.h"

namespace {

const QString kFalhaStatus = QStringLiteral("Erro: Não foi possível atualizar o status do Pedido/OS.");

// Reads the row again, checks the state the caller read, sets the new one and counts the change.
void MudarStatus(TDataSetBizObj& pedido, const QString& status, const QString& statusLido)
{
    try {
        pedido.Refresh();
    } catch (const EDatabaseError&) {
        // Deleted by another station since it was read.
        throw EOperacaoInvalida(kFalhaStatus);
    }
    if (!statusLido.isEmpty() && pedido.FieldByName(QStringLiteral("STATUS")).AsString().trimmed() != statusLido.trimmed())
        throw EOperacaoInvalida(kFalhaStatus);
    pedido.Edit();
    pedido.FieldByName(QStringLiteral("STATUS")).SetAsString(status);
    TField& modify = pedido.FieldByName(QStringLiteral("MODIFY"));
    modify.SetAsFloat(modify.AsFloat() + 1);
    try {
        pedido.Save();
    } catch (const ELostUpdateError&) {
        pedido.CancelUpdates();
        throw EOperacaoInvalida(kFalhaStatus);
    }
}

struct TTextosTipo {
    const char* descr;
    const char* compl_;
};

const QHash<QString, TTextosTipo>& TextosTipo()
{
    static const QHash<QString, TTextosTipo> textos = {
        {QStringLiteral("V"), {"DAV", "DAV (Pedido)"}},
        {QStringLiteral("T"), {"DAT", "DAT (Pedido)"}},
        {QStringLiteral("P"), {"PV", "Pré-venda (Pedido)"}},
        {QStringLiteral("S"), {"DAV-OS", "Ordem de Serviço (Pedido)"}},
        {QStringLiteral("O"), {"DAV-ORC", "Orçamento (Pedido)"}},
        {QStringLiteral("R"), {"SERV-OS", "Ordem de Serviço (Service)"}},
        {QStringLiteral("X"), {"SERV-ORC", "Orçamento (Service)"}},
        {QStringLiteral("C"), {"", "Pedido de Compra"}},
    };
    return textos;
}

struct TTextosStatus {
    const char* descr;
    const char* abrev;
};

const QHash<QString, TTextosStatus>& TextosStatus()
{
    // "P" depends on whether the document awaits approval; see GetDescrStatus.
    static const QHash<QString, TTextosStatus> textos = {
        {QStringLiteral("A"), {"Em aberto", "Em aberto"}},
        {QStringLiteral("P"), {"Aguardando pagamento", "Ag. pagamento"}},
        {QStringLiteral("C"), {"Cancelado", "Cancelado"}},
        {QStringLiteral("X"), {"Baixando no caixa", "Baixando no cx"}},
        {QStringLiteral("Y"), {"Aguardando pagamento dos serviços", ""}},
        {QStringLiteral("B"), {"Baixado", "Baixado"}},
        {QStringLiteral("G"), {"Ag. Aprovação", "Ag. aprovação"}},
        {QStringLiteral("D"), {"Aprovado", ""}},
        {QStringLiteral("S"), {"Aguardando separação", "Ag. separação"}},
        {QStringLiteral("O"), {"Em separação", "Em separação"}},
        {QStringLiteral("F"), {"Aguardando conferência", "Ag. conferência"}},
        {QStringLiteral("R"), {"Em conferência", "Em conferência"}},
        {QStringLiteral("I"), {"Aguardando análise", "Ag. análise"}},
        {QStringLiteral("E"), {"Aguardando envio p/ transportadora", "Ag. envio transp."}},
        {QStringLiteral("T"), {"Enviado p/ transportadora", "Enviado p/ transp."}},
        {QStringLiteral("N"), {"Concluído", "Concluído"}},
        {QStringLiteral("L"), {"Aguardando cancelamento", "Ag. cancelamento"}},
        {QStringLiteral("H"), {"Aguardando alteração", "Ag. alteração"}},
        {QStringLiteral("U"), {"Aguardando unificação", "Ag. unificação"}},
    };
    return textos;
}

}  // namespace

TBasePedidos::TBasePedidos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.SelectFields = QStringLiteral("*");
    qryDados.Table = QStringLiteral("PEDIDOS");
    qryDados.BuildSQL();
    IBUpdateSQL1.RefreshSQL = QStringLiteral("Select * from PEDIDOS where ID = :ID");
    qryDados.AfterScroll = [this](TDataSet& dataSet) { qryDadosAfterScroll(dataSet); };
    qryDados.AfterClose = [this](TDataSet&) { PosicionarFilhos(); };
    qryDados.OnUpdateRecord = [this](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        qryDadosUpdateRecord(dataSet, kind, action);
    };

    items_ = new TPedidos_Items(this, Database(), Transaction());
    itemsHist_ = new TItemsPedidoHist(this, Database(), Transaction());
    cheques_ = new TPedidos_Cheques(this, Database(), Transaction());
    pgtos_ = new TPedidos_Pgtos(this, Database(), Transaction());
    // All four open and empty from the start.
    items_->OpenPedido(-1, VarNull());
    itemsHist_->OpenByPedido(-1, VarNull());
    cheques_->OpenPedido(-1, VarNull());
    pgtos_->OpenPedido(-1, VarNull());
}

TBasePedidos::~TBasePedidos()
{
    qryDados.AfterScroll = nullptr;
    qryDados.AfterClose = nullptr;
    delete pgtos_;
    delete cheques_;
    delete items_;
    delete itemsHist_;
}

bool TBasePedidos::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    if (VarIsClear(key)) {
        qryDados.Where = {QStringLiteral("id is null")};
        qryDados.BuildSQL();
    } else {
        qryDados.Where = {QStringLiteral("id = :id")};
        qryDados.BuildSQL();
        qryDados.ParamByName(QStringLiteral("id")).SetAsVariant(key);
    }
    qryDados.Open();
    return !IsEmpty();
}

bool TBasePedidos::OpenAll(const QString&, int)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("acodempresa = :acodempresa")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.Open();
    return !IsEmpty();
}

bool TBasePedidos::Exists(const QVariant& key)
{
    IConsultaPtr query = ConsultaFactoryIBX().CreateConsulta();
    query->GetSQL().Add(QStringLiteral("select count(*) from pedidos where id = :id"));
    query->ParamByName(QStringLiteral("id")).SetAsVariant(key);
    query->Open();
    return query->Fields(0).AsInteger() > 0;
}

void TBasePedidos::ChangeStatus(const QString& status)
{
    ChangeStatus(status, QString());
}

void TBasePedidos::ChangeStatus(const QString& status, const QString& statusLido)
{
    MudarStatus(*this, status, statusLido);
}

void TBasePedidos::ChangeStatus(int id, const QString& status, const QString& statusLido, TIBDatabase* database,
                                TIBTransaction* transaction)
{
    // The columns of the digest as the row is read now, then one update that finds the row only as
    // read: a change committed by another station in between leaves it untouched.
    TIBSQL leitura(database, transaction);
    leitura.SetSQL(QStringLiteral("select numero, nomecliente, dataemissao, tipo, status, lfaturado, limpresso,"
                                  " valorpedido, modify, md5 from pedidos where id = :id"));
    leitura.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    leitura.ExecQuery();
    if (leitura.Eof())
        throw EOperacaoInvalida(kFalhaStatus);
    const QString statusAtual = leitura.Fields()[4].AsString();
    if (!statusLido.isEmpty() && statusAtual.trimmed() != statusLido.trimmed())
        throw EOperacaoInvalida(kFalhaStatus);
    auto valor = [&leitura](int i) { return leitura.Fields()[i].AsVariant(); };
    // As CalcMD5 digests the row, with the new state.
    const QString digest = CalcDigestoValores(
        GetLocalConfig().GetPrefixoIntegridadeRegistro(),
        {{TFieldType::ftInteger, valor(0)}, {TFieldType::ftString, valor(1)}, {TFieldType::ftDateTime, valor(2)},
         {TFieldType::ftFixedChar, valor(3)}, {TFieldType::ftFixedChar, QVariant(status)},
         {TFieldType::ftFixedChar, valor(5)}, {TFieldType::ftFixedChar, valor(6)}, {TFieldType::ftFloat, valor(7)}});
    const double modify = leitura.Fields()[8].AsDouble();
    const QVariant md5 = valor(9);
    leitura.Close();

    TIBSQL mudanca(database, transaction);
    mudanca.SetSQL(QStringLiteral("update pedidos set status = :status, modify = modify + 1, md5 = :md5"
                                  " where id = :id and status is not distinct from :status_lido"
                                  " and modify = :modify_lido and md5 is not distinct from :md5_lido"));
    mudanca.ParamByName(QStringLiteral("status")).SetAsString(status);
    mudanca.ParamByName(QStringLiteral("md5")).SetAsString(digest);
    mudanca.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    mudanca.ParamByName(QStringLiteral("status_lido")).SetAsVariant(valor(4));
    mudanca.ParamByName(QStringLiteral("modify_lido")).SetAsDouble(modify);
    mudanca.ParamByName(QStringLiteral("md5_lido")).SetAsVariant(md5);
    mudanca.ExecQuery();
    if (mudanca.RowsAffected() != 1)
        throw EOperacaoInvalida(kFalhaStatus);
}

void TBasePedidos::SetStatus(const QString& status)
{
    FieldByName(QStringLiteral("STATUS")).SetAsString(status);
}

TClientes* TBasePedidos::GetClientes()
{
    if (!clientes_) {
        clientes_ = new TClientes(this, Database(), Transaction());
        clientes_->OpenByKey(qryDados.Active() && !qryDados.IsEmpty() ? GetCliente_ID() : VarNull());
    }
    return clientes_;
}

TSituacoes* TBasePedidos::GetSituacoes()
{
    if (!situacoes_) {
        situacoes_ = new TSituacoes(this, Database(), Transaction());
        situacoes_->OpenByKey(qryDados.Active() && !qryDados.IsEmpty() ? GetSituacao() : VarNull());
    }
    return situacoes_;
}

TMecanicos* TBasePedidos::GetMecanicos()
{
    if (!mecanicos_) {
        mecanicos_ = new TMecanicos(this, Database(), Transaction());
        mecanicos_->OpenByKey(qryDados.Active() && !qryDados.IsEmpty() ? GetMecanico_ID() : VarNull());
    }
    return mecanicos_;
}

TVendedores* TBasePedidos::GetVendedores()
{
    if (!vendedores_) {
        vendedores_ = new TVendedores(this, Database(), Transaction());
        vendedores_->OpenByKey(qryDados.Active() && !qryDados.IsEmpty() ? GetVendedor_ID() : VarNull());
    }
    return vendedores_;
}

void TBasePedidos::qryDadosAfterOpen(TDataSet& dataSet)
{
    // The database gives a new row its change counter.
    dataSet.FieldByName(QStringLiteral("modify")).Required = false;
    dataSet.FieldByName(QStringLiteral("cliente_id")).DisplayFormat = QStringLiteral("00000");
    dataSet.FieldByName(QStringLiteral("numero")).DisplayFormat = QStringLiteral("000000");
    dataSet.FieldByName(QStringLiteral("valorpedido")).DisplayFormat = QStringLiteral("##,###,##0.00");
    dataSet.FieldByName(QStringLiteral("cliente_id")).OnChange = [this](TField&) { OnClienteChange(); };
    dataSet.FieldByName(QStringLiteral("transp_id")).OnChange = [this](TField&) { OnClienteChange(); };
}

void TBasePedidos::qryDadosAfterScroll(TDataSet&)
{
    PosicionarFilhos();
}

// The children follow the current row: closed with the module, empty on an empty module.
void TBasePedidos::PosicionarFilhos()
{
    if (!qryDados.Active()) {
        for (TDataSetBizObj* filho : {static_cast<TDataSetBizObj*>(items_), static_cast<TDataSetBizObj*>(itemsHist_),
                                      static_cast<TDataSetBizObj*>(cheques_), static_cast<TDataSetBizObj*>(pgtos_),
                                      static_cast<TDataSetBizObj*>(clientes_), static_cast<TDataSetBizObj*>(situacoes_),
                                      static_cast<TDataSetBizObj*>(mecanicos_),
                                      static_cast<TDataSetBizObj*>(vendedores_)})
            if (filho)
                filho->Close();
        return;
    }
    const bool vazio = qryDados.IsEmpty();
    const int id = vazio ? 0 : GetID();
    items_->OpenPedido(id, VarNull());
    itemsHist_->OpenByPedido(id, VarNull());
    cheques_->OpenPedido(id, VarNull());
    pgtos_->OpenPedido(id, VarNull());
    if (clientes_)
        clientes_->OpenByKey(vazio ? VarNull() : GetCliente_ID());
    if (vendedores_)
        vendedores_->OpenByKey(vazio ? VarNull() : GetVendedor_ID());
    if (mecanicos_)
        mecanicos_->OpenByKey(vazio ? VarNull() : GetMecanico_ID());
    if (situacoes_)
        situacoes_->OpenByKey(vazio ? VarNull() : GetSituacao());
}

void TBasePedidos::OnClienteChange()
{
    if (clientes_)
        clientes_->OpenByKey(GetCliente_ID());
}

void TBasePedidos::CalcMD5(TDataSet& dataSet, QString& digest)
{
    // ChangeStatus by id reads and digests these columns, in this order, without a data set: a change
    // here goes there too (a test compares the two digests).
    digest = CalcDigestoRegistro(dataSet, {"numero", "nomecliente", "dataemissao", "tipo", "status", "lfaturado",
                                           "limpresso", "valorpedido"});
}

void TBasePedidos::qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    QString digest;
    CalcMD5(dataSet, digest);
    dataSet.FieldByName(QStringLiteral("md5")).SetNewValue(digest);
    TTableDataUpdater::UpdateRecord(QStringLiteral("PEDIDOS"), dataSet, QString(), QStringLiteral("ID"), action, kind, IBUpdateSQL1);
}

int TBasePedidos::GetID() { return FieldByName(QStringLiteral("ID")).AsInteger(); }
int TBasePedidos::GetNumero() { return FieldByName(QStringLiteral("NUMERO")).AsInteger(); }
QString TBasePedidos::GetTipo() { return FieldByName(QStringLiteral("TIPO")).AsString(); }
QString TBasePedidos::GetStatus() { return FieldByName(QStringLiteral("STATUS")).AsString(); }
QVariant TBasePedidos::GetCliente_ID() { return FieldByName(QStringLiteral("CLIENTE_ID")).Value(); }
QString TBasePedidos::GetNomeCliente() { return FieldByName(QStringLiteral("NOMECLIENTE")).AsString(); }
QVariant TBasePedidos::GetVendedor_ID() { return FieldByName(QStringLiteral("VENDEDOR_ID")).Value(); }
QVariant TBasePedidos::GetTransp_ID() { return FieldByName(QStringLiteral("TRANSP_ID")).Value(); }
QVariant TBasePedidos::GetMecanico_ID() { return FieldByName(QStringLiteral("MECANICO_ID")).Value(); }
QVariant TBasePedidos::GetSituacao() { return FieldByName(QStringLiteral("SITUACAO")).Value(); }
QVariant TBasePedidos::GetNota_ID() { return FieldByName(QStringLiteral("NOTA_ID")).Value(); }
QString TBasePedidos::GetFormaPgto() { return FieldByName(QStringLiteral("FORMAPGTO")).AsString(); }
QVariant TBasePedidos::GetObservacao() { return FieldByName(QStringLiteral("OBSERVACAO")).Value(); }
QString TBasePedidos::GetObs_Mecanico() { return FieldByName(QStringLiteral("OBS_MECANICO")).AsString(); }
QString TBasePedidos::GetPlaca() { return FieldByName(QStringLiteral("PLACA")).AsString(); }
QString TBasePedidos::GetFlag_Impressao() { return FieldByName(QStringLiteral("FLAG_IMPRESSAO")).AsString(); }
QDateTime TBasePedidos::GetDataEmissao() { return FieldByName(QStringLiteral("DATAEMISSAO")).AsDateTime(); }
int TBasePedidos::GetVolume() { return static_cast<int>(FieldByName(QStringLiteral("VOLUME")).AsFloat()); }
bool TBasePedidos::GetLFaturado() { return FieldByName(QStringLiteral("LFATURADO")).AsString() == QLatin1String("T"); }
double TBasePedidos::GetNValorBruto() { return FieldByName(QStringLiteral("NVALORBRUTO")).AsFloat(); }
double TBasePedidos::GetNValorDescIt() { return FieldByName(QStringLiteral("NVALORDESCIT")).AsFloat(); }
double TBasePedidos::GetNValorDesc() { return FieldByName(QStringLiteral("NVALORDESC")).AsFloat(); }
double TBasePedidos::GetNValor_Ent() { return FieldByName(QStringLiteral("NVALOR_ENT")).AsFloat(); }
double TBasePedidos::GetNValorIpi() { return FieldByName(QStringLiteral("NVALORIPI")).AsFloat(); }
double TBasePedidos::GetVr_Frete() { return FieldByName(QStringLiteral("VR_FRETE")).AsFloat(); }
double TBasePedidos::GetValorPedido() { return FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat(); }

QString TBasePedidos::GetDescrTipo(const QString& tipo)
{
    const auto it = TextosTipo().constFind(tipo.trimmed());
    return it == TextosTipo().constEnd() ? QString() : QString::fromUtf8(it->descr);
}

QString TBasePedidos::GetDescrComplTipo(const QString& tipo)
{
    const auto it = TextosTipo().constFind(tipo.trimmed());
    return it == TextosTipo().constEnd() ? QString() : QString::fromUtf8(it->compl_);
}

QString TBasePedidos::GetDescrStatus(const QString& status, bool aguardandoAprovacao)
{
    const QString letra = status.trimmed();
    if (letra == QLatin1String("P") && aguardandoAprovacao)
        return QStringLiteral("Aguardando aprovação");
    const auto it = TextosStatus().constFind(letra);
    return it == TextosStatus().constEnd() ? QString() : QString::fromUtf8(it->descr);
}

QString TBasePedidos::GetDescrStatusAbrev(const QString& status)
{
    const auto it = TextosStatus().constFind(status.trimmed());
    return it == TextosStatus().constEnd() ? QString() : QString::fromUtf8(it->abrev);
}

void TBasePedidos::AddHistorico(bool byId, const QString& tipo, int idOuNumero, const QString& observacoes,
                                const QString& status, int usuarioId, TIBTransaction* transaction)
{
    QString texto = observacoes;
    if (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);

    // A unit of work's transaction may run on a database of its own. The statement stays prepared
    // with its transaction: a save writes one line per item.
    TIBDatabase* database = transaction ? (transaction->DefaultDatabase() ? transaction->DefaultDatabase()
                                                                          : Connection().GetDatabase())
                                        : Connection().Database1;
    if (!transaction)
        transaction = Connection().IBTransaction1;
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    TIBSQL& query = transaction->KeptStatement(
        database, byId ? QStringLiteral("insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)\n"
                                        "select id, current_timestamp, :observacoes, coalesce(cast(:status as char(1)), status), :usuario_id\n"
                                        "from pedidos where id = :id")
                       : QStringLiteral("insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)\n"
                                        "select id, current_timestamp, :observacoes, coalesce(cast(:status as char(1)), status), :usuario_id\n"
                                        "from pedidos where tipo = :tipo and numero = :numero"));
    query.ParamByName(QStringLiteral("observacoes")).SetAsString(texto);
    if (status.trimmed().isEmpty())
        query.ParamByName(QStringLiteral("status")).SetAsVariant(VarNull());
    else
        query.ParamByName(QStringLiteral("status")).SetAsString(status);
    query.ParamByName(QStringLiteral("usuario_id")).SetAsVariant(usuarioId == -1 ? GetCodUsuarioAtual() : QVariant(usuarioId));
    if (byId) {
        query.ParamByName(QStringLiteral("id")).SetAsInteger(idOuNumero);
    } else {
        query.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
        query.ParamByName(QStringLiteral("numero")).SetAsInteger(idOuNumero);
    }
    query.ExecQuery();
    const int linhas = query.RowsAffected();
    query.Close();
    if (linhas == 0)
        throw ERecNotFoundError(QStringLiteral("Pedido/OS não encontrado"));
}

QString TBasePedidos::TravarPedido(TIBTransaction& transaction, int pedidoId, const QString& emUso)
{
    TIBDatabase* database = transaction.DefaultDatabase() ? transaction.DefaultDatabase() : Connection().GetDatabase();
    TIBSQL query(database, &transaction);
    query.SetSQL(QStringLiteral("select status from pedidos where id = :pedido_id with lock"));
    // A waiting transaction meets the other station's commit as a conflict: the next try reads
    // the state it left. One that does not wait meets the row still held.
    constexpr int kTentativas = 3;
    for (int tentativa = 1;; ++tentativa) {
        try {
            query.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
            query.ExecQuery();
            const QString status = query.Eof() ? QString() : query.Fields()[0].AsTrimString();
            query.Close();
            return status;
        } catch (const EIBError& error) {
            if (!error.IsLockConflict())
                throw;
            if (tentativa == kTentativas)
                throw EValidationError(emUso);
        }
    }
}
