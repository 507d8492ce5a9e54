/*
 * Tests the reports on services carried out, four item lists and a price table, together with the
 * two dialogs that print the lists. Selection tests fill a query through MontarSelecao and compare
 * its rows as "number product" strings; layout tests call Montar, then Prepare, and read back
 * named texts and the printed page. Dialog tests check which report a choice leads to and which
 * input is refused. Data changes are committed at once, and when a setting in TABPARAM changes,
 * Config is loaded again before the dialog is built.
 */
#include "tests/orders/relatorios/RelatoriosFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "core/connection/Connection.h"
#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "orders/relatorios/fmDlgServicosExecutados_Tecnico.h"
#include "orders/relatorios/fmServExecutados.h"
#include "orders/relatorios/uRegistroResumoPedidos.h"
#include "shell/main/FormRegistry.h"
#include "orders/relatorios/repServExecNexo.h"
#include "orders/relatorios/repServExecTecnico.h"
#include "orders/relatorios/repServExecutados.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"

namespace {

using namespace ServicosExecutados;

// Plates on two orders, a technician on one item and a short name for the receptionist.
class ServExecutadosTest : public RelatoriosFixture {
protected:
    // The base class goes first, because the script below updates rows that it created. A fatal
    // failure in the base SetUp ends that function alone, so it has to be asked for here;
    // otherwise the script would run on unfinished data.
    void SetUp() override
    {
        RelatoriosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // ID 20 is order 301 and ID 21 is order 302 in the lists below. Order 301 already has
        // technician 7 on the order itself; putting 7 on one item of 302 is what makes a search by
        // order and a search by item give different results. The vehicle data of order 301 serves
        // the plate filter and the vehicle line in print.
        Exec(QStringLiteral(R"(
            update PEDIDOS set PLACA = 'ABC1234', VEICULO_DESCR = 'GOL', ANO = '2015', MODELO = 'G5' where ID = 20;
            update PEDIDOS set PLACA = 'XYZ9876' where ID = 21;
            update ITEMSPEDIDO set MECANICO_ID = 7 where PEDIDO_ID = 21 and ITEM_ID = 2;
            update VENDEDORES set AAPELIDO = 'JOAOZINHO' where ACODVENDEDOR = 1;
            commit;
        )"));
    }

    // Sets the period alone. Tests that expect the full list rely on the defaults of the other
    // fields restricting nothing.
    static TParametros Parametros()
    {
        TParametros parametros;
        parametros.Inicio = QDate(2026, 12, 1);
        parametros.Fim = QDate(2026, 12, 7);
        return parametros;
    }

    // "number product" of every row.
    static QStringList Linhas(TkwIBQuery& query)
    {
        QStringList linhas;
        // The query must arrive with its selection set but not yet open. It is closed again at the
        // end, so the caller can give it another selection. Rows keep the order of the query, so
        // the comparisons check sorting too.
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            linhas << query.FieldByName(QStringLiteral("NUMERO")).AsString() + u' ' +
                          query.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed();
        query.Close();
        return linhas;
    }
};

// Each case starts from fresh parameters and applies one change, so a failing trace names the
// single condition concerned.
TEST_F(ServExecutadosTest, OwnReportSelection)
{
    struct Caso {
        const char* nome;
        // Changes the default parameters for the case; an empty body leaves the full list.
        std::function<void(TParametros&)> ajuste;
        QStringList linhas;
    };
    // Order 302 is the one with both a service and a part, so its two lines are the ones that
    // change places when Crescente is set. ESPECIAL finds MAO DE OBRA ESPECIAL, so a part of the
    // description is enough. The text with an apostrophe must give an empty list and not an SQL
    // error, which means the quote has to reach the database as data.
    const std::vector<Caso> casos = {
        {"todos, tipos decrescentes", [](TParametros&) {}, {"200 SRV1", "301 SRV1", "302 SRV1", "302 000010"}},
        {"tipos crescentes", [](TParametros& p) { p.Crescente = true; },
         {"200 SRV1", "301 SRV1", "302 000010", "302 SRV1"}},
        {"servicos", [](TParametros& p) { p.TipoProduto = TTipoProduto::Servicos; }, {"200 SRV1", "301 SRV1", "302 SRV1"}},
        {"pecas", [](TParametros& p) { p.TipoProduto = TTipoProduto::Pecas; }, {"302 000010"}},
        {"item", [](TParametros& p) { p.Item = QStringLiteral("000010"); }, {"302 000010"}},
        {"descricao", [](TParametros& p) { p.Descricao = QStringLiteral("ESPECIAL"); }, {"302 SRV1"}},
        {"descricao com aspas", [](TParametros& p) { p.Descricao = QStringLiteral("D'AGUA"); }, {}},
        {"placa", [](TParametros& p) { p.Placa = QStringLiteral("ABC1234"); }, {"301 SRV1"}},
        {"cliente", [](TParametros& p) { p.Cliente = 12; }, {"200 SRV1", "301 SRV1"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TParametros parametros = Parametros();
        caso.ajuste(parametros);
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrpServExecutados::MontarSelecao(query, parametros);
        EXPECT_EQ(Linhas(query), caso.linhas);
    }
}

// The meaning of the code depends on TipoTecnico: 7 is matched against the technician of the order
// or of the item, and 1 against the receptionist.
TEST_F(ServExecutadosTest, TechnicianReportSelection)
{
    struct Caso {
        const char* nome;
        TTipoTecnico tipo;
        int tecnico;
        QStringList linhas;
    };
    // A receptionist belongs to the whole order, so both lines of 302 come back. A search by item
    // technician returns the line that carries the code and leaves 302 000010 out.
    const std::vector<Caso> casos = {
        {"tecnico da OS", TTipoTecnico::Pedido, 7, {"301 SRV1"}},
        {"tecnico do item", TTipoTecnico::Item, 7, {"302 SRV1"}},
        {"recepcionista", TTipoTecnico::Recepcionista, 1, {"302 SRV1", "302 000010", "301 SRV1"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TParametros parametros = Parametros();
        parametros.TipoTecnico = caso.tipo;
        parametros.Tecnico = caso.tecnico;
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrServExec_Tecnico::MontarSelecao(query, parametros);
        EXPECT_EQ(Linhas(query), caso.linhas);
    }
    // With a technician code and an item code only that item is listed.
    TParametros parametros = Parametros();
    // The same receptionist gave three lines in the table above; adding the item code cuts them to
    // one.
    parametros.TipoTecnico = TTipoTecnico::Recepcionista;
    parametros.Tecnico = 1;
    parametros.Item = QStringLiteral("000010");
    TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
    TqrServExec_Tecnico::MontarSelecao(query, parametros);
    EXPECT_EQ(Linhas(query), QStringList{QStringLiteral("302 000010")});
}

// The two reports treat the logged-in salesperson differently. The own report shrinks to one line,
// while the technician report still returns the four lines of the period. Tecnico is left unset,
// so no code narrows that second list.
TEST_F(ServExecutadosTest, SalespersonSeesHisOwnOrdersOnlyInTheOwnReport)
{
    EntrarComoVendedora();
    TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
    TqrpServExecutados::MontarSelecao(query, Parametros());
    EXPECT_EQ(Linhas(query), QStringList{QStringLiteral("301 SRV1")});
    TParametros parametros = Parametros();
    parametros.TipoTecnico = TTipoTecnico::Recepcionista;
    TqrServExec_Tecnico::MontarSelecao(query, parametros);
    EXPECT_EQ(Linhas(query).size(), 4);
}

// The footers sum on three levels: kind within an order, order, and whole report. Order 302 has
// 40,00 in services and 25,50 in parts, which makes 65,50; with the 50,00 of order 200 and the
// 90,00 of order 301 the report ends at 205,50.
TEST_F(ServExecutadosTest, OwnReportSumsItemValues)
{
    TqrpServExecutados report;
    report.Montar(Parametros(), QStringLiteral("Período de: 01/12/2026 a 07/12/2026"));
    const TReportDocument& document = report.Prepare();
    // 2 x 50,00 at 10 % adds 90,00 to every footer of its order.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubTotal")),
              QStringList({QStringLiteral("50,00"), QStringLiteral("90,00"), QStringLiteral("40,00"),
                           QStringLiteral("25,50")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalOS")),
              QStringList({QStringLiteral("50,00"), QStringLiteral("90,00"), QStringLiteral("65,50")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("205,50")});
    // A heading is printed for each kind within each order. Three orders with services, the last
    // of them also with a part, give four headings, in step with the four subtotals.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTipo")),
              QStringList({QStringLiteral("SERVIÇOS"), QStringLiteral("SERVIÇOS"), QStringLiteral("SERVIÇOS"),
                           QStringLiteral("PRODUTOS (PEÇAS)")}));
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("PLACA: ABC1234 - GOL\\s+ANO: 2015\\s+MODELO: G5"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("N° \\(OS\\): 00301\\s+CLIENTE : 00012 JOSE DA SILVA"))))
        << pdf.toStdString();
    // The columns run quantity, unit price, discount percentage. The pattern accepts any amount of
    // space between them, so column widths can change without breaking the test.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("SRV1\\s+MAO DE OBRA\\s+2\\s+50,00\\s+10,00"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAL GERAL:\\s+205,50"))));
}

TEST_F(ServExecutadosTest, TechnicianReportByReceptionist)
{
    TParametros parametros = Parametros();
    parametros.Titulo = QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO - POR TÉCNICO");
    parametros.TipoTecnico = TTipoTecnico::Recepcionista;
    TqrServExec_Tecnico report;
    // No period text is passed here, unlike in the own report: the line "Período de" checked below
    // has to come from Inicio and Fim.
    report.Montar(parametros);
    const TReportDocument& document = report.Prepare();
    const QStringList tecnicos = Textos(document, QStringLiteral("qrlTecnico"));
    // The test looks for one heading among several because the orders outside receptionist 1 form
    // a group of their own, whose heading is not pinned here. The name shown is the short one
    // stored in SetUp.
    EXPECT_TRUE(tecnicos.contains(QStringLiteral("RECEPCIONISTA: 00001 - JOAOZINHO"))) << tecnicos.join(u'|').toStdString();
    // The 50,00 is order 200. The 155,50 belongs to receptionist 1 and is the 90,00 of order 301
    // plus the 65,50 of order 302.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalTecnico")),
              QStringList({QStringLiteral("50,00"), QStringLiteral("155,50")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("205,50")});
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QStringLiteral("SERVIÇOS EXECUTADOS NO PERÍODO - POR TÉCNICO"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Período de: 01/12/2026 a 07/12/2026"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("SUB TOTAL:\\s+90,00"))));
}

// The technician field decides which report is built. The first print leaves it as the dialog
// creates it and gets the own report; the second, with a code filled in, gets the technician
// report.
TEST_F(ServExecutadosTest, DialogPrintsTheTechnicianReportForACode)
{
    TfrmServExecutados dialog;
    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(1), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(7), QTime()));
    TModalSeamScope seam;
    dialog.btnImprimir->click();
    EXPECT_NE(dynamic_cast<TqrpServExecutados*>(dialog.Relatorio()), nullptr);
    dialog.edtTecServico->setText(QStringLiteral("7"));
    // Setting the text from code moves no focus, so the exit handler is called by hand; it looks
    // up the code and fills the name label.
    dialog.edtTecServicoExit();
    EXPECT_EQ(dialog.lblNomeTecnico->text(), QStringLiteral("PAULO"));
    dialog.btnImprimir->click();
    // Relatorio now refers to the second print. The cast gives null for any other report type, so
    // the assertion below both checks the choice and guards the use of the pointer.
    auto* tecnico = dynamic_cast<TqrServExec_Tecnico*>(dialog.Relatorio());
    ASSERT_NE(tecnico, nullptr);
    EXPECT_EQ(Textos(tecnico->Document(), QStringLiteral("qrlTecnico")),
              QStringList{QStringLiteral("TÉCNICO: 00007 - PAULO")});
    // Both prints are counted, since one scope covers the whole test.
    EXPECT_EQ(seam->Dialogs().size(), 2u);
}

// All refusals share one scope, so the message count grows by one at each step and the index picks
// the newest. A refusal added in between shifts the numbers of those after it.
TEST_F(ServExecutadosTest, DialogRefusals)
{
    TfrmServExecutados dialog;
    TModalSeamScope seam;
    dialog.chkFiltrarPorDescricao->setChecked(true);
    EXPECT_FALSE(dialog.edtItem->isEnabled());
    // Leaving the description empty while its filter is on switches the filter off again, and with
    // that the item field becomes usable once more.
    dialog.edtDescProdutoExit();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Descrição inválida!"));
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Filtrar pela descrição"));
    EXPECT_FALSE(dialog.chkFiltrarPorDescricao->isChecked());
    EXPECT_TRUE(dialog.edtItem->isEnabled());

    // click() emits the clicked signal as a real click does, whereas setChecked() would emit
    // toggled alone. The label and the wording of the next message both follow this choice.
    dialog.rbRecepcionista->click();
    EXPECT_EQ(dialog.lblTecServico->text(), QStringLiteral("Recepcionista:"));
    dialog.edtTecServico->setText(QStringLiteral("99"));
    dialog.edtTecServicoExit();
    ASSERT_EQ(seam->Messages().size(), 2u);
    EXPECT_EQ(seam->Messages()[1].Text, QStringLiteral("Recepcionista não cadastrado, ou inativo!"));
    // A refused code is replaced by "0", so it does not stay in the field for the next print.
    EXPECT_EQ(dialog.edtTecServico->text(), QStringLiteral("0"));
    dialog.rbTecnicoOS->click();
    dialog.edtTecServico->setText(QStringLiteral("12"));  // a mechanic of the other company
    dialog.edtTecServicoExit();
    ASSERT_EQ(seam->Messages().size(), 3u);
    EXPECT_EQ(seam->Messages()[2].Text, QStringLiteral("Técnico/Mecânico não cadastrado, ou inativo!"));

    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(7), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(1), QTime()));
    dialog.btnImprimir->click();
    ASSERT_EQ(seam->Messages().size(), 4u);
    EXPECT_EQ(seam->Messages()[3].Text, QStringLiteral("A data inicial não pode ser maior do que a final!"));
    EXPECT_EQ(dialog.focusWidget(), dialog.fmePeriodo->edtDataIni);
    // None of the prints got through, so there must be no report object at all.
    EXPECT_EQ(dialog.Relatorio(), nullptr);
}

// Both values of COD_CLIENTE must lead the same dialog to the other report class. The dialog is
// built anew in each round, because the setting already shows in its fields right after
// construction.
TEST_F(ServExecutadosTest, EditionReportRunsItsTotalOverTheDays)
{
    for (int edicao : {10, 22}) {
        SCOPED_TRACE(edicao);
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = %1; commit;").arg(edicao));
        // The order matters: commit, load, then build the dialog. Without the load the dialog
        // would be built from the settings read before the update.
        Config().Load();
        TfrmServExecutados dialog;
        // isHidden is true for a field that was hidden on purpose. isVisible would not do here, as
        // it is false for all fields of a dialog that has not been shown.
        EXPECT_TRUE(dialog.edtPLACA->isHidden());
        dialog.fmePeriodo->SetDataIni(QDateTime(Dia(1), QTime()));
        dialog.fmePeriodo->SetDataFin(QDateTime(Dia(7), QTime()));
        TModalSeamScope seam;
        dialog.btnImprimir->click();
        auto* report = dynamic_cast<TqrServicosExecutados_Nexo*>(dialog.Relatorio());
        ASSERT_NE(report, nullptr);
        const TReportDocument& document = report->Document();
        // Cancelled orders too (304 on the 4th); each day's total runs from the first line.
        EXPECT_EQ(Textos(document, QStringLiteral("qrlDia")),
                  QStringList({QStringLiteral("DATA EMISSAO: - 01/12/2026"), QStringLiteral("DATA EMISSAO: - 02/12/2026"),
                               QStringLiteral("DATA EMISSAO: - 03/12/2026"), QStringLiteral("DATA EMISSAO: - 04/12/2026")}));
        // Each figure is the one before plus the subtotal of the day: 65,50, then + 50,00 =
        // 115,50, + 90,00 = 205,50 and + 10,00 = 215,50. The last step is the cancelled order 304,
        // which is why this report ends 10,00 above the 205,50 of the others.
        EXPECT_EQ(Textos(document, QStringLiteral("qrlTotal")),
                  QStringList({QStringLiteral("65,50"), QStringLiteral("115,50"), QStringLiteral("205,50"),
                               QStringLiteral("215,50")}));
        EXPECT_EQ(Textos(document, QStringLiteral("qrlSubTotal")),
                  QStringList({QStringLiteral("65,50"), QStringLiteral("50,00"), QStringLiteral("90,00"),
                               QStringLiteral("10,00")}));
        EXPECT_EQ(Textos(document, QStringLiteral("qrlTipo")).first(), QStringLiteral("S E R V I Ç O S"));
        EXPECT_TRUE(Textos(document, QStringLiteral("qrlTipo")).contains(QStringLiteral("P R O D U T O S / P E Ç A S")));
    }
    // In this report the code is matched against the technician of the item. Order 301, which has
    // technician 7 on the order itself, does not appear.
    TParametros parametros = Parametros();
    parametros.Tecnico = 7;
    TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
    TqrServicosExecutados_Nexo::MontarSelecao(query, parametros);
    EXPECT_EQ(Linhas(query), QStringList{QStringLiteral("302 SRV1")});
}

using TParametrosTecnico = TqrServicosExecutados_Tecnico::TParametros;
using TStatusTecnico = TqrServicosExecutados_Tecnico::TStatus;
using TTipoPedido = TqrServicosExecutados_Tecnico::TTipoPedido;

// Tecnico, Item and Titulo keep their defaults. Even with no Tecnico set the list is not the full
// one: by technician of the order it holds 301 but neither 200 nor 302.
TParametrosTecnico ParametrosTecnico(TTipoTecnico tipo, TTipoPedido pedido, TStatusTecnico status)
{
    TParametrosTecnico parametros;
    parametros.Inicio = QDate(2026, 12, 1);
    parametros.Fim = QDate(2026, 12, 7);
    parametros.TipoTecnico = tipo;
    parametros.TipoPedido = pedido;
    parametros.Status = status;
    return parametros;
}

// The cases cross three choices: where the technician is looked for, service orders or budgets,
// and the state of the order.
TEST_F(ServExecutadosTest, ByTechnicianSelection)
{
    struct Caso {
        const char* nome;
        TParametrosTecnico parametros;
        QStringList linhas;
    };
    // Budget 100 has its technician on the order and on one of its items, so a search by order
    // gives both lines and a search by item gives SRV1 alone. Order 302 counts as invoiced, so it
    // answers to Faturadas and the list for Concluidas stays empty.
    std::vector<Caso> casos = {
        {"tecnico da OS", ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::OS, TStatusTecnico::Todas), {"301 SRV1"}},
        {"tecnico do item", ParametrosTecnico(TTipoTecnico::Item, TTipoPedido::OS, TStatusTecnico::Todas), {"302 SRV1"}},
        {"tecnico do orcamento", ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::Orcamentos, TStatusTecnico::Todas),
         {"100 SRV1", "100 000010"}},
        {"tecnico do item no orcamento",
         ParametrosTecnico(TTipoTecnico::Item, TTipoPedido::Orcamentos, TStatusTecnico::Todas), {"100 SRV1"}},
        {"pendentes", ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::OS, TStatusTecnico::Pendentes), {"301 SRV1"}},
        {"faturadas", ParametrosTecnico(TTipoTecnico::Item, TTipoPedido::OS, TStatusTecnico::Faturadas), {"302 SRV1"}},
        {"concluidas", ParametrosTecnico(TTipoTecnico::Item, TTipoPedido::OS, TStatusTecnico::Concluidas), {}},
    };
    Caso outro{"outro tecnico", ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::OS, TStatusTecnico::Todas), {}};
    outro.parametros.Tecnico = 12;
    casos.push_back(outro);
    // An item code that matches no product leaves both lines in place, as if no item had been
    // given, whereas 000010 in the next case narrows the list to its own line.
    Caso item{"item sem produto", ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::Orcamentos, TStatusTecnico::Todas),
              {"100 SRV1", "100 000010"}};
    item.parametros.Item = QStringLiteral("999999");
    casos.push_back(item);
    Caso produto{"item", ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::Orcamentos, TStatusTecnico::Todas),
                 {"100 000010"}};
    produto.parametros.Item = QStringLiteral("000010");
    casos.push_back(produto);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrServicosExecutados_Tecnico::MontarSelecao(query, caso.parametros);
        EXPECT_EQ(Linhas(query), caso.linhas);
    }
    // "Faturadas" needs LFATURADO "T".
    Exec(QStringLiteral("update PEDIDOS set LFATURADO = 'F' where ID = 21; commit;"));
    // The flag is cleared after the loop because the case "faturadas" above needs order 302 with
    // the flag still set.
    TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
    TqrServicosExecutados_Tecnico::MontarSelecao(
        query, ParametrosTecnico(TTipoTecnico::Item, TTipoPedido::OS, TStatusTecnico::Faturadas));
    EXPECT_TRUE(Linhas(query).isEmpty());
    // The salesperson sees his own orders.
    EntrarComoVendedora();
    // The same choice gave two lines of budget 100 before the login. The login stays in force for
    // the rest of the test, so this check has to come last.
    TqrServicosExecutados_Tecnico::MontarSelecao(
        query, ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::Orcamentos, TStatusTecnico::Todas));
    EXPECT_TRUE(Linhas(query).isEmpty());
}

TEST_F(ServExecutadosTest, ByTechnicianSumsAndOneGroupPerConclusionDay)
{
    TqrServicosExecutados_Tecnico report;
    TParametrosTecnico parametros = ParametrosTecnico(TTipoTecnico::Pedido, TTipoPedido::OS, TStatusTecnico::Todas);
    // The title is made from the same two choices that steer the selection, so the heading and the
    // listed lines agree.
    parametros.Titulo = TqrServicosExecutados_Tecnico::TituloPara(parametros.TipoTecnico, parametros.TipoPedido);
    report.Montar(parametros);
    const TReportDocument& document = report.Prepare();
    // This report prints the code with four digits and the full name, while the other technician
    // report uses five digits and the short name.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTecnico")), QStringList{QStringLiteral("TÉCNICO: 0007 - PAULO MECANICO")});
    // 2 x 50,00 at 10 % adds 90,00 to every footer.
    for (const char* rodape : {"qrlSubTotal", "qrlTotalOS", "qrlTotalDia", "qrlTotalTecnico", "qrlTotalGeral"})
        EXPECT_EQ(Textos(document, QLatin1String(rodape)), QStringList{QStringLiteral("90,00")}) << rodape;
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DA OS"))) << pdf.toStdString();
    // Here the discount stands before the unit price, the reverse of the own report: 2, 10,00 and
    // 50,00.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("SRV1 - MAO DE OBRA\\s+2\\s+10,00\\s+50,00"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Sub Total \\(Diário\\):\\s+90,00"))));

    // Concluded orders emitted in one order and concluded in another: one group per conclusion day.
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
            NOMECLIENTE, MECANICO_ID, VALORPEDIDO)
          values (40, 311, 'R', 'P', '1', '2026-12-01 08:00:00', '2026-12-06 08:00:00', 13, 'MARIA SOUZA', 7, 10);
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
            NOMECLIENTE, MECANICO_ID, VALORPEDIDO)
          values (41, 312, 'R', 'Y', '1', '2026-12-03 08:00:00', '2026-12-05 08:00:00', 13, 'MARIA SOUZA', 7, 10);
        update PEDIDOS set MECANICO_ID = 7 where ID = 27;
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO)
          values (40, 1, '1', 'SRV1', 'REVISAO', 1, 10, 0);
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO)
          values (41, 1, '1', 'SRV1', 'REVISAO', 1, 20, 0);
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO)
          values (27, 1, '1', 'SRV1', 'REVISAO', 1, 30, 0);
        commit;
    )"));
    // Order 311 is emitted on the 1st and concluded on the 6th, while 312 is emitted on the 3rd
    // and concluded on the 5th, so sorting by emission would put the 6th ahead of the 5th. Their
    // STATUS letters differ, P and Y, yet both are expected under Concluidas. All three orders get
    // technician 7, as the list is built by the technician of the order.
    parametros.Status = TStatusTecnico::Concluidas;
    // The same report object is filled a second time, so the new selection and sums must replace
    // those of the first run; a leftover would show in the day totals.
    report.Montar(parametros);
    report.Prepare();
    EXPECT_EQ(Textos(report.Document(), QStringLiteral("qrlDia")),
              QStringList({QStringLiteral("CONCLUIDO EM: 05/12/2026"), QStringLiteral("CONCLUIDO EM: 06/12/2026"),
                           QStringLiteral("CONCLUIDO EM: 07/12/2026")}));
    // The amounts come from the items and not from the order row: order 312 has a VALORPEDIDO of
    // 10 but an item of 20, and its day shows 20,00.
    EXPECT_EQ(Textos(report.Document(), QStringLiteral("qrlTotalDia")),
              QStringList({QStringLiteral("20,00"), QStringLiteral("10,00"), QStringLiteral("30,00")}));
}

TEST_F(ServExecutadosTest, ByTechnicianDialog)
{
    RegisterResumoPedidos();
    auto criado = FormRegistry().CreateDialog(QStringLiteral("TfrmDlgServicosExecutados_Tecnico"));
    // criado has to stay alive as long as this reference is used. A cast to a reference throws
    // std::bad_cast when the type is wrong, so a wrong registration stops the test here.
    auto& dialog = dynamic_cast<TfrmDlgServicosExecutados_Tecnico&>(*criado);
    EXPECT_NE(dialog.findChild<QLabel*>(QStringLiteral("lblTitulo")), nullptr);
    EXPECT_NE(dialog.findChild<QLabel*>(QStringLiteral("lblTecServico")), nullptr);
    TModalSeamScope seam;
    dialog.edtTecServico->setText(QStringLiteral("12"));  // a mechanic of the other company
    // This dialog refuses a code by throwing, where the other one shows a message, though the
    // field goes back to "0" in both. Nothing is recorded in the scope, so the reversed period
    // further down is the first message.
    EXPECT_THROW(dialog.edtTecServicoExit(), EValidationError);
    EXPECT_EQ(dialog.edtTecServico->text(), QStringLiteral("0"));
    dialog.edtTecServico->setText(QStringLiteral("7"));
    dialog.edtTecServicoExit();
    EXPECT_EQ(dialog.lblNomeTecnico->text(), QStringLiteral("PAULO"));

    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(7), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(1), QTime()));
    dialog.btnImprimir->click();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("A data inicial não pode ser maior do que a final!"));
    EXPECT_EQ(dialog.focusWidget(), dialog.fmePeriodo->edtDataIni);
    EXPECT_EQ(dialog.Relatorio(), nullptr);

    // The same dialog is used again after the refusal, which shows that correcting the dates is
    // enough to print. Technician 7, entered earlier, is still in the field.
    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(1), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(7), QTime()));
    dialog.rbTecnicoServico->setChecked(true);
    dialog.rbOrcamentos->setChecked(true);
    dialog.btnImprimir->click();
    ASSERT_NE(dialog.Relatorio(), nullptr);
    // The title reflects both radio choices, the technician of the service and the budget, so it
    // proves that the two reached the report.
    EXPECT_EQ(Textos(dialog.Relatorio()->Document(), QStringLiteral("qrlTitulo")),
              QStringList{QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DO SERVICO NO ORÇAMENTO")});
}

// The price table needs no input from the user, so it is registered as a command and not as a
// dialog, and Prepare is called without a Montar before it.
TEST_F(ServExecutadosTest, ServicePriceTable)
{
    RegisterResumoPedidos();
    EXPECT_TRUE(FormRegistry().HasCommand(QStringLiteral("TqrTabPrecosServ")));
    EXPECT_TRUE(FormRegistry().HasDialog(QStringLiteral("TfrmServExecutados")));
    TqrTabPrecosServ report;
    const TReportDocument& document = report.Prepare();
    // The services of the current company only.
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbADESCRICAO")), QStringList{QStringLiteral("MAO DE OBRA")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbNPRECOVENDA")), QStringList{QStringLiteral("50,00")});
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Tabela de Preços - Serviços"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("SRV1\\s+MAO DE OBRA\\s+50,00")))) << pdf.toStdString();
}

}  // namespace
