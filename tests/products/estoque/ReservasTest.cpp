/*
 * Runs the stock strategy's reservation calls on a test database and reads the result back as
 * text. A reservation moves a quantity from available to reserved in the sector and in the
 * product's total, and for an order, which has a positive id, it also keeps a row in ESTOQ_RESERV.
 * Setor and Produto list available first and reserved second, so "1|2|0|0" is 1 available and 2
 * reserved. What Exec commits survives a rollback; what a strategy call writes in the fixture's
 * transaction stays open until RollbackRetaining undoes it.
 */
#include <functional>
#include <vector>

#include "tests/products/estoque/EstoqueFixture.h"

namespace {

// Orders of company 1 (station 3 on the order) and the stock: "000010" has 3 available in
// sector 1, "ABC" 10; company 2 keeps its own "ABC" with 10 as well.
class ReservasTest : public EstoqueFixture {
protected:
    void SetUp() override
    {
        EstoqueFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The update of 'ABC' names no company, so it also fills the row just inserted for company
        // 2. The commit lets other connections see the data, which the test with two stations
        // needs, and keeps it out of reach of the rollbacks between cases.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID) values ('2', 'ABC', 1);
            update PRODUTOS_ESTOQUE set NESTOQATUAL = 3 where ACODPRODUTO = '000010' and SETOR_ID = 1;
            update PRODUTOS_ESTOQUE set NESTOQATUAL = 10 where ACODPRODUTO = 'ABC' and SETOR_ID = 1;
            update PRODUTOS set NESTOQATUAL = 3 where ID = 1;
            update PRODUTOS set NESTOQATUAL = 10 where ID in (2, 5);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, ESTACAO_ID) values (40, 1, 'R', 'A', '1', 3);
            commit;
        )"));
    }

    // The message of an EEstoqueError; any other error is named as such.
    static QString ErroDeEstoque(const std::function<void()>& operacao)
    {
        // The stock error is caught ahead of the general one, so only it comes back without a
        // prefix. An empty text means that the operation raised neither.
        try {
            operacao();
        } catch (const EEstoqueError& e) {
            return e.Message();
        } catch (const Exception& e) {
            return QStringLiteral("outro erro: ") + e.Message();
        }
        return QString();
    }

    // "pedido|estacao|quant" of every reservation row.
    QStringList Reservas()
    {
        // Each row reads as product, order, station and quantity: "000010|40|3|5" is 5 units held
        // for order 40 at station 3. A missing station shows as the word null.
        return Ler(QStringLiteral("select acodproduto, pedido_id, sestacao, quant from estoq_reserv "
                                  "order by acodproduto, pedido_id"));
    }
};

// One arg call fills both %1 places, because QString replaces each occurrence of the lowest
// marker. The first line is common to the errors of _Reservar; the second gives the reason.
const QString kSemEstoque = QStringLiteral(
    "Ocorreu um erro tentando reservar o estoque do produto 000010 pedido id %1\r\nNão foi possível reservar a "
    "quantidade solicitada do produto 000010 no setor 1 pedido id %1 porque não há quantidade suficiente no estoque ou "
    "o registro não foi encontrado");

// The cases fix these rules: with exigir a shortage refuses and moves nothing, without it the
// stock goes negative (3 - 5 = -2); a zero quantity writes no row; a negative id, used for
// requisitions, moves the columns but writes no row; id 0 is refused before anything moves.
TEST_F(ReservasTest, ReservingMovesAvailableToReservedAndKeepsTheOrdersRow)
{
    const struct {
        const char* caso;
        double quant;
        int pedido;
        bool exigir;
        // State expected after the call and before the rollback. Order 99 shows that the columns
        // move ahead of the row: the stock already reads 2|1 when the insert into ESTOQ_RESERV
        // fails, so a caller must roll back after an error.
        QString erro, setor, produto;
        QStringList reservas;
    } cases[] = {
        {"sem estoque, exigindo", 5, 40, true, kSemEstoque.arg(40), "3|0|0|0", "3|0|0|0", {}},
        {"sem estoque, sem exigir", 5, 40, false, "", "-2|5|0|0", "-2|5|0|0", {"000010|40|3|5"}},
        {"quantidade zero", 0, 40, false, "", "3|0|0|0", "3|0|0|0", {}},
        {"requisição", 2, -7, true, "", "1|2|0|0", "1|2|0|0", {}},
        {"pedido zero", 2, 0, false,
         "Ocorreu um erro tentando reservar o estoque do produto 000010 pedido id 0\r\nPedido_ID não pode ser zero",
         "3|0|0|0", "3|0|0|0", {}},
        {"pedido inexistente", 1, 99, false,
         "Ocorreu um erro tentando reservar o estoque do produto 000010 pedido id 99\r\n_Reservar: Não foi possível "
         "inserir registro na tabela ESTOQ_RESERV",
         "2|1|0|0", "2|1|0|0", {}},
    };
    auto estoque = Estrategia();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ErroDeEstoque([&] {
                      estoque->_Reservar(QStringLiteral("000010"), QStringLiteral("1"), c.quant, 1, c.pedido, c.exigir);
                  }),
                  c.erro);
        EXPECT_EQ(Setor(1), c.setor);
        EXPECT_EQ(Produto(), c.produto);
        EXPECT_EQ(Reservas(), c.reservas);
        // Puts the stock back to 3 for the next case. Retaining keeps the transaction open, so the
        // one strategy made before the loop can go on using it.
        Connection().IBTransaction1->RollbackRetaining();
    }
}

// Two connections reserve the same product for the same order. The later one is refused while the
// other is uncommitted, and its retry must add to the existing row, 2 + 3 = 5, not create a second
// one.
TEST_F(ReservasTest, TwoStationsReservingForOneOrderMeetAndEndInOneRow)
{
    // Members are destroyed in reverse order of declaration: the strategy first, then the
    // transaction and the connection it holds plain pointers to. Keep them in this order.
    struct Estacao {
        std::unique_ptr<TIBDatabase> database;
        TIBTransaction transaction;
        IEstoquePtr estoque;
    };
    Estacao a, b;
    for (Estacao* estacao : {&a, &b}) {
        estacao->database = database_->Connect();
        estacao->transaction.SetDefaultDatabase(estacao->database.get());
        estacao->transaction.SetParamsText(DefaultSessionParams());
        estacao->transaction.StartTransaction();
        estacao->estoque = TEstoqueFactory::CreateEstoque(estacao->database.get(), &estacao->transaction, true, true,
                                                          false);
    }
    auto reservar = [](Estacao& estacao, double quant) {
        return ErroDeEstoque(
            [&] { estacao.estoque->_Reservar(QStringLiteral("ABC"), QStringLiteral("1"), quant, 1, 40, true); });
    };
    EXPECT_EQ(reservar(a, 2), QString());
    // Station a has reserved the product but not committed, so the attempt of b conflicts with it
    // and comes back as the in-use message.
    EXPECT_EQ(reservar(b, 3), QStringLiteral("Ocorreu um erro tentando reservar o estoque do produto ABC pedido id 40\r\n")
                                  + MensagemEstoqueEmUso(QStringLiteral("ABC")));
    // Station b starts again only after a has committed, so its new transaction begins with the
    // row of a already in place.
    b.transaction.Rollback();
    a.transaction.Commit();
    b.transaction.StartTransaction();
    EXPECT_EQ(reservar(b, 3), QString());
    b.transaction.Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from estoq_reserv")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select quant from estoq_reserv where acodproduto = 'ABC' and pedido_id = 40"))
                  .toDouble(),
              5.0);
    EXPECT_EQ(Scalar(QStringLiteral("select nestoqreserv from produtos_estoque where acodempresa = '1' and "
                                    "acodproduto = 'ABC' and setor_id = 1")).toDouble(), 5.0);
}

// In ReservarPeloPedido the second argument plays the part of exigir and the third limits each
// reservation to what the sector has available.
TEST_F(ReservasTest, ReservingAnOrderTakesItsRegularStockItemsOnly)
{
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, LFATURADO) values (41, 2, 'R', 'C', '1', 'F');
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, LFATURADO) values (42, 3, 'R', 'P', '1', 'T');
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, LFATURADO) values (43, 4, 'R', 'P', '1', 'F');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (1, 40, '000010', 5, 'E');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (2, 40, 'ABC', 1, 'C');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (3, 40, 'SRV1', 1, 'E');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (4, 41, 'ABC', 1, 'E');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (5, 42, 'ABC', 1, 'E');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (6, 43, 'ABC', 4, 'E');
        update PRODUTOS_ESTOQUE set NESTOQATUAL = 2 where ACODPRODUTO = '000010' and SETOR_ID = 1;
        insert into REQUISICOES (ID, ACODEMPRESA) values (-5, '1');
        insert into REQUISICOES_ITEMS (ID, REQUISICAO_ID, ACODPRODUTO, QTDE_ATENDIDA) values (1, -5, 'ABC', 1.5);
        commit;
    )"));
    auto estoque = Estrategia();
    // Limited: 2 of the 5 asked; the cancelled item, the service, the cancelled and the invoiced
    // orders give nothing.
    for (int pedido : {40, 41, 42})
        estoque->ReservarPeloPedido(pedido, true, true);
    // The smaller of 5 asked and 2 available is reserved. Having exigir set does not refuse this,
    // although 3 units stay uncovered.
    EXPECT_EQ(Setor(1), QStringLiteral("0|2|0|0"));
    EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("10|0|0|0"));
    EXPECT_EQ(Reservas(), QStringList{QStringLiteral("000010|40|3|2")});
    // Not limited: the whole quantity, once even though company 2 keeps a product of that code.
    estoque->ReservarPeloPedido(43, true, false);
    // 10 - 4 = 6 available and 4 reserved. Matching the product by code alone would also meet
    // company 2's 'ABC' and could reserve the item twice, giving 8.
    EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("6|4|0|0"));
    EXPECT_EQ(Produto(QStringLiteral("ABC")), QStringLiteral("6|4|0|0"));
    EXPECT_EQ(Ler(QStringLiteral("select nestoqatual, nestoqreserv from produtos_estoque where acodempresa = '2' and "
                                 "acodproduto = 'ABC'")),
              QStringList{QStringLiteral("10|0")});
    // A requisition moves the columns and writes no row.
    estoque->ReservarPeloPedido(-5, true, false);
    // The requisition's 1.5 is added to what order 43 holds: 6 - 1.5 = 4.5 and 4 + 1.5 = 5.5.
    EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("4.5|5.5|0|0"));
    EXPECT_EQ(Reservas(), (QStringList{QStringLiteral("000010|40|3|2"), QStringLiteral("ABC|43|null|4")}));
    EXPECT_EQ(Mensagem([&] { estoque->ReservarPeloPedido(0, true, true); }),
              QStringLiteral("pPedidoId não pode ser zero"));
}

// A product the order already has a row of adds to it; a product it has none of gets one row, which
// its later items add to.
TEST_F(ReservasTest, ReservingAnOrderAddsToItsRowsAndMakesOneForEachNewProduct)
{
    // The order already holds 1 of 'ABC', and the sector is set to 9|1 to agree. '000010' appears
    // in two items with 'ABC' between them, so the row made for the first must be found again by
    // the last.
    Exec(QStringLiteral(R"(
        insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, SESTACAO, QUANT, PEDIDO_ID) values ('1', 'ABC', 3, 1, 40);
        update PRODUTOS_ESTOQUE set NESTOQATUAL = 9, NESTOQRESERV = 1 where ACODEMPRESA = '1' and ACODPRODUTO = 'ABC'
          and SETOR_ID = 1;
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (1, 40, '000010', 1, 'E');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (2, 40, 'ABC', 2, 'E');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (3, 40, '000010', 2, 'E');
        commit;
    )"));
    auto estoque = Estrategia();
    estoque->ReservarPeloPedido(40, true, false);
    // '000010' gets one row of 1 + 2 = 3, and 'ABC' grows from 1 to 3. Taking '000010' down to
    // exactly 0 is not a shortage, even with exigir set.
    EXPECT_EQ(Reservas(), (QStringList{QStringLiteral("000010|40|3|3"), QStringLiteral("ABC|40|3|3")}));
    EXPECT_EQ(Setor(1), QStringLiteral("0|3|0|0"));
    EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("7|3|0|0"));
}

// A limit that simply took the smaller of asked and available would give min(5, -2) = -2, a
// negative reservation that raises the available stock to 0. The limited quantity must stop at
// zero instead, and neither value of exigir may turn that into an error.
TEST_F(ReservasTest, ALimitedReservationOfASectorAtOrBelowZeroReservesNothing)
{
    Exec(QStringLiteral(R"(
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (1, 40, '000010', 5, 'E');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS) values (2, 40, 'ABC', 3, 'E');
        update PRODUTOS_ESTOQUE set NESTOQATUAL = -2 where ACODEMPRESA = '1' and ACODPRODUTO = '000010' and SETOR_ID = 1;
        update PRODUTOS_ESTOQUE set NESTOQATUAL = 0 where ACODEMPRESA = '1' and ACODPRODUTO = 'ABC' and SETOR_ID = 1;
        commit;
    )"));
    auto estoque = Estrategia();
    for (bool exigir : {false, true}) {
        SCOPED_TRACE(exigir);
        estoque->ReservarPeloPedido(40, exigir, true);
        EXPECT_EQ(Setor(1), QStringLiteral("-2|0|0|0"));
        EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("0|0|0|0"));
        EXPECT_TRUE(Reservas().isEmpty());
    }
}

// BaixarReservado takes the quantity as a negative number and lowers only the reserved side, since
// reserving has already lowered the available one: 3|0 becomes 1|2 and then 1|0.
TEST_F(ReservasTest, ConsumingAReservationLowersTheSectorTheProductAndTheOrdersRow)
{
    auto estoque = Estrategia();
    estoque->_Reservar(QStringLiteral("000010"), QStringLiteral("1"), 2, 1, 40, true);
    ASSERT_EQ(Reservas(), QStringList{QStringLiteral("000010|40|3|2")});
    estoque->BaixarReservado(QStringLiteral("000010"), QStringLiteral("1"), -2, 1, 40);
    EXPECT_EQ(Setor(1), QStringLiteral("1|0|0|0"));
    EXPECT_EQ(Produto(), QStringLiteral("1|0|0|0"));
    // The order's row stays with quantity 0; only cancelling deletes it.
    EXPECT_EQ(Reservas(), QStringList{QStringLiteral("000010|40|3|0")});
    // Without an order only the columns move.
    estoque->_Reservar(QStringLiteral("ABC"), QStringLiteral("1"), 4, 1, -7, true);
    // Order 0 is accepted here, unlike in _Reservar: the reservation gives 6|4 and consuming 3
    // leaves 6|1.
    estoque->BaixarReservado(QStringLiteral("ABC"), QStringLiteral("1"), -3, 1, 0);
    EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("6|1|0|0"));
    // An order that reserved nothing of the product has no row to lower.
    Exec(QStringLiteral("insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (41, 2, 'R', 'A', '1'); "
                        "commit;"));
    // The sector still has 1 reserved, so the quantity would fit; the call fails because order 41
    // has no row of 'ABC'.
    EXPECT_EQ(Mensagem([&] { estoque->BaixarReservado(QStringLiteral("ABC"), QStringLiteral("1"), -1, 1, 41); }),
              QStringLiteral("Não foi possível baixar os reservados porque o registro não foi encontrado"));
}

// Each of the order's rows gives its quantity back to the sector and the product, here '000010'
// from 1|2 to 3|0, before the rows are gone.
TEST_F(ReservasTest, CancellingAnOrdersReservationsReturnsThemAndDeletesItsRows)
{
    auto estoque = Estrategia();
    estoque->_Reservar(QStringLiteral("000010"), QStringLiteral("1"), 2, 1, 40, true);
    estoque->_Reservar(QStringLiteral("ABC"), QStringLiteral("1"), 4, 1, 40, true);
    estoque->CancelarReservasDoPedido(QStringLiteral("1"), 40);
    EXPECT_EQ(Setor(1), QStringLiteral("3|0|0|0"));
    EXPECT_EQ(Produto(QStringLiteral("ABC")), QStringLiteral("10|0|0|0"));
    EXPECT_TRUE(Reservas().isEmpty());
    // No reservations: nothing to do.
    EXPECT_NO_THROW(estoque->CancelarReservasDoPedido(QStringLiteral("1"), 40));
}

// The order's row says 2 while one reserved column has been set to 1, so giving back 2 would take
// that column below zero. Sector and product are checked separately, and the longer ending of the
// message marks the product's check.
TEST_F(ReservasTest, CancellingMoreThanIsReservedNamesTheProduct)
{
    const QString prefixo = QStringLiteral("Ocorreu um erro tentando cancelar as reservas do pedido.\r\nHouve uma "
                                           "tentativa de retirar do ESTOQUE RESERVADO do produto 000010 uma quantidade "
                                           "superior à quantidade disponível");
    const struct {
        const char* caso;
        const char* estrago;
        QString erro;
    } cases[] = {
        {"setor", "update produtos_estoque set nestoqreserv = 1 where acodproduto = '000010' and setor_id = 1", prefixo},
        {"produto", "update produtos set nestoqreserv = 1 where id = 1", prefixo + QStringLiteral(" ou atribuir um "
                                                                                                  "valor desconhecido")},
    };
    auto estoque = Estrategia();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        estoque->_Reservar(QStringLiteral("000010"), QStringLiteral("1"), 2, 1, 40, true);
        // The change is made in the fixture's transaction without a commit, so the rollback below
        // removes it together with the reservation.
        TIBSQL estrago(Connection().Database1, Connection().IBTransaction1);
        estrago.SetSQL(QString::fromLatin1(c.estrago));
        estrago.ExecQuery();
        EXPECT_EQ(ErroDeEstoque([&] { estoque->CancelarReservasDoPedido(QStringLiteral("1"), 40); }), c.erro);
        Connection().IBTransaction1->RollbackRetaining();
    }
}

// Adjusting an order's reservations ends where cancelling them and reserving the order again
// ends: the same stock in the sector and the product, the same product rows written (their
// trigger marks them for export), the same rows of the order, the same refusal; of the sector and
// order rows it writes only those that change. The order first holds `segura` (its rows and the
// stock they took), then its items ask for what `itens` says.
TEST_F(ReservasTest, AdjustingAnOrdersReservationsEndsAsCancellingAndReservingAgain)
{
    struct TSegura {
        const char* produto;
        double quant;
        int estacao;
    };
    struct TItem {
        const char* produto;
        double qtde;
        const char* status;
    };
    // Some cases would slip past an adjustment that only looked at differences. With 2 held and 2
    // asked nothing seems to change, yet a reserved column of 1 must refuse, because cancelling
    // would. A row of station 7 must be rewritten with the order's station 3 although its quantity
    // stays. A sector of 10 lets two items of 2 pass while the product total is 3, since the
    // sector decides what is a shortage.
    const struct {
        const char* caso;
        std::vector<TSegura> segura;
        std::vector<TItem> itens;
        const char* depois;  // more changes to the shop before adjusting
        // exigir goes to both ways of working; fiscal selects the strategy that uses sector 1001
        // instead of 1; recusa means that both must fail, and then reservas and escritas are not
        // compared.
        bool exigir, fiscal, recusa;
        QStringList reservas, escritas;
    } cases[] = {
        {"nada mudou", {{"000010", 2, 3}}, {{"000010", 2, "E"}}, "", true, false, false,
         {QStringLiteral("000010|40|3|2")}, {}},
        {"mais de um, menos de outro", {{"000010", 1, 3}, {"ABC", 4, 3}}, {{"000010", 3, "E"}, {"ABC", 1, "E"}}, "",
         true, false, false, {QStringLiteral("000010|40|3|3"), QStringLiteral("ABC|40|3|1")},
         {QStringLiteral("reserva 000010"), QStringLiteral("reserva ABC"), QStringLiteral("setor 000010|1"),
          QStringLiteral("setor ABC|1")}},
        {"um produto novo, outro cancelado", {{"000010", 2, 3}}, {{"ABC", 2, "E"}, {"000010", 2, "C"}}, "", true,
         false, false, {QStringLiteral("ABC|40|3|2")},
         {QStringLiteral("reserva ABC"), QStringLiteral("setor 000010|1"), QStringLiteral("setor ABC|1")}},
        {"dois itens de um produto", {{"000010", 2, 3}},
         {{"000010", 1, "E"}, {"000010", 1, "E"}, {"ABC", 2, "E"}, {"ABC", 3, "E"}}, "", true, false, false,
         {QStringLiteral("000010|40|3|2"), QStringLiteral("ABC|40|3|5")},
         {QStringLiteral("reserva ABC"), QStringLiteral("setor ABC|1")}},
        {"reservado por outra estação", {{"000010", 2, 7}}, {{"000010", 2, "E"}}, "", true, false, false,
         {QStringLiteral("000010|40|3|2")}, {QStringLiteral("reserva 000010")}},
        {"falta estoque", {{"000010", 2, 3}}, {{"000010", 6, "E"}}, "", true, false, true, {}, {}},
        {"falta estoque, sem exigir", {{"000010", 2, 3}}, {{"000010", 6, "E"}}, "", false, false, false,
         {QStringLiteral("000010|40|3|6")}, {QStringLiteral("reserva 000010"), QStringLiteral("setor 000010|1")}},
        {"o total do produto cobre só um item", {}, {{"000010", 2, "E"}, {"000010", 2, "E"}},
         "update produtos_estoque set nestoqatual = 10 where acodproduto = '000010' and setor_id = 1;", true, false,
         false, {QStringLiteral("000010|40|3|4")}, {QStringLiteral("reserva 000010"), QStringLiteral("setor 000010|1")}},
        {"sem a linha do setor", {}, {{"ABC", 1, "E"}},
         "delete from produtos_estoque where acodempresa = '1' and acodproduto = 'ABC' and setor_id = 1;", true,
         false, true, {}, {}},
        {"mais devolvido que reservado", {{"000010", 2, 3}}, {{"000010", 2, "E"}},
         "update produtos_estoque set nestoqreserv = 1 where acodproduto = '000010' and setor_id = 1;", true, false,
         true, {}, {}},
        {"pedido faturado", {{"000010", 2, 3}}, {{"000010", 2, "E"}}, "update pedidos set lfaturado = 'T' where id = 40;",
         true, false, false, {}, {QStringLiteral("setor 000010|1")}},
        {"um item devolvido", {}, {{"ABC", 2, "E"}, {"000010", -1, "E"}}, "", true, false, true, {}, {}},
        {"fiscal e físico", {{"000010", 1, 3}}, {{"000010", 3, "E"}}, "", true, true, false,
         {QStringLiteral("000010|40|3|3")}, {QStringLiteral("reserva 000010"), QStringLiteral("setor 000010|1001")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        const int setor = c.fiscal ? 1001 : 1;
        // Exec commits this script, so the rollbacks below do not undo it. It therefore first
        // empties the reservations and items, clears the invoiced flag and sets the quantities
        // anew.
        QString script = QStringLiteral(R"(
            delete from estoq_reserv;
            delete from itemspedido;
            update pedidos set lfaturado = 'F' where id = 40;
            update produtos_estoque set nestoqatual = 0, nestoqreserv = 0;
            update produtos_estoque set nestoqatual = 3 where acodempresa = '1' and acodproduto = '000010' and setor_id in (1, 1001);
            update produtos_estoque set nestoqatual = 10 where acodproduto = 'ABC' and setor_id in (1, 1001);
            update produtos set nestoqatual = 3, nestoqreserv = 0 where id = 1;
            update produtos set nestoqatual = 10, nestoqreserv = 0 where id in (2, 5);
        )");
        // Builds by hand what a reservation leaves behind. The markers are filled by number, not
        // position, so the quantity reaches each %2 even where %3 stands before it.
        for (const TSegura& s : c.segura)
            script += QStringLiteral(
                          "insert into estoq_reserv (acodempresa, acodproduto, pedido_id, sestacao, quant) "
                          "values ('1', '%1', 40, %3, %2);\n"
                          "update produtos_estoque set nestoqatual = nestoqatual - %2, nestoqreserv = nestoqreserv + %2 "
                          "where acodempresa = '1' and acodproduto = '%1' and setor_id = %4;\n"
                          "update produtos set nestoqatual = nestoqatual - %2, nestoqreserv = nestoqreserv + %2 "
                          "where acodempresa = '1' and acodproduto = '%1';\n")
                          .arg(QLatin1String(s.produto))
                          .arg(s.quant)
                          .arg(s.estacao)
                          .arg(setor);
        int id = 0;
        for (const TItem& item : c.itens)
            script += QStringLiteral("insert into itemspedido (id, pedido_id, produto_id, qtde, status) "
                                     "values (%1, 40, '%2', %3, '%4');\n")
                          .arg(++id)
                          .arg(QLatin1String(item.produto))
                          .arg(item.qtde)
                          .arg(QLatin1String(item.status));
        // The case's own changes come last so that they override the figures above, such as a
        // reserved column put to 1 after the held row raised it to 2.
        Exec(script + QLatin1String(c.depois) + QStringLiteral("\ncommit;"));

        auto estoque = Estrategia(c.fiscal);
        // The refusal and the rows left (a row whose version is the transaction's was written by
        // it), then undone.
        struct TFim {
            QString erro;
            QStringList estoque, reservas, escritas;
        };
        // Reads the state while the changes are still uncommitted, then rolls back so the other
        // way starts from the same data. This also happens after a refusal, so what a failed call
        // leaves behind is compared too.
        const auto rodar = [&](const std::function<void()>& operacao) {
            TFim fim;
            fim.erro = ErroDeEstoque(operacao);
            // The 'escrito' mark makes product rows differ when only one way wrote them, even if
            // the figures are equal. With "nada mudou", cancelling and reserving again still
            // writes product '000010', so the adjustment must write it as well.
            fim.estoque = Ler(QStringLiteral("select acodempresa, acodproduto, setor_id, nestoqatual, nestoqreserv "
                                             "from produtos_estoque order by 1, 2, 3"))
                          + Ler(QStringLiteral("select id, nestoqatual, nestoqreserv, "
                                               "iif(rdb$record_version = current_transaction, 'escrito', '') "
                                               "from produtos order by id"));
            fim.reservas = Reservas();
            // A deleted row cannot be listed: when '000010' is cancelled and 'ABC' is new, both
            // sectors appear but only "reserva ABC". Rows of the setup belong to an earlier,
            // committed transaction and do not count.
            fim.escritas = Ler(QStringLiteral(
                "select 'setor ' || acodproduto || '|' || setor_id from produtos_estoque "
                "where rdb$record_version = current_transaction union all "
                "select 'reserva ' || acodproduto from estoq_reserv where rdb$record_version = current_transaction "
                "order by 1"));
            Connection().IBTransaction1->RollbackRetaining();
            return fim;
        };
        // The reference result. If cancelling throws, nothing is reserved, and the adjustment must
        // report that same error.
        const TFim refeitas = rodar([&] {
            estoque->CancelarReservasDoPedido(QStringLiteral("1"), 40);
            estoque->ReservarPeloPedido(40, c.exigir, false);
        });
        const TFim acertadas = rodar([&] { estoque->AcertarReservasDoPedido(QStringLiteral("1"), 40, c.exigir); });
        EXPECT_EQ(acertadas.erro, refeitas.erro);
        EXPECT_EQ(acertadas.estoque, refeitas.estoque);
        EXPECT_EQ(acertadas.reservas, refeitas.reservas);
        EXPECT_EQ(!acertadas.erro.isEmpty(), c.recusa) << acertadas.erro.toStdString();
        // The written sector and order rows are checked for the adjustment alone, because
        // cancelling and reserving again also writes rows that end up unchanged.
        if (!c.recusa) {
            EXPECT_EQ(acertadas.reservas, c.reservas);
            EXPECT_EQ(acertadas.escritas, c.escritas);
        }
    }
}

}  // namespace
