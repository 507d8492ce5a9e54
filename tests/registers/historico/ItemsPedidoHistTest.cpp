/*
 * Runs the item-history module against four seeded rows spread over two orders and two companies.
 * One test opens an order's history with and without an item, the other checks that an existence
 * query leaves the open data set alone. Rows are counted by walking the cursor to its end, so a
 * check that depends on the current row has to come before a count.
 */
#include "tests/registers/RegistersFixture.h"

#include "platform/rtl/Variants.h"
#include "registers/historico/dmItemsPedidoHist.h"

namespace {

class ItemsPedidoHistTest : public RegistersFixture {
protected:
    QString Seed() const override
    {
        return QStringLiteral(R"(
            insert into ITEMS_PEDIDO_HIST (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, OPERACAO) values (1, 10, 1, '1', 'I');
            insert into ITEMS_PEDIDO_HIST (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, OPERACAO) values (2, 10, 1, '1', 'A');
            insert into ITEMS_PEDIDO_HIST (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, OPERACAO) values (3, 10, 2, '1', 'I');
            insert into ITEMS_PEDIDO_HIST (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, OPERACAO) values (4, 11, 1, '2', 'I');)");
    }

    static int Rows(TItemsPedidoHist& hist)
    {
        int rows = 0;
        for (hist.First(); !hist.Eof(); hist.Next())
            ++rows;
        return rows;
    }
};

TEST_F(ItemsPedidoHistTest, OpensAnOrdersHistoryByItem)
{
    // A null item means no item filter: order 10 has three rows, two for item 1 and one for item
    // 2.
    const struct {
        int pedido;
        QVariant item;
        int rows;
    } cases[] = {{-1, VarNull(), 0}, {10, VarNull(), 3}, {10, 1, 2}, {10, 2, 1}, {10, 3, 0}, {11, VarNull(), 1}};
    TItemsPedidoHist hist;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pedido);
        EXPECT_EQ(hist.OpenByPedido(c.pedido, c.item), c.rows > 0);
        EXPECT_TRUE(hist.GetDataSet().Active());
        EXPECT_EQ(Rows(hist), c.rows);
    }
}

TEST_F(ItemsPedidoHistTest, ExistsItemLeavesTheDataSetAsItWas)
{
    TItemsPedidoHist hist;
    ASSERT_TRUE(hist.OpenByPedido(10, 2));
    EXPECT_TRUE(hist.ExistsItem(10, 1));
    EXPECT_FALSE(hist.ExistsItem(10, 5));
    EXPECT_FALSE(hist.ExistsItem(11, 2));
    // Row 3 is the one row of order 10 with item 2, so reading it here shows that the three
    // queries did not move the cursor.
    EXPECT_EQ(hist.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    EXPECT_EQ(Rows(hist), 1);

    // The current company's rows only.
    EXPECT_TRUE(hist.OpenAll());
    // Row 4 carries company '2' and is left out here, although opening by order 11 does find it.
    EXPECT_EQ(Rows(hist), 3);
}

}  // namespace
