/*
 * Checks the money rules of an order: the net and gross value of an item, the order total, and the
 * values the client situation shows for a saved order. The item functions read the data set's
 * current fields, so most cases set them in an open edit and never save. Rounding follows the
 * loaded company configuration, which has to be loaded again after its table changes. Shared
 * vehicle plates are checked here as well.
 */
#include "core/config/Config.h"
#include "orders/model/dmPedidos.h"
#include "orders/model/dmPedidos_Items.h"
#include "orders/model/uPlacas.h"
#include "orders/model/uValorItem.h"
#include "platform/rtl/Variants.h"
#include "registers/situacaocliente/dmSituacaoCliente.h"
#include "tests/orders/OrdersFixture.h"

class ValorItemTest : public OrdersFixture {};

TEST_F(ValorItemTest, SurchargeOrDiscountByTheRowsLetter)
{
    TPedidos_Items items;
    ASSERT_TRUE(items.OpenPedido(1, 1));
    items.Edit();
    items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(2);
    items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(10);
    items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(5);
    struct Caso {
        const char* letra;
        double liquido;
    };
    // The base is 2 x 10 = 20 and 5 % of it is 1: "A" adds it for 21, "D" takes it off for 19, and
    // an empty letter counts as a discount.
    for (const Caso& caso : {Caso{"A", 21.0}, Caso{"D", 19.0}, Caso{"", 19.0}}) {
        items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QString::fromUtf8(caso.letra));
        EXPECT_DOUBLE_EQ(CalcValorLiquidoItem(items.GetDataSet()), caso.liquido) << caso.letra;
    }
    // The gross to the cent by the company's rounding, less the calculator's discount: 3 x 3,333 is
    // cut under "T" and rounded under any other letter; 10 % of 9,999 is 1,00 within the cut's tolerance.
    items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(3);
    items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(3.333);
    struct Metodo {
        const char* letra;
        double bruto, liquidoSem, liquidoDez;
    };
    // ACRESCIMO_DESCONTO is still empty from the loop above, so the 10 % is a discount: 9.99 -
    // 1.00 = 8.99 under "T" and 10.00 - 1.00 = 9.00 under the others.
    for (const Metodo& metodo : {Metodo{"T", 9.99, 9.99, 8.99}, Metodo{"A", 10.00, 10.00, 9.00}, Metodo{"N", 10.00, 10.00, 9.00}}) {
        SCOPED_TRACE(metodo.letra);
        Exec(QStringLiteral("update TABPARAM set METODO_ARRED = '%1'; commit;").arg(QLatin1String(metodo.letra)));
        // The update changes only the table; without this load the calculation would keep the
        // previous letter.
        Config().Load();
        items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(0);
        EXPECT_DOUBLE_EQ(CalcValorBrutoItem(items.GetDataSet()), metodo.bruto);
        EXPECT_DOUBLE_EQ(CalcValorLiquidoItem(items.GetDataSet()), metodo.liquidoSem);
        items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(10);
        EXPECT_DOUBLE_EQ(CalcValorLiquidoItem(items.GetDataSet()), metodo.liquidoDez);
    }
    items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(0);
    // 0,75 x 1,333 is 0,99975: one cent rule for every place an order shows, 1,00.
    items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(0.75);
    items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(1.333);
    // The configuration still holds "N", the last letter of the loop, so this case runs under
    // rounding.
    EXPECT_DOUBLE_EQ(CalcValorLiquidoItem(items.GetDataSet()), 1.0);
    // The field values were only working input, so the edit is discarded and the item's row stays
    // as it was.
    items.Cancel();
}

TEST(ValorTotal, TheItemDiscountsAreCountedOnce)
{
    // Items 240,00 gross with 24,00 off: VALORPEDIDO 216,00; freight 10,00 and IPI 4,50 on top.
    EXPECT_DOUBLE_EQ(CalcValorTotalPedido(216.0, 10.0, 4.5), 230.5);
    EXPECT_DOUBLE_EQ(CalcValorTotalPedido(0.1 + 0.2, 0, 0), 0.3);
}

TEST(Placas, SharedPlates)
{
    // Letter case, the hyphen and surrounding spaces do not matter, but the rest must match in
    // full: "XXX9998" differs in one digit and is refused.
    for (const char* placa : {"XXX9999", "xxx-9999", " QKX4821 "})
        EXPECT_TRUE(IsPlacaCompartilhada(QString::fromUtf8(placa))) << placa;
    for (const char* placa : {"ABC1234", "", "XXX9998"})
        EXPECT_FALSE(IsPlacaCompartilhada(QString::fromUtf8(placa))) << placa;
}

// The client situation lists the pending orders saved through the order model with their value and note.
TEST_F(ValorItemTest, ClientSituationShowsAnOrderSavedHere)
{
    {
        // The inner scope destroys the order model before the situation opens, so the situation
        // can only show what was committed.
        TPedidos pedidos;
        ASSERT_TRUE(pedidos.OpenByKey(1));
        pedidos.Edit();
        pedidos.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("CLIENTE AGUARDA"));
        pedidos.Save();
        TPedidos_Items& items = *pedidos.Items();
        items.First();
        items.Edit();
        items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(10);
        items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QStringLiteral("D"));
        items.Save();
        Commit();
    }
    TdmSituacaoCliente situacao;
    // The client and the reference date are set before AbrirPedidos opens the queries; client 12
    // is the one on order 1.
    situacao.Cliente = 12;
    situacao.Hoje = QDate(2026, 12, 16);
    situacao.AbrirPedidos();
    ASSERT_TRUE(situacao.qryPedidos.Locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(situacao.qryPedidos.FieldByName(QStringLiteral("OBSERVACOES")).AsString(), QStringLiteral("CLIENTE AGUARDA"));
    EXPECT_DOUBLE_EQ(situacao.qryPedidos.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat(), 105.5);
    ASSERT_TRUE(situacao.qryItensPedido.Active());
    ASSERT_TRUE(situacao.qryItensPedido.Locate(QStringLiteral("PRODUTO_ID"), QStringLiteral("000010")));
    EXPECT_DOUBLE_EQ(situacao.qryItensPedido.FieldByName(QStringLiteral("VALOR_UNIT")).AsFloat(), 25.5);
    // VALOR_UNIT stays the price before discount, while TOTAL is net: 2 x 25.50 = 51.00, less 10 %
    // (5.10), gives 45.90.
    EXPECT_DOUBLE_EQ(situacao.qryItensPedido.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 45.9);
}
