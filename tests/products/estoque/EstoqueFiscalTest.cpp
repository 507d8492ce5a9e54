/*
 * Checks the strategy that keeps physical sectors and their fiscal mirrors together, a mirror
 * being the sector number plus 1000. Each test prepares balances by script or through the
 * strategy, runs an operation on a physical sector and compares the sector, its mirror, the
 * product row and the movements. The product totals follow the fiscal sectors alone, so adding
 * both sides would count the same goods twice. One test uses the strategy that leaves the product
 * totals out, to show which calls still write them.
 */
#include "tests/products/estoque/EstoqueFixture.h"

namespace {

using EstoqueFiscalTest = EstoqueFixture;

// An exit of 2 takes 5 to 3 in the sector, its mirror and the product alike, but the movement is
// repeated only for sector 1. Sectors 2 and 1000 lower their mirrors 1002 and 2000 without a
// movement there.
TEST_F(EstoqueFiscalTest, ExitsMirrorIntoTheFiscalSectorAsTheSectorNumberSays)
{
    auto estoque = Estrategia(true);
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    const struct {
        int setor;
        int espelho;
        QStringList movimentos;  // sectors with a movement
    } cases[] = {{1, 1001, {"1", "1001"}}, {2, 1002, {"2"}}, {1000, 2000, {"1000"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setor);
        // Each case starts again from 5 everywhere and no movements, so the expected 3 does not
        // depend on the order of the cases.
        Exec(QStringLiteral("delete from movestoq; update produtos_estoque set nestoqatual = 5; "
                            "update produtos set nestoqatual = 5; commit;"));
        Connection().IBTransaction1->CommitRetaining();
        estoque->MovimentarEstoque(p, e, Dia(6), -2, c.setor, true, VarNull(), VarNull(), VarNull(), VarNull(),
                                   QStringLiteral("VENDA"), 2, false, 0);
        EXPECT_EQ(Setor(c.setor).section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
        EXPECT_EQ(Setor(c.espelho).section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
        EXPECT_EQ(Produto().section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
        QStringList setores;
        for (const QString& movimento : Movimentos()) {
            EXPECT_TRUE(movimento.startsWith(movimento.section(QLatin1Char('|'), 0, 0) + QStringLiteral("|S|-2|VENDA")));
            setores << movimento.section(QLatin1Char('|'), 0, 0);
        }
        EXPECT_EQ(setores, c.movimentos);
        // Undoes this case's exit so that the next reset does not meet pending changes to the same
        // rows.
        Connection().IBTransaction1->RollbackRetaining();
    }
}

// Entries and exits posted in sector 1 are repeated in 1001, so its blocked quantity ends at 5 - 1
// = 4. The entry in sector 1000 has no counterpart: 2000 stays at zero and gets no movement.
TEST_F(EstoqueFiscalTest, EntriesMirrorOnlyOrdinaryPhysicalSectors)
{
    auto estoque = Estrategia(true);
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    estoque->LancarEntrada(p, e, 1, Dia(4), 5, QStringLiteral("NF-1"), 7, QStringLiteral("COMPRA"), 2);
    estoque->LancarEntrada(p, e, 1000, Dia(4), 4, VarNull(), VarNull(), QStringLiteral("COMPRA"), 2);
    estoque->LancarSaida(p, e, 1, Dia(4), 1, VarNull(), VarNull(), QStringLiteral("DEVOLUCAO"), 2);
    EXPECT_EQ(Setor(1001), QStringLiteral("0|0|4|0"));
    EXPECT_EQ(Setor(2000), QStringLiteral("0|0|0|0"));
    EXPECT_EQ(Movimentos(), (QStringList{QStringLiteral("1|E|5|COMPRA|F"), QStringLiteral("1001|E|5|COMPRA|F"),
                                         QStringLiteral("1000|E|4|COMPRA|F"),
                                         QStringLiteral("1|S|-1|DEVOLUCAO|F"),
                                         QStringLiteral("1001|S|-1|DEVOLUCAO|F")}));
    estoque->DisponibilizarEstoque(p, e, 4, 1);
    EXPECT_EQ(Setor(1), QStringLiteral("4|0|0|0"));
    EXPECT_EQ(Setor(1001), QStringLiteral("4|0|0|0"));
    // The answer is 4 and not 8, although sector 1 and its mirror each hold 4.
    EXPECT_DOUBLE_EQ(estoque->GetEstoqueDisponivel(p, e), 4);
    EXPECT_EQ(estoque->GetSetorPadrao(), 1001);
}

// The first opening of sector 1 writes an initial movement in 1001 as well. Opening sector 1 again
// with 3 starts a new period there, but reaches the mirror as an ordinary entry, taking it from 10
// to 13.
TEST_F(EstoqueFiscalTest, InitialStockOpensTheMirrorWithItsOwnTextAndTotalsCountFiscalSectorsOnly)
{
    auto estoque = Estrategia(true);
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    estoque->InicializarEstoqueSeNecessario(p, e, 1, Dia(1), 10, 2);
    EXPECT_EQ(Movimentos(), (QStringList{QStringLiteral("1|I|10|Estoque Inicial|F"),
                                         QStringLiteral("1001|I|10|Estoque Inicial Ref.: Setor 1|F")}));
    EXPECT_EQ(Setor(1001), QStringLiteral("10|0|0|10"));
    EXPECT_EQ(Produto(), QStringLiteral("10|0|0|10"));
    estoque->_InicializeEstoque(p, e, 3, Dia(2), 1, 2);
    EXPECT_EQ(Movimentos().mid(2), (QStringList{QStringLiteral("1|I|3|Estoque Inicial|F"),
                                                QStringLiteral("1001|E|3|Estoque Inicial Ref.: Setor 1|F")}));
    // Sector 2 is not mirrored by the initialisation: only its fiscal initial column follows, and the
    // product's totals wait for the next synchronisation.
    estoque->_InicializeEstoque(p, e, 6, Dia(2), 2, 2);
    EXPECT_EQ(Setor(2), QStringLiteral("6|0|0|6"));
    EXPECT_EQ(Setor(1002), QStringLiteral("0|0|0|6"));
    EXPECT_EQ(Produto(), QStringLiteral("13|0|0|13"));
    // Commits what the strategy has written before the script updates the same stock rows.
    Connection().IBTransaction1->CommitRetaining();
    Exec(QStringLiteral("update produtos_estoque set nestoqreserv = 2 where acodproduto = '000010' and setor_id in (1, 1001); "
                        "commit;"));
    estoque->SincronizarEstoqueProduto(p, e);
    // Only 1001 and 1002 contribute: the initial column is 13 + 6 = 19, and the reserve is 2
    // although sectors 1 and 1001 hold 2 each.
    EXPECT_EQ(Produto(), QStringLiteral("13|2|0|19"));
    EXPECT_DOUBLE_EQ(estoque->GetEstoqueReservado(p, e), 2);
}

// Taking 3 for order 40 lowers the physical balance from 5 to 2, while in 1001 only the reserve
// falls, from 3 to 0, and the current 5 stays. The product row follows the fiscal side, and the
// order's reservation row remains with quantity 0.
TEST_F(EstoqueFiscalTest, ConsumingAReservationTakesThePhysicalStockAndTheFiscalReserve)
{
    Exec(QStringLiteral(R"(
        update produtos_estoque set nestoqatual = 5 where acodproduto = '000010';
        update produtos_estoque set nestoqreserv = 3 where acodproduto = '000010' and setor_id = 1001;
        update produtos set nestoqatual = 5, nestoqreserv = 3 where id = 1;
        insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('1', '000010', 40, 3);
        commit;
    )"));
    auto estoque = Estrategia(true);
    estoque->MovimentarEstoque(QStringLiteral("000010"), QStringLiteral("1"), Dia(6), -3, 1, false, VarNull(), VarNull(),
                               VarNull(), VarNull(), QStringLiteral("VENDA"), 2, true, 40);
    EXPECT_EQ(Setor(1), QStringLiteral("2|0|0|0"));
    EXPECT_EQ(Setor(1001), QStringLiteral("5|0|0|0"));
    EXPECT_EQ(Produto(), QStringLiteral("5|0|0|0"));
    EXPECT_EQ(Ler(QStringLiteral("select quant from estoq_reserv")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Movimentos().size(), 2);
}

// With product updates switched off, an exit changes the sector from 5 to 3 and leaves the product
// row at zero. LancarEntrada still adds its blocked 2 to the product, and an explicit
// synchronisation then brings in the 3.
TEST_F(EstoqueFiscalTest, ExceptProductsLeavesTheProductTotalsToTheDirectWriters)
{
    auto estoque = Estrategia(false, false);
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    Exec(QStringLiteral("update produtos_estoque set nestoqatual = 5 where acodproduto = '000010' and setor_id = 1; "
                        "commit;"));
    estoque->BaixarDisponivel(p, e, -2, 1, true);
    EXPECT_EQ(Setor(1), QStringLiteral("3|0|0|0"));
    EXPECT_EQ(Produto(), QStringLiteral("0|0|0|0"));
    estoque->LancarEntrada(p, e, 1, Dia(4), 2, VarNull(), VarNull(), QStringLiteral("COMPRA"), 2);
    EXPECT_EQ(Produto(), QStringLiteral("0|0|2|0"));
    estoque->SincronizarEstoqueProduto(p, e);
    EXPECT_EQ(Produto(), QStringLiteral("3|0|2|0"));
}

// The counts are chosen so that each way of adding them differs: the fiscal sectors give 5 + 1 =
// 6, the physical ones 5 + 3 = 8 and all four 14.
TEST_F(EstoqueFiscalTest, ClosingACountTotalsTheFiscalSectorsOnly)
{
    auto estoque = Estrategia(true);
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    estoque->_InicializeEstoque(p, e, 10, Dia(1), 1, 2);
    ASSERT_EQ(Produto().section(QLatin1Char('|'), 0, 0), QStringLiteral("10"));
    // The flag is set in the strategy's own transaction, so the closing sees it without a commit.
    TIBSQL emBalanco(Connection().Database1, Connection().IBTransaction1);
    emBalanco.SetSQL(QStringLiteral("update produtos set lbalanco = 'T' where acodempresa = '1' and acodproduto = '000010'"));
    emBalanco.ExecQuery();
    const struct {
        int setor;
        double contado;
    } contagem[] = {{1, 5}, {1001, 5}, {2, 3}, {1002, 1}};
    for (const auto& c : contagem)
        estoque->SetQuantContada(p, e, c.setor, Dia(9), c.contado);
    estoque->EncerrarBalanco(e, 5);
    for (const auto& c : contagem)
        EXPECT_EQ(Setor(c.setor).section(QLatin1Char('|'), 0, 0), QString::number(c.contado)) << c.setor;
    // What the strategy's own synchronisation gives: the fiscal sectors 1001 and 1002.
    EXPECT_EQ(Produto().section(QLatin1Char('|'), 0, 0), QStringLiteral("6"));
    estoque->SincronizarEstoqueProduto(p, e);
    EXPECT_EQ(Produto().section(QLatin1Char('|'), 0, 0), QStringLiteral("6"));
}

}  // namespace
