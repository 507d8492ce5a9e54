#include <thread>

#include "core/errors/Errors.h"
#include "orders/conclusao/fmMovOS.h"
#include "platform/rtl/Exception.h"
#include "shell/controls/CustomEdit.h"
#include "tests/orders/DuasEstacoes.h"
#include "tests/orders/conclusao/ConclusaoFixture.h"
#include "tests/support/StationProcess.h"

namespace {

const bool concluirRegistrada = RegisterStationRoutine(QStringLiteral("concluir"), ConcluirNaOutraEstacao);

// Service order 300 in a shop whose stations share the database through the server.
class ConclusaoEstacoesTest : public ConclusaoFixture {
protected:
    ConclusaoEstacoesTest() { servidor_ = QStringLiteral("localhost"); }

    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
        ConclusaoFixture::SetUp();
    }

    // The dialog of this station with order 300 loaded.
    std::unique_ptr<TfrmMovOS> Carregar()
    {
        auto dialog = std::make_unique<TfrmMovOS>();
        dialog->edtPedido->SetAsInteger(kNumero);
        dialog->edtPedidoExit();
        return dialog;
    }
};

// Both stations conclude order 300 at once: the other station holds the order in the middle of its
// conclusion when this one concludes too. This one waits for it, then reads the state the other left
// and is refused; the order has one conclusion. As installed, a station's reads wait for a row
// another one is writing, so it waits at the order's load and is told the order is concluded; a
// station set to read the last committed version gets as far as taking the row and is refused there.
TEST_F(ConclusaoEstacoesTest, TwoStationsConcludingAtOnceGiveOneConclusion)
{
    struct TCaso {
        const char* Nome;
        QString Transacao;  // the station's transaction settings; empty: as installed
        QString Espera;     // what this station waits in
        QString Erro;       // raised
        QString Aviso;      // or shown
    };
    const TCaso casos[] = {
        {"como instalada", QString(), QStringLiteral("first 1 p.*"), QString(),
         QStringLiteral("Não é possível concluir uma OS já concluida!")},
        {"lendo a última versão gravada", QStringLiteral("read_committed,rec_version,wait"), QStringLiteral("with lock"),
         QStringLiteral("Erro: A ordem de serviço está aguardando pagamento"), QString()},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Exec(QStringLiteral("update pedidos set status = 'A', dataconclusao = null where id = 20;\n"
                            "delete from pedidos_hist where pedido_id = 20;\n"
                            "delete from pedidos_cheques where pedido_id = 20;\ncommit;"));
        if (!caso.Transacao.isEmpty()) {
            Connection().IBTransaction1->Commit();
            Connection().IBTransaction1->SetParamsText(caso.Transacao);
            Connection().IBTransaction1->StartTransaction();
        }
        auto dialog = Carregar();
        ASSERT_EQ(dialog->PedidoId(), kPedido);
        auto trava = std::make_unique<TTravaHistorico>(*database_);
        StationProcess outra(QStringLiteral("concluir"), {database_->ConnectionName(), QString::number(kNumero)});
        const QString conexao = outra.ReadLine();
        ASSERT_TRUE(conexao.startsWith(QStringLiteral("CONEXAO "))) << conexao.toStdString();
        // The other station has written its conclusion and waits on its journal line.
        ASSERT_TRUE(EsperarComando(*database_, conexao.mid(8).toInt(), QStringLiteral("pedidos_hist")))
            << outra.ReadLine().toStdString();

        // Once this station waits for the order, the other one finishes.
        const int minha = ConexaoAtual();
        std::thread soltar([&] {
            EXPECT_TRUE(EsperarComando(*database_, minha, caso.Espera));
            trava->Soltar();
        });
        TModalSeamScope seam;
        QString erro;
        try {
            dialog->ConcluirOS(true);
        } catch (const Exception& e) {
            erro = e.Message();
        }
        soltar.join();
        trava->Soltar();
        EXPECT_EQ(erro, caso.Erro);
        QStringList avisos;
        for (const TMessageRequest& mensagem : seam->Messages())
            avisos << mensagem.Text;
        EXPECT_EQ(avisos, caso.Aviso.isEmpty() ? QStringList() : QStringList{caso.Aviso});
        EXPECT_EQ(outra.ReadLine(), QStringLiteral("OK"));
        EXPECT_EQ(outra.Finish(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("select status from pedidos where id = 20")).toString(), QStringLiteral("P"));
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from pedidos_hist where pedido_id = 20")).toInt(), 1);
        // The installments are the one conclusion's, not twice the order's value.
        EXPECT_LE(Scalar(QStringLiteral("select coalesce(sum(valor), 0) from pedidos_cheques where pedido_id = 20")).toDouble(),
                  250.0);
    }
}

}  // namespace
