/*
 * Checks the daily stock movement summary from its form down to the printed page. The fixture
 * seeds purchases and deliveries next to rows that must be left out, and Relatorio sets the period
 * on the form and asks it for the report. Linhas rebuilds the printed table from loose page items,
 * so that whole lines can be compared with worked-out figures. The last test reaches the form
 * through the registry and reads the result back from a PDF.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QRegularExpression>

#include "orders/relatorios/fmResDiarioMovEstoque.h"
#include "orders/relatorios/repResDiarioMovEstoque.h"
#include "shell/controls/frPeriodo.h"
#include "shell/main/FormRegistry.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// December 2026, days 1 to 5: part A1 delivered to service orders 501, 502 and 504 and bought on
// days 1 and 3 (two items that day); part B1 bought twice and never moved; a service, a quote
// with the number 501, an order of company 2 and invoices that are no purchases never count.
class ResDiarioMovEstoqueTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Movements point to an order by its number, not its id, so the quote that also has number
        // 501 would duplicate lines if the order type were ignored. Each left-out row breaks one
        // condition: invoice 4 differs in TIPO, invoice 5 in ESPECIE and invoice 6 in company,
        // while order 503 is of company 2 and the movement of 9 pieces falls on the 6th, after the
        // period. Their quantities of 100, 7 and 9 would visibly distort any line they slipped
        // into.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 1, 'UN', 'A1', 'FILTRO DE OLEO', 20, '1');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 2, 'UN', 'B1', 'PASTILHA', 20, '1');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 3, 'UN', 'S1', 'MAO DE OBRA', 50, '2');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PLACA)
              values (1, 501, 'R', 'A', '1', '2026-12-01 08:00:00', 'ABC1234');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PLACA)
              values (2, 501, 'X', 'A', '1', '2026-12-01 08:00:00', 'ORC0001');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PLACA)
              values (3, 502, 'R', 'A', '1', '2026-12-01 08:00:00', 'DEF5678');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PLACA)
              values (4, 503, 'R', 'A', '2', '2026-12-01 08:00:00', 'OUT0001');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PLACA)
              values (5, 504, 'R', 'A', '1', '2026-12-01 08:00:00', 'GHI9012');
            insert into MOV_ITENS_OS (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR)
              values (501, 'A1', '2026-12-03 08:00:00', 'S', 3, 10);
            insert into MOV_ITENS_OS (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR)
              values (501, 'A1', '2026-12-03 09:00:00', 'E', 1, 12);
            insert into MOV_ITENS_OS (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR)
              values (502, 'A1', '2026-12-03 10:00:00', 'S', 1, 10);
            insert into MOV_ITENS_OS (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR)
              values (504, 'A1', '2026-12-04 10:00:00', 'S', 1, 11);
            insert into MOV_ITENS_OS (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR)
              values (501, 'S1', '2026-12-03 10:00:00', 'S', 1, 50);
            insert into MOV_ITENS_OS (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR)
              values (503, 'A1', '2026-12-03 10:00:00', 'S', 7, 10);
            insert into MOV_ITENS_OS (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR)
              values (501, 'A1', '2026-12-06 10:00:00', 'S', 9, 99);
            insert into NOTAS (ID, ACODEMPRESA, TIPO, ESPECIE, DENTSAID) values (1, '1', 'E', 'N', '2026-12-01 15:00:00');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, ESPECIE, DENTSAID) values (2, '1', 'E', 'N', '2026-12-03 15:00:00');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, ESPECIE, DENTSAID) values (3, '1', 'E', 'N', '2026-12-02 15:00:00');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, ESPECIE, DENTSAID) values (4, '1', 'S', 'N', '2026-12-03 15:00:00');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, ESPECIE, DENTSAID) values (5, '1', 'E', 'D', '2026-12-03 15:00:00');
            insert into NOTAS (ID, ACODEMPRESA, TIPO, ESPECIE, DENTSAID) values (6, '2', 'E', 'N', '2026-12-03 15:00:00');
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (1, 1, 'A1', 2, 7);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (2, 2, 'A1', 5, 8);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (3, 2, 'A1', 1, 9);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (4, 3, 'B1', 4, 5);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (5, 2, 'B1', 1, 5);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (6, 4, 'A1', 100, 1);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (7, 5, 'A1', 100, 1);
            insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECOCOMPRA) values (8, 6, 'A1', 100, 1);
            commit;
        )"));
    }

    // Each printed line: product, receipts, deliveries, order and plate ("" where the cell is blank).
    static QList<QStringList> Linhas(const TReportDocument& document)
    {
        // The order of these names fixes the order of the cells in the expected tables, after the
        // product text.
        const QStringList colunas = {"qrdbnqtde_ent", "qrdbnvalor_ent", "qrdbnqtde_sai", "qrdbnvalor_sai", "qrdbcod_os",
                                     "qrdbplaca"};
        QList<QStringList> linhas;
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items) {
                // The product control marks a line; the other items on the page are only looked up
                // from it.
                if (item.Name != QStringLiteral("qrdbProduto"))
                    continue;
                QStringList linha{item.Text()};
                for (const QString& coluna : colunas) {
                    // Starts empty for each column, so a cell without a print stays "" and a line
                    // always has seven texts.
                    QString texto;
                    // Cells are matched by height within the same page, with a small tolerance for
                    // floating-point positions.
                    for (const TReportItem& outro : page.Items)
                        if (outro.Name == coluna && qAbs(outro.Rect.top() - item.Rect.top()) < 0.1)
                            texto = outro.Text();
                    linha << texto;
                }
                linhas << linha;
            }
        return linhas;
    }

    // The period must be on the form before CriarRelatorio is called. The tests declare the form
    // ahead of the report, so the report is destroyed first.
    std::unique_ptr<TqrResDiarioMovEstoque> Relatorio(TfrmResDiarioMovEstoque& form, int de, int ate)
    {
        form.fmePeriodo1->SetDataIni(QDate(2026, 12, de));
        form.fmePeriodo1->SetDataFin(QDate(2026, 12, ate));
        return form.CriarRelatorio();
    }
};

TEST_F(ResDiarioMovEstoqueTest, LinesCountReceiptsOncePerProductAndDay)
{
    TfrmResDiarioMovEstoque form;
    auto report = Relatorio(form, 1, 5);
    const TReportDocument& document = report->Prepare();
    // There is no heading for the 2nd, although B1 was bought that day, because B1 has no
    // deliveries and its receipts move to the period's last day. That is also why the 5th appears
    // with no movement of its own.
    EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbData")),
              (QStringList{"01/12/2026", "03/12/2026", "04/12/2026", "05/12/2026"}));
    // Day 1 and day 3's two invoice items count once each; 3 delivered and 1 returned in order 501
    // give 2 at the latest value, 12,00; the never-moved B1 lies under the last day.
    const QList<QStringList> linhas = {
        {"A1 - FILTRO DE OLEO", "2", "14,00", "", "", "", ""},
        {"A1 - FILTRO DE OLEO", "6", "49,00", "2", "24,00", "501", "ABC1234"},
        {"A1 - FILTRO DE OLEO", "", "", "1", "10,00", "502", "DEF5678"},
        {"A1 - FILTRO DE OLEO", "", "", "1", "11,00", "504", "GHI9012"},
        {"B1 - PASTILHA", "4", "20,00", "", "", "", ""},
        {"B1 - PASTILHA", "1", "5,00", "", "", "", ""},
    };
    // Day 3 received 5 x 8 + 1 x 9 = 49,00 for 6 pieces. Order 501 carries that receipt, and the
    // line of order 502 leaves it blank so that it is not counted twice. Order 501 itself shows 2
    // x 12 = 24,00, not the balance of the separate movements, 3 x 10 - 1 x 12 = 18,00.
    EXPECT_EQ(Linhas(document), linhas);
    // One row per day heading, in the same order. Day 3 delivers 2 + 1 = 3 pieces worth 24 + 10 =
    // 34,00, and the last day gathers both B1 purchases: 4 + 1 = 5 pieces for 20 + 5 = 25,00. A
    // side without movement prints zeros here, while in the lines it stays blank.
    const QList<QStringList> subTotais = {{"2", "14,00", "0", "0,00"},
                                          {"6", "49,00", "3", "34,00"},
                                          {"0", "0,00", "1", "11,00"},
                                          {"5", "25,00", "0", "0,00"}};
    QList<QStringList> impressos;
    const QStringList nomes = {"qrlSubQtdeEnt", "qrlSubValorEnt", "qrlSubQtdeSai", "qrlSubValorSai"};
    for (int i = 0; i < 4; ++i) {
        QStringList linha;
        // value(i) gives an empty string when a subtotal was not printed, so a missing one shows
        // up as a difference in the comparison below.
        for (const QString& nome : nomes)
            linha << TextosImpressos(document, nome).value(i);
        impressos << linha;
    }
    EXPECT_EQ(impressos, subTotais);
}

TEST_F(ResDiarioMovEstoqueTest, EmptyPeriodPrintsTheTitleOnly)
{
    TfrmResDiarioMovEstoque form;
    // No seeded row is dated from the 20th to the 25th, so the period is valid but has nothing to
    // show.
    auto report = Relatorio(form, 20, 25);
    const TReportDocument& document = report->Prepare();
    EXPECT_TRUE(form.cdsDados.IsEmpty());
    EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTitulo")),
              QStringList{QString::fromUtf8("Resumo Diário de Movimentação de Estoque")});
    // With no data, neither a day heading nor a subtotal band may appear; the title alone is
    // printed.
    EXPECT_TRUE(TextosImpressos(document, QStringLiteral("qrdbData")).isEmpty());
    EXPECT_TRUE(TextosImpressos(document, QStringLiteral("qrlSubTotais")).isEmpty());
}

TEST_F(ResDiarioMovEstoqueTest, PdfShowsDaysColumnsAndSubTotals)
{
    // The registry can only create the form by name once it has been registered.
    RegisterResDiarioMovEstoque();
    std::unique_ptr<QDialog> aberto = FormRegistry().CreateDialog(QStringLiteral("TfrmResDiarioMovEstoque"));
    // The cast throws std::bad_cast if the registry built another type. The reference owns
    // nothing; the dialog lives as long as aberto.
    auto& form = dynamic_cast<TfrmResDiarioMovEstoque&>(*aberto);
    // A period that starts and ends on the same day still covers all of that day, whose movements
    // run from 08:00 to 15:00.
    auto report = Relatorio(form, 3, 3);
    const QString pdf = TextoPdf(*report);
    // An empty text means that the PDF could not be read back at all, so the test stops here
    // instead of failing on every pattern below.
    ASSERT_FALSE(pdf.isEmpty());
    // The width of the gap depends on the page layout, so the pattern accepts any run of blanks
    // between label and date.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("DATA:\\s+03/12/2026")))) << pdf.toStdString();
    for (const char* texto : {"Resumo Diário de Movimentação de Estoque", "ENTRADAS", "SAÍDAS",
                              "SUB TOTAIS:", "ABC1234", "Página:"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto << "\n" << pdf.toStdString();
    // The same line as in the five-day period: 6 received for 49,00 and 2 delivered for 24,00 in
    // order 501. Narrowing the period must not change a day's own figures.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("A1 - FILTRO DE OLEO\\s+6\\s+49,00\\s+2\\s+24,00\\s+501"))))
        << pdf.toStdString();
}

}  // namespace
