/*
 * Runs the Nexo order controllers without a window against a test database: a test opens a
 * controller, usually loads a stored order by number, changes or prints it, and reads the outcome
 * from the controller's datasets or, with SQL, from the tables. The two can differ, since a change
 * posted to a dataset reaches its table only with the save. Questions and previews raised on the
 * way are answered through the fixture's seam, whose replies are queued before the call that asks.
 * Order number 300 is the PEDIDOS row with ID 5, the key the SQL uses.
 */
#include <QDialog>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "orders/edicoes/CadOrcamentosNexo.h"
#include "products/produtos/dmBaseProdutos.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// The Nexo shop: the wildcard product "99" and service order 300 never printed.
class NexoTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before the script touches rows the base should have made.
        if (HasFatalFailure())
            return;
        // The stock rows may or may not exist already; matching on company, product and sector
        // leaves one quantity of 10 either way. The mark starts at 'N' so the first print has a
        // known value to flip.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (6, '99', 'SERVICO AVULSO', 'UN', '1', '99', 12, '3');
            update PEDIDOS set REIMPRESSAO = 'N' where ID = 5;
            update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              values ('1', '000010', 1, 10) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID);
            update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              values ('1', 'ABC', 1, 10) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO)
              values ('2026-12-01 08:00:00', '1', '000010', 1, 'I', 10, 1);
            update TABPARAM set COD_CLIENTE = 10;
            commit;
        )"));
        // COD_CLIENTE was just changed in TABPARAM, so the settings are loaded after the commit
        // and before a test builds its controller.
        Config().Load();
    }

    // Builds an entry of product type '3' whose typed code and product are the same. The discount
    // keeps the struct's own default; a test that needs one sets it afterwards.
    static TLancamentoNexo Linha(const QString& codigo, double qtde, double preco)
    {
        TLancamentoNexo linha;
        linha.CodigoDigitado = codigo;
        linha.ProdutoId = codigo;
        linha.Descricao = QStringLiteral("LINHA ") + codigo;
        linha.Qtde = qtde;
        linha.Preco = preco;
        linha.TipoProduto = QStringLiteral("3");
        return linha;
    }

    // Lists the items in dataset order as code:quantity, so 2 units of 000010 give "000010:2". The
    // walk moves the cursor and leaves it past the last row.
    static QStringList Linhas(TCustomCadOrcamentosController& form)
    {
        QStringList linhas;
        for (form.Items.First(); !form.Items.Eof(); form.Items.Next())
            linhas << QStringLiteral("%1:%2").arg(form.Items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed())
                          .arg(form.Items.FieldByName(QStringLiteral("QTDE")).AsFloat());
        return linhas;
    }

    // Reads the mark from the table, so a test can tell the stored value from the one in the
    // dataset.
    QString Reimpressao() const { return Scalar(QStringLiteral("select REIMPRESSAO from PEDIDOS where ID = 5")).toString(); }
};

TEST_F(NexoTest, EveryNewOrderTakesTheFixedPlate)
{
    TCadOrcamentosNexoController quote;
    quote.Abrir();
    TCadOSNexoController os;
    os.Abrir();
    for (TCustomCadOrcamentosController* form : std::initializer_list<TCustomCadOrcamentosController*>{&quote, &os}) {
        // Novo is called once over a loaded order and once after a cancelled one; the plate must
        // come out the same both times.
        ASSERT_TRUE(form->CarregarPedido(form == &os ? 300 : 100));
        form->Novo();
        EXPECT_EQ(form->Pedido.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("QKX4821"));
        form->Pedido.Cancel();
        form->Novo();
        EXPECT_EQ(form->Pedido.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("QKX4821"));
    }
    // The last Novo was not cancelled, so os still stands on its new order here.
    EXPECT_FALSE(os.ModoOrcamento);
    EXPECT_EQ(os.Pedido.FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("R"));
}

TEST_F(NexoTest, WildcardsAlwaysAddALineAndZeroDeletesAProductsLine)
{
    TCadOSNexoController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    EXPECT_TRUE(form.LancarItemNexo(Linha(QStringLiteral("99"), 1, 10)));
    // The second 99 gets a line of its own, whereas ABC below goes from 1 to 3 in place.
    EXPECT_TRUE(form.LancarItemNexo(Linha(QStringLiteral("99"), 2, 15)));
    EXPECT_EQ(Linhas(form), (QStringList{"000010:2", "ABC:1", "SRV1:1", "99:1", "99:2"}));
    // An existing product with another quantity edits its line; with zero the line goes.
    EXPECT_TRUE(form.LancarItemNexo(Linha(QStringLiteral("ABC"), 3, 80)));
    // Removing a line returns false, while adding or changing one returns true.
    EXPECT_FALSE(form.LancarItemNexo(Linha(QStringLiteral("000010"), 0, 25.5)));
    EXPECT_EQ(Linhas(form), (QStringList{"ABC:3", "SRV1:1", "99:1", "99:2"}));

    // The Nexo save stores it all, the item discounts included.
    ASSERT_TRUE(form.LancarItemNexo([] {
        TLancamentoNexo linha = Linha(QStringLiteral("SRV1"), 1, 100);
        // SRV1 already has quantity 1, so its line still reads "SRV1:1"; the discount of 10 on a
        // price of 100 shows up as 10 in NVALORDESCIT.
        linha.Desconto = 10;
        return linha;
    }()));
    ASSERT_TRUE(form.Salvar());
    EXPECT_EQ(Column(QStringLiteral("select trim(PRODUTO_ID) || ':' || cast(QTDE as integer) from ITEMSPEDIDO "
                                    "where PEDIDO_ID = 5 order by ITEM_ID")),
              (QStringList{"ABC:3", "SRV1:1", "99:1", "99:2"}));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select NVALORDESCIT from PEDIDOS where ID = 5")).toDouble(), 10);
    // A successful save also closes the order, so further work needs another CarregarPedido.
    EXPECT_TRUE(form.Pedido.IsEmpty());
}

TEST_F(NexoTest, TheItemChecksRefuseWithTheirSentence)
{
    TCadOrcamentosNexoController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(100));
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    struct TCaso {
        double Desconto, Preco, Qtde;
        QString Esperado;
    };
    // Each case breaks one rule and keeps the other values valid, so the sentence can come from
    // that rule alone.
    const std::vector<TCaso> casos = {{101, 10, 1, "Desconto inválido"}, {-1, 10, 1, "Desconto inválido"},
                                      {0, -1, 1, "Preço inválido"}, {0, 10, -1, "Quantidade inválida"}};
    for (const TCaso& caso : casos) {
        TLancamentoNexo linha = Linha(QStringLiteral("000010"), caso.Qtde, caso.Preco);
        linha.Desconto = caso.Desconto;
        try {
            form.CheckItemNexo(produtos, linha);
            // Reached only when CheckItemNexo lets the line pass; the sentence tells which case it
            // was.
            ADD_FAILURE() << caso.Esperado.toStdString();
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), caso.Esperado);
        }
    }
    EXPECT_NO_THROW(form.CheckItemNexo(produtos, Linha(QStringLiteral("000010"), 1, 10)));
}

TEST_F(NexoTest, TwoPrintsToggleTheReprintMark)
{
    TCadOSNexoController form;
    form.Abrir();
    int previas = 0;
    for (const char* esperado : {"S", "N"}) {
        // The order is loaded anew for each print: the mark goes from 'N' to 'S' and back to 'N',
        // in the table and in the dataset alike.
        ASSERT_TRUE(form.CarregarPedido(300));
        seam_->ReplyMessage(QMessageBox::No);  // "Deseja imprimir a cópia?"
        seam_->ReplyDialog([&previas](QDialog&) { ++previas; });
        form.ImprimirOS();
        EXPECT_EQ(Reimpressao(), QLatin1String(esperado));
        EXPECT_EQ(form.Pedido.FieldByName(QStringLiteral("REIMPRESSAO")).AsString(), QLatin1String(esperado));
    }
    EXPECT_EQ(previas, 2);
    EXPECT_FALSE(form.ImprimirTecnica || form.ImprimirViaCliente);
}

TEST_F(NexoTest, APrintWithAPendingChangeIsRefusedAndStoresNothing)
{
    TCadOSNexoController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    form.Pedido.Edit();
    form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("NAO SALVA"));
    // Post changes the dataset only. Without Salvar the row in PEDIDOS keeps its old text, and
    // this difference is the pending change that stops the print.
    form.Pedido.Post();
    form.ImprimirTecnica = true;
    form.ImprimirOS();
    ASSERT_FALSE(seam_->Messages().empty());
    EXPECT_EQ(seam_->Messages().back().Text,
              QStringLiteral("Não é possível imprimir no momento, salve as alterações e tente novamente."));
    // The refusal comes before the preview opens and before the mark is flipped, so it stays 'N'.
    EXPECT_TRUE(seam_->Dialogs().empty());
    EXPECT_EQ(Reimpressao(), QStringLiteral("N"));
    EXPECT_NE(Scalar(QStringLiteral("select coalesce(OBSERVACAO, '') from PEDIDOS where ID = 5")).toString(),
              QStringLiteral("NAO SALVA"));
    // The order keeps its change on screen, and the flags of the refused print are cleared.
    EXPECT_EQ(form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).AsString(), QStringLiteral("NAO SALVA"));
    EXPECT_FALSE(form.ImprimirTecnica);
}

TEST_F(NexoTest, TheHeaderDeliversTheClientsPhone)
{
    TCadOSNexoController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    EXPECT_EQ(form.Pedido.FieldByName(QStringLiteral("AFONE")).AsString(), QStringLiteral("(85) 3333-4444"));
}

}  // namespace
