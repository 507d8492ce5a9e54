/*
 * Checks a report of orders executed in a period at three levels: the rows its selection query
 * returns, the texts of the prepared document and its PDF, and the parameters its dialog hands
 * over. The query and document tests share a builder for the week of 1 to 7 December 2026, while
 * the dialog test sets its own dates and collects the result through the Imprimir callback.
 * Expected numbers and totals depend on the rows that the base fixture inserts.
 */
#include "tests/orders/relatorios/RelatoriosFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/connection/Connection.h"
#include "orders/relatorios/fmDlgServicosExecutadosNoPeriodoSimplificado.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"

namespace {

using TParametrosSimplificado = TqrServicosExecutadosNoPeriodoSimplificado::TParametros;
using SimplificadoTest = RelatoriosFixture;

// Status is not set here and keeps the default of the parameter type, so callers vary only the
// sort option and the product type.
TParametrosSimplificado ParametrosSimplificado(int ordem = 0, const QString& tipo = QString())
{
    TParametrosSimplificado parametros;
    parametros.Inicio = QDate(2026, 12, 1);
    parametros.Fim = QDate(2026, 12, 7);
    parametros.Ordem = ordem;
    parametros.TipoProduto = tipo;
    return parametros;
}

TEST_F(SimplificadoTest, Selection)
{
    struct Caso {
        const char* nome;
        TParametrosSimplificado parametros;
        QStringList numeros;
    };
    // Order 302 appears twice because it has a row for product type 3 and another for type 1, and
    // each type filter keeps one of them. The lists are compared in sequence, so the second case
    // also proves that sort option 3 moves order 200 to the end.
    const std::vector<Caso> casos = {
        {"ambos por numero", ParametrosSimplificado(), {"200", "301", "302", "302"}},
        {"por status", ParametrosSimplificado(3), {"301", "302", "302", "200"}},
        {"servicos", ParametrosSimplificado(0, QStringLiteral("3")), {"200", "301", "302"}},
        {"pecas", ParametrosSimplificado(0, QStringLiteral("1")), {"302"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrServicosExecutadosNoPeriodoSimplificado::MontarSelecao(query, caso.parametros);
        EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), caso.numeros);
    }
}

TEST_F(SimplificadoTest, LinesAndTotal)
{
    TqrServicosExecutadosNoPeriodoSimplificado report;
    report.Montar(ParametrosSimplificado());
    const TReportDocument& document = report.Prepare();
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTitulo")),
              QStringList{QStringLiteral("RELATÓRIO DE EXECUTADOS NO PERÍODO - TODAS")});
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbNumero"), QStringLiteral("301"), QStringLiteral("qrlValor")),
              QStringLiteral("90,00"));
    // Concluded orders show their conclusion date, open ones their emission date.
    EXPECT_EQ(Celula(document, QStringLiteral("qrdbNumero"), QStringLiteral("301"), QStringLiteral("qrlData")),
              QStringLiteral("03/12/2026"));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("205,50")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlMecanicoPrint")), QStringList{QStringLiteral("TODOS")});
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Filtros Aplicados: Ordenado pelo número"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("TOTAL GERAL:"))) << pdf.toStdString();
}

TEST_F(SimplificadoTest, DialogChecksThePeriodAndTheTechnician)
{
    TfrmDlgServicosExecutadosNoPeriodoSimplificado dialog;
    std::vector<TParametrosSimplificado> impressos;
    dialog.Imprimir = [&impressos](const TParametrosSimplificado& parametros) { impressos.push_back(parametros); };
    TModalSeamScope seam;
    // With the start after the end, OK must give one message, return the focus to the start date
    // and leave the callback uncalled.
    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(7), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(1), QTime()));
    dialog.btnOk->click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("A data inicial não pode ser maior do que a final"));
    EXPECT_EQ(dialog.focusWidget(), dialog.fmePeriodo->edtDataIni);
    EXPECT_TRUE(impressos.empty());

    dialog.edtVendedor->setText(QStringLiteral("99"));
    // Setting the text moves no focus, so the exit handler is called by hand. It replaces the
    // unknown code 99 with 0, which does not block the OK further down.
    dialog.edtVendedorExit();
    EXPECT_EQ(dialog.edtVendedor->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.edtNomeVendedor->text(), QStringLiteral("Técnico não cadastrado ou inativo!"));
    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(1), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(7), QTime()));
    dialog.rbTipo[0]->setChecked(true);
    dialog.rbOrdem[2]->setChecked(true);
    dialog.btnOk->click();
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].TipoProduto, QStringLiteral("3"));
    EXPECT_EQ(impressos[0].Ordem, 2);
    // No status choice was made in this test, so 3 is what the dialog passes when left alone.
    EXPECT_EQ(impressos[0].Status, 3);
}

}  // namespace
