/*
 * Checks how TTabelaPrecos loads a product's prices from a real test database and hands them out
 * through its getters. Load tells whether the product was found, and the getters then answer for
 * the latest call. The connection and the products come from ProductsFixture. The last test
 * replaces the stored procedure behind the prices to see how its flag is read in several column
 * types.
 */
#include "tests/products/ProductsFixture.h"

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "products/precos/uTabelaPrecos.h"

namespace {

using TabelaPrecosTest = ProductsFixture;

TEST_F(TabelaPrecosTest, LoadsOneProductAfterAnotherAndReadsZeroWhenMissed)
{
    // The same object serves all the cases, and their order matters: the unknown code follows a
    // product with all six prices filled, so any price left over from the earlier Load would show
    // up as non-zero.
    TTabelaPrecos tabela(Connection().Database1, Connection().IBTransaction1);
    const struct {
        QString codigo;
        bool achou;
        double venda, liquido, a, b, atacadoAP, atacadoAV;
    } cases[] = {{"000010", true, 25.5, 24, 23, 22, 21, 20},
                 {"NADA", false, 0, 0, 0, 0, 0, 0},
                 {"SRV1", true, 50, 0, 0, 0, 0, 0},
                 {"000099", true, 15, 0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toStdString());
        EXPECT_EQ(tabela.Load(c.codigo), c.achou);
        EXPECT_DOUBLE_EQ(tabela.GetPrecoVenda(), c.venda);
        EXPECT_DOUBLE_EQ(tabela.GetPrecoVendaLiq(), c.liquido);
        EXPECT_DOUBLE_EQ(tabela.GetPrecoA(), c.a);
        EXPECT_DOUBLE_EQ(tabela.GetPrecoB(), c.b);
        EXPECT_DOUBLE_EQ(tabela.GetPrecoAtacadoAP(), c.atacadoAP);
        EXPECT_DOUBLE_EQ(tabela.GetPrecoAtacadoAV(), c.atacadoAV);
        EXPECT_FALSE(tabela.GetETabela());
    }
}

// A code registered in both companies: each company reads its own row's prices; without a company
// the lowest company code answers, as before.
TEST_F(TabelaPrecosTest, EachCompanyReadsItsOwnPrices)
{
    const struct {
        QString empresa;
        double venda;
    } cases[] = {{"1", 80}, {"2", 81}, {"", 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empresa.toStdString());
        // The company goes in through the constructor, so each case builds its own object.
        TTabelaPrecos tabela(Connection().Database1, Connection().IBTransaction1, c.empresa);
        ASSERT_TRUE(tabela.Load(QStringLiteral("ABC")));
        EXPECT_DOUBLE_EQ(tabela.GetPrecoVenda(), c.venda);
    }
    // A given company is a strict limit: the search must fail rather than fall back to another
    // company's row.
    TTabelaPrecos outra(Connection().Database1, Connection().IBTransaction1, QStringLiteral("2"));
    EXPECT_FALSE(outra.Load(QStringLiteral("000010")));  // company 1's product only
}

// The shops' databases give the price-table flag as the text "T"/"F"; a Boolean reads as well.
TEST_F(TabelaPrecosTest, PriceTableFlagAsTextOrBoolean)
{
    // Builds a script that redefines the price procedure with the flag's type and value. The
    // terminator is switched to ^ so that the semicolons in the body do not end the statement
    // early. The value is pasted as SQL text, which is why the text cases bring their own quotes.
    const auto procedimento = [](const char* tipo, const char* valor) {
        return QStringLiteral(
                   "set term ^ ;\n"
                   "create or alter procedure SP_GET_PRECOS_PRODUTO (ACODPRODUTO varchar(14), ACODEMPRESA varchar(2) = null)\n"
                   "returns (NPRECOVENDA double precision, NPRECOVENDALIQ double precision, NPRECO_A double precision,\n"
                   "  NPRECO_B double precision, NPRECOATACADO_AP double precision, NPRECOATACADO_AV double precision,\n"
                   "  E_TABELA %1)\n"
                   "as begin\n"
                   "  NPRECOVENDA = 9.9; E_TABELA = %2; suspend;\n"
                   "end^\n"
                   "set term ; ^\n"
                   "commit;\n")
            .arg(QLatin1String(tipo), QLatin1String(valor));
    };
    {
        // The schema's own procedure: no price table, "F".
        TTabelaPrecos tabela(Connection().Database1, Connection().IBTransaction1);
        // Has to run before the loop, which replaces this procedure for the rest of the test.
        ASSERT_TRUE(tabela.Load(QStringLiteral("000010")));
        EXPECT_FALSE(tabela.GetETabela());
    }
    // The letter's case does not matter, as 't' shows, and a null flag reads as false.
    const struct {
        const char* tipo;
        const char* valor;
        bool eTabela;
    } cases[] = {{"char(1)", "'T'", true},     {"char(1)", "'F'", false},  {"varchar(1)", "'t'", true},
                 {"char(1)", "null", false},   {"boolean", "true", true},  {"boolean", "false", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.valor);
        Exec(procedimento(c.tipo, c.valor));
        // A station connecting after the change, as at a shop whose database declares it so.
        auto db = database_->Connect();
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(db.get());
        transaction.StartTransaction();
        {
            // The inner block destroys the table before the commit, while the connection and
            // transaction it was given still exist.
            TTabelaPrecos tabela(db.get(), &transaction);
            ASSERT_TRUE(tabela.Load(QStringLiteral("000010")));
            // The fixture's price for this product is 25.5, so reading 9.9 proves that the
            // redefined procedure answered.
            EXPECT_DOUBLE_EQ(tabela.GetPrecoVenda(), 9.9);
            EXPECT_EQ(tabela.GetETabela(), c.eTabela);
        }
        // Ends this station's work before the next turn redefines the procedure.
        transaction.Commit();
    }
}

}  // namespace
