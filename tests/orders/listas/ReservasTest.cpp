/*
 * Checks the order list's repair of stock reservations: on one chosen order, for a user who may
 * not run it, and over the whole list with an order that fails. SetUp commits wrong reservations
 * on top of the base fixture's orders; each test then opens the list, calls its handlers directly
 * and reads the result back by SQL. The seam answers the modal question, so the reply has to be
 * queued before the handler runs. Ids and order numbers differ: order 301 is row 31.
 */
#include <QMessageBox>

#include "orders/listas/uReservasPedido.h"
#include "platform/rtl/Exception.h"
#include "tests/orders/listas/ListasFixture.h"

// Order 301 holds a stale reservation of 5 "000010" for its 2; order 303 holds its 3. The stock rows
// carry both: 8 reserved, 2 left.
class ReservasTest : public ListasFixture {
protected:
    void SetUp() override
    {
        ListasFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // script would run on a half-built database.
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('1', '000010', 31, 5);
            insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('1', '000010', 33, 3);
            update PRODUTOS_ESTOQUE set NESTOQATUAL = 2, NESTOQRESERV = 8 where ACODPRODUTO = '000010';
            update PRODUTOS set NESTOQATUAL = 2, NESTOQRESERV = 8 where ACODPRODUTO = '000010' and ACODEMPRESA = '1';
            commit;
        )"));
    }

    double Reservado(int id) const
    {
        // The coalesce turns the null sum of an order without reservations into 0, the value
        // expected for order 307 after its failure.
        return Scalar(QStringLiteral("select coalesce(sum(quant), 0) from estoq_reserv where pedido_id = %1").arg(id)).toDouble();
    }
    QString Estoque() const
    {
        return Scalar(QStringLiteral("select cast(nestoqatual as integer) || '/' || cast(nestoqreserv as integer) "
                                     "from produtos_estoque where acodproduto = '000010'"))
            .toString();
    }
};

TEST_F(ReservasTest, TheRepairTouchesOnlyTheChosenOrder)
{
    ASSERT_TRUE(Usuarios().OpenByKey(0));
    Direitos({});
    ASSERT_TRUE(Usuarios().OpenByKey(0));
    auto lista = Lista();
    EXPECT_TRUE(lista->actCorrigirReservas->isVisible());
    Selecionar(*lista, 301);
    seam_->ReplyMessage(QMessageBox::Yes);
    lista->actCorrigirReservasExecute();
    EXPECT_EQ(Reservado(31), 2.0);
    EXPECT_EQ(Reservado(33), 3.0);
    // Cutting 5 to 2 frees 3 units: 2 + 3 = 5 available and 8 - 3 = 5 reserved, still 10 together.
    EXPECT_EQ(Estoque(), QStringLiteral("5/5"));
    ASSERT_EQ(seam_->Messages().size(), 2u);
    EXPECT_EQ(seam_->Messages()[1].Text, QStringLiteral("Operação finalizado com sucesso!"));
    EXPECT_EQ(lista->pnlTexto->text(), QStringLiteral("Reservando o estoque dos produtos. Aguarde..."));
}

TEST_F(ReservasTest, OnlyTheUserWithCodeZeroSeesTheRepairs)
{
    Direitos({});
    auto lista = Lista();
    EXPECT_FALSE(lista->actCorrigirReservas->isVisible());
    // isVisibleTo asks whether the button would show if the list were shown, so the answer does
    // not depend on the list being on screen.
    EXPECT_FALSE(lista->btnReservarTodos->isVisibleTo(lista.get()));
    Selecionar(*lista, 301);
    // The call goes past the hidden action, so the handler itself has to refuse, and without a
    // message.
    lista->actCorrigirReservasExecute();
    EXPECT_EQ(Reservado(31), 5.0);
    EXPECT_TRUE(seam_->Messages().empty());
}

TEST_F(ReservasTest, ReserveAllKeepsTheOrdersBeforeAFailure)
{
    // 303 is reserved again in full; 307, listed after it, asks for more than the shop has.
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VENDEDOR_ID)
          values (37, 307, 'R', 'P', '1', current_timestamp, 'PEDIDO GRANDE', 1);
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, STATUS)
          values (37, 1, '1', 'ABC', 500, 40, 0, 'E');
        update ESTOQ_RESERV set QUANT = 1 where PEDIDO_ID = 33;
        update PRODUTOS_ESTOQUE set NESTOQATUAL = 2, NESTOQRESERV = 6 where ACODPRODUTO = '000010';
        update PRODUTOS set NESTOQATUAL = 2, NESTOQRESERV = 6 where ACODPRODUTO = '000010' and ACODEMPRESA = '1';
        commit;
    )"));
    ASSERT_TRUE(Usuarios().OpenByKey(0));
    Direitos({QStringLiteral("S_PESQ_DATA"), QStringLiteral("P_VER_TODOS_F11")});
    ASSERT_TRUE(Usuarios().OpenByKey(0));
    auto lista = Lista();
    EXPECT_TRUE(lista->btnReservarTodos->isVisibleTo(lista.get()));
    seam_->ReplyMessage(QMessageBox::Yes);
    bool falhou = false;
    try {
        // Order 303 lacks 3 - 1 = 2 units and exactly 2 are free, so it succeeds. The 500 of order
        // 307 then raise, and the work on 303 must already be kept.
        lista->btnReservarTodosClick();
    } catch (const Exception&) {
        falhou = true;
    }
    EXPECT_TRUE(falhou);
    EXPECT_EQ(Reservado(33), 3.0);
    EXPECT_EQ(Reservado(37), 0.0);
    EXPECT_EQ(Reservado(31), 5.0);  // open orders are not walked
}
