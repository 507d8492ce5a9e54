/*
 * Tests the query that shows a product's stock in this store and in the remote ones, through the
 * model, the frame and the dialog. Consultar fills this store's row, with id 0, from the database
 * and asks each active remote store over HTTP in background tasks; the answers take effect only
 * when this thread runs its event loop. Loopback servers play the stores, so a test must wait for
 * the tasks and then process events before it reads final figures. The total adds up the stock of
 * the rows, and a store that fails adds nothing.
 */
#include "core/codes/StatusServicoRemoto.h"
#include "core/errors/Errors.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "platform/data/Field.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/estoquelojas/dmConsultaEstoqueLojasModel.h"
#include "products/estoquelojas/fmDlgConEstoqueLojas.h"
#include "products/estoquelojas/fmeEstoqueLojas.h"
#include "shell/main/FormRegistry.h"
#include "tests/products/ProductsFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProgressBar>

#include <chrono>
#include <thread>

namespace {

// The path requested from each store below its own address. A slash at the end of that address and
// a missing API version must both lead to this same path.
const QByteArray kPath = "/api/v1/lojas/1/estoque/000010";

HttpScriptedReply Answer(double disp)
{
    return {200, "application/json",
            R"({"code": "000", "data": {"precoVendaVarejoAP": 26.9, "dtUltAtlzPreco": "2026-03-05T10:00:00.000Z",
                "dtUltCompra": null, "disp": )" + QByteArray::number(disp) + "}}"};
}

// One row of the store table, read by store id.
struct TLinha {
    QString nome;
    double estoque = 0;
    // Stays -1 when no row has the id asked for.
    int status = -1;
    QString preco;  // as the grid shows it
    QString atualizacao;
};

class EstoqueLojasTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Different figures show which row was read: 7 is sector 1 of company 1, 4 is its sector
        // 1001, and 99 belongs to company 2 and must not count.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', '000010', 1, 7);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', '000010', 1001, 4);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('2', '000010', 1, 99);
            commit;
        )"));
    }

    void TearDown() override
    {
        // Tasks still running are finished and their queued answers delivered before the base
        // fixture takes down what they may use; otherwise they could reach into the next test.
        GetBackgroundTaskRunner()->WaitAll();
        QCoreApplication::processEvents();
        ProductsFixture::TearDown();
    }

    void AddLoja(int id, const QString& nome, const QString& endPoint, const QString& apiVersion = QString(),
                 const QString& inativo = QStringLiteral("F"))
    {
        // The id also makes the login, so each store's requests can be told apart by their header.
        // The texts go in through a single arg call, which does not look for markers inside the
        // inserted values, so a percent sign in an address does no harm.
        Exec(QStringLiteral("insert into EMPRESAS_END_REMOTO (ID, NOME, END_POINT, API_VERSION, USUARIO, SENHA, INATIVO) "
                            "values (%1, '%2', '%3', '%4', 'user%1', 'senha%1', '%5'); commit;")
                 .arg(id)
                 .arg(nome, endPoint, apiVersion, inativo));
    }

    // Runs the events until the model is no longer busy (a guard, not a timing check).
    static void Aguardar(IConsultaEstoqueLojasModel& model)
    {
        QDeadlineTimer guard(60000);
        // Waiting for the tasks alone would not end the query, because the model stays busy until
        // their answers are processed here. The wait after the loop picks up tasks that the model
        // no longer counts.
        while (model.IsConsultando() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        GetBackgroundTaskRunner()->WaitAll();
        QCoreApplication::processEvents();
    }

    static TLinha Linha(IConsultaEstoqueLojasModel& model, int id)
    {
        TClientDataSet& cds = *model.GetDataSet();
        TLinha linha;
        // Reads by row index, so the data set's current record is left alone. An id that is not
        // found returns the defaults of TLinha.
        for (int row = 0; row < cds.RecordCount(); ++row) {
            if (cds.ValueAt(row, cds.FieldByName(QStringLiteral("ID"))).toInt() != id)
                continue;
            linha.nome = cds.ValueAt(row, cds.FieldByName(QStringLiteral("NOME_EMPRESA"))).toString();
            linha.estoque = cds.ValueAt(row, cds.FieldByName(QStringLiteral("NESTOQATUAL"))).toDouble();
            linha.status = cds.ValueAt(row, cds.FieldByName(QStringLiteral("COD_STATUS"))).toInt();
            linha.preco = cds.DisplayTextAt(row, cds.FieldByName(QStringLiteral("NPRECOVENDA")));
            linha.atualizacao = cds.DisplayTextAt(row, cds.FieldByName(QStringLiteral("DULT_ATLZ_PRECO")));
        }
        return linha;
    }
};

TEST_F(EstoqueLojasTest, WithoutRemoteStoresOnlyThisStore)
{
    AddLoja(5, QStringLiteral("LOJA INATIVA"), QStringLiteral("http://127.0.0.1:1"), QString(), QStringLiteral("T"));
    TfmeEstoqueLojas frame;
    int concluidas = 0;
    IConsultaEstoqueLojasModel& model = frame.Model();
    // Setting a handler replaces the one the frame installed, so that one is fetched first and
    // called from the new one; without it the frame would not react to the end of the query.
    model.SetOnConcluir([&, frameHandler = model.GetOnConcluir()] {
        ++concluidas;
        frameHandler();
    });
    frame.Consultar(QStringLiteral("000010"));

    // With no active remote store the query ends inside Consultar, so no events need to run before
    // these checks.
    EXPECT_FALSE(model.IsConsultando());
    EXPECT_EQ(concluidas, 1);
    EXPECT_EQ(model.GetQtdeLojas(), 1);
    EXPECT_EQ(model.GetQtdeConcluidas(), 1);
    const TLinha esta = Linha(model, 0);
    EXPECT_EQ(esta.nome, QStringLiteral("Esta Loja"));
    EXPECT_EQ(esta.estoque, 7);  // sector 1 of company 1 only
    EXPECT_EQ(esta.status, TStatusServicoRemoto::Concluido);
    EXPECT_EQ(esta.preco, QStringLiteral("25,50"));
    EXPECT_EQ(model.GetTotalEstoque(), 7);
    EXPECT_EQ(model.GetDescricao(), QStringLiteral("FILTRO DE OLEO"));
    EXPECT_EQ(model.GetReferencia(), QStringLiteral("REF-1"));
    EXPECT_EQ(model.GetCodigoBarras(), QStringLiteral("7891000100103"));
    EXPECT_EQ(frame.gauProgress->value(), 0);
    EXPECT_EQ(frame.edtDescricao->text(), QStringLiteral("FILTRO DE OLEO"));
    EXPECT_EQ(frame.FooterText(QStringLiteral("NESTOQATUAL")), QStringLiteral("7"));
}

// One store answers 5, the other fails: each row shows its own outcome and the total adds the 5.
TEST_F(EstoqueLojasTest, TwoStoresOneAnsweringOneFailing)
{
    LoopbackHttpServer centro, norte;
    centro.Route("GET", kPath, Answer(5));
    norte.Route("GET", kPath, {500, "application/json", R"({"code": "999"})"});
    // This store has a trailing slash and no version, the other has neither slash nor default:
    // both must receive the same path.
    AddLoja(10, QStringLiteral("LOJA CENTRO"), centro.BaseUrl() + "/");
    AddLoja(20, QStringLiteral("LOJA NORTE"), norte.BaseUrl(), QStringLiteral("v1"));
    TfmeEstoqueLojas frame;
    IConsultaEstoqueLojasModel& model = frame.Model();
    int iniciadas = 0, concluidas = 0;
    model.SetOnIniciar([&, frameHandler = model.GetOnIniciar()] {
        ++iniciadas;
        frameHandler();
        // The gauge counts this store as a step too, hence 3 for two remote stores. It is read
        // after the frame's handler, which sets it.
        EXPECT_EQ(frame.gauProgress->maximum(), 3);
    });
    model.SetOnConcluir([&, frameHandler = model.GetOnConcluir()] {
        ++concluidas;
        frameHandler();
    });
    frame.Consultar(QStringLiteral("000010"));
    // No events have run since Consultar, so even an answer that has already arrived cannot have
    // changed the row yet.
    EXPECT_TRUE(model.IsConsultando());
    EXPECT_EQ(Linha(model, 10).status, TStatusServicoRemoto::Consultando);
    Aguardar(model);

    EXPECT_EQ(iniciadas, 1);
    EXPECT_EQ(concluidas, 1);
    EXPECT_FALSE(model.IsConsultando());
    EXPECT_EQ(model.GetQtdeLojas(), 3);
    EXPECT_EQ(model.GetQtdeConcluidas(), 3);  // the failed store counts its step too
    const TLinha centroLinha = Linha(model, 10);
    EXPECT_EQ(centroLinha.nome, QStringLiteral("LOJA CENTRO"));
    EXPECT_EQ(centroLinha.status, TStatusServicoRemoto::Concluido);
    EXPECT_EQ(centroLinha.estoque, 5);
    EXPECT_EQ(centroLinha.preco, QStringLiteral("26,90"));
    EXPECT_EQ(centroLinha.atualizacao, QStringLiteral("05/03/2026"));
    const TLinha norteLinha = Linha(model, 20);
    EXPECT_EQ(norteLinha.status, TStatusServicoRemoto::Inacessivel);
    EXPECT_EQ(norteLinha.estoque, 0);
    // 7 here, 5 from the store that answered and 0 from the one that failed.
    EXPECT_EQ(model.GetTotalEstoque(), 12);
    EXPECT_EQ(frame.FooterText(QStringLiteral("NESTOQATUAL")), QStringLiteral("12"));
    EXPECT_EQ(frame.gauProgress->value(), 0);

    // Each store is asked with its own login, "v1" when it names no version.
    ASSERT_EQ(centro.Requests().size(), 1);
    EXPECT_EQ(centro.Requests().first().Path, kPath);
    EXPECT_EQ(centro.Requests().first().Query, "tipo=&formato=simplificado&filtros=apenasDispVenda");
    EXPECT_EQ(centro.Requests().first().Header("Authorization"), "Basic " + QByteArray("user10:senha10").toBase64());
    ASSERT_EQ(norte.Requests().size(), 1);
    EXPECT_EQ(norte.Requests().first().Header("Authorization"), "Basic " + QByteArray("user20:senha20").toBase64());
    // The logins never reach the log.
    const QString log = TakeLog().join(u'\n');
    EXPECT_FALSE(log.contains(QStringLiteral("senha10")));
    EXPECT_FALSE(log.contains(QStringLiteral("senha20")));
}

// Two stores of the same name: each answer lands on the row of its own store.
TEST_F(EstoqueLojasTest, AnswersLandOnTheirStoreById)
{
    LoopbackHttpServer a, b;
    a.Route("GET", kPath, Answer(3));
    // The delay makes the failing store answer last. If rows were matched by name, its failure
    // could land on the row that already shows 3.
    b.Route("GET", kPath, [](const HttpCapturedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return HttpScriptedReply{503, "", ""};
    });
    AddLoja(10, QStringLiteral("FILIAL"), a.BaseUrl());
    AddLoja(20, QStringLiteral("FILIAL"), b.BaseUrl());
    IConsultaEstoqueLojasModelPtr model = TConsultaEstoqueLojasModel::Create();
    model->Consultar(QStringLiteral("000010"));
    Aguardar(*model);
    EXPECT_EQ(model->GetQtdeLojas(), 3);
    EXPECT_EQ(Linha(*model, 10).status, TStatusServicoRemoto::Concluido);
    EXPECT_EQ(Linha(*model, 10).estoque, 3);
    EXPECT_EQ(Linha(*model, 20).status, TStatusServicoRemoto::Inacessivel);
    EXPECT_EQ(model->GetTotalEstoque(), 10);
}

// A second query while the first one's stores are still answering: only the second one counts.
TEST_F(EstoqueLojasTest, RefreshDropsTheAnswersOfTheQueryBefore)
{
    LoopbackHttpServer lenta;
    lenta.Route("GET", kPath, [](const HttpCapturedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return Answer(5);
    });
    AddLoja(10, QStringLiteral("LOJA LENTA"), lenta.BaseUrl());
    IConsultaEstoqueLojasModelPtr model = TConsultaEstoqueLojasModel::Create();
    int concluidas = 0;
    model->SetOnConcluir([&] { ++concluidas; });
    model->Consultar(QStringLiteral("000010"));
    // Both queries reach the server, but the answer to the first is dropped when the events run.
    // So the end is signalled once and the total is 7 + 5 = 12, not 17.
    model->Consultar(QStringLiteral("000010"));
    GetBackgroundTaskRunner()->WaitAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(lenta.Requests().size(), 2);
    EXPECT_FALSE(model->IsConsultando());
    EXPECT_EQ(concluidas, 1);
    EXPECT_EQ(model->GetQtdeLojas(), 2);
    EXPECT_EQ(model->GetQtdeConcluidas(), 2);
    EXPECT_EQ(model->GetTotalEstoque(), 12);
}

// The frame goes while a store is still answering: the answer is dropped, nothing waits for it.
TEST_F(EstoqueLojasTest, ClosingWhileAStoreAnswersDropsTheAnswer)
{
    LoopbackHttpServer lenta;
    lenta.Route("GET", kPath, [](const HttpCapturedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return Answer(5);
    });
    AddLoja(10, QStringLiteral("LOJA LENTA"), lenta.BaseUrl());
    int alteracoes = 0;
    {
        auto frame = std::make_unique<TfmeEstoqueLojas>();
        frame->Consultar(QStringLiteral("000010"));
        // Set after Consultar, so changes made while the query starts are not counted. The counter
        // lives outside the block because a late answer would arrive after the frame is gone.
        frame->Model().SetOnAlterar([&] { ++alteracoes; });
        EXPECT_TRUE(frame->Model().IsConsultando());
    }
    // The task outlives the frame. Waiting for it and running the events gives a late answer its
    // chance to do damage before the counter is checked.
    GetBackgroundTaskRunner()->WaitAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(lenta.Requests().size(), 1);
    EXPECT_EQ(alteracoes, 0);
}

TEST_F(EstoqueLojasTest, PackingListsReadSector1001AndAskForTheFiscalStock)
{
    Exec(QStringLiteral("update TABPARAM set PERMITE_EMISSAO_ROMANEIO = 'T'; commit;"));
    // The parameter was changed directly in the table, so the configuration has to be read again
    // before the model is created.
    Config().Load();
    LoopbackHttpServer loja;
    loja.Route("GET", kPath, {200, "application/json", R"({"data": {"disp": 2}})"});
    AddLoja(10, QStringLiteral("LOJA"), loja.BaseUrl());
    IConsultaEstoqueLojasModelPtr model = TConsultaEstoqueLojasModel::Create();
    model->Consultar(QStringLiteral("000010"));
    Aguardar(*model);
    // 4 comes from sector 1001, not the 7 of sector 1; with the 2 of the remote store the total is
    // 6.
    EXPECT_EQ(Linha(*model, 0).estoque, 4);
    ASSERT_EQ(loja.Requests().size(), 1);
    EXPECT_EQ(loja.Requests().first().Query, "tipo=F&formato=simplificado&filtros=apenasDispVenda");
    // An answer without price leaves the price cell empty.
    EXPECT_EQ(Linha(*model, 10).preco, QString());
    EXPECT_EQ(model->GetTotalEstoque(), 6);
}

TEST_F(EstoqueLojasTest, StoreWithoutEndPointStopsTheQuery)
{
    LoopbackHttpServer loja;
    AddLoja(10, QStringLiteral("LOJA"), loja.BaseUrl());
    AddLoja(20, QStringLiteral("SEM ENDERECO"), QStringLiteral("   "));
    IConsultaEstoqueLojasModelPtr model = TConsultaEstoqueLojasModel::Create();
    try {
        // An address of blanks counts as missing. The whole query fails, although store 10 has a
        // valid address, and no store is asked at all.
        model->Consultar(QStringLiteral("000010"));
        ADD_FAILURE() << "the query did not fail";
    } catch (const ERecNotFoundError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não existe nenhum endereço remoto cadastrado")));
    }
    // Waits first, so a request sent in spite of the error would be seen by the checks below.
    GetBackgroundTaskRunner()->WaitAll();
    EXPECT_FALSE(model->IsConsultando());
    EXPECT_TRUE(loja.Requests().isEmpty());
}

// The product search opens the dialog by name and hands it the code through "codigo".
TEST_F(EstoqueLojasTest, DialogOpensFromTheRegistry)
{
    RegisterEstoqueLojas();
    ASSERT_TRUE(FormRegistry().HasDialog(QStringLiteral("TfrmDlgConEstoqueLojas")));
    std::unique_ptr<QDialog> dialog = FormRegistry().CreateDialog(QStringLiteral("TfrmDlgConEstoqueLojas"));
    // Setting the property already runs the query: the frame has the code before the dialog is
    // shown.
    dialog->setProperty("codigo", QStringLiteral("000010"));
    auto* estoque = qobject_cast<TfrmDlgConEstoqueLojas*>(dialog.get());
    ASSERT_NE(estoque, nullptr);
    EXPECT_EQ(estoque->windowTitle(), QStringLiteral("Estoque das lojas"));
    EXPECT_EQ(estoque->fmeEstoqueLojas->Model().GetCodigo(), QStringLiteral("000010"));
    EXPECT_EQ(estoque->fmeEstoqueLojas->edtCodigo->text(), QStringLiteral("000010"));
    TModalSeamScope seam;
    // The reply has to be queued before ExecModal, which would otherwise wait for a user to close
    // the dialog.
    seam->ReplyDialog(0);
    ExecModal(*dialog);
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_EQ(seam->Dialogs().front().Title, QStringLiteral("Estoque das lojas"));
    // The registry is shared by the whole program, so the registration is removed for the tests
    // that follow.
    FormRegistry().Clear();
}

// A store without an address: the error reaches the search through the property and nothing shows.
TEST_F(EstoqueLojasTest, DialogPropertyPassesTheQueryError)
{
    AddLoja(20, QStringLiteral("SEM ENDERECO"), QString());
    TfrmDlgConEstoqueLojas dialog;
    // The exception passes through setProperty to whoever sets the code, and the model must not be
    // left busy.
    EXPECT_THROW(dialog.setProperty("codigo", QStringLiteral("000010")), ERecNotFoundError);
    EXPECT_FALSE(dialog.fmeEstoqueLojas->Model().IsConsultando());
}

}  // namespace
