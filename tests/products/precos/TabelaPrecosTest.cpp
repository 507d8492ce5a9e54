#include "tests/products/ProductsFixture.h"

#include "products/precos/uTabelaPrecos.h"

namespace {

using TabelaPrecosTest = ProductsFixture;

TEST_F(TabelaPrecosTest, LoadsOneProductAfterAnotherAndReadsZeroWhenMissed)
{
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

}  // namespace
