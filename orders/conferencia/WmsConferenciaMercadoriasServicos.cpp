/*
 * Moves an order's queued item movements from tbl_itens_separacao to the warehouse server and
 * records the outcome locally. ProcessOrder finds which kinds of movement are pending and hands
 * them to the send methods, which read the rows, build requests for client_ and set processado to
 * 'T'. The order queries, marks and commits share the session's transaction; with commitSteps_ on,
 * CommitRetaining fixes progress between server calls, so a later run continues with the rows
 * still at 'F'. Lock, unlock and cancel run through Executar, which turns two kinds of error into
 * a false answer and keeps their text in recusa_.
 */
#include "orders/conferencia/WmsConferenciaMercadoriasServicos.h"

#include <QStringList>
#include <vector>

#include "core/bundle/Configuration.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/connection/ConsultaFactory.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "orders/model/dmBasePedidos.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "remote/wms/WmsClient.h"
#include "remote/wms/WmsOrderNumber.h"

namespace {

const QString kConsultando = QStringLiteral("Consultando dados do Pedido/OS no banco de dados local...");
const QString kEnviando = QStringLiteral("Enviando o Pedido/OS para wms... ");

// Trims first, so a padded "R " still gives SCHEDULED_PICKUP. A blank or any letter without a
// branch here falls through to DELIVERY, so a new delivery letter is sent as a delivery until it
// gets its own branch.
QString TipoEntrega(const QString& tipo)
{
    const QString letra = tipo.trimmed();
    if (letra == QLatin1String("B"))
        return QStringLiteral("IN_STORE_PICKUP");
    if (letra == QLatin1String("R"))
        return QStringLiteral("SCHEDULED_PICKUP");
    if (letra == QLatin1String("T"))
        return QStringLiteral("SHIPPING_CARRIER");
    return QStringLiteral("DELIVERY");
}

// The order with its salesperson's name, as the requests describe it.
const QString kSelectPedido = QStringLiteral(
    "select p.id, p.numero, p.tipo, p.status, p.dataemissao, p.cliente_id, p.nomecliente, p.tipo_entrega, "
    "v.anome as vendedor from pedidos p left join vendedores v on (v.acodvendedor = p.vendedor_id)");

}  // namespace

// The caller's settings are assigned into an object this instance creates for itself, and the
// client comes last because it is built from them. A null configuration leaves the settings as
// TConfiguration::Create made them. With commitSteps false no step commits or rolls back here: the
// owner of the session decides when the whole work is kept.
TWmsConferenciaMercadoriasServicos::TWmsConferenciaMercadoriasServicos(IConnectionSessionPtr session,
                                                                       const IConfigurationPtr& configuration,
                                                                       bool commitSteps)
    : session_(std::move(session)), settings_(TConfiguration::Create()), commitSteps_(commitSteps)
{
    if (configuration)
        settings_->Assign(*configuration);
    client_ = TWmsClient::Create(settings_);
}

IWmsConferenciaMercadoriasServicosPtr TWmsConferenciaMercadoriasServicos::Create(IConnectionSessionPtr session,
                                                                               const IConfigurationPtr& configuration,
                                                                               bool commitSteps)
{
    return std::make_shared<TWmsConferenciaMercadoriasServicos>(std::move(session), configuration, commitSteps);
}

// Builds a new configuration at each call from what Config() holds at that moment, under the two
// keys this class passes on to the client through its settings.
IConfigurationPtr TWmsConferenciaMercadoriasServicos::ConfiguracaoDoSistema()
{
    IConfigurationPtr configuracao = TConfiguration::Create();
    configuracao->SetString(QStringLiteral("server.end_point"), Config().GetEndPointWms());
    configuracao->SetString(QStringLiteral("server.api_key"), Config().GetApiKeyWms());
    return configuracao;
}

// The callback is optional, and calling an empty std::function would throw, hence the test.
void TWmsConferenciaMercadoriasServicos::Progress(const QString& text) const
{
    if (progress_)
        progress_(text);
}

// Prepares a query on the session, so it sees marks this class has made but not yet committed. The
// caller still has to fill the parameters and then Open or Execute it. A missing session is
// reported here, before it would be dereferenced.
IConsultaPtr TWmsConferenciaMercadoriasServicos::Consulta(const QString& sql) const
{
    if (!session_)
        throw EOperacaoInvalida(QStringLiteral("Os serviços de conferência precisam de uma sessão do banco de dados"));
    IConsultaPtr query = session_->CreateConsulta();
    query->GetSQL().Add(sql);
    return query;
}

// Null when there is no session; Comando turns that null into an error, so callers can pass the
// result on unchecked.
TIBTransaction* TWmsConferenciaMercadoriasServicos::Transacao() const
{
    return session_ ? session_->GetTransaction() : nullptr;
}

// Commits the step just finished and keeps the transaction context, so later statements of the
// same send go on without a new start. It does nothing when the owner of the session commits for
// itself.
void TWmsConferenciaMercadoriasServicos::CommitRetaining()
{
    if (commitSteps_)
        session_->CommitRetaining();
}

// Reads the current row of a query built on kSelectPedido, so the query must be open, not empty
// and not yet closed. The left join there keeps an order whose salesperson is not found, which an
// inner join would drop and so never send.
TWmsConferenciaMercadoriasServicos::TCabecalho TWmsConferenciaMercadoriasServicos::LerCabecalho(IConsulta& query)
{
    TCabecalho c;
    c.numero = WmsOrderNumber(query.FieldByName(QStringLiteral("tipo")).AsString().trimmed(),
                              query.FieldByName(QStringLiteral("numero")).AsInteger());
    c.status = query.FieldByName(QStringLiteral("status")).AsString().trimmed();
    c.dataEmissao = query.FieldByName(QStringLiteral("dataemissao")).AsDateTime();
    c.clienteId = query.FieldByName(QStringLiteral("cliente_id")).AsString().trimmed();
    c.nomeCliente = query.FieldByName(QStringLiteral("nomecliente")).AsString().trimmed();
    c.vendedor = query.FieldByName(QStringLiteral("vendedor")).AsString().trimmed();
    c.tipoEntrega = TipoEntrega(query.FieldByName(QStringLiteral("tipo_entrega")).AsString());
    return c;
}

// Marks by order, item, kind and status instead of by queue key, so one call can mark several rows
// that match. A cleared itemId selects the rows with no item, such as the 'N' header row of a new
// order: that case needs "item_id is null", because comparing a column with a null parameter by
// "=" matches nothing in SQL. The two forms are the two statements that stay prepared.
void TWmsConferenciaMercadoriasServicos::MarcarEnviado(int orderId, const QVariant& itemId, const QString& tipo,
                                                      const QString& opType, const QString& status)
{
    // One mark per sent item: the two statements stay prepared on the session's transaction.
    TIBSQL& marca = Comando(QStringLiteral(
        "update tbl_itens_separacao set processado = 'T' where pedido_id = :pedido_id and %1 "
        "and tipo = :tipo and op_type = :op_type and status = :status and processado = 'F'")
                                .arg(VarIsClear(itemId) ? QStringLiteral("item_id is null")
                                                        : QStringLiteral("item_id = :item_id")),
                            Transacao());
    marca.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orderId);
    if (!VarIsClear(itemId))
        marca.ParamByName(QStringLiteral("item_id")).SetAsInteger(itemId.toInt());
    marca.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
    marca.ParamByName(QStringLiteral("op_type")).SetAsString(opType);
    marca.ParamByName(QStringLiteral("status")).SetAsString(status);
    marca.ExecQuery();
    marca.Close();
}

// The test on processado makes a second call for the same key change nothing.
void TWmsConferenciaMercadoriasServicos::MarcarLinhaEnviada(int filaId)
{
    // By its key: looked up by order and item, each mark walked every row of the order still to send.
    TIBSQL& marca = Comando(
        QStringLiteral("update tbl_itens_separacao set processado = 'T' where id = :id and processado = 'F'"), Transacao());
    marca.ParamByName(QStringLiteral("id")).SetAsInteger(filaId);
    marca.ExecQuery();
    marca.Close();
}

// Hands out a statement kept by the transaction under its SQL text, so the text must stay constant
// and values go in as parameters. It is returned by reference: callers run it and Close it, ready
// for the next use, and do not delete it. The database is the transaction's default one, or the
// connection's when none is set, and the transaction is started if it is not yet active.
TIBSQL& TWmsConferenciaMercadoriasServicos::Comando(const QString& sql, TIBTransaction* transaction) const
{
    if (!transaction)
        throw EOperacaoInvalida(QStringLiteral("Os serviços de conferência precisam de uma sessão do banco de dados"));
    TIBDatabase* database = transaction->DefaultDatabase() ? transaction->DefaultDatabase() : Connection().GetDatabase();
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    return transaction->KeptStatement(database, sql);
}

// Run for each item before it goes into a request, so the server knows the SKU by the time the
// order names it. The id found or created is stored on the session's transaction and becomes
// permanent with the next commit of the send.
void TWmsConferenciaMercadoriasServicos::GarantirProduto(const QString& codigo, const QString& descricao,
                                                        const QString& referencia, const QString& barras)
{
    QString productId;
    GetOrCreateProduct(codigo.trimmed(), descricao.trimmed(), referencia.trimmed(), barras.trimmed(), productId);
    // A blank id is not stored, so it cannot overwrite one the product already has.
    if (!productId.trimmed().isEmpty())
        SetProductId(codigo, productId, Transacao());
}

// Writes through the session's transaction, like the queue marks, and records the order's status
// as it was read at the start of the send.
void TWmsConferenciaMercadoriasServicos::Historico(int orderId, const QString& texto, const QString& status)
{
    TBasePedidos::AddHistorico(true, QStringLiteral(" "), orderId, texto, status, -1, Transacao());
}

// --- products

void TWmsConferenciaMercadoriasServicos::GetOrCreateProduct(const QString& sku, const QString& name,
                                                           const QString& partNumber, const QString& gtin14,
                                                           QString& productId)
{
    // Cleared first, so a value left by the caller cannot pass for a found product in the test
    // after the lookup.
    productId.clear();
    try {
        productId = client_->GetProductBySku(sku).id;
    } catch (const ERecNotFoundError&) {
        // Unknown to the server: created below.
    } catch (const Exception& error) {
        // Only a server that answered "not found" gets a new product: a slow or failing server would
        // otherwise end up with two of them.
        GetLogger()->Debug(QStringLiteral("Ocorreu um erro consultando produto no servidor WMS: %s"), {error.Message()});
        throw EValidationError(error.Message());
    }
    // An id that came back blank without an error is treated like an unknown product and goes on
    // to the creation.
    if (!productId.trimmed().isEmpty())
        return;
    try {
        productId = client_->CreateProduct(TWmsCreateProductRequest{sku, name, partNumber, gtin14}).id;
    } catch (const Exception& error) {
        GetLogger()->Debug(QStringLiteral("Ocorreu um erro tentando criar produto no servidor WMS: %s"), {error.Message()});
        // The caller gets one error type, EValidationError, with the original message, whether the
        // lookup or the creation failed.
        throw EValidationError(error.Message());
    }
}

// Sends all four fields at each call, so a caller that changes only one must still pass the
// current values of the others. A failure is logged and reaches the caller as EValidationError
// with the same message.
void TWmsConferenciaMercadoriasServicos::UpdateProduct(const QString& productId, const QString& sku,
                                                      const QString& name, const QString& partNumber,
                                                      const QString& gtin14)
{
    TWmsUpdateProductRequest request;
    request.sku = sku;
    request.name = name;
    request.partNumber = partNumber;
    request.gtin14 = gtin14;
    try {
        client_->UpdateProduct(productId, request);
    } catch (const Exception& error) {
        GetLogger()->Debug(QStringLiteral("Ocorreu um erro tentando atualizar o produto no servidor WMS: %s"),
                           {error.Message()});
        throw EValidationError(error.Message());
    }
}

void TWmsConferenciaMercadoriasServicos::SetProductId(const QString& productCode, const QString& productId,
                                                     TIBTransaction* transaction)
{
    // Both paths run the same statement and differ only in the transaction it belongs to. Neither
    // commits here.
    const QString sql = QStringLiteral("update produtos p set p.product_id = :product_id where acodproduto = :acodproduto");
    if (transaction) {
        // Called once per item of a send: the statement stays prepared on the transaction.
        TIBSQL& update = Comando(sql, transaction);
        update.ParamByName(QStringLiteral("product_id")).SetAsString(productId);
        update.ParamByName(QStringLiteral("acodproduto")).SetAsString(productCode);
        update.ExecQuery();
        update.Close();
        return;
    }
    // Without a transaction there is nothing to keep a prepared statement on, so a new query from
    // the factory does the single update.
    IConsultaPtr update = ConsultaFactory()->CreateConsulta();
    update->GetSQL().Add(sql);
    update->ParamByName(QStringLiteral("product_id")).SetAsString(productId);
    update->ParamByName(QStringLiteral("acodproduto")).SetAsString(productCode);
    update->Execute();
}

// --- orders

void TWmsConferenciaMercadoriasServicos::ProcessOrder(int orderId)
{
    Progress(kConsultando);
    // One row per pair of op_type and status still pending, ordered by its oldest queue id, so the
    // kinds of movement are sent in the order they were first queued. For example, ids 1 (N, E), 2
    // (I, E), 3 (U, F) and 4 (I, E) give three pairs: N/E, I/E, U/F.
    IConsultaPtr pares = Consulta(QStringLiteral(
        "select op_type, status, min(id) as primeiro from tbl_itens_separacao "
        "where pedido_id = :pedido_id and processado = 'F' group by op_type, status order by 3"));
    pares->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orderId);
    pares->Open();
    // The pairs are copied and the query closed before any sending, because the send methods
    // change and commit the very rows it groups.
    std::vector<std::pair<QString, QString>> passos;
    for (; !pares->Eof(); pares->Next())
        passos.emplace_back(pares->FieldByName(QStringLiteral("op_type")).AsString().trimmed(),
                            pares->FieldByName(QStringLiteral("status")).AsString().trimmed());
    pares->Close();
    // Each send method takes every row it can handle, not just the pair that led to it. With N/E,
    // I/E and U/F, SendNewOrder sends the order together with its 'I' items; SendItemChanges then
    // returns at once if nothing with status 'E' is left among I, U and D; SendInboundCheckings
    // takes the returns. 'N' is tested first because its rows also carry status 'E' and would
    // otherwise be handled as item changes. Pairs with another status are passed over and stay
    // pending.
    for (const auto& [opType, status] : passos) {
        if (opType == QLatin1String("N"))
            SendNewOrder(orderId);
        else if (status == QLatin1String("E"))
            SendItemChanges(orderId);
        else if (status == QLatin1String("F"))
            SendInboundCheckings(orderId);
    }
}

// There is no false answer: a failure leaves as the exception thrown by ProcessOrder.
bool TWmsConferenciaMercadoriasServicos::SyncOrder(int orderId)
{
    ProcessOrder(orderId);
    return true;
}

// Works in two requests: the order is created with its 'I' items, then the queued 'U' and 'D'
// movements follow as an update, since they can only refer to an order the server already has.
// With items 1 and 2 queued as 'I' and item 3 as 'U', the creation carries 1 and 2 and the update
// carries 3.
void TWmsConferenciaMercadoriasServicos::SendNewOrder(int orderId)
{
    Progress(kConsultando);
    // The exists test reads the order only while its 'N' row is pending, so a repeated call finds
    // nothing and does not create the order twice.
    IConsultaPtr pedido = Consulta(kSelectPedido + QStringLiteral(
        " where p.id = :id and exists (select 1 from tbl_itens_separacao s where s.pedido_id = p.id "
        "and s.op_type = 'N' and s.processado = 'F')"));
    pedido->ParamByName(QStringLiteral("id")).SetAsInteger(orderId);
    pedido->Open();
    if (pedido->IsEmpty())
        return;
    const TCabecalho cabecalho = LerCabecalho(*pedido);
    pedido->Close();

    Progress(kEnviando);
    TWmsCreateOrderRequest request;
    request.orderNumber = cabecalho.numero;
    request.orderDate = cabecalho.dataEmissao;
    request.customerExternalId = cabecalho.clienteId;
    request.customerName = cabecalho.nomeCliente;
    request.sellerName = cabecalho.vendedor;
    request.deliveryType = cabecalho.tipoEntrega;

    Progress(QStringLiteral("Carregando os itens para conferência..."));
    // An item must be at status 'E' both in the queue and in the order itself: one whose status
    // has changed since it was queued is left out, and its row stays pending. The product is
    // matched by company as well as by code.
    IConsultaPtr itens = Consulta(QStringLiteral(
        "select s.id, i.item_id, i.produto_id, i.qtde, i.aunidade, pr.adescricao, pr.areferencia, pr.acodbarras "
        "from tbl_itens_separacao s "
        "join itemspedido i on (i.pedido_id = s.pedido_id and i.item_id = s.item_id) "
        "join produtos pr on (pr.acodproduto = i.produto_id and pr.acodempresa = i.acodempresa) "
        "where s.pedido_id = :pedido_id and s.op_type = 'I' and s.tipo = 'S' and s.status = 'E' "
        "and s.processado = 'F' and i.status = 'E' order by s.id"));
    itens->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orderId);
    itens->Open();
    for (; !itens->Eof(); itens->Next()) {
        const QString codigo = itens->FieldByName(QStringLiteral("produto_id")).AsString();
        GarantirProduto(codigo, itens->FieldByName(QStringLiteral("adescricao")).AsString(),
                        itens->FieldByName(QStringLiteral("areferencia")).AsString(),
                        itens->FieldByName(QStringLiteral("acodbarras")).AsString());
        TWmsCreateOrderItem item;
        item.itemNumber = itens->FieldByName(QStringLiteral("item_id")).AsInteger();
        item.productSku = codigo;
        item.quantity = itens->FieldByName(QStringLiteral("qtde")).AsFloat();
        item.stockUnit = itens->FieldByName(QStringLiteral("aunidade")).AsString().trimmed();
        request.items.push_back(item);
        // Marked before the request is sent, but this method commits the marks only after
        // CreateOrder has returned. If the server call throws, that commit is not reached.
        MarcarLinhaEnviada(itens->FieldByName(QStringLiteral("id")).AsInteger());
    }
    itens->Close();

    // Without an item to pick the server gets no order: the header stays queued for a later send.
    if (request.items.empty())
        return;
    QString orderIdWms;
    // Fills orderIdWms, which is stored in the order further down. The 'N' row is marked only
    // after this call succeeds, and is committed together with the item marks, so the header and
    // its items count as sent at the same moment.
    client_->CreateOrder(request, orderIdWms);
    MarcarEnviado(orderId, VarNull(), QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("E"));
    CommitRetaining();

    Progress(QStringLiteral("Carregando os itens para atualizar a conferência com os demais itens..."));
    // Same status rules as for the items above, but for changes and removals, with tipo 'E'
    // instead of 'S'. GarantirProduto is not called for these rows.
    IConsultaPtr mudancas = Consulta(QStringLiteral(
        "select s.id, i.item_id, i.produto_id, i.qtde, i.aunidade, s.op_type from tbl_itens_separacao s "
        "join itemspedido i on (i.pedido_id = s.pedido_id and i.item_id = s.item_id) "
        "where s.pedido_id = :pedido_id and s.op_type in ('U', 'D') and s.tipo = 'E' and s.status = 'E' "
        "and s.processado = 'F' and i.status = 'E' order by s.id"));
    mudancas->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orderId);
    mudancas->Open();
    TWmsUpdateOrderRequest update;
    update.customerExternalId = cabecalho.clienteId;
    update.customerName = cabecalho.nomeCliente;
    update.sellerName = cabecalho.vendedor;
    update.deliveryType = cabecalho.tipoEntrega;
    for (; !mudancas->Eof(); mudancas->Next()) {
        const QString opType = mudancas->FieldByName(QStringLiteral("op_type")).AsString().trimmed();
        TWmsUpdateOrderItem item;
        // The query lets through only 'U' and 'D', so whatever is not an update is a removal.
        item.operation = opType == QLatin1String("U") ? QStringLiteral("update") : QStringLiteral("delete");
        item.itemNumber = mudancas->FieldByName(QStringLiteral("item_id")).AsInteger();
        item.productSku = mudancas->FieldByName(QStringLiteral("produto_id")).AsString();
        item.quantity = mudancas->FieldByName(QStringLiteral("qtde")).AsFloat();
        item.stockUnit = mudancas->FieldByName(QStringLiteral("aunidade")).AsString().trimmed();
        update.itemsChanges.push_back(item);
        MarcarLinhaEnviada(mudancas->FieldByName(QStringLiteral("id")).AsInteger());
    }
    mudancas->Close();
    // A request without changes is not sent. The commit here is separate from that of the
    // creation: if this update fails, the order stays recorded as created and is not sent as new
    // again.
    if (!update.itemsChanges.empty()) {
        client_->UpdateOrderByNumber(cabecalho.numero, update);
        CommitRetaining();
    }

    // Links the local order to the one on the server and stamps the time of the last send. It runs
    // after both requests, so an error in either leaves the stamp and the link unset.
    IConsultaPtr marca = Consulta(QStringLiteral(
        "update pedidos set dh_ult_conferencia = current_timestamp, order_id_wms = :order_id_wms where id = :id"));
    marca->ParamByName(QStringLiteral("order_id_wms")).SetAsString(orderIdWms);
    marca->ParamByName(QStringLiteral("id")).SetAsInteger(orderId);
    marca->Execute();
    CommitRetaining();

    Progress(QStringLiteral("Conferência adicionada com sucesso no servidor wms"));
    Historico(orderId,
              Format(QStringLiteral("ITENS ENVIADOS PARA CONFERÊNCIA NO SERVIDOR WMS (PEDIDO No.: %s (Id: %s))"),
                     {cabecalho.numero, orderIdWms}),
              cabecalho.status);
}

// Sends additions, updates and removals as up to three separate requests, each committed by
// itself. If the removals fail after the additions went through, the additions stay marked and the
// next run does not send them again.
void TWmsConferenciaMercadoriasServicos::SendItemChanges(int orderId)
{
    // Returns early when no movement with status 'E' is pending. ProcessOrder relies on this, as
    // it can call here once each for I, U and D although the first call may already have sent them
    // all.
    IConsultaPtr pedido = Consulta(kSelectPedido + QStringLiteral(
        " where p.id = :id and exists (select 1 from tbl_itens_separacao s where s.pedido_id = p.id "
        "and s.op_type in ('I', 'U', 'D') and s.status = 'E' and s.processado = 'F')"));
    pedido->ParamByName(QStringLiteral("id")).SetAsInteger(orderId);
    pedido->Open();
    if (pedido->IsEmpty())
        return;
    const TCabecalho cabecalho = LerCabecalho(*pedido);
    pedido->Close();

    struct TOperacao {
        const char* opType;
        const char* operation;
    };
    // The order of this list is the order of sending: additions reach the server before the
    // updates and removals.
    for (const TOperacao& op : {TOperacao{"I", "add"}, TOperacao{"U", "update"}, TOperacao{"D", "delete"}}) {
        const bool remocao = QLatin1String(op.opType) == QLatin1String("D");
        // A removed item may be gone: its unit comes from the product.
        IConsultaPtr linhas = Consulta(QStringLiteral(
            "select s.id, s.item_id, s.acodproduto, s.qtde, %1 as unidade, pr.adescricao, pr.areferencia, "
            "pr.acodbarras from tbl_itens_separacao s "
            "%2 "
            "left join produtos pr on (pr.acodproduto = s.acodproduto and pr.acodempresa = "
            "(select acodempresa from pedidos where id = s.pedido_id)) "
            "where s.pedido_id = :pedido_id and s.op_type = :op_type and s.status = 'E' and s.processado = 'F' "
            "order by s.id")
                                           .arg(remocao ? QStringLiteral("pr.aunidade") : QStringLiteral("i.aunidade"),
                                                remocao ? QString()
                                                        : QStringLiteral("join itemspedido i on (i.pedido_id = "
                                                                         "s.pedido_id and i.item_id = s.item_id)")));
        // Quantity and product come from the queue row, so a removal can be described after its
        // item has left itemspedido. For 'I' and 'U' the join to itemspedido drops rows whose item
        // no longer exists, and these stay pending. The left join to produtos keeps rows without a
        // matching product.
        linhas->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orderId);
        linhas->ParamByName(QStringLiteral("op_type")).SetAsString(QString::fromLatin1(op.opType));
        linhas->Open();
        TWmsUpdateOrderRequest update;
        update.customerExternalId = cabecalho.clienteId;
        update.customerName = cabecalho.nomeCliente;
        update.sellerName = cabecalho.vendedor;
        update.deliveryType = cabecalho.tipoEntrega;
        for (; !linhas->Eof(); linhas->Next()) {
            const QString codigo = linhas->FieldByName(QStringLiteral("acodproduto")).AsString();
            GarantirProduto(codigo, linhas->FieldByName(QStringLiteral("adescricao")).AsString(),
                            linhas->FieldByName(QStringLiteral("areferencia")).AsString(),
                            linhas->FieldByName(QStringLiteral("acodbarras")).AsString());
            TWmsUpdateOrderItem item;
            item.operation = QString::fromLatin1(op.operation);
            item.itemNumber = linhas->FieldByName(QStringLiteral("item_id")).AsInteger();
            item.productSku = codigo;
            item.quantity = linhas->FieldByName(QStringLiteral("qtde")).AsFloat();
            item.stockUnit = linhas->FieldByName(QStringLiteral("unidade")).AsString().trimmed();
            update.itemsChanges.push_back(item);
            MarcarLinhaEnviada(linhas->FieldByName(QStringLiteral("id")).AsInteger());
        }
        linhas->Close();
        // No rows of this kind: neither a request nor a commit, and the loop goes on to the next
        // kind.
        if (update.itemsChanges.empty())
            continue;
        client_->UpdateOrderByNumber(cabecalho.numero, update);
        CommitRetaining();
    }

    // Reached once the loop has ended without an error, even when no request was sent.
    IConsultaPtr marca = Consulta(QStringLiteral("update pedidos set dh_ult_conferencia = current_timestamp where id = :id"));
    marca->ParamByName(QStringLiteral("id")).SetAsInteger(orderId);
    marca->Execute();
    CommitRetaining();
    Historico(orderId,
              Format(QStringLiteral("ITENS ATUALIZADOS/ENVIADOS PARA CONFERÊNCIA NO SERVIDOR WMS (PEDIDO No.: %s)"),
                     {cabecalho.numero}),
              cabecalho.status);
}

// Creates one INBOUND checking per returned item, not one for the whole order, because each item
// keeps its own checking id, by which FinishInboundItem later finds and closes it.
void TWmsConferenciaMercadoriasServicos::SendInboundCheckings(int orderId)
{
    Progress(kConsultando);
    // Order data is repeated in each row by the join, so status and number can be read from the
    // first one. Only changes with status 'F' count as returns here; the same op_type with status
    // 'E' belongs to SendItemChanges.
    IConsultaPtr linhas = Consulta(QStringLiteral(
        "select p.numero, p.tipo, p.status, s.item_id, s.qtde, s.acodproduto, s.op_type, i.aunidade, "
        "i.motivo_cancelamento from pedidos p "
        "join tbl_itens_separacao s on (s.pedido_id = p.id) "
        "join itemspedido i on (i.pedido_id = s.pedido_id and i.item_id = s.item_id) "
        "where p.id = :id and s.tipo = 'E' and s.op_type = 'U' and s.status = 'F' and s.processado = 'F' "
        "order by s.id"));
    linhas->ParamByName(QStringLiteral("id")).SetAsInteger(orderId);
    linhas->Open();
    if (linhas->IsEmpty())
        return;
    const QString status = linhas->FieldByName(QStringLiteral("status")).AsString().trimmed();
    const QString numero = WmsOrderNumber(linhas->FieldByName(QStringLiteral("tipo")).AsString().trimmed(),
                                          linhas->FieldByName(QStringLiteral("numero")).AsInteger());
    struct TLinha {
        int item;
        double qtde;
        QString produto, opType, unidade, motivo;
    };
    // All rows are copied first, so the query is closed before the loop below updates and commits
    // the tables it reads.
    std::vector<TLinha> lidas;
    for (; !linhas->Eof(); linhas->Next())
        lidas.push_back({linhas->FieldByName(QStringLiteral("item_id")).AsInteger(),
                         linhas->FieldByName(QStringLiteral("qtde")).AsFloat(),
                         linhas->FieldByName(QStringLiteral("acodproduto")).AsString(),
                         linhas->FieldByName(QStringLiteral("op_type")).AsString().trimmed(),
                         linhas->FieldByName(QStringLiteral("aunidade")).AsString().trimmed(),
                         linhas->FieldByName(QStringLiteral("motivo_cancelamento")).AsString().trimmed()});
    linhas->Close();

    for (const TLinha& linha : lidas) {
        TWmsCreateOrderCheckingRequest request;
        request.orderNumber = numero;
        request.orderCheckingType = QStringLiteral("INBOUND");
        TWmsOrderCheckingItem_ item;
        item.orderItemNumber = linha.item;
        item.productSku = linha.produto;
        item.quantity = linha.qtde;
        item.stockUnit = linha.unidade;
        item.notes = linha.motivo;
        request.items.push_back(item);
        const QString id = client_->CreateOrderChecking(request).id;
        // A checking the server gave no id cannot be followed; its movement is marked sent below
        // with the order's other returns, so the next send does not create it again.
        if (id.trimmed().isEmpty())
            continue;
        IConsultaPtr vinculo = Consulta(QStringLiteral(
            "update itemspedido i set i.conferencia_id_ent_wms = :conferencia_id_ent_wms "
            "where pedido_id = :pedido_id and item_id = :item_id"));
        vinculo->ParamByName(QStringLiteral("conferencia_id_ent_wms")).SetAsString(id);
        vinculo->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orderId);
        vinculo->ParamByName(QStringLiteral("item_id")).SetAsInteger(linha.item);
        vinculo->Execute();
        // The link and the mark are committed together after each item. With three returns and an
        // error on the third, the first two keep their checking ids and stay marked, and the next
        // run sends only the third.
        MarcarEnviado(orderId, linha.item, QStringLiteral("E"), linha.opType, QStringLiteral("F"));
        CommitRetaining();
    }

    IConsultaPtr marca = Consulta(QStringLiteral("update pedidos set dh_ult_conferencia = current_timestamp where id = :id"));
    marca->ParamByName(QStringLiteral("id")).SetAsInteger(orderId);
    marca->Execute();
    // Every return of the order has had its one checking: none is sent again.
    IConsultaPtr enviados = Consulta(QStringLiteral(
        "update tbl_itens_separacao set processado = 'T' where pedido_id = :pedido_id and status = 'F'"));
    enviados->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orderId);
    enviados->Execute();
    CommitRetaining();
    Progress(QStringLiteral("Conferências de entrada adicionadas com sucesso no servidor wms"));
    Historico(orderId,
              Format(QStringLiteral("ITENS ENVIADOS PARA CONFERÊNCIA DE ENTRADA NO SERVIDOR WMS (PEDIDO No.: %s)"),
                     {numero}),
              status);
}

// Asks the server for the state of one checking and closes the matching local item when it is
// done. A false answer means only "not finished yet", with nothing changed locally, so the caller
// can ask again later; every problem, a blank id included, leaves as an exception.
bool TWmsConferenciaMercadoriasServicos::FinishInboundItem(const QString& checkingId)
{
    try {
        if (checkingId.trimmed().isEmpty())
            throw EValidationError(QStringLiteral("Erro: O id de vinculação do item com o servidor wms não foi informado"));
        const TWmsOrderChecking checking = client_->GetOrderChecking(checkingId);
        if (checking.status != QLatin1String("FINISHED"))
            return false;
        IConsultaPtr item = Consulta(QStringLiteral(
            "select ip.pedido_id, ip.item_id from itemspedido ip where ip.conferencia_id_ent_wms = :conferencia_id_ent_wms"));
        item->ParamByName(QStringLiteral("conferencia_id_ent_wms")).SetAsString(checkingId);
        item->Open();
        // A checking finished on the server but linked to no local item is an error, not a false
        // answer, since asking again would not change it.
        if (item->IsEmpty())
            throw ERecNotFoundError(QStringLiteral("Erro: O item informado não foi localizado no banco de dados local"));
        const int pedidoId = item->FieldByName(QStringLiteral("pedido_id")).AsInteger();
        const int itemId = item->FieldByName(QStringLiteral("item_id")).AsInteger();
        item->Close();
        // The item is closed by its checking id, while the queue below has no such column in its
        // condition and needs the order and item numbers read just before.
        IConsultaPtr fecha = Consulta(QStringLiteral(
            "update itemspedido ip set ip.status = :status where ip.conferencia_id_ent_wms = :conferencia_id_ent_wms"));
        fecha->ParamByName(QStringLiteral("status")).SetAsString(QStringLiteral("C"));
        fecha->ParamByName(QStringLiteral("conferencia_id_ent_wms")).SetAsString(checkingId);
        fecha->Execute();
        IConsultaPtr fila = Consulta(QStringLiteral(
            "update tbl_itens_separacao i set i.status_wms = 'C' where i.pedido_id = :pedido_id and i.item_id = :item_id"));
        fila->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
        fila->ParamByName(QStringLiteral("item_id")).SetAsInteger(itemId);
        fila->Execute();
        CommitRetaining();
        return true;
    } catch (const Exception& error) {
        // Undoes the updates of this call, so the item and its queue rows are closed together or
        // not at all. Without commitSteps_ the rollback is left to the owner of the session, whose
        // other work it would also undo.
        if (session_ && commitSteps_)
            session_->RollbackRetaining();
        GetLogger()->Error(error.Message());
        // Throws a plain Exception with the same message: callers cannot tell the cause by type,
        // only by text.
        throw Exception(error.Message());
    }
}

// Reads the number the server knows the order by, built from type and number instead of
// PEDIDOS.ID. It is called inside the operations given to Executar, so an order missing locally is
// answered like one missing on the server: logged, and false.
QString TWmsConferenciaMercadoriasServicos::NumeroDoPedido(int orderId)
{
    Progress(kConsultando);
    IConsultaPtr pedido = Consulta(QStringLiteral("select numero, tipo from pedidos where id = :id"));
    pedido->ParamByName(QStringLiteral("id")).SetAsInteger(orderId);
    pedido->Open();
    if (pedido->IsEmpty())
        throw ERecNotFoundError(Format(QStringLiteral("Não foi possível localizar o número do pedido pelo id: %d"), {orderId}));
    return WmsOrderNumber(pedido->FieldByName(QStringLiteral("tipo")).AsString().trimmed(),
                          pedido->FieldByName(QStringLiteral("numero")).AsInteger());
}

// Common frame of lock, unlock and cancel. EInvalidOperation and ERecNotFoundError count as
// refusals: the text goes to the log and to recusa_, and the answer is false. The general handler
// has to come last, or it would catch these two as well.
bool TWmsConferenciaMercadoriasServicos::Executar(const std::function<void()>& operacao)
{
    try {
        operacao();
        return true;
    } catch (const EInvalidOperation& error) {
        GetLogger()->Error(error.Message());
        recusa_ = error.Message();
        return false;
    } catch (const ERecNotFoundError& error) {
        GetLogger()->Error(error.Message());
        recusa_ = error.Message();
        return false;
    } catch (const Exception& error) {
        GetLogger()->Error(error.Message());
        // A bare throw passes on the original exception with its type, and recusa_ is left as it
        // was.
        throw;
    }
}

// Reports no progress of its own beyond that of NumeroDoPedido, which looks up the number before
// the server is called.
bool TWmsConferenciaMercadoriasServicos::LockOrder(int orderId)
{
    return Executar([&] { client_->LockOrderByNumber(NumeroDoPedido(orderId)); });
}

// The message about sending is shown before the number is looked up, so the one from
// NumeroDoPedido follows it.
bool TWmsConferenciaMercadoriasServicos::UnlockOrder(int orderId)
{
    return Executar([&] {
        Progress(kEnviando);
        client_->UnlockOrderByNumber(NumeroDoPedido(orderId));
    });
}

// The answer of the unlock is ignored on purpose of the flow: an order that cannot be unlocked,
// for instance because it is not locked, may still be cancelled. Other errors of the unlock are
// thrown and the cancel is not tried.
bool TWmsConferenciaMercadoriasServicos::CancelOrder(int orderId)
{
    UnlockOrder(orderId);
    // Drops the text a refused unlock may have left, so that after this call recusa_ speaks only
    // of the cancel.
    recusa_.clear();
    return Executar([&] { client_->CancelOrderByNumber(NumeroDoPedido(orderId)); });
}
