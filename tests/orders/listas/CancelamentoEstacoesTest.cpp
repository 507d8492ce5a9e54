#include <thread>

#include "orders/listas/fmCancPedido.h"
#include "orders/listas/uCancelamentoOS.h"
#include "platform/rtl/Exception.h"
#include "shell/controls/CustomEdit.h"
#include "tests/orders/DuasEstacoes.h"
#include "tests/orders/listas/ListasFixture.h"
#include "tests/support/StationProcess.h"

namespace {

// The other station cancels ("C") or reverses ("E") the service order of that id and number at its
// desk: "CONEXAO <n>" first, then "OK" or "ERRO <message>".
const bool cancelarRegistrada = RegisterStationRoutine(QStringLiteral("cancelar"), [](const QStringList& argumentos) {
    TEstacaoServidor estacao(argumentos.value(0));
    TModalSeamScope semTela;
    EscreverParaOTeste(QStringLiteral("CONEXAO %1").arg(ConexaoAtual()));
    const int id = argumentos.value(1).toInt();
    const TPedidoCancelamento pedido{id, argumentos.value(2).toInt(), TCancelamentoOS::LerStatusAtual(id, QString())};
    try {
        TCancelamentoOS servico(TOrigemCancelamento::Dialogo);
        if (argumentos.value(3) == QLatin1String("C"))
            servico.Cancelar(pedido);
        else
            servico.Estornar(pedido);
        EscreverParaOTeste(QStringLiteral("OK"));
    } catch (const Exception& e) {
        EscreverParaOTeste(QStringLiteral("ERRO ") + e.Message());
    }
    return 0;
});

// The service orders of the lists in a shop whose stations share the database through the server;
// SUPERVISOR (the other station) and FERNANDA (this one) may cancel and reverse.
class CancelamentoEstacoesTest : public ListasFixture {
protected:
    CancelamentoEstacoesTest() { servidor_ = QStringLiteral("localhost"); }

    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
        ListasFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral("insert into TABPERM values (1, 'S_CANC_OS', 'T', 'T', 'T', 'T', 'T', 'T');\n"
                            "insert into TABPERM values (1, 'S_ESTO_OS', 'T', 'T', 'T', 'T', 'T', 'T');\ncommit;"));
        Direitos({QStringLiteral("S_CANC_OS"), QStringLiteral("S_ESTO_OS")});
    }
};

// Two stations cancel (or reverse) one service order at once: the other station holds it in the
// middle of its cancel when this one's dialog cancels too. This one waits for it and is refused with
// the state the other left; the order is cancelled (reversed) once. As installed, a station's reads
// wait for a row another one is writing, so it waits when it reads the state again; set to read the
// last committed version it gets as far as taking the row.
TEST_F(CancelamentoEstacoesTest, TwoStationsCancellingOrReversingAtOnceDoItOnce)
{
    struct TCaso {
        const char* Nome;
        int Id;
        int Numero;
        QString Operacao;
        QString Transacao;
        QString Espera;
        QString Erro;
        QString Historico;
    };
    const QString comoInstalada;
    const QString ultimaVersao = QStringLiteral("read_committed,rec_version,wait");
    const QString cancelada = QStringLiteral("A ordem de serviço já está cancelada");
    const QString naoEstorna =
        QStringLiteral("Não é possível estornar uma ordem de serviço que não esteja cancelada ou aguardando pagamento");
    const TCaso casos[] = {
        {"cancelar, como instalada", 31, 301, "C", comoInstalada, "select status from pedidos", cancelada, "O.S. CANCELADA"},
        {"estornar, como instalada", 34, 304, "E", comoInstalada, "select status from pedidos", naoEstorna, "O.S. ESTORNADA"},
        {"cancelar, última versão", 32, 302, "C", ultimaVersao, "with lock", cancelada, "O.S. CANCELADA"},
        {"estornar, última versão", 33, 303, "E", ultimaVersao, "with lock", naoEstorna, "O.S. ESTORNADA"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        if (!caso.Transacao.isEmpty()) {
            Connection().IBTransaction1->Commit();
            Connection().IBTransaction1->SetParamsText(caso.Transacao);
            Connection().IBTransaction1->StartTransaction();
        }
        TfrmCancPedido dialogo;
        dialogo.edtPedido->SetAsInteger(caso.Numero);
        dialogo.edtPedidoExit();
        auto trava = std::make_unique<TTravaHistorico>(*database_);
        StationProcess outra(QStringLiteral("cancelar"),
                             {database_->ConnectionName(), QString::number(caso.Id), QString::number(caso.Numero), caso.Operacao});
        const QString conexao = outra.ReadLine();
        ASSERT_TRUE(conexao.startsWith(QStringLiteral("CONEXAO "))) << conexao.toStdString();
        ASSERT_TRUE(EsperarComando(*database_, conexao.mid(8).toInt(), QStringLiteral("pedidos_hist")))
            << outra.ReadLine().toStdString();

        const int minha = ConexaoAtual();
        std::thread soltar([&] {
            EXPECT_TRUE(EsperarComando(*database_, minha, caso.Espera));
            trava->Soltar();
        });
        QString erro;
        try {
            if (caso.Operacao == QLatin1String("C"))
                dialogo.btnCancelarClick();
            else
                dialogo.btnEstornarClick();
        } catch (const Exception& e) {
            erro = e.Message();
        }
        soltar.join();
        trava->Soltar();
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(outra.ReadLine(), QStringLiteral("OK"));
        EXPECT_EQ(outra.Finish(), 0);
        EXPECT_EQ(Column(QStringLiteral("select observacoes from pedidos_hist where pedido_id = %1").arg(caso.Id)),
                  QStringList{caso.Historico});
    }
}

}  // namespace
