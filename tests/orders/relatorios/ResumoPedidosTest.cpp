/*
 * Checks the three order summary reports and their dialogs against the orders that the fixture
 * loads. The tests work on three levels: MontarSelecao fills a query whose NUMERO column is
 * compared row by row, Montar followed by Prepare builds a document whose items are read back by
 * name, and TextoPdf gives the text of the printed report. Tests that press a button hold a
 * TModalSeamScope, which records messages and dialogs for inspection. The expected numbers and
 * sums rest on one shared set of orders, so a change to that data moves results in several tests
 * at once.
 */
#include "tests/orders/relatorios/RelatoriosFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <vector>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/relatorios/fmResumoPedidos.h"
#include "orders/relatorios/fmResumoPedidos2.h"
#include "orders/relatorios/fmResumoPedidos3.h"
#include "orders/relatorios/uRegistroResumoPedidos.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/engine/TextMeasure.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/main/FormRegistry.h"

namespace {

using ResumoPedidosTest = RelatoriosFixture;

// The selection and layout tests of the first summary start from this week. Cliente, Situacao,
// SomenteAtrasadas and Agora keep the defaults of the filter type, and the plain cases rely on
// those defaults restricting nothing.
TFiltroResumoPedidos Filtro1(TFiltroResumoPedidos::Tipo tipo, TFiltroResumoPedidos::Status status)
{
    TFiltroResumoPedidos filtro;
    filtro.Inicio = QDate(2026, 12, 1);
    filtro.Fim = QDate(2026, 12, 7);
    filtro.TipoRel = tipo;
    filtro.StatusRel = status;
    return filtro;
}

// The comparison is between lists, so a wrong sort order fails just as a wrong row does. The table
// varies kind and state alone; the cases pushed afterwards set further fields, so the name in the
// trace points at the condition that broke.
TEST_F(ResumoPedidosTest, FirstSummarySelectsByStateKindClientAndSituation)
{
    using T = TFiltroResumoPedidos::Tipo;
    using S = TFiltroResumoPedidos::Status;
    // The numbers are the raw NUMERO values, without the leading zeros that the printed report
    // adds: 301 here is 00301 on paper.
    struct Caso {
        const char* nome;
        TFiltroResumoPedidos filtro;
        QStringList numeros;
    };
    // The last case returns ten orders, among them 200, 303, 304 and 305, which none of the four
    // state cases return. Order 302 is the one that counts as invoiced here, while the second
    // summary accepts 305 as well, so the two reports do not share one rule for Faturadas.
    std::vector<Caso> casos = {
        {"pendentes OS", Filtro1(T::OS, S::Pendentes), {"301", "309", "310"}},
        {"pendentes orcamentos", Filtro1(T::Orcamentos, S::Pendentes), {"100"}},
        {"concluidas pela conclusao", Filtro1(T::OS, S::Concluidas), {"308"}},
        {"faturadas com LFATURADO", Filtro1(T::OS, S::Faturadas), {"302"}},
        {"todos ambos", Filtro1(T::Ambos, S::Todos),
         {"100", "200", "301", "302", "303", "304", "305", "308", "309", "310"}},
    };
    // Customer 12 has orders of both kinds, so budget 100 must come back together with 200 and
    // 301.
    Caso cliente{"cliente", Filtro1(T::Ambos, S::Todos), {"100", "200", "301"}};
    cliente.filtro.Cliente = 12;
    casos.push_back(cliente);
    Caso situacao{"situacao", Filtro1(T::OS, S::Todos), {"302"}};
    situacao.filtro.Situacao = QStringLiteral("01");
    casos.push_back(situacao);
    // A situation of "0" stands for no restriction: the expected list equals that of the plain
    // pending case.
    Caso situacaoZero{"situacao zero", Filtro1(T::OS, S::Pendentes), {"301", "309", "310"}};
    situacaoZero.filtro.Situacao = QStringLiteral("0");
    casos.push_back(situacaoZero);
    // Lateness is judged against Agora, fixed here at noon on 5 December, so the result does not
    // depend on the day the test runs. Of the pending orders 301, 309 and 310, order 309 drops
    // out. The other two come by delivery date: 310 is due on the 3rd and 301 on the 4th.
    Caso atrasadas{"entrega atrasada", Filtro1(T::OS, S::Pendentes), {"310", "301"}};
    // Moving the start back to 1901 keeps the lower limit of the period from cutting off an old
    // delivery; Fim stays at 7 December.
    atrasadas.filtro.Inicio = QDate(1901, 1, 1);
    atrasadas.filtro.SomenteAtrasadas = true;
    atrasadas.filtro.Agora = QDateTime(QDate(2026, 12, 5), QTime(12, 0));
    casos.push_back(atrasadas);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new query for each case keeps the selection of one case from leaking into the next.
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrpResumoPedidos::MontarSelecao(query, caso.filtro);
        EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), caso.numeros);
    }
}

// The kind OS leaves budget 100 out, so the totals below hold service orders alone. Each order is
// expected to show its value under one of the three value columns and dashes under the other two.
TEST_F(ResumoPedidosTest, FirstSummaryLaysValuesInTheirCategory)
{
    TqrpResumoPedidos report;
    report.Montar(Filtro1(TFiltroResumoPedidos::Tipo::OS, TFiltroResumoPedidos::Status::Todos),
                  QStringLiteral("Período de: 01/12/2026 a 07/12/2026"));
    const TReportDocument& document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    // Finds the line by its printed order number and returns the text of the given column on that
    // line, so the number must be passed as printed, with five digits.
    const auto celula = [&document](const char* numero, const char* coluna) {
        return Celula(document, QStringLiteral("qrdb_numero"), QLatin1String(numero), QLatin1String(coluna));
    };
    // The settled order prints "----" in every value column and adds to no total.
    for (const char* coluna : {"qrdb_pend", "qrdb_fatu", "qrdb_canc"})
        EXPECT_EQ(celula("00303", coluna), QStringLiteral("----")) << coluna;
    // The order whose situation has no row is listed.
    EXPECT_EQ(celula("00301", "qrdb_situacao"), QStringLiteral("77"));
    // The full 100,00 of order 301 counts here, while the second summary adds 90,00 for it. That
    // is the 10,00 between the 240,00 pending here and the 230,00 open there.
    EXPECT_EQ(celula("00301", "qrdb_pend"), QStringLiteral("100,00"));
    EXPECT_EQ(celula("00301", "qrdb_fatu"), QStringLiteral("----"));
    EXPECT_EQ(celula("00302", "qrdb_fatu"), QStringLiteral("200,00"));
    // A situation code found in its table prints with the name after it; the unknown 77 of order
    // 301 prints alone.
    EXPECT_EQ(celula("00302", "qrdb_situacao"), QStringLiteral("01 AGUARDANDO PEC"));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalPend")), QStringList{QStringLiteral("240,00")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalFatu")), QStringList{QStringLiteral("240,00")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalCanc")), QStringList{QStringLiteral("30,00")});
    // Printing again from the same report gives the same totals.
    report.Prepare();
    // The sums have to start from zero at each Prepare. If they were carried over, this second run
    // would show 480,00.
    EXPECT_EQ(Textos(report.Document(), QStringLiteral("qrlTotalPend")), QStringList{QStringLiteral("240,00")});

    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Relatório de OS's/Orçamentos"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("OFICINA UM LTDA"))) << pdf.toStdString();
    // A dot does not match a line break in QRegularExpression by default, so the whole match stays
    // on one printed line. The dashes, the 200,00 and the next dashes must therefore all belong to
    // order 302, in that column order.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("00302\\s+MARIA SOUZA.*----\\s+200,00\\s+----\\s+B\\s+01 AGUARDANDO PEC"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAIS:\\s+240,00\\s+240,00\\s+30,00"))))
        << pdf.toStdString();
}

// With both kinds in one list the number carries a prefix that takes up width, and the long
// customer name written first presses on the column after it. The test measures the layout instead
// of comparing fixed positions, so columns can be moved as long as no text overlaps another or
// crosses the margin.
TEST_F(ResumoPedidosTest, FirstSummaryWithBothKindsTellsThemApartInsideThePage)
{
    Exec(QStringLiteral("update PEDIDOS set NOMECLIENTE = 'JOSE DA SILVA XAVIER DE ALBUQUERQUE PEREIRA DOS SANTOS NETO' "
                        "where ID = 1; commit;"));
    TqrpResumoPedidos report;
    report.Montar(Filtro1(TFiltroResumoPedidos::Tipo::Ambos, TFiltroResumoPedidos::Status::Todos),
                  QStringLiteral("Período de: 01/12/2026 a 07/12/2026"));
    const TReportDocument& document = report.Prepare();
    // The measuring loop below looks at Pages[0] alone, so the report has to fit on one page for
    // all lines to be covered.
    ASSERT_EQ(document.PageCount(), 1);
    EXPECT_EQ(Textos(document, QStringLiteral("qrlCol_numero")), QStringList{QStringLiteral("OS/Orç.")});
    const QStringList numeros = Textos(document, QStringLiteral("qrdb_numero"));
    EXPECT_TRUE(numeros.contains(QStringLiteral("Orç. 00100"))) << numeros.join(u'|').toStdString();
    EXPECT_TRUE(numeros.contains(QStringLiteral("OS 00200"))) << numeros.join(u'|').toStdString();
    EXPECT_EQ(Celula(document, QStringLiteral("qrdb_numero"), QStringLiteral("OS 00302"), QStringLiteral("qrdb_situacao")),
              QStringLiteral("01 AGUARDANDO PEC"));
    // Every text of a line ends inside the right margin, and no column runs into the next.
    const double margemDireita = document.Layout().fullRect(QPageLayout::Millimeter).width() - report.Margins.right();
    // Groups the items of one printed line by their top edge, rounded to a tenth of a millimetre
    // so that tiny differences do not split a line: 39.96 and 40.04 both give the key 40.0. The
    // pointers refer to items held by the document and stay valid as long as that item list is not
    // changed.
    std::map<double, std::vector<const TReportItem*>> linhas;
    for (const TReportItem& item : document.Pages[0].Items)
        if (item.Type == TReportItem::Kind::Text && (item.Name.startsWith(QStringLiteral("qrdb_"))
                                                     || item.Name.startsWith(QStringLiteral("qrlCol_")))) {
            // The text and its box are checked separately, because a text can be wider than its
            // box, and a box can cross the margin while its text is short. The 0.01 absorbs
            // floating-point error.
            EXPECT_LE(item.Rect.left() + TextMeasure::Width(item.Font, item.Text()), margemDireita + 0.01)
                << item.Name.toStdString() << ' ' << item.Text().toStdString();
            EXPECT_LE(item.Rect.right(), margemDireita + 0.01) << item.Name.toStdString();
            linhas[qRound(item.Rect.top() * 10) / 10.0].push_back(&item);
        }
    for (auto& [topo, itens] : linhas) {
        // The loop compares neighbours, which makes sense only once the items stand from left to
        // right; the document need not hold them in that order.
        std::sort(itens.begin(), itens.end(),
                  [](const TReportItem* a, const TReportItem* b) { return a->Rect.left() < b->Rect.left(); });
        for (size_t i = 1; i < itens.size(); ++i) {
            const TReportItem& antes = *itens[i - 1];
            // Right-aligned text ends at the right edge of its box, while other text is taken to
            // start at the left edge and run for its measured width. Comparing boxes alone would
            // miss a long name that spills out of its own box into the next column.
            const double fim = antes.Alignment & Qt::AlignRight
                                   ? antes.Rect.right()
                                   : antes.Rect.left() + TextMeasure::Width(antes.Font, antes.Text());
            EXPECT_LE(fim, itens[i]->Rect.left() + 0.01)
                << antes.Name.toStdString() << " '" << antes.Text().toStdString() << "' runs into "
                << itens[i]->Name.toStdString();
        }
    }
    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Orç\\. 00100\\s+JOSE DA SILVA")))) << pdf.toStdString();
    // The line break that closes the pattern demands that the situation is the last text on the
    // line and is printed to its end.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("OS 00302\\s+MARIA SOUZA.*01 AGUARDANDO PEC\\n"))))
        << pdf.toStdString();
}

// The late-delivery option changes the title and turns the date column into the delivery date. The
// two dates belong to orders 310 and 301, the same pair in the same order as in the selection
// test.
TEST_F(ResumoPedidosTest, FirstSummaryLateDeliveryTitleAndDateColumn)
{
    TFiltroResumoPedidos filtro = Filtro1(TFiltroResumoPedidos::Tipo::OS, TFiltroResumoPedidos::Status::Pendentes);
    filtro.Inicio = QDate(1901, 1, 1);
    filtro.SomenteAtrasadas = true;
    filtro.Agora = QDateTime(QDate(2026, 12, 5), QTime(12, 0));
    TqrpResumoPedidos report;
    report.Montar(filtro, QString());
    const TReportDocument& document = report.Prepare();
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTitulo")),
              QStringList{QStringLiteral("Relatório de OS's/Orçamentos - Previsão de Entrega Atrasada")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlCol_data")), QStringList{QStringLiteral("ENTREGA")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrdb_data")),
              QStringList({QStringLiteral("03/12/2026"), QStringLiteral("04/12/2026")}));
}

// TipoRel keeps its default, which means service orders: the case "todas" does not contain budget
// 100, and the case "orcamentos" has to set the type to get it.
TFiltroResumoPedidos2 Filtro2(TFiltroResumoPedidos2::Status status)
{
    TFiltroResumoPedidos2 filtro;
    filtro.Inicio = QDate(2026, 12, 1);
    filtro.Fim = QDate(2026, 12, 7);
    filtro.StatusRel = status;
    return filtro;
}

// The rows come grouped by salesperson and not by number: 301, 302 and 304, the orders of
// salesperson 1, stand after 310. The subtotals per salesperson in the report count on that
// grouping, since an interleaved list would split one person's orders over several groups.
TEST_F(ResumoPedidosTest, SecondSummarySelectsBySalespersonAndState)
{
    using S = TFiltroResumoPedidos2::Status;
    struct Caso {
        const char* nome;
        TFiltroResumoPedidos2 filtro;
        QStringList numeros;
    };
    std::vector<Caso> casos = {
        {"pendentes", Filtro2(S::Pendentes), {"309", "310", "301"}},
        {"concluidas", Filtro2(S::Concluidas), {"308"}},
        {"faturadas sem LFATURADO", Filtro2(S::Faturadas), {"305", "302"}},
        {"todas", Filtro2(S::Todas), {"200", "303", "305", "308", "309", "310", "301", "302", "304"}},
    };
    Caso vendedor{"vendedor", Filtro2(S::Todas), {"301", "302", "304"}};
    vendedor.filtro.Vendedor = 1;
    casos.push_back(vendedor);
    Caso orcamentos{"orcamentos", Filtro2(S::Todas), {"100"}};
    orcamentos.filtro.TipoRel = TFiltroResumoPedidos2::Tipo::Orcamentos;
    casos.push_back(orcamentos);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrpResumoPedidos2::MontarSelecao(query, caso.filtro);
        EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), caso.numeros);
    }
}

TEST_F(ResumoPedidosTest, SecondSummaryAddsValuesWithoutSurcharge)
{
    TqrpResumoPedidos2 report;
    report.Montar(Filtro2(TFiltroResumoPedidos2::Status::Todas), QString());
    const TReportDocument& document = report.Prepare();
    ASSERT_GE(document.PageCount(), 1);
    // 100,00 with a 10,00 surcharge prints 100,00 and adds 90,00.
    EXPECT_EQ(Celula(document, QStringLiteral("qrdb_numero"), QStringLiteral("00301"), QStringLiteral("qrdb_pend")),
              QStringLiteral("100,00"));
    EXPECT_EQ(Celula(document, QStringLiteral("qrdb_numero"), QStringLiteral("00301"), QStringLiteral("qrdb_mecanico")),
              QStringLiteral("007 PAULO MECANICO"));
    // Two groups are printed, as the subtotals below show, but a single name comes back. It
    // belongs to the second group, salesperson 1; the first group gives no name text.
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbVendedor")), QStringList{QStringLiteral("JOAO")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubPend")),
              QStringList({QStringLiteral("140,00"), QStringLiteral("90,00")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubPago")),
              QStringList({QStringLiteral("40,00"), QStringLiteral("200,00")}));
    // The counts follow rows, not values. The six are 200, 303, 305, 308, 309 and 310, so order
    // 303 counts although it is settled, and the three are 301, 302 and 304.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlQtdeGrupo")),
              QStringList({QStringLiteral("Qtde: 6"), QStringLiteral("Qtde: 3")}));
    // The open sum is 140,00 + 90,00 = 230,00. With the paid 40,00 + 200,00 and the cancelled
    // 30,00 it makes the sub total of 500,00.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlAberto")), QStringList{QStringLiteral("230,00")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubTotalGeral")), QStringList{QStringLiteral("500,00")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlMenosCancelado")), QStringList{QStringLiteral("30,00")});
    // "TOTAL GERAL:" is "SUB TOTAL GERAL:" less the cancelled sum.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotalGeral")), QStringList{QStringLiteral("470,00")});
    EXPECT_EQ(Textos(document, QStringLiteral("qrlQtdeTotal")), QStringList{QStringLiteral("Qtde Total: 9")});

    const QString pdf = TextoPdf(report);
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("SUB TOTAL GERAL:\\s+500,00\\s+\\( = \\)"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAL GERAL:\\s+470,00"))));
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("00301\\s+JOSE DA SILVA\\s+007 PAULO MECANICO"))))
        << pdf.toStdString();
}

// Printing twice from one dialog shows that the heading is chosen anew for each print and not kept
// from the one before.
TEST_F(ResumoPedidosTest, SecondSummaryDateColumnFollowsTheLastChoice)
{
    TfrmResumoPedidos2 dialog;
    dialog.fmePeriodo->SetDataIni(QDateTime(Dia(1), QTime()));
    dialog.fmePeriodo->SetDataFin(QDateTime(Dia(7), QTime()));
    // The scope must be in place before the first click, so that what the print opens is recorded
    // instead of waiting for a user.
    TModalSeamScope seam;
    dialog.rbConcluidas->setChecked(true);
    dialog.Button1->click();
    ASSERT_NE(dialog.Relatorio(), nullptr);
    EXPECT_EQ(Textos(dialog.Relatorio()->Document(), QStringLiteral("qrlCol_data")),
              QStringList{QStringLiteral("DT. CONC.")});
    dialog.rbPendentes->setChecked(true);
    dialog.Button1->click();
    // The heading appears once per salesperson group: pending orders 309 and 310 form one group
    // and 301 the other, while the single concluded order 308 gave one heading. The dates below
    // follow that row order, the 3rd, the 2nd and the 3rd, and not the calendar.
    EXPECT_EQ(Textos(dialog.Relatorio()->Document(), QStringLiteral("qrlCol_data")),
              QStringList({QStringLiteral("EMISSAO"), QStringLiteral("EMISSAO")}));
    EXPECT_EQ(Textos(dialog.Relatorio()->Document(), QStringLiteral("qrdb_data")),
              QStringList({QStringLiteral("03/12/2026"), QStringLiteral("02/12/2026"), QStringLiteral("03/12/2026")}));
}

TFiltroResumoPedidos3 Filtro3()
{
    TFiltroResumoPedidos3 filtro;
    filtro.Inicio = QDate(2026, 12, 1);
    filtro.Fim = QDate(2026, 12, 7);
    return filtro;
}

// There is one row for each item, not for each order, so 302 with its two items appears twice. The
// rows are sorted by item description, which is why 301 stands between the two lines of 302.
TEST_F(ResumoPedidosTest, ThirdSummarySelectsItemsOfServiceOrders)
{
    struct Caso {
        const char* nome;
        TFiltroResumoPedidos3 filtro;
        QStringList numeros;
    };
    std::vector<Caso> casos = {{"todos", Filtro3(), {"200", "302", "301", "302"}}};
    Caso item{"item", Filtro3(), {"302"}};
    item.filtro.Item = QStringLiteral("000010");
    casos.push_back(item);
    Caso classe{"classe", Filtro3(), {"302"}};
    classe.filtro.Classe = 5;
    casos.push_back(classe);
    Caso cliente{"cliente", Filtro3(), {"200", "301"}};
    cliente.filtro.Cliente = 12;
    casos.push_back(cliente);
    // An item code made of zeros counts as no item chosen, so all four rows come back.
    Caso zeros{"item zerado", Filtro3(), {"200", "302", "301", "302"}};
    zeros.filtro.Item = QStringLiteral("000000");
    casos.push_back(zeros);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
        TqrpResumoPedidos3::MontarSelecao(query, caso.filtro);
        EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), caso.numeros);
    }
}

TEST_F(ResumoPedidosTest, ThirdSummaryGroupsByDescription)
{
    TqrpResumoPedidos3 report;
    report.Montar(Filtro3(), QString());
    const TReportDocument& document = report.Prepare();
    // Three descriptions stand against four products and four subtotals: the first group, the
    // 50,00 of order 200, gives no description text.
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbDescricao")),
              QStringList({QStringLiteral("FILTRO DE OLEO"), QStringLiteral("MAO DE OBRA"),
                           QStringLiteral("MAO DE OBRA ESPECIAL")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrdbProduto")),
              QStringList({QStringLiteral("SRV1"), QStringLiteral("000010"), QStringLiteral("SRV1"),
                           QStringLiteral("SRV1")}));
    // 2 x 50,00 at 10 % adds 90,00.
    EXPECT_EQ(Textos(document, QStringLiteral("qrlSubTotal")),
              QStringList({QStringLiteral("50,00"), QStringLiteral("25,50"), QStringLiteral("90,00"),
                           QStringLiteral("40,00")}));
    EXPECT_EQ(Textos(document, QStringLiteral("qrlTotal")), QStringList{QStringLiteral("205,50")});
    const QString pdf = TextoPdf(report);
    // The pattern wants the heading, one line with 00301 and then the subtotal. After MAO DE OBRA
    // nothing but blanks may precede the line break, so the group MAO DE OBRA ESPECIAL cannot
    // match by mistake.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("MAO DE OBRA\\s*\\n[^\\n]*00301[^\\n]*\\n\\s*SUB TOTAL:\\s+90,00"))))
        << pdf.toStdString();
}

// The login has to come first, because the selections are built afterwards for the user who is
// logged in. One query serves all three reports, so each MontarSelecao must fully replace the
// selection before it.
TEST_F(ResumoPedidosTest, SalespersonSeesOnlyHisOwnOrders)
{
    EntrarComoVendedora();
    TkwIBQuery query(Connection().GetDatabase(), Connection().GetTransaction());
    TqrpResumoPedidos::MontarSelecao(query, Filtro1(TFiltroResumoPedidos::Tipo::Ambos,
                                                    TFiltroResumoPedidos::Status::Todos));
    EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), QStringList{QStringLiteral("301")});
    TqrpResumoPedidos2::MontarSelecao(query, Filtro2(TFiltroResumoPedidos2::Status::Todas));
    EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), QStringList{QStringLiteral("301")});
    TqrpResumoPedidos3::MontarSelecao(query, Filtro3());
    EXPECT_EQ(Coluna(query, QStringLiteral("NUMERO")), QStringList{QStringLiteral("301")});
}

TEST_F(ResumoPedidosTest, ReversedPeriodPrintsNothing)
{
    TfrmResumoPedidos dialog1;
    TfrmResumoPedidos2 dialog2;
    TfrmResumoPedidos3 dialog3;
    // The three dialogs have different types, so they are handled as QDialog, with the period
    // frame alongside and the button found by its object name.
    const std::vector<std::pair<QDialog*, TfmePeriodo*>> dialogos = {
        {&dialog1, dialog1.fmePeriodo}, {&dialog2, dialog2.fmePeriodo}, {&dialog3, dialog3.fmePeriodo}};
    for (const auto& [dialogo, periodo] : dialogos) {
        SCOPED_TRACE(dialogo->objectName().toStdString());
        periodo->SetDataIni(QDateTime(Dia(7), QTime()));
        periodo->SetDataFin(QDateTime(Dia(1), QTime()));
        // A new scope for each dialog starts with an empty message list, which is what lets the
        // count of one hold in each round.
        TModalSeamScope seam;
        dialogo->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("A data inicial não pode ser maior do que a final!"));
        EXPECT_TRUE(seam->Dialogs().empty());
        // focusWidget gives the child that last received focus inside the dialog, so this works
        // although the dialog is never shown.
        EXPECT_EQ(dialogo->focusWidget(), periodo->edtDataIni);
    }
    EXPECT_EQ(dialog1.Relatorio(), nullptr);
    EXPECT_EQ(dialog2.Relatorio(), nullptr);
    EXPECT_EQ(dialog3.Relatorio(), nullptr);
}

// The two fields treat a bad code differently: the class goes back to "0", while the item keeps
// what was typed and its exit handler returns false. A class of "0" is a valid way to choose none
// and brings no message.
TEST_F(ResumoPedidosTest, ThirdDialogChecksClassAndItem)
{
    TfrmResumoPedidos3 dialog;
    TModalSeamScope seam;
    dialog.edtClasse->setText(QStringLiteral("0"));
    dialog.edtClasseExit();
    EXPECT_TRUE(seam->Messages().empty());
    dialog.edtClasse->setText(QStringLiteral("5"));
    dialog.edtClasseExit();
    EXPECT_EQ(dialog.lblNomeClasse->text(), QStringLiteral("FILTROS"));
    dialog.edtClasse->setText(QStringLiteral("9"));
    dialog.edtClasseExit();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Classe não cadastrada"));
    EXPECT_EQ(dialog.edtClasse->text(), QStringLiteral("0"));

    Exec(QStringLiteral("update TABPARAM set QTDEDIGCODPRODUTO = 6; commit;"));
    // Load must follow the commit, or the dialog would go on using the digit count read earlier.
    // With six digits, "10" is filled up to "000010" before the product is looked up.
    Config().Load();
    dialog.edtItem->setText(QStringLiteral("10"));
    EXPECT_TRUE(dialog.edtItemExit());
    EXPECT_EQ(dialog.edtItem->text(), QStringLiteral("000010"));
    EXPECT_EQ(dialog.lblNomeItem->text(), QStringLiteral("FILTRO DE OLEO"));
    dialog.edtItem->setText(QStringLiteral("1A"));
    EXPECT_FALSE(dialog.edtItemExit());
    EXPECT_EQ(dialog.edtItem->text(), QStringLiteral("1A"));
    // The count includes the earlier class message, since both refusals are recorded in the same
    // scope.
    EXPECT_EQ(seam->Messages().size(), 2u);
}

// Dialogs are looked up by string, so a changed or mistyped name shows at run time and not when
// compiling. The registry is asked after RegisterResumoPedidos has entered the names.
TEST_F(ResumoPedidosTest, DialogsAreRegisteredUnderTheMenuNames)
{
    RegisterResumoPedidos();
    for (const char* nome : {"TfrmResumoPedidos", "TfrmResumoPedidos2", "TfrmResumoPedidos3"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(FormRegistry().HasDialog(QLatin1String(nome)));
        auto dialog = FormRegistry().CreateDialog(QLatin1String(nome));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
    }
}

}  // namespace
