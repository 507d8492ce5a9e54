/*
 * Saves, locks and unlocks a service order through the order form while a scripted HTTP server on
 * the loopback answers as the warehouse. The fixture writes the server's port and the order's
 * warehouse id to the database and then rebuilds the global config; each test adds its own routes
 * before it drives the form. The form's calls end up in the server's request list, and the tests
 * compare them with the flag, messages and rows that the form leaves behind.
 */
#include <QTemporaryDir>

#include "core/config/Config.h"
#include "core/logger/ProgramFolder.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// Service order 300 (id 5) already sent to the warehouse, with the goods check on and the
// warehouse server on the loopback.
class CadOrcamentosWmsTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that method alone, so without this
        // check the SQL below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder_.isValid());
        SetProgramFolder(folder_.path());
        Exec(QStringLiteral(R"(
            update PEDIDOS set ORDER_ID_WMS = 'o-77' where ID = 5;
            update TABPARAM set TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'T',
              END_POINT_WMS = 'http://127.0.0.1:%1', API_KEY_WMS = 'chave';
            commit;
        )").arg(server_.Port()));
        // The config is dropped and built again after the commit, so that an instance made before
        // the update does not stay in use.
        FreeGlobalConfig();
        CreateGlobalConfig();
        server_.Route("GET", "/api/v1/products", [](const HttpCapturedRequest& r) {
            // Skips four characters, the length of "sku=", and echoes the rest: "sku=ABC" is
            // answered with product "p-ABC", so whichever item is looked up is found.
            const QByteArray sku = r.Query.mid(4);
            return HttpScriptedReply{200, "application/json",
                                     R"({"data": [{"id": "p-)" + sku + R"(", "sku": ")" + sku
                                         + R"(", "createdAt": "2026-12-01T10:00:00Z", "updatedAt": "2026-12-01T10:00:00Z"}]})"};
        });
        server_.Route("POST", "/api/v1/orders/by-number/OS0000000300/unlock", HttpScriptedReply{204, {}, {}});
    }

    void TearDown() override
    {
        // Reset while the directory still exists: folder_ is destroyed with the fixture, after
        // TearDown.
        SetProgramFolder(QString());
        CadOrcamentosFixture::TearDown();
    }

    // Loads the order, raises item 1 to 3 and saves.
    bool SalvarQuantidade(TOrdemServicoTeste& form)
    {
        form.Abrir();
        if (!form.CarregarPedido(300) || !LocateItem(form, 1))
            return false;
        form.ModoOrcamento = false;
        form.Items.Edit();
        form.Items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(3);
        // Post comes before Salvar so that the quantity is in the item data set and not in a
        // pending edit.
        form.Items.Post();
        return form.Salvar();
    }

    QStringList Caminhos() const
    {
        // Product lookups are left out, so the expected lists hold whatever the number of lookups
        // and their place among the other calls.
        QStringList caminhos;
        for (const HttpCapturedRequest& r : server_.Requests())
            if (!r.Path.startsWith("/api/v1/products"))
                caminhos << QString::fromUtf8(r.Method + ' ' + r.Path);
        return caminhos;
    }

    QTemporaryDir folder_;
    LoopbackHttpServer server_;
};

TEST_F(CadOrcamentosWmsTest, SavingASentOrderSendsTheChangesThenUnlocks)
{
    server_.Route("PATCH", "/api/v1/orders/by-number/OS0000000300", HttpScriptedReply{200, "application/json", "{}"});
    TOrdemServicoTeste form;
    QStringList status;
    form.Tela.StatusAbrir = [&](const QString& texto) { status << texto; };
    form.Tela.StatusFechar = [&] { status << QStringLiteral("fechado"); };
    // Set by hand, since this test makes no lock call; the check after the save then shows that
    // the flag was cleared.
    form.BloqueadoNoWms = true;
    ASSERT_TRUE(SalvarQuantidade(form));

    EXPECT_EQ(Caminhos(), (QStringList{"PATCH /api/v1/orders/by-number/OS0000000300",
                                       "POST /api/v1/orders/by-number/OS0000000300/unlock"}));
    // The list reads send text, "fechado", unlock text, "fechado", which is why the second text is
    // at index 2.
    EXPECT_EQ(status.value(0), QStringLiteral("Enviando o pedido para conferência de mercadorias..."));
    EXPECT_EQ(status.value(2), QStringLiteral("Desbloqueando a conferência das mercadorias no servidor WMS..."));
    EXPECT_EQ(status.count(QStringLiteral("fechado")), 2);
    EXPECT_FALSE(form.BloqueadoNoWms);
    // The queue row was processed by the send.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TBL_ITENS_SEPARACAO where PEDIDO_ID = 5 and PROCESSADO = 'F'")).toInt(), 0);
    EXPECT_TRUE(seam_->Messages().empty());
}

TEST_F(CadOrcamentosWmsTest, ASendFailingAfterTheCommitKeepsTheSave)
{
    server_.Route("PATCH", "/api/v1/orders/by-number/OS0000000300",
                  HttpScriptedReply{500, "application/json", R"({"message": "Falha interna"})"});
    TOrdemServicoTeste form;
    ASSERT_TRUE(SalvarQuantidade(form));

    // Read back from the table and not from the form, to show that the server's 500 did not undo
    // the committed quantity.
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select QTDE from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 1")).toDouble(), 3);
    EXPECT_EQ(Journal(5).size(), 1);
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Title, QStringLiteral("Conferência"));
    EXPECT_TRUE(seam_->Messages()[0].Text.startsWith(
        QStringLiteral("Ocorreu um erro tentando processar as conferências do Pedidos/OS. Erro: ")));
    // The unlock still ran, after the failed send.
    EXPECT_EQ(Caminhos().value(1), QStringLiteral("POST /api/v1/orders/by-number/OS0000000300/unlock"));
    EXPECT_TRUE(form.Pedido.IsEmpty());
}

TEST_F(CadOrcamentosWmsTest, TheLockFollowsTheServersAnswer)
{
    TOrdemServicoTeste form;
    form.Abrir();
    // Routing the same method and path again replaces the earlier reply, so one form meets 204,
    // 422 and 500 in turn.
    server_.Route("POST", "/api/v1/orders/by-number/OS0000000300/lock", HttpScriptedReply{204, {}, {}});
    form.BloquearConferenciaWms(5);
    EXPECT_TRUE(form.BloqueadoNoWms);

    server_.Route("POST", "/api/v1/orders/by-number/OS0000000300/lock",
                  HttpScriptedReply{422, "application/json", R"({"message": "Pedido em separação"})"});
    form.BloquearConferenciaWms(5);
    // The flag was true after the first call, so false here means that the refusal cleared it.
    EXPECT_FALSE(form.BloqueadoNoWms);

    // A failure of another kind is shown as the program shows errors, and the form goes on.
    server_.Route("POST", "/api/v1/orders/by-number/OS0000000300/lock",
                  HttpScriptedReply{500, "application/json", R"({"message": "Falha interna"})"});
    form.BloquearConferenciaWms(5);
    EXPECT_FALSE(errors_.isEmpty());
    // Order 5 received its ORDER_ID_WMS in SetUp; id 1 was given none there.
    EXPECT_TRUE(form.TemPedidoWms(5));
    EXPECT_FALSE(form.TemPedidoWms(1));
}

}  // namespace
