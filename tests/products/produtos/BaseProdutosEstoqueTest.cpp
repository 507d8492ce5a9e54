/*
 * Exercises the stock side of TBaseProdutos against a real database. SetUp seeds two products in
 * company 1, and a test then adjusts rows or settings with committed SQL, opens a product by code
 * and calls a stock operation. Outcomes are read in two ways: Erro turns a thrown Exception into
 * its message, and Texto flattens query rows into one string to compare. Settings live in TABPARAM
 * and in a loaded copy, so a change there takes effect after Config().Load().
 */
#include "tests/products/ProductsFixture.h"

#include <QDate>

#include "platform/ib/IBSQL.h"
#include "products/produtos/dmBaseProdutos.h"

namespace {

// "000010" has 5 available in sector 1 (initialised on 10/03/2026) and a row in sector 10; "ABC"
// has a row in sector 1.
class BaseProdutosEstoqueTest : public ProductsFixture {
protected:
    // The base fixture has to run first, because the inserts below rely on the tables and products
    // it prepares.
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // A fatal assertion leaves just the function it is in, so a failure in the base SetUp
        // would otherwise fall through to the script below.
        if (HasFatalFailure())
            return;
        // Sector row, product row and initial movement all agree on 5 units of "000010". The
        // movement's timestamp, 15:00 on 10 March, is what the date tests compare against. The
        // sector 10 and "ABC" rows get no quantities here.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL, NESTOQINICIAL)
              values ('1', '000010', 1, 5, 5);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID) values ('1', '000010', 10);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID) values ('1', 'ABC', 1);
            update PRODUTOS set NESTOQATUAL = 5 where ID = 1;
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, AOBSERVACAO)
              values ('2026-03-10 15:00:00', '1', '000010', 1, 'I', 5, 'Estoque Inicial');
            commit;
        )"));
    }

    // Commits the flag and then reloads the settings. The tests build a new TBaseProdutos after
    // calling this, so the object starts with the new value.
    void VenderSemEstoque(bool permitido)
    {
        Exec(QStringLiteral("update TABPARAM set LVENDERSEMESTOQUE = '%1'; commit;").arg(permitido ? 'T' : 'F'));
        Config().Load();
    }

    // Returns an empty string when the operation finishes, so one comparison covers success and
    // refusal alike. Anything not derived from Exception escapes and fails the test.
    static QString Erro(const std::function<void()>& operacao)
    {
        try {
            operacao();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }

    // Columns are joined with "|" and rows with ";", so two rows of three columns read
    // "10|I|8;1|E|2". The query runs in IBTransaction1 and therefore sees what that transaction
    // has changed but not yet committed. No rows give an empty string.
    static QString Texto(const QString& sql)
    {
        TIBSQL query(Connection().Database1, Connection().IBTransaction1);
        query.SetSQL(sql);
        QStringList rows;
        for (query.ExecQuery(); !query.Eof(); query.Next()) {
            QStringList columns;
            // Nulls are spelled out so that an unset column differs from a blank one in the
            // result.
            for (int i = 0; i < query.Fields().Count(); ++i)
                columns << (query.Fields()[i].IsNull() ? QStringLiteral("null") : query.Fields()[i].AsTrimString());
            rows << columns.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
};

// Runs PodeVender over stock, quantity and setting, then checks how the product type decides
// whether stock is controlled at all.
TEST_F(BaseProdutosEstoqueTest, SellingAsksTheDefaultSectorWithinTheTolerance)
{
    Exec(QStringLiteral("update PRODUTOS set TIPOPRODUTO = '4' where ID = 2; commit;"));
    // With 5 units available, 5.00005 passes because the excess of 0.00005 is within the
    // tolerance, while 5.5 is refused until selling without stock is allowed. "ABC" stays refused
    // with that permission on, so the setting does not override the other conditions.
    const struct {
        const char* produto;
        double quant;
        bool semEstoque;
        bool podeVender;
    } cases[] = {{"000010", 5.00005, false, true}, {"000010", 5.5, false, false}, {"000010", 5.5, true, true},
                 {"SRV1", 1, false, false},        {"ABC", 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.produto) + " " + std::to_string(c.quant));
        VenderSemEstoque(c.semEstoque);
        TBaseProdutos produtos;
        ASSERT_TRUE(produtos.OpenByKey(QString::fromLatin1(c.produto)));
        EXPECT_EQ(produtos.PodeVender(7, c.quant), c.podeVender);
    }
    TBaseProdutos produtos;
    produtos.OpenByKey(QStringLiteral("SRV1"));
    EXPECT_TRUE(produtos.IsServico());
    EXPECT_EQ(produtos.GetEstoqueDisponivel(), 0.0);
    produtos.OpenByKey(QStringLiteral("000010"));
    // The type is changed in edit mode and dropped by Cancel, so the stored row keeps its type. A
    // blank type still controls stock but does not count as a sellable one.
    produtos.Edit();
    produtos.SetTipoProduto(QString());
    EXPECT_TRUE(produtos.ControlaEstoque());
    EXPECT_FALSE(produtos.IsTipoVendavel());
    produtos.Cancel();
}

// BaixaEstoque adds a signed quantity to the sector row: a negative value is an exit, a positive
// one an entry. A refused call must leave the row as it was.
TEST_F(BaseProdutosEstoqueTest, AnExitBeyondTheSectorsStockNamesCodeAndSector)
{
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    // The sector falls to 2 after the product was opened with 5, so refusing an exit of 3 depends
    // on the row's present quantity and not on the one at opening.
    Exec(QStringLiteral("update PRODUTOS_ESTOQUE set NESTOQATUAL = 2 where ACODPRODUTO = '000010' and SETOR_ID = 1; "
                        "commit;"));
    // The cases build on each other and their order matters: 2 stays 2 after the two refusals, an
    // entry of 3 makes 5, and an exit of 5 ends at exactly 0, which is allowed.
    const struct {
        double quant;
        QString erro;
        const char* atual;
    } cases[] = {
        {-3, "Não há estoque suficiente do produto 000010 no setor 1. Verifique o estoque do produto e dos insumos.",
         "2"},
        {0, "BaixaEstoque: Quantidade não pode ser zero", "2"},
        {3, "", "5"},
        {-5, "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quant);
        EXPECT_EQ(Erro([&] { produtos.BaixaEstoque(c.quant); }), c.erro);
        EXPECT_EQ(Texto(QStringLiteral("select nestoqatual from produtos_estoque where acodproduto = '000010' and "
                                       "setor_id = 1")),
                  QString::fromLatin1(c.atual));
    }
    Commit();
    Exec(QStringLiteral("update PRODUTOS set LBALANCO = 'T' where ID = 1; commit;"));
    // Reopening makes the object read the new LBALANCO value. The flag blocks entries as well as
    // reservations, whatever the quantity.
    produtos.OpenByKey(QStringLiteral("000010"));
    EXPECT_EQ(Erro([&] { produtos.BaixaEstoque(1); }), QStringLiteral("Produto em balanço"));
    EXPECT_EQ(Erro([&] { produtos.Reservar(1); }), QStringLiteral("Produto em balanço"));
}

// The product was initialised on 10 March at 15:00. A movement on the 9th at 23:00 is refused,
// while one on the 10th at 08:00 is accepted although it is seven hours earlier than the
// initialisation.
TEST_F(BaseProdutosEstoqueTest, AMovementBeforeTheLastInitialisationDayIsRefused)
{
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    EXPECT_EQ(Erro([&] {
                  produtos.MovimentarEstoqueFornecedor(QStringLiteral("123"), 7, QDateTime(QDate(2026, 3, 9), QTime(23, 0)),
                                                       2, VarNull(), QStringLiteral("COMPRA"));
              }),
              QStringLiteral("Não foi possível movimentar o estoque,\r\nA data de inicialização (10/03/2026) de estoque "
                             "do produto (Código: 000010) é posterior à data da movimentação (09/03/2026)"));
    // The same day passes: only the days are compared.
    EXPECT_EQ(Erro([&] {
                  produtos.MovimentarEstoqueFornecedor(QStringLiteral("123"), 7, QDateTime(QDate(2026, 3, 10), QTime(8, 0)),
                                                       2, VarNull(), QStringLiteral("COMPRA"));
              }),
              QString());
    // The seeded initial movement comes first, with no invoice or supplier, followed by the
    // accepted entry. The refused call left no row behind.
    EXPECT_EQ(Texto(QStringLiteral("select setor_id, atipomov, nqtdemov, anumnota, acodfornecedor from movestoq "
                                   "order by icontador")),
              QStringLiteral("1|I|5|null|null;1|E|2|123|7"));
}

// The other company initialised its stock of the same code later: company 1 checks its own date only.
TEST_F(BaseProdutosEstoqueTest, AnotherCompanysInitialisationDoesNotCount)
{
    // Company 2 starts on 1 April, so 20 March lies between the two companies' dates. It would be
    // refused if the latest initialisation of the code were taken regardless of company.
    Exec(QStringLiteral("insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, "
                        "AOBSERVACAO) values ('2026-04-01 09:00', '2', '000010', 1, 'I', 3, 'Estoque Inicial'); commit;"));
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    EXPECT_EQ(Erro([&] {
                  produtos.MovimentarEstoqueFornecedor(QStringLiteral("124"), 7, QDateTime(QDate(2026, 3, 20), QTime(9, 0)),
                                                       1, VarNull(), QStringLiteral("COMPRA"));
              }),
              QString());
    // Company 1's own date still applies, and the message quotes 10/03/2026 rather than company
    // 2's date.
    EXPECT_EQ(Erro([&] {
                  produtos.MovimentarEstoqueFornecedor(QStringLiteral("125"), 7, QDateTime(QDate(2026, 3, 9), QTime(9, 0)),
                                                       1, VarNull(), QStringLiteral("COMPRA"));
              }),
              QStringLiteral("Não foi possível movimentar o estoque,\r\nA data de inicialização (10/03/2026) de estoque "
                             "do produto (Código: 000010) é posterior à data da movimentação (09/03/2026)"));
}

// With type 'S' the initial quantity goes to sector 10 although the object is working in sector 1.
// The switch is temporary, and later operations must find sector 1 selected again.
TEST_F(BaseProdutosEstoqueTest, InitialStockOfASemiFinishedGoodGoesToItsSectorAndTheSectorComesBack)
{
    // A reserve blocks the initialisation, so the sector rows start from an explicit zero.
    Exec(QStringLiteral("update PRODUTOS set TIPOPRODUTO = 'S' where ID = 1; "
                        "update PRODUTOS_ESTOQUE set NESTOQRESERV = 0; commit;"));
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.DefinirEstoqueInicial(8, QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
    EXPECT_EQ(produtos.GetSetor().toInt(), 1);
    // Sector 1 keeps its 5 units. In sector 10 the 8 become both the current and the initial
    // quantity.
    EXPECT_EQ(Texto(QStringLiteral("select setor_id, nestoqatual, nestoqinicial from produtos_estoque where "
                                   "acodproduto = '000010' and acodempresa = '1' order by setor_id")),
              QStringLiteral("1|5|5;10|8|8"));
    EXPECT_EQ(Texto(QStringLiteral("select setor_id, atipomov, nqtdemov from movestoq where setor_id = 10")),
              QStringLiteral("10|I|8"));

    // Reserved stock refuses the initialisation; a service cannot be initialised.
    Commit();
    // The reserve sits in sector 1 while this product initialises sector 10, so the check is not
    // limited to the sector being written.
    Exec(QStringLiteral("update PRODUTOS_ESTOQUE set NESTOQRESERV = 1 where ACODPRODUTO = '000010' and SETOR_ID = 1; "
                        "commit;"));
    EXPECT_EQ(Erro([&] { produtos.DefinirEstoqueInicial(1, QDateTime::currentDateTime()); }),
              QStringLiteral("Não é possível inicializar o estoque de um produto que tenha produtos reservados.\r"
                             "Recupere os produtos reservados e tente novamente"));
    produtos.OpenByKey(QStringLiteral("SRV1"));
    EXPECT_EQ(Erro([&] { produtos.DefinirEstoqueInicial(1, QDateTime::currentDateTime()); }),
              QStringLiteral("Não é possível inicializar o estoque de um serviço"));
}

// BaixarReserv lowers the reserve by the size of the quantity and leaves the available stock
// alone. It must update the sector row and the product row together, or the two totals drift
// apart.
TEST_F(BaseProdutosEstoqueTest, LoweringTheReserveTakesItFromTheSectorAndTheProductWhateverTheSign)
{
    Exec(QStringLiteral("update PRODUTOS_ESTOQUE set NESTOQRESERV = 3 where ACODPRODUTO = '000010' and SETOR_ID = 1; "
                        "update PRODUTOS set NESTOQRESERV = 3 where ID = 1; commit;"));
    // The object shares database and transaction with Texto, so its changes can be read back
    // without a commit.
    TBaseProdutos produtos(nullptr, Connection().Database1, Connection().IBTransaction1, true, 0);
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.SetSetor(1);
    // From a reserve of 3, lowering by 2 leaves 1, and -1 then takes 1 more and leaves 0. The
    // available 5 does not move in either case.
    const struct {
        double quantidade;
        const char* resultado;  // available|reserved, sector and product alike
    } cases[] = {{2, "5|1"}, {-1, "5|0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantidade);
        produtos.BaixarReserv(c.quantidade);
        EXPECT_EQ(Texto(QStringLiteral("select nestoqatual, nestoqreserv from produtos_estoque where acodproduto = "
                                       "'000010' and setor_id = 1")),
                  QLatin1String(c.resultado));
        EXPECT_EQ(Texto(QStringLiteral("select nestoqatual, nestoqreserv from produtos where id = 1")),
                  QLatin1String(c.resultado));
    }
    // A service holds no stock: nothing moves.
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("SRV1")));
    EXPECT_NO_THROW(produtos.BaixarReserv(1));
}

// The same order is reserved under both values of the setting, which alone decides whether a
// shortage stops it.
TEST_F(BaseProdutosEstoqueTest, SectorsAndOrderReservationsFollowTheShopsSettings)
{
    // Order 40 asks for 7 units of a product that has 5, so reserving it always runs into the
    // shortage.
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (40, 1, 'R', 'A', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (1, 40, '000010', 7, 'E');
        commit;
    )"));
    VenderSemEstoque(true);
    TBaseProdutos produtos(nullptr, Connection().Database1, Connection().IBTransaction1, true, 0);
    // A sector of -1 resolves to the default sector, 1 here, whereas a null sector is an error.
    produtos.SetSetor(-1);
    EXPECT_EQ(produtos.GetSetor().toInt(), 1);
    EXPECT_EQ(Erro([&] { produtos.SetSetor(VarNull()); }), QStringLiteral("Setor inválido"));
    // Selling without stock is allowed: the check is not passed on and 7 of 5 are reserved.
    produtos.ReservarPeloPedido(40, true, false);
    // Reserving moves units from available to reserved: 5 - 7 gives -2 available and 7 reserved.
    EXPECT_EQ(Texto(QStringLiteral("select nestoqatual, nestoqreserv from produtos_estoque where acodproduto = "
                                   "'000010' and setor_id = 1")),
              QStringLiteral("-2|7"));
    // Cancelling removes the reservation rows, so the second half starts with none left for the
    // order.
    produtos.CancelarReservasDoPedido(40);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from estoq_reserv")), QStringLiteral("0"));

    VenderSemEstoque(false);
    // A new object is built after the setting changes. The call is identical to the one that
    // succeeded above, and now the shortage raises an error.
    TBaseProdutos controlado(nullptr, Connection().Database1, Connection().IBTransaction1, true, 0);
    EXPECT_THROW(controlado.ReservarPeloPedido(40, true, false), EEstoqueError);
    // A single reservation carries no order: the strategy refuses it.
    ASSERT_TRUE(controlado.OpenByKey(QStringLiteral("000010")));
    EXPECT_THROW(controlado.Reservar(1), EEstoqueError);
}

}  // namespace
