/*
 * Checks each statistics task by itself, without the dialog: it runs on a background runner, the
 * test waits for it, and its result is compared as text. History tasks deliver a data packet,
 * which is turned into one text per row, and the others deliver JSON, which is compared in compact
 * form. The expected values follow from the rows of the shared fixture and its fixed day. A few
 * tests use the product "ABC", which has no such rows, to pin down the empty results.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "tests/products/estatisticas/EstatisticaFixture.h"

namespace {

// Holds the common path of these tests: run a task to its end, then turn its result into text that
// a single comparison can check.
class TasksEstatistica : public EstatisticaFixture {
protected:
    // Runs the task on its worker thread and waits for it, as the dialog's runner does.
    template <class T>
    std::unique_ptr<T> Rodar(const QString& produto = QStringLiteral("000010"), const QString& empresa = QStringLiteral("1"))
    {
        // The task takes the company first and the product second, the reverse of this helper's
        // parameters. Both are strings, so the compiler would not notice a swap.
        auto task = std::make_unique<T>(empresa, produto, Relogio());
        bool terminou = false;
        // Both handlers are set before the run. An error also marks the task as finished, so a
        // failure is reported with its own message and not as a task that never ended.
        task->SetOnComplete([&](TCustomTask*) { terminou = true; });
        task->SetOnError([&](TCustomTask*, const Exception& e) {
            terminou = true;
            ADD_FAILURE() << e.Message().toStdString();
        });
        // Declared after the task, so the runner is destroyed first and cannot outlive the task it
        // was given by plain pointer. The task stays owned here and is returned for its result to
        // be read.
        TBackgroundTaskRunner runner;
        runner.Run(task.get(), false);
        // Nothing may be read from the flag or the task before this returns, as the work is done
        // on another thread.
        runner.WaitAll();
        EXPECT_TRUE(terminou);
        EXPECT_EQ(task->GetState(), TTaskState::Done);
        return task;
    }

    // QJsonObject keeps its keys sorted, so the expected texts list them in that order whatever
    // order the task used. A value that is neither array nor object comes out as {}.
    static QString Json(const QJsonValue& value)
    {
        return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }

    // The rows of a history packet as "field=value" texts.
    static QStringList Linhas(const std::shared_ptr<TDataPacket>& packet, const QStringList& campos)
    {
        // Rows keep the packet's order, which lets the tests check sorting. DisplayText gives the
        // formatted value, hence "4,50" with a comma in the expected rows.
        TClientDataSet dataSet;
        dataSet.SetData(packet);
        QStringList linhas;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            QStringList valores;
            for (const QString& campo : campos)
                valores << dataSet.FieldByName(campo).DisplayText();
            linhas << valores.join(QLatin1Char('|'));
        }
        return linhas;
    }
};

// Newest purchase first, over the outer query; the pending invoice counts, the cancelled one and
// the other company's do not; the zero-quantity item no longer fails the task.
TEST_F(TasksEstatistica, PurchaseHistoryNewestFirstWithZeroQuantityItem)
{
    auto task = Rodar<TCarregarHistComprasTask>();
    ASSERT_TRUE(task->Packet());
    // For invoice 101, 5 less 10 percent is 4.50. IPI 5 and freight 5 over 10 pieces add 1.00, and
    // ICMS ST 2 over 10 adds 0.20, giving 5.50 and 5.70. With quantity zero there is nothing to
    // divide by, so all three prices stay at 3.00.
    EXPECT_EQ(Linhas(task->Packet(), {"documento", "nqtde", "npreco", "vr_unit_ipi_frt", "nprecocusto", "arazaosocial"}),
              (QStringList{"101|10|4,50|5,50|5,70|AUTOPECAS BRASIL LTDA", "100|0|3,00|3,00|3,00|AUTOPECAS BRASIL LTDA",
                           "99|4|6,00|6,00|6,00|AUTOPECAS BRASIL LTDA"}));
    QStringList nomes;
    for (const TFieldDef& def : task->Packet()->Fields)
        nomes << def.Name.toLower();
    // Checks names and order of the fields exactly, so an additional helper column in the packet
    // would fail here.
    EXPECT_EQ(nomes, (QStringList{"nqtde", "npreco", "vr_unit_ipi_frt", "nprecocusto", "dentsaid", "documento", "arazaosocial"}));
}

TEST_F(TasksEstatistica, PurchaseHistoryKeepsTwelve)
{
    QString script;
    // Invoice 1000 is dated 10 June and each following one a day earlier. The first arg() fills
    // each %1, so the id and the document number are the same. Keeping twelve of fourteen leaves
    // 1000 to 1011.
    for (int i = 0; i < 14; ++i)
        script += QStringLiteral(
                      "insert into NOTAS (ID, ACODEMPRESA, TIPO, TIPO_NOTA_ID, ASTATUS, DOCUMENTO, DENTSAID) values (%1, '1', 'E', 2, 'E', %1, "
                      "dateadd(%2 day to timestamp '2026-06-10 08:00'));\n"
                      "insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, ACODEMPRESA, ASTATUS, NQTDE, NPRECO) values (%1, %1, 'ABC', '1', 'E', 1, 1);\n")
                      .arg(1000 + i)
                      .arg(-i);
    Exec(script + QStringLiteral("commit;"));
    auto task = Rodar<TCarregarHistComprasTask>(QStringLiteral("ABC"));
    const QStringList linhas = Linhas(task->Packet(), {"documento"});
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas.first(), "1000");
    EXPECT_EQ(linhas.last(), "1011");
}

TEST_F(TasksEstatistica, SalesHistoryNewestFirst)
{
    auto task = Rodar<TCarregarHistVendasTask>();
    // Sorted by sale date, not by number: 503 of 20 May precedes 502 of 10 May. Status 'T' counts,
    // while the cancelled 507 is missing.
    EXPECT_EQ(Linhas(task->Packet(), {"documento", "nqtde", "npreco", "anome"}),
              (QStringList{"501|1|25,50|CLIENTE JUNHO", "503|3|25,50|CLIENTE MAIO B", "502|2|25,50|CLIENTE MAIO A",
                           "504|4|24,00|CLIENTE MARCO", "505|8|24,00|CLIENTE FEVEREIRO", "506|100|20,00|CLIENTE JANEIRO"}));
}

TEST_F(TasksEstatistica, LastOrders)
{
    // The flag picks the purchase or the sales order task. Without any order the result still has
    // both keys, with an empty date and "0". The quantity is text here, unlike the numbers of the
    // monthly means.
    struct Case {
        const char* produto;
        bool compra;
        const char* esperado;
    } cases[] = {
        {"000010", true, R"({"dataemissao":"02/05/2026","sum_qtde":"5"})"},
        {"000010", false, R"({"dataemissao":"01/06/2026","sum_qtde":"2"})"},
        {"ABC", true, R"({"dataemissao":"","sum_qtde":"0"})"},
        {"ABC", false, R"({"dataemissao":"","sum_qtde":"0"})"},
    };
    for (const Case& c : cases) {
        const QJsonObject result = c.compra ? Rodar<TCarregarDadosUltPedCompraTask>(c.produto)->GetResult()
                                            : Rodar<TCarregarDadosUltPedVendaTask>(c.produto)->GetResult();
        EXPECT_EQ(Json(result), c.esperado) << c.produto << " " << c.compra;
    }
}

// Sales: the four complete months before June; purchases: June and the three before it.
TEST_F(TasksEstatistica, MonthlyMeans)
{
    // May adds two invoices, 2 + 3 = 5, and April without sales still counts in the divisor: 17 /
    // 4 = 4.25.
    EXPECT_EQ(Json(Rodar<TCarregarMediaVendasTask>()->GetResult()),
              R"({"m_01":8,"m_02":4,"m_03":0,"m_04":5,"media":4.25})");
    // 4 in March and 10 in June give 14 / 4 = 3.5. May's cancelled 100 pieces are left out.
    EXPECT_EQ(Json(Rodar<TCarregarMediaComprasTask>()->GetResult()),
              R"({"m_01":4,"m_02":0,"m_03":0,"m_04":10,"media":3.5})");
    EXPECT_EQ(Json(Rodar<TCarregarMediaComprasTask>(QStringLiteral("ABC"))->GetResult()),
              R"({"m_01":0,"m_02":0,"m_03":0,"m_04":0,"media":0})");
}

TEST_F(TasksEstatistica, PurchasesAndSalesPerMonth)
{
    auto task = Rodar<TCarregarGraficoComprasVendasTask>();
    // April has no entry, as its only invoice has quantity zero. June's single sale appears here,
    // although the sales mean leaves that month out.
    EXPECT_EQ(Json(task->ResultValue()),
              R"([{"mes_ano":"jan/2026","qtde_compras":0,"qtde_vendas":100},)"
              R"({"mes_ano":"fev/2026","qtde_compras":0,"qtde_vendas":8},)"
              R"({"mes_ano":"mar/2026","qtde_compras":4,"qtde_vendas":4},)"
              R"({"mes_ano":"mai/2026","qtde_compras":0,"qtde_vendas":5},)"
              R"({"mes_ano":"jun/2026","qtde_compras":10,"qtde_vendas":1}])");
}

// Physical sectors only, each from its own last inventory; nothing before last January or after today.
TEST_F(TasksEstatistica, StockExitsPerMonth)
{
    // The March exit of sector 1 counts because that sector has no inventory. Sector 2 contributes
    // only the 1 piece that left after its inventory.
    EXPECT_EQ(Json(Rodar<TCarregarGraficoMovEstoqueTask>()->ResultValue()),
              R"({"2025":[{"mes_3":2}],"2026":[{"mes_4":1},{"mes_5":3}]})");
    // Without movements both years keep their key, each with an empty list.
    EXPECT_EQ(Json(Rodar<TCarregarGraficoMovEstoqueTask>(QStringLiteral("ABC"))->ResultValue()), R"({"2025":[],"2026":[]})");
}

TEST_F(TasksEstatistica, PriceHistoryNewestFirstOncePerDay)
{
    // The two changes of 10 March, at 08:00 and 17:00, merge into one entry.
    EXPECT_EQ(Json(Rodar<TCarregarGraficoHistPrecosTask>()->ResultValue()),
              R"([{"data":"01/05/2026","nprecocompra":11,"nprecovenda":15},)"
              R"({"data":"10/03/2026","nprecocompra":9,"nprecovenda":12},)"
              R"({"data":"10/01/2026","nprecocompra":8,"nprecovenda":10}])");
}

}  // namespace
