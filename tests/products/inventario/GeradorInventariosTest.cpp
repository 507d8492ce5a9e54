/*
 * Checks the task that makes a company's inventory for the month before the current date, using
 * the fixture's database and a clock passed in as a function, so each test fixes its own day. A
 * run makes sure the agenda has the twelve months of the year concerned, claims the month there,
 * copies the products into the inventory's items and leaves a notification. Iniciar runs it in the
 * background and returns its code: 000 for made, 001 for failed, 002 for already made. The later
 * tests cover what must hold when a run fails or when two stations want the same month.
 */
#include "tests/products/ProductsFixture.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>

#include "core/tasks/BackgroundTaskRunner.h"
#include "products/inventario/uGeracaoInventarioTask.h"
#include "products/inventario/uGeradorInventarios.h"

namespace {

// The time of day defaults to 08:15 because most tests care only about the date.
QDateTime Em(int ano, int mes, int dia, int hora = 8, int minuto = 15)
{
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto));
}

// Company 1 keeps 3 available, 2 reserved and 1 blocked of "000010"; its unbilled sale holds 4 of
// them. A cancelled sale, a sale paid otherwise and company 2's sale do not count.
class GeradorInventariosTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The four sales carry different quantities (4, 5, 6 and 7), so a sale counted by mistake
        // shows in the total: the right sum for "000010" is 3 + 2 + 1 + 4 = 10, and the cancelled
        // sale would make it 15.
        Exec(QStringLiteral(R"(
            update PRODUTOS set NESTOQATUAL = 3, NESTOQRESERV = 2, NESTOQBLOQ = 1, NPRECOCOMPRA = 10,
              NPRECOCUSTO = 12, NPRECOCONTABIL = 11 where ID = 1;
            update PRODUTOS set NESTOQATUAL = 7 where ID = 4;
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, TIPO_DOC) values ('F1', 'FATURA', 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, TIPO_DOC) values ('D1', 'DINHEIRO', 'O');
            insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA, FORMAPGTO) values (1, 'V', 'A', '1', 'F1');
            insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA, FORMAPGTO) values (2, 'V', 'C', '1', 'F1');
            insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA, FORMAPGTO) values (3, 'P', 'A', '1', 'D1');
            insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA, FORMAPGTO) values (4, 'P', 'A', '2', 'F1');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (1, 1, '000010', 4);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (2, 2, '000010', 5);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (3, 3, '000010', 6);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (4, 4, '000010', 7);
            commit;
        )"));
    }

    struct TResultado {
        QString codRes;
        QString msg;
        // Neither 0 (success) nor 1 (failure), so a run whose handlers were never called can be
        // told apart.
        int data = -1;
    };

    // One start-up's inventory task, run in the background as start-up runs it.
    TResultado Iniciar(const QDateTime& agora)
    {
        TCustomTask* task = CreateGeracaoInventarioTask([agora] { return agora; });
        TResultado resultado;
        // Writes into a local of Iniciar by reference. That holds because Iniciar waits for the
        // runner before it returns, so the handlers have ended while the local still exists.
        const auto ler = [&resultado](TCustomTask* t) {
            resultado.codRes = t->GetResult().value(QStringLiteral("cod_res")).toString();
            resultado.msg = t->GetResult().value(QStringLiteral("msg")).toString();
            resultado.data = t->GetData().toInt();
        };
        // The program's handlers first, then a look at the outcome.
        const auto notificar = [](TCustomTask* t) { NotificarGeracaoInventario(t); };
        // Both endings record the outcome, since a failed run also carries a code and a message
        // that the tests check.
        task->SetOnComplete([=](TCustomTask* t) { notificar(t); ler(t); });
        task->SetOnError([=](TCustomTask* t, const Exception&) { notificar(t); ler(t); });
        GetBackgroundTaskRunner()->Run(task, true);
        GetBackgroundTaskRunner()->WaitAll();
        return resultado;
    }

    int Contar(const QString& sql) const { return Scalar(sql).toInt(); }
};

// A start on 10 June 2026 makes May's inventory, dated at May's last millisecond, while the
// description carries both the month and the day of the run. The agenda gets all twelve months of
// 2026, with May alone marked as made.
TEST_F(GeradorInventariosTest, JuneStartMakesMaysInventoryOnce)
{
    const TResultado primeira = Iniciar(Em(2026, 6, 10));
    EXPECT_EQ(primeira.codRes, QStringLiteral("000")) << primeira.msg.toStdString();
    EXPECT_EQ(primeira.msg, QStringLiteral("Inventário gerado com sucesso. No.: 000001"));
    EXPECT_EQ(primeira.data, 0);

    EXPECT_EQ(Scalar(QStringLiteral("select data from inventarios where id = 1")).toDateTime(),
              QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(Scalar(QStringLiteral("select descricao from inventarios where id = 1")).toString(),
              QStringLiteral("INVENT.(AUTO) DE MAI/2026 EM: 10/06/2026"));
    EXPECT_EQ(Scalar(QStringLiteral("select acodempresa from inventarios where id = 1")).toString(), QStringLiteral("1"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where ano = 2026 and acodempresa = '1'")), 12);
    // The inner query sorts by month number before the names are joined, so the string also checks
    // that names and numbers match.
    EXPECT_EQ(Scalar(QStringLiteral("select list(anomemes, ',') from (select anomemes from agenda_inventario "
                                    "where ano = 2026 order by ames)")).toString(),
              QStringLiteral("JAN,FEV,MAR,ABR,MAI,JUN,JUL,AGO,SET,OUT,NOV,DEZ"));
    EXPECT_EQ(Scalar(QStringLiteral("select bgerado || '|' || aobservacao from agenda_inventario "
                                    "where ano = 2026 and ames = 5")).toString(),
              QStringLiteral("T|INVENT.(AUTO) DE MAI/2026 EM: 10/06/2026"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where bgerado = 'T'")), 1);
    // Every product of company 1, none of company 2.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios_items where inventario_id = 1")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from usuarios_notificacoes where usuario_id = 0 and "
                                    "nome_notif = 'NTF_INV_002' and assunto = 'Inventário gerado com sucesso' and "
                                    "conteudo = 'Inventário gerado com sucesso. No.: 000001'")), 1);

    // A second start on the same day, at 14:00, finds May marked as made. It answers 002 and adds
    // no inventory, no items and no notification.
    const TResultado segunda = Iniciar(Em(2026, 6, 10, 14, 0));
    EXPECT_EQ(segunda.codRes, QStringLiteral("002"));
    EXPECT_EQ(segunda.msg, QStringLiteral("Inventário gerado anteriormente"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios_items")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from usuarios_notificacoes")), 1);
}

TEST_F(GeradorInventariosTest, QuantitiesPricesAndUnbilledSalesOfTheCompany)
{
    ASSERT_EQ(Iniciar(Em(2026, 6, 1)).codRes, QStringLiteral("000"));
    // One string holds all the figures of the row. The total of 10 is 3 available, 2 reserved, 1
    // blocked and 4 still to be billed; the casts give the prices two decimals so that the text
    // compares exactly.
    EXPECT_EQ(Scalar(QStringLiteral(
                  "select quant || '|' || qtde_a_faturar || '|' || qtde_reservado || '|' || qtde_bloqueado || '|' || "
                  "qtde_inicial || '|' || cast(preco_venda as numeric(9,2)) || '|' || cast(preco_compra as numeric(9,2)) || '|' || "
                  "cast(preco_custo as numeric(9,2)) || '|' || cast(preco_contabil as numeric(9,2)) "
                  "from inventarios_items where acodproduto = '000010'")).toString(),
              QStringLiteral("10.000|4.000|2.000|1.000|0.000|25.50|10.00|12.00|11.00"));

    // The other company has its own agenda and sums only its own sale.
    TGeracaoInventarioTask outra(DatabasePath, QStringLiteral("2"), [] { return Em(2026, 6, 1); });
    GetBackgroundTaskRunner()->Run(&outra, false);
    GetBackgroundTaskRunner()->WaitAll();
    EXPECT_EQ(outra.GetResult().value(QStringLiteral("cod_res")).toString(), QStringLiteral("000"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where acodempresa = '2' and bgerado = 'T'")), 1);
    // Company 2 has 7 available of "000099", and its one sale is of "000010", so nothing is added
    // for billing and the total stays 7.
    EXPECT_EQ(Scalar(QStringLiteral("select i.quant || '|' || i.qtde_a_faturar from inventarios_items i "
                                    "join inventarios v on v.id = i.inventario_id "
                                    "where v.acodempresa = '2' and i.acodproduto = '000099'")).toString(),
              QStringLiteral("7.000|0.000"));
}

// In January the month before lies in the year before: 3 January 2025 leads to December 2024, and
// the agenda made is that of 2024. The single row already there for 2025 must stay as it is,
// neither completed nor marked.
TEST_F(GeradorInventariosTest, JanuaryMakesThePreviousYearsAgenda)
{
    Exec(QStringLiteral("insert into AGENDA_INVENTARIO (ACODEMPRESA, ANO, AMES, ANOMEMES) values ('1', 2025, 1, 'JAN'); "
                        "commit;"));
    ASSERT_EQ(Iniciar(Em(2025, 1, 3)).codRes, QStringLiteral("000"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where ano = 2024")), 12);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where ano = 2025")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select data from inventarios")).toDateTime(),
              QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(Scalar(QStringLiteral("select ames from agenda_inventario where bgerado = 'T'")).toInt(), 12);
}

// The month described and the day of the run are separate inputs: November 2024 with a clock on 1
// December gives "NOV/2024" and "01/12/2024". Days and months take two digits, and a run at 23:59
// keeps its own day.
TEST_F(GeradorInventariosTest, DescriptionOfTheMonth)
{
    const struct {
        int ano, mes;
        QDateTime agora;
        QString descricao;
    } cases[] = {
        {2024, 11, Em(2024, 12, 1, 8, 15), QStringLiteral("INVENT.(AUTO) DE NOV/2024 EM: 01/12/2024")},
        {2025, 3, Em(2025, 4, 30, 23, 59), QStringLiteral("INVENT.(AUTO) DE MAR/2025 EM: 30/04/2025")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGeradorInventarios::Descricao(c.ano, c.mes, c.agora), c.descricao);
}

TEST_F(GeradorInventariosTest, FailureRollsBackAndKeepsTheAgenda)
{
    // The database refuses an item: the whole inventory and its claim go back.
    Exec(QStringLiteral("alter table INVENTARIOS_ITEMS add constraint CK_TESTE_QUANT check (quant < 9); commit;"));
    const TResultado falha = Iniciar(Em(2026, 6, 10));
    EXPECT_EQ(falha.codRes, QStringLiteral("001"));
    EXPECT_EQ(falha.data, 1);
    EXPECT_TRUE(falha.msg.contains(QStringLiteral("CK_TESTE_QUANT"))) << falha.msg.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios_items")), 0);
    // The twelve agenda rows outlive the rollback, so they are committed apart from the inventory.
    // None is marked, which leaves May free for the next start.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where ano = 2026")), 12);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where bgerado = 'T'")), 0);
    // The failure is reported under its own notification name, with the same text as the task's
    // message.
    EXPECT_EQ(Scalar(QStringLiteral("select conteudo from usuarios_notificacoes where usuario_id = 0 and "
                                    "nome_notif = 'NTF_INV_001' and assunto = 'Erro gerando o inventário'")).toString(),
              falha.msg);

    // The next start-up makes it.
    Exec(QStringLiteral("alter table INVENTARIOS_ITEMS drop constraint CK_TESTE_QUANT; commit;"));
    // The constraint is gone and the month unclaimed, so a start a day later still makes May's
    // inventory, and it is the only one.
    EXPECT_EQ(Iniciar(Em(2026, 6, 11)).codRes, QStringLiteral("000"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios")), 1);
}

TEST_F(GeradorInventariosTest, StationClaimingTheSameMonthMakesNoSecondInventory)
{
    // Plays one station with a connection and transaction of its own. The optional callback runs
    // while the month is claimed but not yet committed, which lets a test step in at exactly that
    // moment.
    const auto estacao = [this](const std::function<void()>& aoReservar) {
        auto conexao = std::make_unique<TConnection>();
        conexao->SetDatabaseName(DatabasePath);
        conexao->Open();
        // With nowait a lock conflict is reported at once. The second station runs inside the
        // first one's callback on the same thread, so if it waited for the lock, neither would
        // ever finish.
        IConnectionSessionPtr session = conexao->NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
        session->StartTransaction();
        TGeradorInventarios gerador(session, QStringLiteral("1"), [] { return Em(2026, 6, 10); });
        gerador.AoReservarMes = aoReservar;
        const int id = gerador.Gerar();
        session->Commit();
        return id;
    };
    int outra = 0;
    // While this station holds the month, the other one starts and finds it taken.
    const int id = estacao([&] { outra = estacao({}); });
    // -1 means that no inventory was made because the month was taken; the station that held it
    // gets the new inventory's id, 1.
    EXPECT_EQ(outra, -1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios")), 1);

    // Two stations started together in the background: one inventory whatever the order.
    Exec(QStringLiteral("delete from inventarios_items; delete from inventarios; delete from agenda_inventario; commit;"));
    auto* a = new TGeracaoInventarioTask(DatabasePath, QStringLiteral("1"), [] { return Em(2026, 8, 2); });
    auto* b = new TGeracaoInventarioTask(DatabasePath, QStringLiteral("1"), [] { return Em(2026, 8, 2); });
    QStringList codigos;
    // The casts give the list one element type, as the two pointers are handled here through their
    // base class.
    for (TCustomTask* task : {static_cast<TCustomTask*>(a), static_cast<TCustomTask*>(b)}) {
        task->SetOnComplete([&codigos](TCustomTask* t) { codigos << t->GetResult().value(QStringLiteral("cod_res")).toString(); });
        task->SetOnError([&codigos](TCustomTask* t, const Exception&) {
            codigos << t->GetResult().value(QStringLiteral("cod_res")).toString();
        });
    }
    GetBackgroundTaskRunner()->RunAll({a, b}, true);
    GetBackgroundTaskRunner()->WaitAll();
    // Either task may finish first, so the codes are sorted before comparing: one 000 and one 002,
    // in whatever order they came.
    codigos.sort();
    EXPECT_EQ(codigos, QStringList({QStringLiteral("000"), QStringLiteral("002")}));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from inventarios")), 1);
    // Twelve rows and not twenty-four: two stations starting together must not double the agenda
    // either.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from agenda_inventario where ano = 2026")), 12);
}

}  // namespace
