/*
 * Checks how the goods of a service order are sent to a warehouse server and how returned goods
 * are closed, with a loopback HTTP server answering for the warehouse. The queue table
 * TBL_ITENS_SEPARACAO drives the sending: ProcessOrder turns waiting rows into requests, marks
 * them sent and writes a journal line. For returns it also opens checkings whose ids are kept on
 * the items, and ProcessarConferenciasEntrada later closes the items whose checking has finished.
 * The services work in session_, apart from the connection the tests read with, so a test commits
 * session_ before it looks at the rows and starts a new transaction before the next send.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTcpServer>

#include "core/bundle/Configuration.h"
#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "core/logger/ProgramFolder.h"
#include "orders/conferencia/WmsConferenciaMercadoriasServicos.h"
#include "orders/conferencia/uConferenciasEntrada.h"
#include "platform/rtl/Exception.h"
#include "tests/orders/OrdersFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

QByteArray Data(const QByteArray& payload)
{
    // The payload is pasted in as it is, so it must already be valid JSON.
    return R"({"data": )" + payload + "}";
}

// A record of the server with the time stamps it always sends.
QByteArray Registro(const QByteArray& fields)
{
    // The fields follow a comma, so they must hold at least one member; with none the text would
    // not be valid JSON.
    return R"({"createdAt": "2026-12-01T10:00:00Z", "updatedAt": "2026-12-01T10:00:00Z", )" + fields + "}";
}

// A checking of order OS0000001234 in a state.
QByteArray Checking(const QByteArray& id, const QByteArray& status)
{
    // The order inside goes through Registro as well and so carries time stamps of its own.
    return Data(Registro(R"("id": ")" + id + R"(", "status": ")" + status + R"(", "order": )"
                         + Registro(R"("id": "o-77", "orderNumber": "OS0000001234", "orderDate": "2026-12-10T11:00:00Z")")));
}

QJsonObject Body(const HttpCapturedRequest& request)
{
    // A body that is not a JSON object gives an empty one, and the checks on its values then fail
    // instead of crashing.
    return QJsonDocument::fromJson(request.Body).object();
}

}  // namespace

// Service order id 5, number 1234, of client 12 with salesperson JOAO: three goods and a service,
// queued for its first send. The warehouse knows products "000010" and "ABC"; "P3" is new to it.
class ConferenciaTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder_.isValid());
        // Points the program folder at a temporary directory that goes away with the fixture;
        // TearDown sets it back.
        SetProgramFolder(folder_.path());
        // The queue holds a header row, OP_TYPE 'N' without an item, and an 'I' row for each of
        // the three goods. The service, item 4, is on the order but not in the queue. Some texts
        // end in blanks on purpose, to show that they are trimmed before sending. The %1 takes the
        // port the loopback server is listening on.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA, TIPOPRODUTO)
              values (20, 'P3', 'AMORTECEDOR DIANTEIRO ', 'PC', '1', '7890000000303', 'AM-3', '1');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID,
                TIPO_ENTREGA)
              values (5, 1234, 'R', 'A', '1', '2026-12-10 08:00:00', 12, 'JOSE DA SILVA ', 1, 'B');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, AUNIDADE, STATUS)
              values (5, 1, '1', '000010', 2, 'UN ', 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, AUNIDADE, STATUS)
              values (5, 2, '1', 'ABC', 4, 'JG', 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, AUNIDADE, STATUS)
              values (5, 3, '1', 'P3', 1, 'PC', 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, AUNIDADE, STATUS)
              values (5, 4, '1', 'SRV1', 1, 'UN', 'E');
            insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
              values (5, null, null, 0, 'S', 'N', 'F', 'E');
            insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
              values (5, 1, '000010', 2, 'S', 'I', 'F', 'E');
            insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
              values (5, 2, 'ABC', 4, 'S', 'I', 'F', 'E');
            insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
              values (5, 3, 'P3', 1, 'S', 'I', 'F', 'E');
            update TABPARAM set END_POINT_WMS = 'http://127.0.0.1:%1', API_KEY_WMS = 'chave';
            commit;
        )").arg(server_.Port()));
        // Built again after the update, so that the end point and key just written are the ones in
        // use.
        FreeGlobalConfig();
        CreateGlobalConfig();

        // P3 gets an empty list, the answer for a product the warehouse does not know. Any other
        // code is answered with a product of that code.
        server_.Route("GET", "/api/v1/products", [](const HttpCapturedRequest& r) {
            if (r.Query == "sku=P3")
                return HttpScriptedReply{200, "application/json", Data("[]")};
            // Drops the leading "sku=" of the query: "sku=ABC" leaves "ABC", and the reply carries
            // the id "p-ABC".
            const QByteArray sku = r.Query.mid(4);
            return HttpScriptedReply{200, "application/json", Data("[" + Registro(R"("id": "p-)" + sku + R"(", "sku": ")" + sku + R"(")") + "]")};
        });
        server_.Route("POST", "/api/v1/products", HttpScriptedReply{201, "application/json", Data(Registro(R"("id": "p-novo", "sku": "P3")"))});
        server_.Route("POST", "/api/v1/orders", HttpScriptedReply{201, "application/json", Data(R"({"id": "o-77"})")});
        server_.Route("PATCH", "/api/v1/orders/by-number/OS0000001234", HttpScriptedReply{200, "application/json", "{}"});
        // A session of its own, as the services would have beside the program's main connection.
        // With nowait a row locked by the other connection raises an error at once instead of
        // hanging the test.
        session_ = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
        session_->StartTransaction();
    }

    void TearDown() override
    {
        // The session is let go before the fixture's own clean-up of the database it works on.
        session_.reset();
        SetProgramFolder(QString());
        OrdersFixture::TearDown();
    }

    IWmsConferenciaMercadoriasServicosPtr Servicos()
    {
        // A new object on each call, on the same session. Texts from all of them gather in
        // progresso_, so a test that sends more than once sees the earlier ones too.
        auto servicos = TWmsConferenciaMercadoriasServicos::Create(
            session_, TWmsConferenciaMercadoriasServicos::ConfiguracaoDoSistema());
        servicos->SetOnProgress([this](const QString& text) { progresso_ << text; });
        return servicos;
    }

    QList<HttpCapturedRequest> Requests(const QByteArray& method, const QByteArray& prefix) const
    {
        // The path is matched by its beginning, in the order the requests came. "/api/v1/orders"
        // therefore also finds the calls under "/api/v1/orders/by-number/", while
        // "/api/v1/order-checkings" stays apart.
        QList<HttpCapturedRequest> found;
        for (const HttpCapturedRequest& r : server_.Requests())
            if (r.Method == method && r.Path.startsWith(prefix))
                found << r;
        return found;
    }

    QStringList Fila() const
    {
        // One text per queue row: item, TIPO, OP_TYPE, STATUS, PROCESSADO. "1SIET" is item 1, 'S',
        // 'I', 'E', already sent. The header has no item, and without the coalesce its null would
        // make the whole text null.
        return Column(QStringLiteral(
            "select coalesce(ITEM_ID, 0) || TIPO || OP_TYPE || STATUS || PROCESSADO from TBL_ITENS_SEPARACAO "
            "where PEDIDO_ID = 5 order by ID"));
    }

    int Journal() const { return Scalar(QStringLiteral("select count(*) from PEDIDOS_HIST where PEDIDO_ID = 5")).toInt(); }

    QTemporaryDir folder_;
    LoopbackHttpServer server_;
    IConnectionSessionPtr session_;
    QStringList progresso_;
};

TEST_F(ConferenciaTest, FirstSendThenChangesThenNothing)
{
    Servicos()->ProcessOrder(5);
    // The services leave the commit to their caller. Until then the connection used by Scalar and
    // Column does not see their changes.
    session_->Commit();

    const auto pedidos = Requests("POST", "/api/v1/orders");
    ASSERT_EQ(pedidos.size(), 1);
    const QJsonObject criado = Body(pedidos[0]);
    EXPECT_EQ(criado.value("orderNumber").toString(), QStringLiteral("OS0000001234"));
    EXPECT_EQ(criado.value("customerExternalId").toString(), QStringLiteral("12"));
    // Stored with a blank at the end, which must not reach the warehouse.
    EXPECT_EQ(criado.value("customerName").toString(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(criado.value("sellerName").toString(), QStringLiteral("JOAO"));
    // TIPO_ENTREGA 'B' of the order becomes this word in the request.
    EXPECT_EQ(criado.value("deliveryType").toString(), QStringLiteral("IN_STORE_PICKUP"));
    const QJsonArray itens = criado.value("items").toArray();
    // Four items on the order, three in the request: the service is not something to pick.
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[1].toObject().value("productSku").toString(), QStringLiteral("ABC"));
    EXPECT_EQ(itens[1].toObject().value("quantity").toDouble(), 4);
    EXPECT_EQ(itens[0].toObject().value("stockUnit").toString(), QStringLiteral("UN"));
    // The product unknown to the warehouse was created first, and its id kept.
    ASSERT_EQ(Requests("POST", "/api/v1/products").size(), 1);
    EXPECT_EQ(Body(Requests("POST", "/api/v1/products")[0]).value("name").toString(), QStringLiteral("AMORTECEDOR DIANTEIRO"));
    EXPECT_EQ(Scalar(QStringLiteral("select PRODUCT_ID from PRODUTOS where ID = 20")).toString(), QStringLiteral("p-novo"));

    // The last letter went from F to T in all four rows, the header included; the rest of each row
    // is unchanged.
    EXPECT_EQ(Fila(), (QStringList{"0SNET", "1SIET", "2SIET", "3SIET"}));
    // The id comes from the server's reply to the creation and is kept on the order.
    EXPECT_EQ(Scalar(QStringLiteral("select ORDER_ID_WMS from PEDIDOS where ID = 5")).toString(), QStringLiteral("o-77"));
    EXPECT_EQ(Column(QStringLiteral("select OBSERVACOES || '|' || STATUS from PEDIDOS_HIST where PEDIDO_ID = 5")),
              QStringList{"ITENS ENVIADOS PARA CONFERÊNCIA NO SERVIDOR WMS (PEDIDO No.: OS0000001234 (Id: o-77))|A"});
    EXPECT_TRUE(progresso_.contains(QStringLiteral("Conferência adicionada com sucesso no servidor wms")));

    // Item 2 reduced, item 3 removed: one update by number for each kind, in queue order.
    Exec(QStringLiteral(R"(
        update ITEMSPEDIDO set QTDE = 3 where PEDIDO_ID = 5 and ITEM_ID = 2;
        insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
          values (5, 2, 'ABC', 3, 'E', 'U', 'F', 'E');
        insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
          values (5, 3, 'P3', 1, 'E', 'D', 'F', 'E');
        delete from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 3;
        commit;
    )"));
    // The commit above ended the session's transaction, so the second send needs a new one.
    session_->StartTransaction();
    Servicos()->ProcessOrder(5);
    session_->Commit();
    const auto mudancas = Requests("PATCH", "/api/v1/orders/by-number/OS0000001234");
    ASSERT_EQ(mudancas.size(), 2);
    const QJsonObject primeira = Body(mudancas[0]).value("itemsChanges").toArray()[0].toObject();
    EXPECT_EQ(primeira.value("operation").toString(), QStringLiteral("update"));
    // The new quantity is sent, 3, and not the 1 by which it was reduced.
    EXPECT_EQ(primeira.value("quantity").toDouble(), 3);
    const QJsonObject segunda = Body(mudancas[1]).value("itemsChanges").toArray()[0].toObject();
    EXPECT_EQ(segunda.value("operation").toString(), QStringLiteral("delete"));
    // Item 3 is already gone from the order when its removal is sent, so the unit cannot come from
    // the item's row. The product itself still has 'PC'.
    EXPECT_EQ(segunda.value("stockUnit").toString(), QStringLiteral("PC"));
    // One journal line per send: the two updates of the second call share a single line.
    EXPECT_EQ(Journal(), 2);

    // Nothing left: a second call sends nothing and journals nothing.
    const int antes = server_.Requests().size();
    session_->StartTransaction();
    Servicos()->ProcessOrder(5);
    session_->Commit();
    EXPECT_EQ(server_.Requests().size(), antes);
    EXPECT_EQ(Journal(), 2);
}

TEST_F(ConferenciaTest, AHeaderWithoutAPickableItemSendsNothing)
{
    // Leaves only the header in the queue. The old id on the order is there to show that it is not
    // cleared or replaced.
    Exec(QStringLiteral("delete from TBL_ITENS_SEPARACAO where OP_TYPE = 'I';"
                        "update PEDIDOS set ORDER_ID_WMS = 'antigo' where ID = 5; commit;"));
    Servicos()->ProcessOrder(5);
    session_->Commit();
    // Not even a product is looked up.
    EXPECT_TRUE(server_.Requests().isEmpty());
    // The header is still waiting, with F at the end, so a later send can use it once there are
    // goods.
    EXPECT_EQ(Fila(), QStringList{"0SNEF"});
    EXPECT_EQ(Scalar(QStringLiteral("select ORDER_ID_WMS from PEDIDOS where ID = 5")).toString(), QStringLiteral("antigo"));
    EXPECT_EQ(Journal(), 0);
    EXPECT_FALSE(progresso_.contains(QStringLiteral("Conferência adicionada com sucesso no servidor wms")));
}

TEST_F(ConferenciaTest, LockUnlockAndCancel)
{
    server_.Route("POST", "/api/v1/orders/by-number/OS0000001234/lock",
                  HttpScriptedReply{422, "application/json", R"({"message": "Pedido em separação"})"});
    server_.Route("POST", "/api/v1/orders/by-number/OS0000001234/unlock",
                  HttpScriptedReply{404, "application/json", R"({"message": "Pedido não encontrado"})"});
    server_.Route("POST", "/api/v1/orders/by-number/OS0000001234/cancel", HttpScriptedReply{204, {}, {}});
    auto servicos = Servicos();
    // A 422 is a refusal the caller can live with: the result is false and the server's message
    // goes to the log, with no exception.
    EXPECT_FALSE(servicos->LockOrder(5));
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("ERROR Pedido em separação")));
    // The unlock's 404 does not stop the cancel, which comes after it.
    EXPECT_TRUE(servicos->CancelOrder(5));
    const auto pedidos = Requests("POST", "/api/v1/orders/by-number/");
    // The lock from above is the first of the three. CancelOrder made the other two, the unlock
    // and then the cancel.
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_TRUE(pedidos[1].Path.endsWith("/unlock"));
    EXPECT_TRUE(pedidos[2].Path.endsWith("/cancel"));
    // An order missing here is logged and ignored.
    EXPECT_FALSE(servicos->UnlockOrder(999));
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("ERROR Não foi possível localizar o número do pedido pelo id: 999")));
    // Any other refusal reaches the caller.
    server_.Route("POST", "/api/v1/orders/by-number/OS0000001234/lock",
                  HttpScriptedReply{500, "application/json", R"({"message": "Falha interna"})"});
    // The route now answers 500 in place of the 422. The same call that returned false before must
    // throw here.
    EXPECT_THROW(servicos->LockOrder(5), Exception);
}

TEST_F(ConferenciaTest, ProductLookUpFailuresCreateNothing)
{
    // A server that is not there: the look-up's text as a validation error, and no creation.
    QTcpServer fechado;
    // The system picks a free port, and closing the socket leaves an address where nobody answers.
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const quint16 porta = fechado.serverPort();
    fechado.close();
    // A configuration made by hand with just the end point and the key, so the one of the other
    // tests keeps pointing at the loopback server.
    IConfigurationPtr configuracao = TConfiguration::Create();
    configuracao->SetString(QStringLiteral("server.end_point"), QStringLiteral("http://127.0.0.1:%1").arg(porta));
    configuracao->SetString(QStringLiteral("server.api_key"), QStringLiteral("chave"));
    // No session is given: the call has to fail at the look-up, before it needs the database.
    auto fora = TWmsConferenciaMercadoriasServicos::Create(nullptr, configuracao);
    QString id;
    try {
        fora->GetOrCreateProduct(QStringLiteral("P3"), QStringLiteral("AMORTECEDOR"), QString(), QString(), id);
        FAIL() << "a product was made without the server";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("O servidor WMS (Fotos, Separação e Conferência) está fora do ar"));
    }
    // A look-up the server fails is not taken for "unknown": no second product on a slow server.
    server_.Route("GET", "/api/v1/products", HttpScriptedReply{500, "application/json", R"({"message": "Tempo esgotado"})"});
    // Here the server is up but fails. Only a good reply with an empty list may count as an
    // unknown product; any other reading would create P3 a second time.
    EXPECT_THROW(Servicos()->GetOrCreateProduct(QStringLiteral("P3"), QStringLiteral("X"), QString(), QString(), id),
                 EValidationError);
    EXPECT_TRUE(Requests("POST", "/api/v1/products").isEmpty());
}

// Items 1 and 2 were picked, then reduced: their returns wait for the warehouse's inbound check.
class ConferenciaEntradaTest : public ConferenciaTest {
protected:
    void SetUp() override
    {
        ConferenciaTest::SetUp();
        if (HasFatalFailure())
            return;
        // The order of the statements matters: the first send is marked done before the returns
        // are added, so only the new rows are left waiting. They carry STATUS 'F', unlike the 'E'
        // of the rows sent without a check. The reason for the cancellation has blanks on both
        // sides to show the trimming.
        Exec(QStringLiteral(R"(
            update TBL_ITENS_SEPARACAO set PROCESSADO = 'T' where PEDIDO_ID = 5;
            update ITEMSPEDIDO set STATUS = 'F', MOTIVO_CANCELAMENTO = ' CLIENTE DESISTIU ' where PEDIDO_ID = 5 and ITEM_ID in (1, 2);
            insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
              values (5, 1, '000010', 1, 'E', 'U', 'F', 'F');
            insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS)
              values (5, 2, 'ABC', 4, 'E', 'U', 'F', 'F');
            commit;
        )"));
    }
};

TEST_F(ConferenciaEntradaTest, EachReturnGetsAnInboundChecking)
{
    int checking = 0;
    // The handler counts its calls, so the first checking gets the id "c-1" and any later one a
    // blank id.
    server_.Route("POST", "/api/v1/order-checkings", [&checking](const HttpCapturedRequest&) {
        ++checking;
        // The second checking comes back without an id.
        return HttpScriptedReply{201, "application/json", checking == 1 ? Data(R"({"id": "c-1"})") : Data(R"({"id": " "})")};
    });
    // A removal waiting for the check is not sent as a checking, but goes out with the returns.
    Exec(QStringLiteral("insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, "
                        "PROCESSADO, STATUS) values (5, 3, 'P3', 1, 'E', 'D', 'F', 'F'); commit;"));
    Servicos()->ProcessOrder(5);
    session_->Commit();
    const auto checkings = Requests("POST", "/api/v1/order-checkings");
    // Three rows wait with STATUS 'F', but only the two returns become checkings; the removal of
    // item 3 does not.
    ASSERT_EQ(checkings.size(), 2);
    const QJsonObject primeira = Body(checkings[0]);
    EXPECT_EQ(primeira.value("orderCheckingType").toString(), QStringLiteral("INBOUND"));
    const QJsonArray itens = primeira.value("items").toArray();
    ASSERT_EQ(itens.size(), 1);
    // The note is the item's MOTIVO_CANCELAMENTO with its outer blanks removed.
    EXPECT_EQ(itens[0].toObject().value("notes").toString(), QStringLiteral("CLIENTE DESISTIU"));
    // The "-" stands for null: the blank id of the second checking is not stored as if it were an
    // id.
    EXPECT_EQ(Column(QStringLiteral("select coalesce(CONFERENCIA_ID_ENT_WMS, '-') from ITEMSPEDIDO where PEDIDO_ID = 5 "
                                    "and ITEM_ID in (1, 2) order by ITEM_ID")),
              (QStringList{"c-1", "-"}));
    // Every return is marked sent, the one whose checking came back without an id too.
    EXPECT_EQ(Column(QStringLiteral("select ITEM_ID || OP_TYPE || PROCESSADO from TBL_ITENS_SEPARACAO where PEDIDO_ID = 5 "
                                    "and STATUS = 'F' order by ID")),
              (QStringList{"1UT", "2UT", "3DT"}));
    // The two checkings share one journal line, and its text differs from the one of an outbound
    // send.
    EXPECT_EQ(Column(QStringLiteral("select OBSERVACOES from PEDIDOS_HIST where PEDIDO_ID = 5")),
              QStringList{"ITENS ENVIADOS PARA CONFERÊNCIA DE ENTRADA NO SERVIDOR WMS (PEDIDO No.: OS0000001234)"});
    // Later sends make no checking again: one per return.
    session_->StartTransaction();
    Servicos()->ProcessOrder(5);
    Servicos()->ProcessOrder(5);
    session_->Commit();
    // Item 2 has no checking id, yet it is not sent again: the mark on its queue row decides, not
    // the id on the item.
    EXPECT_EQ(Requests("POST", "/api/v1/order-checkings").size(), 2);
    EXPECT_EQ(Journal(), 1);
}

TEST_F(ConferenciaEntradaTest, FinishingInboundItems)
{
    // Three items now wait on the checkings c-1, c-2 and c-3. The replies below put each of them
    // in a different state.
    Exec(QStringLiteral(R"(
        update ITEMSPEDIDO set CONFERENCIA_ID_ENT_WMS = 'c-' || ITEM_ID where PEDIDO_ID = 5 and ITEM_ID in (1, 2);
        update ITEMSPEDIDO set STATUS = 'F', CONFERENCIA_ID_ENT_WMS = 'c-3' where PEDIDO_ID = 5 and ITEM_ID = 3;
        commit;
    )"));
    server_.Route("GET", "/api/v1/order-checkings/c-1", HttpScriptedReply{200, "application/json", Checking("c-1", "FINISHED")});
    server_.Route("GET", "/api/v1/order-checkings/c-2", HttpScriptedReply{200, "application/json", Checking("c-2", "STARTED")});
    server_.Route("GET", "/api/v1/order-checkings/c-3", HttpScriptedReply{200, "application/json", Checking("c-3", "PENDING")});
    server_.Route("GET", "/api/v1/order-checkings/c-9", HttpScriptedReply{200, "application/json", Checking("c-9", "FINISHED")});

    auto servicos = Servicos();
    // A checking that has only started is no error; the item just cannot be closed yet.
    EXPECT_FALSE(servicos->FinishInboundItem(QStringLiteral("c-2")));
    try {
        // The server says c-9 is finished, but no local item carries that id, so the call must
        // raise an error and not report success.
        servicos->FinishInboundItem(QStringLiteral("c-9"));
        FAIL() << "a checking without a local item closed something";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Erro: O item informado não foi localizado no banco de dados local"));
    }
    try {
        servicos->FinishInboundItem(QStringLiteral("  "));
        FAIL() << "a blank checking id was asked for";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Erro: O id de vinculação do item com o servidor wms não foi informado"));
    }
    // Ends the session's transaction first, because ProcessarConferenciasEntrada is not given this
    // session and works on the same rows.
    session_->Commit();

    // Started at -1, so the zeros checked below can only have been written by the call.
    int sucessos = -1, falhas = -1;
    // With nothing to close, as for order 2, the result is false and both counts are set to 0.
    EXPECT_FALSE(ProcessarConferenciasEntrada(2, sucessos, falhas));
    EXPECT_EQ(sucessos, 0);
    EXPECT_EQ(falhas, 0);
    EXPECT_TRUE(ProcessarConferenciasEntrada(5, sucessos, falhas));
    // Only c-1 is finished. The started c-2 and the pending c-3 count as failures, and the call
    // returns true all the same.
    EXPECT_EQ(sucessos, 1);
    EXPECT_EQ(falhas, 2);
    // Item 1 moves from F to C. Items 2 and 3 keep F and can be tried again, and the service was
    // never part of this.
    EXPECT_EQ(Column(QStringLiteral("select ITEM_ID || STATUS from ITEMSPEDIDO where PEDIDO_ID = 5 order by ITEM_ID")),
              (QStringList{"1C", "2F", "3F", "4E"}));
    // Closing an item also marks its return row in the queue, the one of TIPO 'E'.
    EXPECT_EQ(Scalar(QStringLiteral("select STATUS_WMS from TBL_ITENS_SEPARACAO where PEDIDO_ID = 5 and ITEM_ID = 1 "
                                    "and TIPO = 'E'")).toString(),
              QStringLiteral("C"));
}

TEST_F(ConferenciaEntradaTest, AFailureMidWayLeavesEveryItemAsItWas)
{
    Exec(QStringLiteral(R"(
        update ITEMSPEDIDO set CONFERENCIA_ID_ENT_WMS = 'c-' || ITEM_ID where PEDIDO_ID = 5 and ITEM_ID in (1, 2);
        commit;
    )"));
    // c-1 has to succeed before c-2 fails, or there would be nothing to undo.
    server_.Route("GET", "/api/v1/order-checkings/c-1", HttpScriptedReply{200, "application/json", Checking("c-1", "FINISHED")});
    server_.Route("GET", "/api/v1/order-checkings/c-2", HttpScriptedReply{500, "application/json", R"({"message": "Falha interna"})"});
    int sucessos = 0, falhas = 0;
    // A 500 from the server stops the whole call with an exception; it is not counted in falhas
    // like an unfinished checking.
    EXPECT_THROW(ProcessarConferenciasEntrada(5, sucessos, falhas), Exception);
    // Item 1 was closed in the call, then undone with it.
    EXPECT_EQ(Column(QStringLiteral("select ITEM_ID || STATUS from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID in (1, 2) "
                                    "order by ITEM_ID")),
              (QStringList{"1F", "2F"}));
    // Closing writes to two tables, and the queue's mark must be undone along with the item's
    // status.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TBL_ITENS_SEPARACAO where STATUS_WMS = 'C'")).toInt(), 0);
}
