/*
 * Checks how closing and cancelling a stock count change balances, movements, reservations and
 * count flags. SetUp builds the stock through the strategy itself, then flags products as being
 * counted; each test records counted quantities, ends the count and reads the tables back.
 * Strategy calls, flag updates and reads share one transaction, so a step sees the uncommitted
 * writes of the step before. The flags must be set before a count is ended, because both ways of
 * ending it refuse when no product is in count.
 */
#include "tests/products/estoque/EstoqueFixture.h"

namespace {

// "000010" starts with 10 in sector 1 and 4 in sector 2, sector 3 never initialised; "ABC" has 5
// in sector 1 of which order 40 reserved 2. Company 2's "000099" is in a count of its own.
class BalancoTest : public EstoqueFixture {
protected:
    void SetUp() override
    {
        EstoqueFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be tested here before more data is written.
        if (HasFatalFailure())
            return;
        // Company 2's product gets 6 in both its sector row and its product row, so a closing that
        // ignored the company would change a balance or clear a flag.
        Exec(QStringLiteral(R"(
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (40, 1, 'R', 'A', '1');
            update PRODUTOS_ESTOQUE set NESTOQATUAL = 6 where ACODEMPRESA = '2' and ACODPRODUTO = '000099';
            update PRODUTOS set NESTOQATUAL = 6, LBALANCO = 'T' where ID = 4;
            commit;
        )"));
        estoque_ = Estrategia();
        estoque_->_InicializeEstoque(QStringLiteral("000010"), QStringLiteral("1"), 10, Dia(1), 1, 2);
        estoque_->_InicializeEstoque(QStringLiteral("000010"), QStringLiteral("1"), 4, Dia(1), 2, 2);
        estoque_->_InicializeEstoque(QStringLiteral("ABC"), QStringLiteral("1"), 5, Dia(1), 1, 2);
        // Takes 2 of the 5 out of the current balance into the reserve, leaving the sector row at
        // 3|2|0|5.
        estoque_->_Reservar(QStringLiteral("ABC"), QStringLiteral("1"), 2, 1, 40, true);
        EmBalanco(QStringLiteral("'000010', 'ABC', 'SRV1'"));
    }

    // The list is spliced into the SQL as it stands, so the caller supplies the quotes and commas
    // around the product codes.
    void EmBalanco(const QString& produtos)
    {
        TIBSQL update(Connection().Database1, Connection().IBTransaction1);
        update.SetSQL(QStringLiteral("update produtos set lbalanco = 'T' where acodempresa = '1' and acodproduto in (%1)")
                          .arg(produtos));
        update.ExecQuery();
    }

    // Counts are dated 2026-03-09 10:00, the moment the tests expect in data_cont.
    void Contar(const QString& produto, int setor, double quant)
    {
        estoque_->SetQuantContada(produto, QStringLiteral("1"), setor, Dia(9), quant);
    }

    QStringList EmContagem()
    {
        return Ler(QStringLiteral("select acodempresa, acodproduto from produtos where lbalanco = 'T' "
                                  "order by acodempresa, acodproduto"));
    }

    IEstoquePtr estoque_;
};

// The adjustment is the counted quantity minus the current balance, and the reserve is left out of
// that sum. ABC stands at 3 with 2 reserved, so counting 5 gives an entry of 2 and a final 5 with
// no reserve; adding the reserve first would have produced no movement.
TEST_F(BalancoTest, ClosingMakesTheCountTheStockWithAdjustmentMovements)
{
    Contar(QStringLiteral("000010"), 1, 7);
    Contar(QStringLiteral("000010"), 3, 6);
    Contar(QStringLiteral("ABC"), 1, 5);
    EXPECT_EQ(Mensagem([&] { Contar(QStringLiteral("000010"), 9, 1); }),
              QStringLiteral("Não foi possível atualizar a quantidade contada do produto 000010 no setor 9"));
    EXPECT_EQ(Ler(QStringLiteral("select quant_cont, data_cont from produtos_estoque where acodproduto = '000010' and "
                                 "setor_id = 1")),
              QStringList{QStringLiteral("7|2026-03-09 10:00:00")});

    // Rows written by SetUp are skipped by position. This works because they all lie in sectors
    // below 1000, as the filtered query below requires.
    const int antes = Ler(QStringLiteral("select icontador from movestoq")).size();
    estoque_->EncerrarBalanco(QStringLiteral("1"), 5);

    // Counted 7 of 10: an exit of 3; sector 2 nobody counted: closed to 0; sector 3 never
    // initialised: initialised with what was counted.
    EXPECT_EQ(Ler(QStringLiteral("select acodproduto, setor_id, atipomov, nqtdemov, aobservacao, ajuste, acodusuario "
                                 "from movestoq where setor_id < 1000 order by icontador"))
                  .mid(antes),
              (QStringList{QStringLiteral("000010|1|S|-3|AJUSTE DE ESTOQUE (BALANÇO)|T|5"),
                           QStringLiteral("000010|2|S|-4|AJUSTE DE ESTOQUE (BALANÇO)|T|5"),
                           QStringLiteral("000010|3|I|6|Estoque Inicial|F|5"),
                           QStringLiteral("ABC|1|E|2|AJUSTE DE ESTOQUE (BALANÇO)|T|5")}));
    EXPECT_EQ(Setor(1), QStringLiteral("7|0|0|10"));
    EXPECT_EQ(Setor(2), QStringLiteral("0|0|0|4"));
    EXPECT_EQ(Setor(3), QStringLiteral("6|0|0|6"));
    // The product row becomes the sum of the closed sectors: 7 + 0 + 6 = 13.
    EXPECT_EQ(Ler(QStringLiteral("select nestoqatual, nestoqreserv from produtos where id = 1")),
              QStringList{QStringLiteral("13|0")});
    // The reservation is zeroed but its row stays.
    EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("5|0|0|5"));
    EXPECT_EQ(Ler(QStringLiteral("select pedido_id, quant from estoq_reserv")), QStringList{QStringLiteral("40|0")});
    EXPECT_EQ(Ler(QStringLiteral("select count(*) from produtos_estoque where quant_cont <> 0 or data_cont is not "
                                 "null")),
              QStringList{QStringLiteral("0")});
    // The service's flag is cleared; company 2's count and stock are untouched.
    EXPECT_EQ(EmContagem(), QStringList{QStringLiteral("2|000099")});
    EXPECT_EQ(Ler(QStringLiteral("select nestoqatual from produtos_estoque where acodempresa = '2'")),
              QStringList{QStringLiteral("6")});
}

// After a cancel the counted quantity returns to 0 and its date to null, while balances and the
// reservation of ABC stay as SetUp left them. Company 2 keeps its flag because the cancel is per
// company.
TEST_F(BalancoTest, CancellingDiscardsTheCountAndMovesNothing)
{
    Contar(QStringLiteral("000010"), 1, 7);
    const QStringList movimentos = Ler(QStringLiteral("select icontador from movestoq"));
    estoque_->CancelarBalanco(QStringLiteral("1"));
    EXPECT_EQ(Ler(QStringLiteral("select quant_cont, data_cont from produtos_estoque where acodproduto = '000010' and "
                                 "setor_id = 1")),
              QStringList{QStringLiteral("0|null")});
    EXPECT_EQ(Setor(1), QStringLiteral("10|0|0|10"));
    EXPECT_EQ(Setor(1, QStringLiteral("ABC")), QStringLiteral("3|2|0|5"));
    EXPECT_EQ(Ler(QStringLiteral("select icontador from movestoq")), movimentos);
    EXPECT_EQ(EmContagem(), QStringList{QStringLiteral("2|000099")});

    // Nothing in count any more: both operations refuse before writing anything.
    const QString nenhum = QStringLiteral("Operação não pode ser realizada: Não há produtos em balanço");
    // The two operations raise different exception types with the same text. Mensagem would hide
    // that difference, so the types are caught explicitly, and a call that returns normally is
    // reported as a failure.
    try {
        estoque_->CancelarBalanco(QStringLiteral("1"));
        ADD_FAILURE() << "cancelar sem produtos em balanço";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), nenhum);
    }
    try {
        estoque_->EncerrarBalanco(QStringLiteral("1"), 5);
        ADD_FAILURE() << "encerrar sem produtos em balanço";
    } catch (const EOperacaoInvalida& e) {
        EXPECT_EQ(e.Message(), nenhum);
    }
}

}  // namespace
