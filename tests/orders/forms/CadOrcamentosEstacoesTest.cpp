/*
 * Races the save of an edited service order against its conclusion by a second process, both
 * working on one database server. This thread loads and edits the order, the second process starts
 * concluding it and is held by a lock, and a helper thread frees the lock once the save is seen
 * waiting. That order of lock, conclusion, save and release makes the race repeatable. The outcome
 * is then read from this station's error or message, the other process's output and the database.
 */
#include <thread>

#include "orders/forms/CadOSController.h"
#include "tests/orders/DuasEstacoes.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/support/StationProcess.h"

namespace {

// Registered during static initialisation, under the same name the test hands to StationProcess.
const bool concluirRegistrada = RegisterStationRoutine(QStringLiteral("concluir"), ConcluirNaOutraEstacao);

// Service orders 300 (id 5) and its copy 301 (id 6) in a shop whose stations share the database
// through the server.
class CadOrcamentosEstacoesTest : public CadOrcamentosFixture {
protected:
    // Set in the constructor because googletest calls SetUp only afterwards.
    CadOrcamentosEstacoesTest() { servidor_ = QStringLiteral("localhost"); }

    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
        CadOrcamentosFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be tested here before the inserts.
        if (HasFatalFailure())
            return;
        // Each case concludes an order of its own, hence the copy; the commit makes the rows
        // visible to the other process's connection.
        Exec(QStringLiteral(
            "insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', '000010', 1, 10);\n"
            "insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'ABC', 1, 10);\n"
            "insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID,\n"
            "    MECANICO_ID, SITUACAO, PLACA, FORMAPGTO, VALORPEDIDO, NVALORBRUTO, ODOMETRO, TIPONOTA, ACODNATOPE,\n"
            "    FATURADO, DOMICILIO, NVALORCREDITO, ESTACAO_ID, IND_PRES, IND_INTERMED)\n"
            "  select 6, 301, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, MECANICO_ID,\n"
            "    SITUACAO, PLACA, FORMAPGTO, VALORPEDIDO, NVALORBRUTO, ODOMETRO, TIPONOTA, ACODNATOPE, FATURADO, DOMICILIO,\n"
            "    NVALORCREDITO, ESTACAO_ID, IND_PRES, IND_INTERMED from PEDIDOS where ID = 5;\n"
            "insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO,\n"
            "    VR_DESCONTO, STATUS, AUNIDADE)\n"
            "  select 6, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS,\n"
            "    AUNIDADE from ITEMSPEDIDO where PEDIDO_ID = 5;\n"
            "commit;"));
    }
};

// This station saves a change of a service order while the other one is concluding it: the save
// waits for the conclusion and is refused; the order keeps the conclusion and nothing of the save.
// As installed, a station's reads wait for a row another one is writing: the checks before saving
// read the concluded state. Set to read the last committed version, the checks pass and the write
// of the header meets the other station's change.
TEST_F(CadOrcamentosEstacoesTest, ASaveRacingAConclusionIsRefused)
{
    struct TCaso {
        const char* Nome;
        int Id;
        int Numero;
        QString Transacao;
        QString Espera;
        QString Erro;        // raised
        QString Mensagem;    // or shown
    };
    const TCaso casos[] = {
        {"como instalada", 5, 300, QString(), QStringLiteral("select status from pedidos"),
         QStringLiteral("Não é possível alterar uma ordem de serviço que está aguardando o pagamento"), QString()},
        {"lendo a última versão gravada", 6, 301, QStringLiteral("read_committed,rec_version,wait"),
         QStringLiteral("update pedidos"),
         QString(), QStringLiteral("Registro alterado ou excluído por outro usuário. Atualize os dados e repita a operação.")},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        if (!caso.Transacao.isEmpty()) {
            // The running transaction is closed first, so that the new parameters apply to the one
            // started next. The loop does not set them back, so the case with the installed ones
            // has to run first.
            Connection().IBTransaction1->Commit();
            Connection().IBTransaction1->SetParamsText(caso.Transacao);
            Connection().IBTransaction1->StartTransaction();
        }
        TCadOSController form;
        form.Abrir();
        ASSERT_TRUE(form.CarregarPedido(caso.Numero));
        form.Pedido.Edit();
        form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("ESTA ESTACAO"));

        // Taken before the process starts, so the conclusion cannot finish before the save begins.
        auto trava = std::make_unique<TTravaHistorico>(*database_);
        StationProcess outra(QStringLiteral("concluir"), {database_->ConnectionName(), QString::number(caso.Numero)});
        const QString conexao = outra.ReadLine();
        ASSERT_TRUE(conexao.startsWith(QStringLiteral("CONEXAO "))) << conexao.toStdString();
        // The prefix is 8 characters long, so "CONEXAO 57" yields connection 57. The save may
        // start only once that connection is seen at its pedidos_hist statement.
        ASSERT_TRUE(EsperarComando(*database_, conexao.mid(8).toInt(), QStringLiteral("pedidos_hist")))
            << outra.ReadLine().toStdString();

        const int minha = ConexaoAtual();
        // Salvar blocks this thread, so the lock must be released from another. EXPECT, unlike
        // ASSERT, does not leave the lambda, so the release happens even if the wait fails.
        std::thread soltar([&] {
            EXPECT_TRUE(EsperarComando(*database_, minha, caso.Espera));
            trava->Soltar();
        });
        TModalSeamScope seam;
        bool gravou = false;
        QString erro;
        // An Exception escaping here would destroy a joinable std::thread, which terminates the
        // program.
        try {
            gravou = form.Salvar();
        } catch (const Exception& e) {
            erro = e.Message();
        }
        soltar.join();
        trava->Soltar();
        EXPECT_FALSE(gravou);
        EXPECT_EQ(erro, caso.Erro);
        QStringList mensagens;
        for (const TMessageRequest& mensagem : seam->Messages())
            mensagens << mensagem.Text;
        // The first case is refused by the exception with no message shown, the second by a single
        // message with the error left empty.
        EXPECT_EQ(mensagens, caso.Mensagem.isEmpty() ? QStringList() : QStringList{caso.Mensagem});
        EXPECT_EQ(outra.ReadLine(), QStringLiteral("OK"));
        EXPECT_EQ(outra.Finish(), 0);
        // A null operand makes an SQL concatenation null, hence the coalesce; a stored note would
        // read P/ESTA ESTACAO.
        EXPECT_EQ(Scalar(QStringLiteral("select STATUS || '/' || coalesce(OBSERVACAO, '-') from PEDIDOS where ID = %1")
                             .arg(caso.Id))
                      .toString(),
                  QStringLiteral("P/-"));
        EXPECT_EQ(Journal(caso.Id), QStringList{QStringLiteral("ORDEM DE SERVIÇO CONCLUÍDA")});
    }
}

}  // namespace
