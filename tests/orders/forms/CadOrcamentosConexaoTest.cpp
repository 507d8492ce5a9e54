#include <thread>

#include "tests/orders/DuasEstacoes.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/support/TcpProxy.h"

namespace {

// The orders' shop reached through the server over a network the test can cut: a relay between
// the station and the server.
class CadOrcamentosConexaoTest : public CadOrcamentosFixture {
protected:
    CadOrcamentosConexaoTest() : rede_(3050) { servidor_ = QStringLiteral("127.0.0.1/%1").arg(rede_.Port()); }

    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
        CadOrcamentosFixture::SetUp();
    }

    TcpProxy rede_;
};

// The network breaks while a new quote is being saved, after its header and items were written:
// the clerk reads in Portuguese that the connection was lost and nothing was saved, nothing of the
// quote is stored, and the next save connects again and stores it whole; after another break, the
// next load of an order works as well.
TEST_F(CadOrcamentosConexaoTest, AConnectionLostInTheMiddleOfASaveLeavesNothingAndTheNextSaveWorks)
{
    TCustomCadOrcamentosController form;
    int gravado = 0;
    form.Tela.PedidoGravado = [&](int numero) { gravado = numero; };
    form.Abrir();
    form.Novo();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("000010"), 2, 25.5, QStringLiteral("1"));
    AddItem(form, QStringLiteral("SRV1"), 1, 59.5, QStringLiteral("3"));

    // The save stops at its journal, after the quote's rows; then the cable is pulled.
    TTravaHistorico trava(*database_);
    const int minha = ConexaoAtual();
    std::thread cortar([&] {
        EXPECT_TRUE(EsperarComando(*database_, minha, QStringLiteral("pedidos_hist")));
        rede_.Cut();
    });
    bool gravou = true;
    QString erro;
    try {
        gravou = form.Salvar();
    } catch (const Exception& e) {
        gravou = false;
        erro = UserMessage(e);
    }
    cortar.join();
    trava.Soltar();
    EXPECT_FALSE(gravou);
    QStringList mensagens;
    for (const TMessageRequest& mensagem : seam_->Messages())
        mensagens << mensagem.Text;
    if (!erro.isEmpty())
        mensagens << erro;
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "A conexão com o banco de dados foi perdida e a operação não foi concluída: nada dela foi "
                             "gravado. Verifique a rede e repita a operação.")});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from PEDIDOS where ID > 10")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEMSPEDIDO where PEDIDO_ID > 10")).toInt(), 0);

    // The clerk saves again: the station connects again and the quote is stored whole.
    ASSERT_TRUE(form.Salvar());
    ASSERT_GT(gravado, 0);
    EXPECT_EQ(Column(QStringLiteral("select i.PRODUTO_ID from ITEMSPEDIDO i join PEDIDOS p on p.ID = i.PEDIDO_ID "
                                    "where p.NUMERO = %1 and p.TIPO = 'X' order by i.ITEM_ID").arg(gravado)),
              (QStringList{"000010", "SRV1"}));

    // Another break while the window stands idle: the next load connects again and works, the
    // clerk meets no error.
    rede_.Cut();
    ASSERT_TRUE(form.CarregarPedido(gravado));
    EXPECT_EQ(form.Items.RecordCount(), 2);
}

}  // namespace
