/*
 * Checks a report that sums executed services by mechanic and service, from the raw selection up
 * to the chart, the PDF and the parameter dialog. The fixture adds one discounted service order to
 * the base rows, and most tests run the selection through Somas, which flattens each row into a
 * line of text that can be compared whole. Other tests go through Montar and then Prepare and read
 * the finished document. Tests that need other data change it with Exec and commit before they
 * query.
 */
#include "tests/orders/relatorios/RelatoriosFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/connection/Connection.h"
#include "orders/relatorios/fmDlgParamRelServicosExecPeriodoSintetico.h"
#include "orders/relatorios/repServicosExecNoPeriodoSintetico.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/engine/ReportChart.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"

namespace {

using TParametros = TqrServicosExecNoPeriodoSintetico::TParametros;

// An order with a 10 % discount whose service of 2 x 50,00 carries 10,00 of discount, by mechanic 7.
class SinteticoTest : public RelatoriosFixture {
protected:
    // The base set-up has to come first, since the rows below go into the database it prepares. A
    // fatal assertion only leaves the function in which it fails, so without the HasFatalFailure
    // check the insert would still run after a failed base set-up.
    void SetUp() override
    {
        RelatoriosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The stored order value of 81 agrees with its only item: 2 x 50 less 10 gives 90, and the
        // 10 % order discount takes off another 9. Keep both in step when changing either, because
        // the expected sums are built on these figures.
        Exec(QStringLiteral(R"(
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE,
                VALORPEDIDO, PERCENTUALDESCONTO, ACODUSUARIO)
              values (50, 400, 'R', 'A', '1', '2026-12-03 10:00:00', 13, 'MARIA SOUZA', 81, 10, 1);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, MECANICO_ID) values (50, 1, '1', 'SRV1', 'ALINHAMENTO', 2, 50, 0, 10, 7);
            commit;
        )"));
    }

    // Type 0 selects service orders, 1 quotes and 2 both; status 3 means all statuses. The
    // defaults therefore cover every service order of the week that the user may see.
    static TParametros Parametros(int tipoPedido = 0, int status = 3)
    {
        TParametros parametros;
        parametros.Inicio = QDate(2026, 12, 1);
        parametros.Fim = QDate(2026, 12, 7);
        parametros.TipoPedido = tipoPedido;
        parametros.Status = status;
        return parametros;
    }

    // Gives one line per result row as mechanic, service and sum, in the order of the query. The
    // two texts are filled in by a single arg call, which leaves %3 for the number. That number is
    // written with a decimal point, unlike the comma in the printed report.
    static QStringList Somas(const TParametros& parametros)
    {
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrServicosExecNoPeriodoSintetico::MontarSelecao(query, parametros);
        QStringList linhas;
        query.Open();
        for (; !query.Eof(); query.Next())
            linhas << QStringLiteral("%1 %2 %3")
                          .arg(query.FieldByName(QStringLiteral("NOME_MECANICO")).AsString(),
                               query.FieldByName(QStringLiteral("ADESCRICAO")).AsString())
                          .arg(query.FieldByName(QStringLiteral("SUM_VR_UNIT")).AsFloat(), 0, 'f', 2);
        return linhas;
    }
};

TEST_F(SinteticoTest, SumsTheValueLessItemAndOrderDiscounts)
{
    // (2 x 50,00 - 10,00) x 0,9 = 81,00.
    EXPECT_EQ(Somas(Parametros()), QStringList{QStringLiteral("007-PAULO ALINHAMENTO 81.00")});
    // The same period with another mechanic returns nothing, so the mechanic code really restricts
    // the selection.
    TParametros outro = Parametros();
    outro.Mecanico = 12;
    EXPECT_TRUE(Somas(outro).isEmpty());
}

TEST_F(SinteticoTest, QuotesByStatusOption)
{
    // The quote's service by mechanic 7: (59,50 - 5,00) x 1.
    EXPECT_EQ(Somas(Parametros(1, 0)), QStringList{QStringLiteral("007-PAULO MAO DE OBRA 54.50")});
    EXPECT_TRUE(Somas(Parametros(1, 1)).isEmpty());
    // Concluding the quote moves it from status option 0 to option 1, with its sum unchanged at
    // 54.50. The commit ends the change before the next selection runs.
    Exec(QStringLiteral("update PEDIDOS set STATUS = 'P', DATACONCLUSAO = '2026-12-04 10:00:00' where ID = 1; commit;"));
    EXPECT_TRUE(Somas(Parametros(1, 0)).isEmpty());
    EXPECT_EQ(Somas(Parametros(1, 1)), QStringList{QStringLiteral("007-PAULO MAO DE OBRA 54.50")});
    // Both types with all statuses give two rows: the quote's labour and the wheel alignment of
    // the order added in SetUp.
    EXPECT_EQ(Somas(Parametros(2, 3)).size(), 2);
}

TEST_F(SinteticoTest, SalespersonSeesOnlyHisOrders)
{
    // Only the quote is handed to user 12; the order from SetUp stays with user 1. After the login
    // the service orders therefore come back empty, and asking for both types leaves the quote
    // alone.
    Exec(QStringLiteral("update PEDIDOS set ACODUSUARIO = 12 where ID = 1; commit;"));
    EntrarComoVendedora();
    EXPECT_TRUE(Somas(Parametros()).isEmpty());
    EXPECT_EQ(Somas(Parametros(2)).size(), 1);
}

TEST_F(SinteticoTest, FilterLineNamesTheChoices)
{
    // The second case shows how codes are described: mechanic 7 prints as 007-PAULO and the
    // service as its code followed by its description.
    const struct {
        int tipo, status, mecanico;
        const char* servico;
        const char* linha;
    } casos[] = {
        {0, 3, 0, "", "Filtros Aplicados: Status: Todos, Mecânico: Todos, Serviço: Todos, Tipo: Ordem de Serviço"},
        {0, 0, 7, "SRV1",
         "Filtros Aplicados: Status: Em Aberto, Mecânico: 007-PAULO, Serviço: SRV1-ALINHAMENTO, Tipo: Ordem de Serviço"},
        {2, 3, 0, "", "Filtros Aplicados: Status: Todos, Mecânico: Todos, Serviço: Todos, Tipo: Orçamento + Ordem de Serviço"},
    };
    for (const auto& caso : casos) {
        TParametros parametros = Parametros(caso.tipo, caso.status);
        parametros.Mecanico = caso.mecanico;
        parametros.Servico = QString::fromLatin1(caso.servico);
        TqrServicosExecNoPeriodoSintetico report;
        report.Montar(parametros);
        const TReportDocument& document = report.Prepare();
        EXPECT_EQ(Textos(document, QStringLiteral("qrlFiltros")), QStringList{QString::fromUtf8(caso.linha)});
    }
}

TEST_F(SinteticoTest, ChartShowsTheTwentyLargestOfTwentyFiveMechanics)
{
    QString script;
    // Round n creates mechanic 200+n, order id 100+n with number 500+n, and one service worth n,
    // so n = 24 gives mechanic 224 with 24,00. Each arg call replaces the lowest marker still
    // present, so the four calls must stay in this order. The order and item discounts are left
    // out of the inserts, and the total expected below needs them to count as zero.
    for (int n = 1; n <= 24; ++n)
        script += QStringLiteral(
                      "insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (%1, 'MEC %1', "
                      "'M%1', '1', 'F');\n"
                      "insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE) "
                      "values (%2, %3, 'R', 'A', '1', '2026-12-02 10:00:00', 13, 'MARIA SOUZA');\n"
                      "insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, "
                      "VALORUNIT, DESCONTO, MECANICO_ID) values (%2, 1, '1', 'SRV1', 'REVISAO', 1, %4, 0, %1);\n")
                      .arg(200 + n)
                      .arg(100 + n)
                      .arg(500 + n)
                      .arg(n);
    Exec(script + QStringLiteral("commit;"));
    TqrServicosExecNoPeriodoSintetico report;
    report.Montar(Parametros());
    const TReportDocument& document = report.Prepare();
    // The list keeps all 25 mechanics; only the chart is cut to 20.
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbCodigo")).size(), 25);
    const TReportItem* grafico = nullptr;
    // The chart is searched for on every page, because its place depends on how the 25 rows are
    // laid out.
    for (const TReportPage& page : document.Pages)
        if (const TReportItem* item = page.Find(QStringLiteral("chtDiagramaPareto")))
            grafico = item;
    // These checks are fatal because the lines after them dereference the item, its chart and the
    // first series.
    ASSERT_NE(grafico, nullptr);
    ASSERT_TRUE(grafico->Chart);
    ASSERT_EQ(grafico->Chart->Series.size(), 1u);
    const auto& pontos = grafico->Chart->Series[0].Points;
    ASSERT_EQ(pontos.size(), 20u);
    // Largest first: the 81,00 of mechanic 7, then 24,00 down to 6,00.
    EXPECT_EQ(pontos.front().Label, QStringLiteral("007-PAULO"));
    EXPECT_DOUBLE_EQ(pontos.front().Value, 81.0);
    EXPECT_EQ(pontos[1].Label, QStringLiteral("224-M224"));
    EXPECT_DOUBLE_EQ(pontos.back().Value, 6.0);
    // Each bar marked with its share of the 366,00 the bars add up to.
    EXPECT_EQ(pontos.front().Mark, QStringLiteral("22,13%"));
    // The bars add up to 81 + (24 + 23 + ... + 6) = 81 + 285 = 366, and 6 / 366 rounds to 1,64%.
    EXPECT_EQ(pontos.back().Mark, QStringLiteral("1,64%"));
    EXPECT_EQ(grafico->Chart->Title, QStringLiteral("Acumulado No Período Por Mecânico"));
    // The total also counts the five mechanics missing from the chart: 366 + (5 + 4 + 3 + 2 + 1) =
    // 381.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("381,00")});
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QStringLiteral("* Apenas os 20 primeiros são mostrados no gráfico"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("22,13%"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Serviços Executados No Período - Sintético"))) << pdf.toStdString();
}

TEST_F(SinteticoTest, DialogChecksThePeriod)
{
    TfrmServicosExecPeriodoSintetico dialog;
    std::vector<TParametros> impressos;
    dialog.Imprimir = [&impressos](const TParametros& parametros) { impressos.push_back(parametros); };
    TModalSeamScope seam;
    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(7), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(1), QTime()));
    dialog.btnOk->click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("A data inicial não pode ser maior do que a final"));
    EXPECT_EQ(dialog.focusWidget(), dialog.fmePeriodo->edtDataIni);
    EXPECT_TRUE(impressos.empty());

    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(1), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(7), QTime()));
    // The mechanic code is typed without calling an exit handler and still reaches the parameters
    // as 7. The unknown service gets its handler called, and OK then passes no service at all
    // instead of the rejected code.
    dialog.edtCodMecanico->setText(QStringLiteral("7"));
    dialog.edtCodServico->setText(QStringLiteral("NAOEXISTE"));
    dialog.edtCodServicoExit();
    EXPECT_EQ(dialog.edtDescricao->text(), QStringLiteral("Serviço não cadastrado"));
    dialog.rbOrcamentos->setChecked(true);
    dialog.btnOk->click();
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].Mecanico, 7);
    EXPECT_TRUE(impressos[0].Servico.isEmpty());
    EXPECT_EQ(impressos[0].TipoPedido, 1);
    EXPECT_EQ(impressos[0].Inicio, Dia(1));
}

}  // namespace
