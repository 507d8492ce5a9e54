/*
 * Runs the same checks over the quote and service-order forms and controllers of five editions:
 * Marvesa, Nexo, Quental, Teslin and Korvane. Tables pair each class with a factory and with the
 * behaviour expected of it, and each test loops over a table, building a fresh object per row. One
 * fixture works on the test database alone; the other also switches the warehouse integration on
 * and answers its requests from a loopback server. Where editions differ, as in the stock test,
 * the confirmation or the state names, the difference stands in the table and not in the test
 * body.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/config/Config.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"
#include "orders/edicoes/CadOrcamentosKorvane.h"
#include "orders/edicoes/CadOrcamentosMarvesa.h"
#include "orders/edicoes/CadOrcamentosNexo.h"
#include "orders/edicoes/CadOrcamentosQuental.h"
#include "orders/edicoes/fmCadOrcamentos_Korvane.h"
#include "orders/edicoes/fmCadOrcamentos_Marvesa.h"
#include "orders/edicoes/fmCadOrcamentos_Nexo.h"
#include "orders/edicoes/fmCadOrcamentos_Quental.h"
#include "orders/edicoes/fmCadOrcamentos_Teslin.h"
#include "orders/edicoes/uRegistroEdicoes.h"
#include "orders/forms/CadOSItens.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/main/FormRegistry.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// One edition form: its registered name, a factory, and whether it is the service-order class. The
// factory returns a bare pointer that the caller has to own.
struct TFormaEdicao {
    const char* Nome;
    std::function<TfrmCadOrcamentos*()> Criar;
    bool OrdemServico;
};

// Turns a form class into a table row. The lambda captures nothing and builds a new form on each
// call, so no widget exists until a test asks for one.
template <class Form>
TFormaEdicao Forma(const char* nome, bool os)
{
    return {nome, [] { return new Form; }, os};
}

const std::vector<TFormaEdicao>& Formas()
{
    // Built on the first call and shared by the tests afterwards. Each edition has a quote row and
    // a service-order row; a new edition needs both here to be covered by the loops.
    static const std::vector<TFormaEdicao> formas = {
        Forma<TfrmCadOrcamentos_Marvesa>("TfrmCadOrcamentos_Marvesa", false),
        Forma<TfrmCadOS_Marvesa>("TfrmCadOS_Marvesa", true),
        Forma<TfrmCadOrcamentos_Nexo>("TfrmCadOrcamentos_Nexo", false),
        Forma<TfrmCadOS_Nexo>("TfrmCadOS_Nexo", true),
        Forma<TfrmCadOrcamentos_Quental>("TfrmCadOrcamentos_Quental", false),
        Forma<TfrmCadOS_Quental>("TfrmCadOS_Quental", true),
        Forma<TfrmCadOrcamentos_Teslin>("TfrmCadOrcamentos_Teslin", false),
        Forma<TfrmCadOS_Teslin>("TfrmCadOS_Teslin", true),
        Forma<TfrmCadOrcamentos_Korvane>("TfrmCadOrcamentos_Korvane", false),
        Forma<TfrmCadOS_Korvane>("TfrmCadOS_Korvane", true),
    };
    return formas;
}

class EdicoesMatrizTest : public CadOrcamentosFixture {};

TEST_F(EdicoesMatrizTest, EveryEditionFormIsRegisteredUnderItsFormName)
{
    // The registration is called explicitly, and both the form registry and the screen catalogue
    // are read after it.
    RegisterEdicoes();
    for (const TFormaEdicao& forma : Formas()) {
        SCOPED_TRACE(forma.Nome);
        EXPECT_TRUE(FormRegistry().HasForm(QLatin1String(forma.Nome)));
        // The two are separate lists: a form the registry can create might still be missing from
        // the catalogue of screens, so each is checked.
        bool noCatalogo = false;
        for (const TScreenEntry& tela : ScreenCatalog().Screens())
            noCatalogo = noCatalogo || tela.Name == QLatin1String(forma.Nome);
        EXPECT_TRUE(noCatalogo);
    }
}

// ModoOrcamento must be true for quote classes and false for service-order classes, and neither
// loading a stored order nor starting a new one may flip it. It is therefore read after each of
// the three steps.
TEST_F(EdicoesMatrizTest, TheModeFollowsTheClassAfterConstructionLoadingAndNew)
{
    for (const TFormaEdicao& forma : Formas()) {
        SCOPED_TRACE(forma.Nome);
        // Takes ownership of the form from the factory, so it is destroyed before the next row
        // builds its own.
        std::unique_ptr<TfrmCadOrcamentos> form(forma.Criar());
        form->show();
        QCoreApplication::processEvents();
        TCustomCadOrcamentosController& controller = form->Controller();
        EXPECT_EQ(controller.ModoOrcamento, !forma.OrdemServico);
        // Service order 300 for the service-order classes, quote 100 for the quote classes.
        form->edtOrcamento->setText(forma.OrdemServico ? QStringLiteral("300") : QStringLiteral("100"));
        // Setting the text does not move the focus, so the exit handler that loads the order is
        // called by hand.
        form->edtOrcamentoExit();
        // The panel shows that the order was really loaded. Without that the next check would only
        // repeat the one made after construction, so the test stops here.
        ASSERT_TRUE(form->Panel2->isVisibleTo(form.get()));
        EXPECT_EQ(controller.ModoOrcamento, !forma.OrdemServico);
        // Leaves the loaded order before a new one is started on the same controller.
        controller.Pedido.Cancel();
        form->Novo();
        EXPECT_EQ(controller.ModoOrcamento, !forma.OrdemServico);
        // The new record has to carry the mode as well: type "R" for a service order, "X" for a
        // quote.
        EXPECT_EQ(controller.Pedido.FieldByName(QStringLiteral("TIPO")).AsString(),
                  forma.OrdemServico ? QStringLiteral("R") : QStringLiteral("X"));
        EXPECT_EQ(controller.GetTitulo(), forma.OrdemServico ? QStringLiteral("ORDEM DE SERVICO") : QStringLiteral("ORÇAMENTO"));
        // Drops the unsaved order before the form is destroyed at the end of the round.
        controller.Pedido.Cancel();
    }
}

// The goods check on and the warehouse server on the loopback, answering a new order.
class EdicoesArmazemTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder_.isValid());
        // Points the program folder at a temporary directory, which QTemporaryDir deletes with the
        // fixture object, after TearDown has pointed the program elsewhere.
        SetProgramFolder(folder_.path());
        // Product 000010 with its stock started, short of what the test launches.
        Exec(QStringLiteral(R"(
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO)
              values ('2026-12-01 08:00:00', '1', '000010', 1, 'I', 10, 1);
            update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              values ('1', 'ABC', 1, 10) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID);
            update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              values ('1', '000010', 1, 10) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID);
            update TABPARAM set TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'T',
              END_POINT_WMS = 'http://127.0.0.1:%1', API_KEY_WMS = 'chave';
            commit;
        )").arg(server_.Port()));
        // The global configuration is built anew after the commit, so that it is read with the
        // warehouse switches and the server's port already stored.
        FreeGlobalConfig();
        CreateGlobalConfig();
        // Answers a product lookup with the very SKU asked for. The first four characters of the
        // query are cut off, so "sku=ABC" gives "ABC" and the reply holds the id "p-ABC".
        server_.Route("GET", "/api/v1/products", [](const HttpCapturedRequest& r) {
            const QByteArray sku = r.Query.mid(4);
            return HttpScriptedReply{200, "application/json",
                                     R"({"data": [{"id": "p-)" + sku + R"(", "sku": ")" + sku
                                         + R"(", "createdAt": "2026-12-01T10:00:00Z", "updatedAt": "2026-12-01T10:00:00Z"}]})"};
        });
        server_.Route("POST", "/api/v1/orders", HttpScriptedReply{201, "application/json", R"({"id": "o-90"})"});
        // Codes typed, not scanned.
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
    }

    void TearDown() override
    {
        // The setting outlives the fixture object, so it is written back here for the tests that
        // follow.
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        SetProgramFolder(QString());
        CadOrcamentosFixture::TearDown();
    }

    // Lists the order requests as "METHOD path" in the order they arrived. Product lookups are
    // left out, so a test can compare the whole list with the one request it expects.
    QStringList Pedidos() const
    {
        QStringList caminhos;
        for (const HttpCapturedRequest& r : server_.Requests())
            if (r.Path.startsWith("/api/v1/orders"))
                caminhos << QString::fromUtf8(r.Method + ' ' + r.Path);
        return caminhos;
    }

    QTemporaryDir folder_;
    LoopbackHttpServer server_;
};

// One edition's service-order controller with the two points in which the editions differ when an
// order is launched and saved.
struct TOSEdicao {
    const char* Nome;
    std::function<std::unique_ptr<TCustomCadOrcamentosController>()> Criar;
    // The edition asks "Confirma a gravação da Ordem de Serviço?" before saving.
    bool Confirma;
    // The edition's stock test refuses a launch beyond the sector's stock with its warning.
    bool TestaEstoque;
};

template <class Controller>
TOSEdicao OS(const char* nome, bool confirma, bool testaEstoque)
{
    return {nome, [] { return std::make_unique<Controller>(); }, confirma, testaEstoque};
}

// Goes through a whole sale per edition: load a stored order, start a new one, launch a product
// against the stock, add a line, save, and look at what reached the server and the database.
TEST_F(EdicoesArmazemTest, EachEditionsServiceOrderLoadedThenNewTestsStockAndSendsAfterSaving)
{
    const std::vector<TOSEdicao> edicoes = {
        OS<TCadOSMarvesaController>("Marvesa", true, true),
        OS<TCadOSNexoController>("Nexo", false, false),
        OS<TCadOSQuentalController>("Quental", false, true),
        OS<TCadOSTeslinController>("Teslin", true, true),
        OS<TCadOSKorvaneController>("Korvane", true, true),
    };
    for (const TOSEdicao& edicao : edicoes) {
        SCOPED_TRACE(edicao.Nome);
        // The server is shared by all rounds; without this the requests of earlier editions would
        // be counted again.
        server_.ClearRequests();
        std::unique_ptr<TCustomCadOrcamentosController> form = edicao.Criar();
        form->Abrir();
        // A stored order is loaded first on purpose: the new one has to stay a service order and
        // must not be disturbed by what was loaded before it.
        ASSERT_TRUE(form->CarregarPedido(300));
        form->Novo();
        EXPECT_FALSE(form->ModoOrcamento);
        PreencherCabecalho(*form);

        // Beyond the stock of the sector; an edition without the test launches what it can store.
        TCadOSItens itens(*form);
        itens.Linha.Codigo = QStringLiteral("000010");
        itens.CodigoProdutoSaida();
        // The sector holds 10 units. 9999 must be refused by an edition that tests the stock; the
        // others get 1, which can be stored.
        itens.Linha.Qtde = edicao.TestaEstoque ? 9999 : 1;
        // The messages pile up over the rounds, so the search below starts at the count taken
        // before this launch.
        const size_t antes = seam_->Messages().size();
        itens.Lancar();
        form->Items.CheckBrowseMode();
        bool avisou = false;
        for (size_t i = antes; i < seam_->Messages().size(); ++i)
            avisou = avisou || seam_->Messages()[i].Text == QStringLiteral("Não há estoque disponível no setor p/ vendas!");
        EXPECT_EQ(avisou, edicao.TestaEstoque);
        // A refused launch leaves no line behind, while an accepted one does.
        EXPECT_EQ(form->Items.IsEmpty(), edicao.TestaEstoque);

        AddItem(*form, QStringLiteral("ABC"), 1, 80, QStringLiteral("1"));
        // The answer has to be waiting before Salvar runs, since the question is asked inside it.
        // Editions that do not ask get none.
        if (edicao.Confirma)
            seam_->ReplyMessage(QMessageBox::Yes);
        ASSERT_TRUE(form->Salvar());
        // Exactly one order is sent, and it is there as soon as the save returns.
        EXPECT_EQ(Pedidos(), QStringList{QStringLiteral("POST /api/v1/orders")});
        EXPECT_TRUE(form->Pedido.IsEmpty());
        // The new order holds the launched line where the stock allowed it, and the line added.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEMSPEDIDO where PEDIDO_ID = (select max(ID) from PEDIDOS)")).toInt(),
                  edicao.TestaEstoque ? 1 : 2);
    }
}

// State "Y" reads the same in the five editions, but "X" has a text only in Teslin and Korvane;
// the other three must leave it blank.
TEST_F(EdicoesMatrizTest, TheEditionsNameTheStatesOfAServiceOrderTheirWay)
{
    struct TCaso {
        const char* Nome;
        std::function<std::unique_ptr<TCustomCadOrcamentosController>()> Criar;
        QString BaixaNoCaixa;
    };
    const std::vector<TCaso> casos = {
        {"Marvesa", [] { return std::make_unique<TCadOSMarvesaController>(); }, QString()},
        {"Nexo", [] { return std::make_unique<TCadOSNexoController>(); }, QString()},
        {"Quental", [] { return std::make_unique<TCadOSQuentalController>(); }, QString()},
        {"Teslin", [] { return std::make_unique<TCadOSTeslinController>(); }, QStringLiteral("Bx. no Caixa")},
        {"Korvane", [] { return std::make_unique<TCadOSKorvaneController>(); }, QStringLiteral("Bx. no Caixa")},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::unique_ptr<TCustomCadOrcamentosController> form = caso.Criar();
        form->Abrir();
        for (const auto& [status, texto] : std::vector<std::pair<QString, QString>>{
                 {QStringLiteral("Y"), QStringLiteral("Ag. Pgto Serviço")}, {QStringLiteral("X"), caso.BaixaNoCaixa}}) {
            // The row with ID 5 is order number 300, so it is changed by ID and loaded by number.
            // Each state needs a new load to be seen.
            Exec(QStringLiteral("update PEDIDOS set STATUS = '%1' where ID = 5; commit;").arg(status));
            ASSERT_TRUE(form->CarregarPedido(300));
            EXPECT_EQ(form->Pedido.FieldByName(QStringLiteral("DESC_STATUS")).AsString().trimmed(), texto);
        }
    }
}

// The placeholder part and service take a typed description in a quote; a service order keeps only
// the outsourced service's, and the editions' service orders none.
TEST_F(EdicoesMatrizTest, OnlyTheQuoteAndTheStandardServiceOrderTakeATypedDescription)
{
    // Adds an outsourced service and names one placeholder code of each kind: SRV1 for services,
    // TERC for outsourced ones and ABC for parts.
    Exec(QStringLiteral(R"(
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
          values (40, 'TERC', 'SERVICO DE TERCEIROS', 'UN', '1', 'TERC', 30, '3');
        update TABPARAM set SERVICO_CORINGA = 'SRV1', PRODUTO_TERCEIROS_CORINGA = 'TERC', PRODUTO_CORINGA = 'ABC';
        commit;
    )"));
    // Reads the parameters again, since the placeholder codes were changed behind the loaded
    // configuration.
    Config().Load();
    struct TCaso {
        const char* Nome;
        std::function<std::unique_ptr<TCustomCadOrcamentosController>()> Criar;
        QStringList Editaveis;  // of SRV1, TERC, ABC
    };
    const std::vector<TCaso> casos = {
        {"orçamento", [] { return std::make_unique<TCustomCadOrcamentosController>(); }, {"SRV1", "TERC", "ABC"}},
        {"OS padrão", [] { return std::make_unique<TCadOSController>(); }, {"TERC"}},
        {"Marvesa", [] { return std::make_unique<TCadOSMarvesaController>(); }, {}},
        {"Nexo", [] { return std::make_unique<TCadOSNexoController>(); }, {}},
        {"Quental", [] { return std::make_unique<TCadOSQuentalController>(); }, {}},
        {"Teslin", [] { return std::make_unique<TCadOSTeslinController>(); }, {}},
        {"Korvane", [] { return std::make_unique<TCadOSKorvaneController>(); }, {}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::unique_ptr<TCustomCadOrcamentosController> form = caso.Criar();
        form->Abrir();
        form->Novo();
        TCadOSItens itens(*form);
        QStringList editaveis;
        for (const QString& codigo : {QStringLiteral("SRV1"), QStringLiteral("TERC"), QStringLiteral("ABC")}) {
            itens.Linha.Codigo = codigo;
            // Looks the typed code up and fills the entry line; DescricaoEditavel is read from
            // that result.
            itens.CodigoProdutoSaida();
            if (itens.Linha.DescricaoEditavel)
                editaveis << codigo;
            // Empties the entry line, so that nothing of one code is carried over to the next.
            itens.ClearItemEntry();
        }
        // The comparison depends on order as well, which is why the expected lists follow the
        // order in which the codes are tried.
        EXPECT_EQ(editaveis, caso.Editaveis);
    }
}

}  // namespace
