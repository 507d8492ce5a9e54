/*
 * Checks the ordinary stock strategy, from its selection by the factory to two stations competing
 * for the last unit. Tests open balances with an initial movement, then post entries, exits,
 * transfers or corrections and compare the sector rows, the product row and the movements. An
 * operation has to keep these three in step, and a refused one must leave them as they were.
 * Several case tables build on the balance left by the case before, so their order matters. The
 * last test opens its own connections, because a conflict needs two separate transactions.
 */
#include "tests/products/estoque/EstoqueFixture.h"

#include <algorithm>

namespace {

using EstoquePadraoTest = EstoqueFixture;

// The product is fixed and %1 takes the sector number. The same text covers a missing sector row
// and an insufficient balance, so a test tells the two apart only by its setup.
const QString kSetor1 = QStringLiteral("Não foi possível atualizar o estoque do produto 000010. Produto não "
                                       "encontrado no setor %1 ou quantidade insuficiente");

// A null class name stands for a combination that must give no strategy: stock control switched
// off, or the fiscal strategy requested without product updates.
TEST_F(EstoquePadraoTest, FactoryChoosesByTheThreeFlags)
{
    const struct {
        bool controlar, produtos, fiscal;
        const char* classe;
    } cases[] = {{true, true, false, "TEstrategiaEstoquePadrao"},   {true, false, false, "TEstrategiaEstoqueExcetoProdutos"},
                 {true, true, true, "TEstrategiaEstoqueFiscalEFisico"}, {true, false, true, nullptr},
                 {false, true, false, nullptr},  {false, false, false, nullptr}, {false, true, true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classe ? c.classe : "nenhuma");
        IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(Connection().Database1, Connection().IBTransaction1,
                                                             c.controlar, c.produtos, c.fiscal);
        // Ends the test when the pointer and the expectation disagree, so the name check below
        // never receives a null class name.
        ASSERT_EQ(estoque != nullptr, c.classe != nullptr);
        if (estoque) {
            // The text of typeid names depends on the compiler, which may put a length or the word
            // class in front, so only the ending is compared.
            const QString nome = QString::fromLatin1(typeid(*estoque).name());
            EXPECT_TRUE(nome.endsWith(QLatin1String(c.classe))) << nome.toStdString();
        }
    }
}

// Starting from 5, a guarded exit of 6 is refused and one that empties the balance exactly, 7 of
// 7, is accepted. Without the guard the balance may fall to -1, but a sector with no row is still
// an error. The initial column stays at 5 throughout.
TEST_F(EstoquePadraoTest, GuardedExitStopsAtTheBalanceAndAMissingSectorRowIsNamed)
{
    auto estoque = Estrategia();
    estoque->_InicializeEstoque(QStringLiteral("000010"), QStringLiteral("1"), 5, Dia(1), 1, 2);
    const struct {
        double quant;
        int setor;
        bool guardado;
        QString erro;
        QString setor1, produto;
    } cases[] = {{-6, 1, true, kSetor1.arg(1), "5|0|0|5", "5|0|0|5"},
                 {2, 1, true, "", "7|0|0|5", "7|0|0|5"},
                 {-7, 1, true, "", "0|0|0|5", "0|0|0|5"},
                 {-1, 1, false, "", "-1|0|0|5", "-1|0|0|5"},
                 {-1, 7, false, kSetor1.arg(7), "-1|0|0|5", "-1|0|0|5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quant);
        // Makes the previous case permanent, so that the rollback after a refused case undoes that
        // case alone and the next one continues from the balance shown in the table.
        Connection().IBTransaction1->CommitRetaining();
        const QString erro = Mensagem([&] {
            estoque->BaixarDisponivel(QStringLiteral("000010"), QStringLiteral("1"), c.quant, c.setor, c.guardado);
        });
        EXPECT_EQ(erro, c.erro);
        if (!erro.isEmpty())
            Connection().IBTransaction1->RollbackRetaining();
        EXPECT_EQ(Setor(1), c.setor1);
        EXPECT_EQ(Produto(), c.produto);
    }
}

// The opening is recorded by day: 15:00 on the 2nd is stored as midnight in the movement and as a
// plain date in the sector row. Each sector is opened on its own, and the product row takes the
// sum, 4 + 3 = 7.
TEST_F(EstoquePadraoTest, InitialisingOpensThePeriodOfOneSectorOnly)
{
    auto estoque = Estrategia();
    estoque->InicializarEstoqueSeNecessario(QStringLiteral("000010"), QStringLiteral("1"), 1, Dia(2, 15), 4, 2);
    EXPECT_EQ(Produto(), QStringLiteral("4|0|0|4"));
    EXPECT_EQ(Ler(QStringLiteral("select dencerramento from produtos_estoque where acodproduto = '000010' and "
                                 "setor_id = 1")),
              QStringList{QStringLiteral("2026-03-02")});
    EXPECT_EQ(Ler(QStringLiteral("select dimplantacao from movestoq")), QStringList{QStringLiteral("2026-03-02 00:00:00")});
    // Already initialised: nothing; a second sector: the product becomes the sum.
    estoque->InicializarEstoqueSeNecessario(QStringLiteral("000010"), QStringLiteral("1"), 1, Dia(3), 9, 2);
    estoque->InicializarEstoqueSeNecessario(QStringLiteral("000010"), QStringLiteral("1"), 2, Dia(3), 3, 2);
    EXPECT_EQ(Produto(), QStringLiteral("7|0|0|7"));
    EXPECT_EQ(Movimentos(), (QStringList{QStringLiteral("1|I|4|Estoque Inicial|F"),
                                         QStringLiteral("2|I|3|Estoque Inicial|F")}));
    // A sector without its stock row fails and leaves no movement and no totals behind.
    EXPECT_EQ(Mensagem([&] {
                  estoque->InicializarEstoqueSeNecessario(QStringLiteral("000010"), QStringLiteral("1"), 5, Dia(3), 8, 2);
              }),
              kSetor1.arg(5));
    EXPECT_EQ(Produto(), QStringLiteral("7|0|0|7"));
    EXPECT_EQ(Movimentos().size(), 2);
    // Calling the initialisation directly shows that it checks the sign itself, without relying on
    // InicializarEstoqueSeNecessario.
    EXPECT_EQ(Mensagem([&] {
                  estoque->_InicializeEstoque(QStringLiteral("000010"), QStringLiteral("1"), -1, Dia(3), 1, 2);
              }),
              QStringLiteral("Não pode inicializar o estoque com quantidade negativa"));
}

// An entry goes to the blocked column first, and DisponibilizarEstoque moves it to the current
// balance. The second identical request fails because the blocked 5 is already used up, which
// keeps the same goods from being released twice.
TEST_F(EstoquePadraoTest, EntriesWaitBlockedUntilMadeAvailable)
{
    auto estoque = Estrategia();
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    estoque->LancarEntrada(p, e, 1, Dia(4), 5, QStringLiteral("NF-10"), 7, QStringLiteral("COMPRA"), 2);
    EXPECT_EQ(Setor(1), QStringLiteral("0|0|5|0"));
    EXPECT_EQ(Produto(), QStringLiteral("0|0|5|0"));
    estoque->DisponibilizarEstoque(p, e, 5, 1);
    EXPECT_EQ(Setor(1), QStringLiteral("5|0|0|0"));
    EXPECT_EQ(Produto(), QStringLiteral("5|0|0|0"));
    EXPECT_EQ(Mensagem([&] { estoque->DisponibilizarEstoque(p, e, 5, 1); }),
              QStringLiteral("Não foi possível disponibilizar a quantidade solicitada do produto 000010 no setor 1 porque "
                             "não há quantidade suficiente no estoque \"Ag. marcação de preços\" ou o registro não foi "
                             "encontrado"));
    // LancarSaida takes a positive quantity and records it as -3. MovimentarEstoque reads the
    // direction from the sign, and a quantity of 0 is recorded as an exit. Only AjustarEstoque
    // marks its movement as an adjustment.
    estoque->LancarSaida(p, e, 1, Dia(4), 3, VarNull(), VarNull(), QStringLiteral("DEVOLUCAO"), 2);
    estoque->MovimentarEstoque(p, e, Dia(4), 0, 1, false, 55, VarNull(), VarNull(), VarNull(), QStringLiteral("ZERO"), 2,
                               false, 0);
    estoque->AjustarEstoque(p, e, Dia(4), 1, 1, QStringLiteral("AJUSTE"), 2);
    EXPECT_EQ(Movimentos(), (QStringList{QStringLiteral("1|E|5|COMPRA|F"), QStringLiteral("1|S|-3|DEVOLUCAO|F"),
                                         QStringLiteral("1|S|0|ZERO|F"), QStringLiteral("1|E|1|AJUSTE|T")}));
    // References that were not given must be stored as null and not as empty text or zero; the 55
    // passed to the zero movement arrives in the client column.
    EXPECT_EQ(Ler(QStringLiteral("select anumnota, acodfornecedor, acodcliente, devolucao_id, estoqueatual from "
                                 "movestoq order by icontador")),
              (QStringList{QStringLiteral("NF-10|7|null|null|0"), QStringLiteral("null|null|null|null|0"),
                           QStringLiteral("null|null|55|null|0"), QStringLiteral("null|null|null|null|0")}));
    // Both methods have the same signature, so one loop over member pointers checks that each
    // refuses a negative quantity.
    for (auto operacao : {&IEstoque::LancarEntrada, &IEstoque::LancarSaida})
        EXPECT_EQ(Mensagem([&] { ((*estoque).*operacao)(p, e, 1, Dia(4), -1, VarNull(), VarNull(), QString(), 2); }),
                  QStringLiteral("Quantidade inválida"));
}

// One exit must leave traces of the guarded update, of the sector and product updates beneath it
// and of the movement insert. Text appears in quotes, dates as day/month/year and null variants as
// NULL.
TEST_F(EstoquePadraoTest, MethodTracesShowTheCallWithNullReferencesAsNull)
{
    auto estoque = Estrategia();
    // Tracing is switched on for this one call, so the log holds no traces from the reads that
    // follow.
    GetLogger()->SetMethodTrace(true);
    estoque->MovimentarEstoque(QStringLiteral("000010"), QStringLiteral("1"), Dia(6), -2, 1, false, VarNull(), VarNull(),
                               VarNull(), VarNull(), QStringLiteral("X"), 2, false, 0);
    GetLogger()->SetMethodTrace(false);
    const QStringList log = TakeLog();
    for (const QString& chamada :
         {QStringLiteral("TEstrategiaEstoquePadrao.BaixarDisponivel('000010', '1', -2, 1, False)()"),
          QStringLiteral("TEstrategiaEstoque._BaixaEstoqueProdutosEstoque('000010', '1', -2, 1, 0, False)()"),
          QStringLiteral("TEstrategiaEstoque._BaixaEstoqueProdutosEstoque('000010', '1', -2, 0, False)()"),
          QStringLiteral("TEstrategiaEstoque._InsereMovEstoque('000010', '1', 1, '06/03/2026', -2, NULL, NULL, NULL, "
                         "'X', 2)()")})
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& linha) { return linha.endsWith(chamada); }))
            << chamada.toStdString() << "\n" << log.join(QLatin1Char('\n')).toStdString();
    // NULL is only how the trace prints the values; the columns themselves must hold real nulls.
    EXPECT_EQ(Ler(QStringLiteral("select acodcliente, anumnota, acodfornecedor, devolucao_id from movestoq")),
              QStringList{QStringLiteral("null|null|null|null")});
}

// Both directions are tried while sector 2 is not initialised, so the check has to cover origin
// and destination. The movement count of 1 is the opening of sector 1 and proves that nothing was
// taken from it before the refusal.
TEST_F(EstoquePadraoTest, TransferChecksBothSectorsBeforeMovingAnything)
{
    auto estoque = Estrategia();
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    estoque->_InicializeEstoque(p, e, 6, Dia(1), 1, 2);
    EXPECT_EQ(Mensagem([&] { estoque->TransferirEntreSetores(p, e, 1, 2, 2, 2, QStringLiteral("T"), false); }),
              QStringLiteral("Estoque 2 não inicializado"));
    EXPECT_EQ(Mensagem([&] { estoque->TransferirEntreSetores(p, e, 2, 1, 2, 2, QStringLiteral("T"), false); }),
              QStringLiteral("Estoque 2 não inicializado"));
    EXPECT_EQ(Movimentos().size(), 1);
    // An opening with quantity 0 is enough to make the sector count as initialised.
    estoque->_InicializeEstoque(p, e, 0, Dia(1), 2, 2);
    // Moves 2 units: 6 - 2 = 4 and 0 + 2 = 2, so the product total stays at 6. The pair of
    // movements follows the two openings.
    estoque->TransferirEntreSetores(p, e, 1, 2, 2, 2, QStringLiteral("PRATELEIRA"), false);
    EXPECT_EQ(Setor(1), QStringLiteral("4|0|0|6"));
    EXPECT_EQ(Setor(2), QStringLiteral("2|0|0|0"));
    EXPECT_EQ(Produto(), QStringLiteral("6|0|0|6"));
    EXPECT_EQ(Movimentos().mid(2), (QStringList{QStringLiteral("1|S|-2|PRATELEIRA|F"),
                                                QStringLiteral("2|E|2|PRATELEIRA|F")}));
}

// A sector filter may be null for all sectors, a single number or a list, and a sector without a
// row counts as 0.
TEST_F(EstoquePadraoTest, StockBySectorsAndSynchronisedTotals)
{
    auto estoque = Estrategia();
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    // Each sector holds its own number as balance, so a sum shows which sectors were added: 1 + 3
    // + 1001 = 1005. The reserve of 1 per row makes the reserved total count the rows.
    Exec(QStringLiteral("update produtos_estoque set nestoqatual = setor_id, nestoqreserv = 1 where acodproduto = "
                        "'000010'; commit;"));
    Connection().IBTransaction1->CommitRetaining();
    const struct {
        QVariant setor;
        int tipo;
        double valor;
    } cases[] = {{VarNull(), kEstoqueAtual, 1 + 2 + 3 + 1000 + 1001 + 1002 + 1003 + 2000},
                 {2, kEstoqueAtual, 2},
                 {QVariantList{1, 3, 1001}, kEstoqueAtual, 1005},
                 {QVariantList{1, 2}, kEstoqueReservado, 2},
                 {9, kEstoqueAtual, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valor);
        EXPECT_DOUBLE_EQ(estoque->GetEstoqueSetor(p, e, c.setor, c.tipo), c.valor);
    }
    // The product row is still zero here, so these figures come from a sector row; a balance of 1
    // can only be that of sector 1.
    EXPECT_DOUBLE_EQ(estoque->GetEstoqueDisponivel(p, e), 1);
    EXPECT_DOUBLE_EQ(estoque->GetEstoqueReservado(p, e), 1);
    estoque->SincronizarEstoqueProduto(p, e);
    // The synchronisation adds all eight sectors, mirrors included: 6012 in stock and 8 reserved.
    // The fiscal strategy would add its fiscal sectors only.
    EXPECT_EQ(Produto(), QStringLiteral("6012|8|0|0"));
    EXPECT_EQ(Ler(QStringLiteral("select nestoqatual from produtos where acodproduto = '000099'")),
              QStringList{QStringLiteral("0")});
}

// The balance of a day starts at the last initial movement up to that day and adds the movements
// up to its end. The 100 and the -30 of the earlier period must not be carried into the new one.
TEST_F(EstoquePadraoTest, StockOfTheDayCountsFromTheLastInitialMovement)
{
    auto estoque = Estrategia();
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    estoque->_InicializeEstoque(p, e, 100, Dia(1), 1, 2);
    estoque->MovimentarEstoque(p, e, Dia(2), -30, 1, false, VarNull(), VarNull(), VarNull(), VarNull(), QString(), 2,
                               false, 0);
    estoque->_InicializeEstoque(p, e, 10, Dia(3), 1, 2);
    // Posted at 23:00 and before the 08:00 exit below, so neither a late hour nor the order of
    // insertion may leave a movement out of its day: 10 + 5 - 2 = 13.
    estoque->MovimentarEstoque(p, e, Dia(4, 23), 5, 1, false, VarNull(), VarNull(), VarNull(), VarNull(), QString(), 2,
                               false, 0);
    estoque->MovimentarEstoque(p, e, Dia(4, 8), -2, 1, false, VarNull(), VarNull(), VarNull(), VarNull(), QString(), 2,
                               false, 0);
    // Midnight belongs to the day it begins: these 40 are missing from the 4th and give 53 on the
    // 5th.
    estoque->MovimentarEstoque(p, e, Dia(5, 0), 40, 1, false, VarNull(), VarNull(), VarNull(), VarNull(), QString(), 2,
                               false, 0);
    const struct {
        int dia;
        double estoque;
    } cases[] = {{3, 10}, {4, 13}, {5, 53}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(estoque->GetEstoqueDoDiaNoSetor(p, e, 1, QDate(2026, 3, c.dia)), c.estoque) << c.dia;
    EXPECT_DOUBLE_EQ(estoque->GetEstoqueDoDiaNoSetor(p, e, 2, QDate(2026, 3, 5)), 0);
}

// Raising the initial balance from 4 to 6 applies the difference of 2 to the initial movement, the
// sector, the product and the later inventories. The earlier period's movement of 7 is left alone.
TEST_F(EstoquePadraoTest, ChangingTheInitialBalanceCorrectsTheLatestPeriodOnly)
{
    auto estoque = Estrategia();
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    EXPECT_EQ(Mensagem([&] { estoque->AlterarSaldoInicial(p, e, 3, true, 1); }),
              QStringLiteral("O estoque do produto \"000010\" ainda não foi inicializado"));
    // This product belongs to company 2, so a search in company 1 must not find it.
    EXPECT_EQ(Mensagem([&] { estoque->AlterarSaldoInicial(QStringLiteral("000099"), e, 3, true, 1); }),
              QStringLiteral("Produto não localizado"));
    EXPECT_EQ(Mensagem([&] { estoque->AlterarSaldoInicial(p, e, -1, true, 1); }),
              QStringLiteral("Não é possível alterar o saldo inicial do produto \"000010\". Saldo inicial inválido: "
                             "-1,00"));
    estoque->_InicializeEstoque(p, e, 7, Dia(1), 1, 2);
    estoque->_InicializeEstoque(p, e, 4, Dia(3), 1, 2);
    Connection().IBTransaction1->CommitRetaining();
    // Inventory 1 is dated before the latest period, which opened on the 3rd, and inventory 3
    // belongs to another company. Only inventory 2 may change, from 1 to 1 + 2 = 3.
    Exec(QStringLiteral(R"(
        insert into INVENTARIOS (ID, DATA, ACODEMPRESA) values (1, '2026-03-02', '1');
        insert into INVENTARIOS (ID, DATA, ACODEMPRESA) values (2, '2026-03-10', '1');
        insert into INVENTARIOS (ID, DATA, ACODEMPRESA) values (3, '2026-03-10', '2');
        insert into INVENTARIOS_ITEMS (INVENTARIO_ID, ACODPRODUTO, QUANT) values (1, '000010', 1);
        insert into INVENTARIOS_ITEMS (INVENTARIO_ID, ACODPRODUTO, QUANT) values (2, '000010', 1);
        insert into INVENTARIOS_ITEMS (INVENTARIO_ID, ACODPRODUTO, QUANT) values (3, '000010', 1);
        commit;
    )"));
    // A difference of 0.00005 counts as no change, so not even a log entry is written.
    estoque->AlterarSaldoInicial(p, e, 4.00005, true, 1);
    EXPECT_TRUE(Ler(QStringLiteral("select tipo from log_sys")).isEmpty());
    estoque->AlterarSaldoInicial(p, e, 6, true, 1);
    EXPECT_EQ(Movimentos(), (QStringList{QStringLiteral("1|I|7|Estoque Inicial|F"),
                                         QStringLiteral("1|I|6|Estoque Inicial|F")}));
    EXPECT_EQ(Setor(1), QStringLiteral("6|0|0|6"));
    EXPECT_EQ(Produto(), QStringLiteral("6|0|0|6"));
    EXPECT_EQ(Ler(QStringLiteral("select quant from inventarios_items order by inventario_id")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(Ler(QStringLiteral("select tipo, observacoes from log_sys")),
              QStringList{QStringLiteral("04|Saldo inicial do produto 000010 alterado de 4 para 6")});
}

// The current stock is 2 + 5 - 3 = 4. Setting it to 10 adds the missing 6 to the initial balance,
// which becomes 8, and creates no adjustment movement.
TEST_F(EstoquePadraoTest, CurrentStockIsSetThroughTheInitialBalance)
{
    auto estoque = Estrategia();
    const QString p = QStringLiteral("000010"), e = QStringLiteral("1");
    estoque->_InicializeEstoque(p, e, 2, Dia(1), 1, 2);
    for (double quant : {5.0, -3.0})
        estoque->MovimentarEstoque(p, e, Dia(2), quant, 1, false, VarNull(), VarNull(), VarNull(), VarNull(),
                                   QString(), 2, false, 0);
    const struct {
        double bloqueado;
        // A blocked quantity makes the change refused, but a remainder as small as 0.0005 is
        // tolerated as rounding.
        bool aceito;
    } cases[] = {{0.002, false}, {0.0005, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bloqueado);
        // Ends the pending work on the stock row before the script updates that row.
        Connection().IBTransaction1->CommitRetaining();
        Exec(QStringLiteral("update produtos_estoque set nestoqbloq = %1 where acodproduto = '000010' and setor_id = 1; "
                            "commit;").arg(c.bloqueado));
        const QString erro = Mensagem([&] { estoque->AlterarEstoqueAtual(p, e, 10, 1); });
        EXPECT_EQ(erro.isEmpty(), c.aceito) << erro.toStdString();
    }
    EXPECT_EQ(Ler(QStringLiteral("select nqtdemov from movestoq where atipomov = 'I'")),
              QStringList{QStringLiteral("8")});
    EXPECT_DOUBLE_EQ(estoque->GetEstoqueSetor(p, e, 1, kEstoqueAtual), 10);
}

// The two lines of "000010" become one exit of 2 + 1.5 = 3.5, and the service line gives none. The
// exit is made from sector 1 even with no balance, so the product goes to -3.5. The order number
// is padded to six digits in the movement text.
TEST_F(EstoquePadraoTest, OrderExitSumsEachProductAndSkipsServices)
{
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (40, 123, 'R', 'A', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (1, 40, '000010', 2);
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (2, 40, 'SRV1', 1);
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (3, 40, '000010', 1.5);
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (4, 40, 'ABC', 1);
        commit;
    )"));
    auto estoque = Estrategia();
    estoque->BaixarEstoquePeloPedido(40, false, 2);
    EXPECT_EQ(Ler(QStringLiteral("select acodproduto, setor_id, atipomov, nqtdemov, aobservacao from movestoq "
                                 "order by acodproduto")),
              (QStringList{QStringLiteral("000010|1|S|-3.5|FINAL. OF. PED. Nº 000123"),
                           QStringLiteral("ABC|1|S|-1|FINAL. OF. PED. Nº 000123")}));
    EXPECT_EQ(Produto(), QStringLiteral("-3.5|0|0|0"));
    // The same product code exists in company 2, and its balance must not follow an order of
    // company 1.
    EXPECT_EQ(Ler(QStringLiteral("select nestoqatual from produtos where acodempresa = '2' and acodproduto = 'ABC'")),
              QStringList{QStringLiteral("0")});
}

// Station a sells the only unit but has not committed when b tries the same sale. Everything runs
// on one thread, so b must receive an error at once; if it waited for a, the commit further down
// would never be reached.
TEST_F(EstoquePadraoTest, TwoStationsTakingTheLastUnitLeaveOneSaleAndNoNegativeBalance)
{
    Exec(QStringLiteral("update produtos_estoque set nestoqatual = 1 where acodproduto = '000010' and setor_id = 1; "
                        "update produtos set nestoqatual = 1 where id = 1; commit;"));
    // Members are destroyed in reverse order: the strategy goes first, then the transaction it
    // uses, and the connection last. Reordering them would leave one outliving what it points to.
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
    // The sale is guarded, so it may not take the balance below zero.
    auto venda = [](Estacao& estacao) {
        return Mensagem([&] {
            estacao.estoque->MovimentarEstoque(QStringLiteral("000010"), QStringLiteral("1"), Dia(6), -1, 1, true,
                                               VarNull(), VarNull(), VarNull(), VarNull(), QStringLiteral("VENDA"), 2,
                                               false, 0);
        });
    };
    EXPECT_EQ(venda(a), QString());
    EXPECT_EQ(venda(b), MensagemEstoqueEmUso(QStringLiteral("000010")));
    // Station b gives up its failed transaction and begins a new one only after a has committed,
    // so its second attempt sees a balance of 0. The refusal then names an insufficient quantity
    // and no longer a conflict.
    b.transaction.Rollback();
    a.transaction.Commit();
    b.transaction.StartTransaction();
    EXPECT_EQ(venda(b), kSetor1.arg(1));
    b.transaction.Rollback();
    EXPECT_EQ(Scalar(QStringLiteral("select nestoqatual from produtos_estoque where acodproduto = '000010' and "
                                    "setor_id = 1")).toDouble(), 0.0);
    EXPECT_EQ(Scalar(QStringLiteral("select nestoqatual from produtos where id = 1")).toDouble(), 0.0);
    // One movement matches the one sale: neither of b's refused attempts left a row.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from movestoq")).toInt(), 1);
}

}  // namespace
