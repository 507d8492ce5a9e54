/*
 * Drives the report engine from data to finished output: paging, groups, growing texts,
 * sub-details, charts, preview and exports. The fixture builds a small stock table, Open selects
 * the rows for a test, and BuildGroupedReport binds a sector report to the same query, with hooks
 * that keep running sums in the fixture. Most tests then call Prepare and compare the texts and
 * positions of the resulting page items. Output files are read back through the poppler tools,
 * which must be installed. The last test needs no database: it builds a document by hand and
 * writes it under a lowered file-size limit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportChart.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/ReportPage.h"
#include "reports/engine/ReportRender.h"
#include "reports/engine/fmReportPreview.h"
#include "tests/support/TestDatabase.h"

namespace {

// Stock movements of a shop: sector, product, value and a note; ORDEM gives the printing order.
class ReportEngineTest : public ::testing::Test {
protected:
    // Builds the chain each test depends on: database, connection, table and rows, then the
    // transaction and the query that reads them. Rows 1 to 6 have three sectors with easily traced
    // sums; rows 100 to 219 are 120 rows of one sector worth 1 each, so for them the sum equals
    // the row count and the rows fill more than one page.
    void SetUp() override
    {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Schema::Empty);
        db_ = database_->Connect();
        QString script = QStringLiteral(R"(
            create table MOVIMENTO (ORDEM integer not null primary key, SETOR varchar(20),
              PRODUTO varchar(40), VALOR numeric(15,2), OBS varchar(1000));
            insert into MOVIMENTO values (1, 'LOJA', 'Filtro de óleo', 10, null);
            insert into MOVIMENTO values (2, 'LOJA', 'Pastilha', 20, null);
            insert into MOVIMENTO values (3, 'OFICINA', 'Vela', 5, null);
            insert into MOVIMENTO values (4, 'OFICINA', 'Correia', 0, null);
            insert into MOVIMENTO values (5, 'OFICINA', 'Óleo 5W30', 7.5, null);
            insert into MOVIMENTO values (6, 'DEPOSITO', 'Pneu', 100, null);
        )");
        for (int i = 100; i < 220; ++i)
            script += QStringLiteral("insert into MOVIMENTO values (%1, 'ZLOTE', 'Item %1', 1, null);\n").arg(i);
        script += QStringLiteral("commit;");
        TIBScript(db_.get()).ExecuteScript(script);
        tr_ = std::make_unique<TIBTransaction>();
        tr_->SetDefaultDatabase(db_.get());
        query_ = std::make_unique<TIBQuery>(db_.get(), tr_.get());
    }

    // Reuses the one query object and only changes its statement, so controls and hooks already
    // bound to it stay valid. The condition is pasted into the SQL as it stands. Sorting by ORDEM
    // keeps the rows of a sector together, which the group needs, as it breaks when the field's
    // value changes.
    TIBQuery& Open(const QString& where)
    {
        query_->Close();
        query_->SetSQL(QStringLiteral("select * from MOVIMENTO where %1 order by ORDEM").arg(where));
        query_->Open();
        return *query_;
    }

    // Column header, a group on the sector with its sum, the detail and a summary with the total.
    void BuildGroupedReport(TReport& report)
    {
        report.DataSet = query_.get();
        report.AddBand(TBandType::ColumnHeader, QStringLiteral("cab"), 6).AddLabel(
            QStringLiteral("lblColunas"), QStringLiteral("Produto  Valor"), QRectF(0, 0, 100, 5));
        TReportGroup& grupo = report.AddGroup(QStringLiteral("grpSetor"), 6);
        grupo.FieldName = QStringLiteral("SETOR");
        // A header printed again on a new page is the same group: its sum goes on.
        grupo.BeforePrint = [this](TReportBand& band, bool&) {
            // On a reprint only the counter moves; setting the sum to zero here would make the
            // subtotal cover just the rows of the last page.
            if (band.Reprinting())
                ++reimpressoes_;
            else
                somaGrupo_ = 0;
        };
        grupo.AddDBText(QStringLiteral("dbSetor"), query_.get(), QStringLiteral("SETOR"), QRectF(0, 0, 60, 5));
        TReportDataBand& detalhe = report.Detail();
        detalhe.Height = 5;
        detalhe.AddDBText(QStringLiteral("dbProduto"), query_.get(), QStringLiteral("PRODUTO"), QRectF(5, 0, 80, 5));
        // The mask prints 10 as "10,00", with a decimal comma. The sums below go through arg
        // instead, which writes 12.5 with a point, so the expected texts hold both forms.
        detalhe.AddDBText(QStringLiteral("dbValor"), query_.get(), QStringLiteral("VALOR"), QRectF(90, 0, 30, 5))
            .Mask = QStringLiteral("###,##0.00");
        // Adds the row to both sums before it is printed. The group footer and the summary read
        // them later through their OnPrint hooks, so the printing order of the bands is what makes
        // the totals right.
        detalhe.BeforePrint = [this](TReportBand&, bool&) {
            const double valor = query_->FieldByName(QStringLiteral("VALOR")).AsFloat();
            somaGrupo_ += valor;
            somaGeral_ += valor;
        };
        TReportBand& rodape = report.AddGroupFooter(grupo, QStringLiteral("rodSetor"), 6);
        // Must show the sector just closed, although the break is caused by a row of the next one:
        // the tests expect LOJA in the footer before OFICINA appears in a header.
        rodape.AddDBText(QStringLiteral("dbSetorRodape"), query_.get(), QStringLiteral("SETOR"), QRectF(0, 0, 40, 5));
        rodape.AddLabel(QStringLiteral("lblSomaGrupo"), QString(), QRectF(90, 0, 60, 5)).OnPrint =
            [this](TReportText&, QString& value) {
                value = QStringLiteral("Subtotal %1 acumulado %2").arg(somaGrupo_).arg(somaGeral_);
            };
        report.AddBand(TBandType::Summary, QStringLiteral("sumario"), 6)
            .AddLabel(QStringLiteral("lblTotal"), QString(), QRectF(0, 0, 60, 5))
            .OnPrint = [this](TReportText&, QString& value) { value = QStringLiteral("Total %1").arg(somaGeral_); };
        // Runs at the start of each preparation. Without it a second run over rows 1 to 6 would
        // print a total of 285 instead of 142.5.
        report.BeforePrint = [this](TReport&, bool&) { somaGeral_ = 0; };
    }

    // Joins the texts of all pages in printing order, so one list comparison checks content, order
    // and the absence of extra items.
    static QStringList AllTexts(const TReportDocument& document)
    {
        QStringList texts;
        for (const TReportPage& page : document.Pages)
            texts << page.Texts();
        return texts;
    }

    // Members are destroyed in reverse order, so the query goes first, then the transaction, the
    // connection and last the database they use. Changing the order of these four would leave one
    // of them pointing at something already gone.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TIBDatabase> db_;
    std::unique_ptr<TIBTransaction> tr_;
    std::unique_ptr<TIBQuery> query_;
    double somaGrupo_ = 0;
    double somaGeral_ = 0;
    int reimpressoes_ = 0;
};

TEST_F(ReportEngineTest, GroupsBreakInOrderAndSumsRunAcrossGroups)
{
    Open(QStringLiteral("ORDEM < 100"));
    TReport report;
    BuildGroupedReport(report);
    // A zero-value movement is left out by its before-print hook but still belongs to its group.
    report.Detail().BeforePrint = [this, previous = report.Detail().BeforePrint](TReportBand& band, bool& print) {
        previous(band, print);
        print = query_->FieldByName(QStringLiteral("VALOR")).AsFloat() != 0;
    };
    const TReportDocument& document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    EXPECT_EQ(AllTexts(document),
              (QStringList{"Produto  Valor",
                           "LOJA", "Filtro de óleo", "10,00", "Pastilha", "20,00", "LOJA", "Subtotal 30 acumulado 30",
                           "OFICINA", "Vela", "5,00", "Óleo 5W30", "7,50", "OFICINA", "Subtotal 12.5 acumulado 42.5",
                           "DEPOSITO", "Pneu", "100,00", "DEPOSITO", "Subtotal 100 acumulado 142.5",
                           "Total 142.5"}));
    // A second run prints the same: hooks start again from the report's own before-print.
    EXPECT_EQ(AllTexts(report.Prepare()), AllTexts(document));
}

TEST_F(ReportEngineTest, OverflowStartsAPageWithColumnHeaderAndOpenGroupHeader)
{
    Open(QStringLiteral("ORDEM >= 100"));
    TReport report;
    BuildGroupedReport(report);
    // Band finds a band by name and returns its base type; the cast is right only because grpSetor
    // was added with AddGroup.
    static_cast<TReportGroup&>(*report.Band(QStringLiteral("grpSetor"))).ReprintOnNewPage = true;
    TReportBand& rodape = report.AddBand(TBandType::PageFooter, QStringLiteral("rodape"), 8);
    rodape.AddSysData(QStringLiteral("sysPagina"), TReportSysData::Kind::PageNumber, QRectF(0, 0, 30, 5)).Text =
        QStringLiteral("Página ");
    rodape.AddSysData(QStringLiteral("sysTotal"), TReportSysData::Kind::PageCount, QRectF(40, 0, 30, 5)).Text =
        QStringLiteral("de ");
    const TReportDocument& document = report.Prepare();
    ASSERT_GE(document.PageCount(), 2);

    // The lowest point a body item may reach: paper height less the bottom margin and the 8 mm
    // page footer. The two footer items are left out of the check below, as they lie under that
    // line.
    const double limite = document.PaperMm().height() - report.Margins.bottom() - 8;
    QStringList produtos;
    for (int index = 0; index < document.PageCount(); ++index) {
        SCOPED_TRACE(index);
        const TReportPage& page = document.Pages[index];
        const QStringList texts = page.Texts();
        ASSERT_GE(texts.size(), 4);
        EXPECT_EQ(texts[0], QStringLiteral("Produto  Valor"));
        EXPECT_EQ(texts[1], QStringLiteral("ZLOTE"));
        EXPECT_EQ(page.Find(QStringLiteral("sysPagina"))->Text(), QStringLiteral("Página %1").arg(index + 1));
        EXPECT_EQ(page.Find(QStringLiteral("sysTotal"))->Text(), QStringLiteral("de %1").arg(document.PageCount()));
        for (const TReportItem& item : page.Items) {
            // Collects the products across all pages, so the comparison after the loop finds any
            // row lost, repeated or out of order at a page break.
            if (item.Name == u"dbProduto")
                produtos << item.Text();
            if (item.Name != u"sysPagina" && item.Name != u"sysTotal")
                EXPECT_LE(item.Rect.bottom(), limite + 0.01) << item.Name.toStdString();
        }
    }
    QStringList esperados;
    for (int i = 100; i < 220; ++i)
        esperados << QStringLiteral("Item %1").arg(i);
    EXPECT_EQ(produtos, esperados);
    EXPECT_EQ(document.Pages.back().Texts().last(), QStringLiteral("de %1").arg(document.PageCount()));
    EXPECT_TRUE(document.Pages.back().Texts().contains(QStringLiteral("Total 120")));
    // The group runs over every page, and its subtotal counts every row of it.
    EXPECT_EQ(reimpressoes_, document.PageCount() - 1);
    EXPECT_TRUE(AllTexts(document).contains(QStringLiteral("Subtotal 120 acumulado 120")));
}

TEST_F(ReportEngineTest, PageCountPrintsInEveryBand)
{
    Open(QStringLiteral("ORDEM >= 100"));
    TReport report;
    BuildGroupedReport(report);
    TReportBand& cabecalho = report.AddBand(TBandType::PageHeader, QStringLiteral("cabPagina"), 6);
    // Asks for the page count in a band at the top of each page, where the later pages do not
    // exist yet. The loop below checks that even page 1 ends up with the final number.
    cabecalho.AddLabel(QStringLiteral("lblPaginas"), QString(), QRectF(0, 0, 60, 5)).OnPrint =
        [&report](TReportText&, QString& value) {
            value = QStringLiteral("Página %1 de %2").arg(report.PageNumber()).arg(report.PageCountText());
        };
    cabecalho.AddSysData(QStringLiteral("sysTotal"), TReportSysData::Kind::PageCount, QRectF(100, 0, 30, 5)).Text =
        QStringLiteral("de ");
    report.Band(QStringLiteral("sumario"))
        ->AddSysData(QStringLiteral("sysTotalSumario"), TReportSysData::Kind::PageCount, QRectF(80, 0, 40, 5))
        .Text = QStringLiteral("Páginas: ");
    const TReportDocument& document = report.Prepare();
    ASSERT_GE(document.PageCount(), 2);
    const QString total = QString::number(document.PageCount());
    for (int index = 0; index < document.PageCount(); ++index) {
        SCOPED_TRACE(index);
        const TReportPage& page = document.Pages[index];
        EXPECT_EQ(page.Find(QStringLiteral("lblPaginas"))->Text(), QStringLiteral("Página %1 de %2").arg(index + 1).arg(total));
        EXPECT_EQ(page.Find(QStringLiteral("sysTotal"))->Text(), QStringLiteral("de ") + total);
    }
    EXPECT_EQ(document.Pages.back().Find(QStringLiteral("sysTotalSumario"))->Text(), QStringLiteral("Páginas: ") + total);
    // The PDF shows the same.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("paginas.pdf"));
    report.ExportToPdf(arquivo);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("Página 1 de %1").arg(total))) << pdf.left(300).toStdString();
    // Each page holds the total twice after "de ": once in the label and once in the system field.
    // The summary writes "Páginas: " before it and so adds nothing, which makes three pages give
    // six.
    EXPECT_EQ(pdf.count(QStringLiteral("de %1").arg(total)), 2 * document.PageCount()) << pdf.toStdString();
}

TEST_F(ReportEngineTest, GroupHeaderStaysWithItsFirstRow)
{
    // A title tall enough that the last sector's header would fit at the page's bottom, its row not.
    for (bool reimprime : {false, true}) {
        SCOPED_TRACE(reimprime);
        // Opened again in each round, so the second pass starts at the first row and not where the
        // first pass left the query.
        Open(QStringLiteral("ORDEM < 100"));
        TReport report;
        BuildGroupedReport(report);
        static_cast<TReportGroup&>(*report.Band(QStringLiteral("grpSetor"))).ReprintOnNewPage = reimprime;
        // The 190 mm are worked out from the band heights: 190 + 6 for the column header, 22 for
        // LOJA (6 + 2 x 5 + 6) and 27 for OFICINA (6 + 3 x 5 + 6) use 245 mm. The DEPOSITO header
        // would end at 251 and its row at 256, and the page's bottom must fall between the two. If
        // a band height or margin changes, this number has to be worked out again.
        report.AddBand(TBandType::Title, QStringLiteral("titulo"), 190)
            .AddLabel(QStringLiteral("lblTitulo"), QStringLiteral("MOVIMENTO"), QRectF(0, 0, 60, 6));
        const TReportDocument& document = report.Prepare();
        // Both settings must give the same pages: moving the header along with its first row is
        // not a reprint, so DEPOSITO appears once as header and once in its footer whatever
        // ReprintOnNewPage says.
        ASSERT_EQ(document.PageCount(), 2);
        EXPECT_FALSE(document.Pages[0].Texts().contains(QStringLiteral("DEPOSITO")));
        EXPECT_EQ(document.Pages[0].Texts().last(), QStringLiteral("Subtotal 12.5 acumulado 42.5"));
        EXPECT_EQ(document.Pages[1].Texts(), (QStringList{"Produto  Valor", "DEPOSITO", "Pneu", "100,00", "DEPOSITO",
                                                           "Subtotal 100 acumulado 142.5", "Total 142.5"}));
        // The header opens the page right under the column header, its row right under it.
        const double topo = report.Margins.top() + 6;
        EXPECT_NEAR(document.Pages[1].Find(QStringLiteral("dbSetor"))->Rect.top(), topo, 0.01);
        EXPECT_NEAR(document.Pages[1].Find(QStringLiteral("dbProduto"))->Rect.top(), topo + 6, 0.01);
    }
}

TEST_F(ReportEngineTest, TextsSideBySideGrowByTheTallest)
{
    Open(QStringLiteral("ORDEM = 1"));
    TReport report;
    report.DataSet = query_.get();
    TReportDataBand& detalhe = report.Detail();
    detalhe.Height = 12;
    const QString curto = QStringLiteral("Troca de óleo e filtro, verificação dos níveis e da correia. ").repeated(3);
    const QString longo = QStringLiteral("Revisão dos freios com troca das pastilhas e sangria do sistema. ").repeated(6);
    // Adds a stretching text 60 mm wide and 5 mm high at the top of the band and returns it, so a
    // caller can still move it down. Rect.moveTop keeps the height, which would change if only the
    // top edge were set.
    const auto memo = [&](const char* name, const QString& texto, double left) -> TReportText& {
        TReportText& text = detalhe.AddLabel(QString::fromLatin1(name), texto, QRectF(left, 0, 60, 5));
        text.AutoStretch = true;
        return text;
    };
    memo("memoEsquerda", curto, 0);
    memo("memoDireita", longo, 70);
    // Under both: pushed by the taller one only; under that one and a third below it: by both.
    detalhe.AddDBText(QStringLiteral("dbProduto"), query_.get(), QStringLiteral("PRODUTO"), QRectF(0, 6, 60, 5));
    memo("memoAbaixo", curto, 70).Rect.moveTop(6);
    detalhe.AddDBText(QStringLiteral("dbValor"), query_.get(), QStringLiteral("VALOR"), QRectF(70, 12, 30, 5));
    const TReportDocument& document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    const TReportPage& page = document.Pages[0];
    const TReportItem* esquerda = page.Find(QStringLiteral("memoEsquerda"));
    const TReportItem* direita = page.Find(QStringLiteral("memoDireita"));
    const TReportItem* abaixo = page.Find(QStringLiteral("memoAbaixo"));
    ASSERT_TRUE(esquerda && direita && abaixo);
    // Guards for the positions checked next: the left text must have grown and the right one must
    // have grown more. If both stayed at 5 mm, or were equal, adding the growths and taking the
    // larger could not be told apart from doing nothing.
    ASSERT_GT(direita->Rect.height(), esquerda->Rect.height() + 1);
    ASSERT_GT(esquerda->Rect.height(), 5.1);
    // The gap of 1 mm is the designed one: the product is placed at 6 and the texts end at 5. If
    // the left text grew by 10 and the right by 25, the product would go to 6 + 25 = 31, and not
    // to 6 + 35 = 41.
    EXPECT_NEAR(page.Find(QStringLiteral("dbProduto"))->Rect.top(), direita->Rect.bottom() + 1, 0.01);
    EXPECT_NEAR(abaixo->Rect.top(), direita->Rect.bottom() + 1, 0.01);
    // The value lies below two texts that both grow, one under the other, so here the growths do
    // add up: it keeps its 1 mm gap from the second text after that one has itself been pushed
    // down.
    EXPECT_NEAR(page.Find(QStringLiteral("dbValor"))->Rect.top(), abaixo->Rect.bottom() + 1, 0.01);
}

TEST_F(ReportEngineTest, EmptyDataSetPrintsOnlyWhenAsked)
{
    for (bool printIfEmpty : {true, false}) {
        SCOPED_TRACE(printIfEmpty);
        Open(QStringLiteral("ORDEM < 0"));
        TReport report;
        BuildGroupedReport(report);
        report.PrintIfEmpty = printIfEmpty;
        report.AddBand(TBandType::Title, QStringLiteral("titulo"), 8)
            .AddLabel(QStringLiteral("lblTitulo"), QStringLiteral("MOVIMENTO"), QRectF(0, 0, 60, 6));
        const TReportDocument& document = report.Prepare();
        if (printIfEmpty) {
            ASSERT_EQ(document.PageCount(), 1);
            // Without rows the title, column header and summary still print, but there is no group
            // header or footer, since no group was ever opened. The total is 0 because the
            // report's own BeforePrint runs even then.
            EXPECT_EQ(AllTexts(document), (QStringList{"MOVIMENTO", "Produto  Valor", "Total 0"}));
        } else {
            EXPECT_EQ(document.PageCount(), 0);
        }
    }
}

TEST_F(ReportEngineTest, GrowingMemoPushesWhatFollowsDown)
{
    // About 400 characters, within the 1000 of the OBS column. The text is pasted between quotes
    // in the update below, so it must not contain an apostrophe.
    const QString longo = QStringLiteral("Troca completa do sistema de arrefecimento com limpeza do radiador, ") .repeated(6);
    TIBScript(db_.get()).ExecuteScript(
        QStringLiteral("update MOVIMENTO set OBS = '%1' where ORDEM = 1; commit;").arg(longo));
    Open(QStringLiteral("ORDEM <= 2"));
    TReport report;
    report.DataSet = query_.get();
    TReportDataBand& detalhe = report.Detail();
    detalhe.Height = 12;
    auto& memo = detalhe.AddDBText(QStringLiteral("dbObs"), query_.get(), QStringLiteral("OBS"), QRectF(0, 0, 80, 5));
    memo.AutoStretch = true;
    detalhe.AddDBText(QStringLiteral("dbProduto"), query_.get(), QStringLiteral("PRODUTO"), QRectF(0, 6, 80, 5));
    const TReportDocument& document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    std::vector<const TReportItem*> memos, produtos;
    // The detail band has just these two controls, so anything not named dbObs is a product.
    for (const TReportItem& item : document.Pages[0].Items)
        (item.Name == u"dbObs" ? memos : produtos).push_back(&item);
    // The second row has a null note and prints no item for it, while its product still appears.
    ASSERT_EQ(memos.size(), 1u);
    ASSERT_EQ(produtos.size(), 2u);
    EXPECT_GT(memos[0]->Lines.size(), 3);
    // Line breaks made by the wrapping take the place of spaces, so both sides have their white
    // space evened out before the comparison.
    EXPECT_EQ(memos[0]->Text().simplified(), longo.simplified());
    // How far the text grew beyond its designed 5 mm; the positions below are worked out from
    // this.
    const double cresceu = memos[0]->Rect.height() - 5;
    EXPECT_GT(cresceu, 5);
    // The product under the memo moves with it, and so does the next row's band.
    EXPECT_NEAR(produtos[0]->Rect.top(), memos[0]->Rect.bottom() + 1, 0.01);
    // With a growth of 20 the first band is 12 + 20 = 32 mm high, and the second product lies 6 mm
    // into the next band, 38 mm under the margin. The second row must not grow, or inherit the
    // first row's growth.
    EXPECT_NEAR(produtos[1]->Rect.top(), report.Margins.top() + 12 + cresceu + 6, 0.01);
}

TEST_F(ReportEngineTest, PageHeaderAndFooterFollowFirstAndLastPageOptions)
{
    const struct {
        bool firstPageHeader;
        bool lastPageFooter;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstPageHeader);
        Open(QStringLiteral("ORDEM < 100"));
        TReport report;
        BuildGroupedReport(report);
        // Starts each sector on its own page, which gives a first, a middle and a last page; the
        // middle one must carry both header and footer whatever the options say.
        static_cast<TReportGroup&>(*report.Band(QStringLiteral("grpSetor"))).ForceNewPage = true;
        report.FirstPageHeader = c.firstPageHeader;
        report.LastPageFooter = c.lastPageFooter;
        report.AddBand(TBandType::PageHeader, QStringLiteral("cabPagina"), 6)
            .AddLabel(QStringLiteral("lblEmpresa"), QStringLiteral("OFICINA"), QRectF(0, 0, 40, 5));
        report.AddBand(TBandType::PageFooter, QStringLiteral("rodape"), 6)
            .AddSysData(QStringLiteral("sysPagina"), TReportSysData::Kind::PageNumber, QRectF(0, 0, 30, 5));
        const TReportDocument& document = report.Prepare();
        ASSERT_EQ(document.PageCount(), 3);  // one page per sector
        for (int index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            const TReportPage& page = document.Pages[index];
            EXPECT_EQ(page.Find(QStringLiteral("lblEmpresa")) != nullptr, index > 0 || c.firstPageHeader);
            EXPECT_EQ(page.Find(QStringLiteral("sysPagina")) != nullptr, index < 2 || c.lastPageFooter);
        }
        // The first OFICINA is the company label in the page header and the last one is the
        // sector's name in the group header. The equal texts are two different items.
        EXPECT_EQ(document.Pages[1].Texts().mid(0, 3), (QStringList{"OFICINA", "Produto  Valor", "OFICINA"}));
    }
}

TEST_F(ReportEngineTest, SubDetailRowsPrintUnderEachMasterRowWithTheirGroups)
{
    // Master: the sectors; detail: the movements of the sector, grouped by whether they carry a value.
    TIBQuery setores(db_.get(), tr_.get());
    setores.SetSQL(QStringLiteral("select distinct SETOR from MOVIMENTO where ORDEM < 100 order by SETOR"));
    TDataSource mestre(&setores);
    TIBQuery itens(db_.get(), tr_.get());
    // The computed TIPO is the sixth column after the five of MOVIMENTO, and "order by 6" sorts by
    // it. A column added to the table would shift that number. Sorting by TIPO first keeps each
    // group together, which is why Óleo 5W30 (row 5) prints before Correia (row 4).
    itens.SetSQL(QStringLiteral("select m.*, iif(VALOR > 0, 'COM VALOR', 'SEM VALOR') TIPO from MOVIMENTO m "
                                "where SETOR = :SETOR order by 6, ORDEM"));
    // Ties the :SETOR parameter to the current row of the master query. The master is opened
    // first, so the parameter has a sector to take when the detail opens.
    itens.SetDataSource(&mestre);
    setores.Open();
    itens.Open();

    TReport report;
    report.DataSet = &setores;
    TReportDataBand& setor = report.Detail();
    setor.Height = 6;
    setor.AddDBText(QStringLiteral("dbSetor"), &setores, QStringLiteral("SETOR"), QRectF(0, 0, 60, 5));
    // The child band prints right after its master row and before the detail rows, so it works as
    // a column header repeated for each sector.
    setor.ChildBand().Height = 5;
    setor.ChildBand().AddLabel(QStringLiteral("lblColunas"), QStringLiteral("Produto"), QRectF(0, 0, 40, 5));
    TReportDataBand& item = report.AddSubDetail(QStringLiteral("sdItens"), 5, setor);
    item.DataSet = &itens;
    item.AddDBText(QStringLiteral("dbProduto"), &itens, QStringLiteral("PRODUTO"), QRectF(5, 0, 60, 5));
    // Giving the sub-detail as owner makes the group follow the breaks of itens and not those of
    // the master rows.
    TReportGroup& tipo = report.AddGroup(QStringLiteral("grpTipo"), 5, &item);
    tipo.FieldName = QStringLiteral("TIPO");
    tipo.AddDBText(QStringLiteral("dbTipo"), &itens, QStringLiteral("TIPO"), QRectF(0, 0, 40, 5));
    int linhas = 0;
    // Counts a row only after it was really printed. The counter is set to zero in the master's
    // before-print and read in the footer after the last detail row, so it covers the whole
    // sector: OFICINA shows 3 although its rows fall in two groups.
    item.AfterPrint = [&linhas](TReportBand&, bool printed) { linhas += printed; };
    item.Footer = &report.AddBand(TBandType::GroupFooter, QStringLiteral("rodItens"), 5);
    item.Footer->AddLabel(QStringLiteral("lblLinhas"), QString(), QRectF(0, 0, 40, 5)).OnPrint =
        [&linhas](TReportText&, QString& value) { value = QStringLiteral("%1 itens").arg(linhas); };
    setor.BeforePrint = [&linhas](TReportBand&, bool&) { linhas = 0; };

    EXPECT_EQ(AllTexts(report.Prepare()),
              (QStringList{"DEPOSITO", "Produto", "COM VALOR", "Pneu", "1 itens",
                           "LOJA", "Produto", "COM VALOR", "Filtro de óleo", "Pastilha", "2 itens",
                           "OFICINA", "Produto", "COM VALOR", "Vela", "Óleo 5W30", "SEM VALOR", "Correia", "3 itens"}));
}

TEST_F(ReportEngineTest, ExportsReadThePrintedLines)
{
    Open(QStringLiteral("ORDEM <= 2"));
    TReport report;
    BuildGroupedReport(report);
    report.Detail().Control(QStringLiteral("dbProduto"))->Rect = QRectF(5, 0, 80, 5);
    const TReportDocument& document = report.Prepare();
    const QStringList csv = ReportExport::ToCsv(document).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Each band becomes one CSV line and each item one cell. Values need quotes because their
    // decimal comma is also the separator; the two column titles are a single label and so stay in
    // one cell.
    EXPECT_EQ(csv.mid(0, 4), (QStringList{"Produto  Valor", "LOJA", "Filtro de óleo,\"10,00\"", "Pastilha,\"20,00\""}));
    const QStringList text = ReportExport::ToText(document).split(u'\n');
    ASSERT_GE(text.size(), 4);
    EXPECT_EQ(text[1], QStringLiteral("LOJA"));
    // Texts keep their printed columns: the product indented under its sector, the values aligned.
    EXPECT_GT(text[2].indexOf(QStringLiteral("Filtro de óleo")), 0) << text[2].toStdString();
    EXPECT_EQ(text[2].indexOf(QStringLiteral("Filtro de óleo")), text[3].indexOf(QStringLiteral("Pastilha")));
    EXPECT_EQ(text[2].indexOf(QStringLiteral("10,00")), text[3].indexOf(QStringLiteral("20,00")));
    EXPECT_TRUE(ReportExport::ToHtml(document).contains(QStringLiteral("<td>Filtro de óleo</td><td>10,00</td>")));
}

TEST_F(ReportEngineTest, PreviewTurnsPagesZoomsAndClosesWithEsc)
{
    Open(QStringLiteral("ORDEM < 100"));
    TReport report;
    BuildGroupedReport(report);
    static_cast<TReportGroup&>(*report.Band(QStringLiteral("grpSetor"))).ForceNewPage = true;
    TModalSeamScope seam;
    QStringList vistos;
    // The reply runs while Preview has its dialog open, and does what a user would do. The label
    // is noted after each step so that the whole walk through the pages can be compared once the
    // dialog has closed.
    seam->ReplyDialog([&vistos](QDialog& dialog) {
        auto& preview = dynamic_cast<TfrmReportPreview&>(dialog);
        auto* pagina = dialog.findChild<QLabel*>(QStringLiteral("lblPagina"));
        vistos << pagina->text();
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        // Sent to the widget that has the focus, as a real key press would be; the page must turn
        // even when a button holds the focus.
        QApplication::sendEvent(dialog.focusWidget() ? dialog.focusWidget() : &dialog, &pageDown);
        vistos << pagina->text();
        dialog.findChild<QPushButton*>(QStringLiteral("btnUltima"))->click();
        vistos << pagina->text();
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("btnProxima"))->isEnabled());
        const double antes = preview.Zoom();
        dialog.findChild<QPushButton*>(QStringLiteral("btnAmpliar"))->click();
        EXPECT_GT(preview.Zoom(), antes);
        // The width is taken after zooming in, so fitting to the window has to make the page
        // narrower again.
        const int largura = dialog.findChild<QLabel*>(QStringLiteral("pageView"))->width();
        dialog.findChild<QPushButton*>(QStringLiteral("btnAjustarLargura"))->click();
        EXPECT_LT(dialog.findChild<QLabel*>(QStringLiteral("pageView"))->width(), largura);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &esc);
        EXPECT_FALSE(dialog.isVisible());
    });
    report.Preview();
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    // Esc has to end the dialog as rejected; were the dialog left open by the reply, Preview would
    // not have a proper result to report.
    EXPECT_EQ(seam->Dialogs()[0].Result, QDialog::Rejected);
    EXPECT_EQ(vistos, (QStringList{"Página 1 de 3", "Página 2 de 3", "Página 3 de 3"}));
}

TEST_F(ReportEngineTest, PreviewSavesThePagesAsPdf)
{
    Open(QStringLiteral("ORDEM < 100"));
    TReport report;
    BuildGroupedReport(report);
    report.Orientation = QPageLayout::Landscape;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("movimento"));  // the chosen kind adds ".pdf"
    TModalSeamScope seam;
    // Replies are used in the order in which dialogs open. The click opens the file dialog inside
    // this reply, the next reply answers it, and only then does the click return and the preview
    // close.
    seam->ReplyDialog([](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btnSalvarPdf"))->click();
        dialog.reject();
    });
    seam->ReplyDialog([&dir](QDialog& dialog) {
        auto& salvar = dynamic_cast<QFileDialog&>(dialog);
        salvar.setDirectory(dir.path());
        // fileNameEdit is the name Qt gives the input in its own file dialog, so this works only
        // while the dialog is not the native one of the desktop.
        salvar.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("movimento"));
        // accept is protected in QFileDialog but public in QDialog, hence the cast. As it is
        // virtual, the file dialog's own version still runs and takes the name that was typed.
        static_cast<QDialog&>(salvar).accept();
    });
    report.Preview();
    ASSERT_EQ(seam->Dialogs().size(), 2u);
    ASSERT_TRUE(QFileInfo::exists(arquivo + QStringLiteral(".pdf"))) << QDir(dir.path()).entryList().join(u' ').toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {arquivo + QStringLiteral(".pdf")});
    ASSERT_TRUE(info.waitForFinished());
    const QString texto = QString::fromUtf8(info.readAllStandardOutput());
    // Landscape shows as the letter measures swapped, 792 points wide and 612 high.
    EXPECT_TRUE(texto.contains(QStringLiteral("792 x 612 pts (letter)"))) << texto.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pneu\\s+100,00"))));
}

// Runs a poppler tool over a PDF and answers what it printed.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    // Gives an empty string when the tool cannot be started or does not finish in time, so a test
    // that looks for some text in the answer fails instead of passing unnoticed.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished())
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(ReportEngineTest, RichTextGrowsPaginatesAndKeepsItsFormatting)
{
    const QString observacao = QStringLiteral(
        "<p><b>Garantia de 90 dias</b> para peças e serviço, <i>contados da entrega do veículo</i>.</p>"
        "<ul><li>Não cobre mau uso nem acidentes.</li><li>Guarde esta ordem de serviço.</li></ul>"
        "<ol><li>Primeira revisão em 1.000 km.</li><li>Segunda revisão em 5.000 km.</li></ol>");
    // The memo field beside it: formatted, plain with its line breaks, or empty.
    TIBScript(db_.get()).ExecuteScript(QStringLiteral(
        "update MOVIMENTO set OBS = '<b>Urgente</b>: cliente <i>aguarda</i>' where ORDEM = 100;\n"
        "update MOVIMENTO set OBS = 'linha 1' || ascii_char(13) || ascii_char(10) || 'linha 2' where ORDEM = 101;\n"
        "commit;"));
    Open(QStringLiteral("ORDEM >= 100 and ORDEM < 140"));
    TReport report;
    report.DataSet = query_.get();
    TReportDataBand& detalhe = report.Detail();
    detalhe.Height = 12;
    auto& memo = detalhe.Add<TReportRichText>(QStringLiteral("rtObs"), QRectF(0, 0, 70, 5), report.Font);
    memo.Html = observacao;
    detalhe.Add<TReportDBRichText>(QStringLiteral("rtCampo"), QRectF(80, 0, 60, 5), report.Font, query_.get(),
                                   QStringLiteral("OBS"));
    detalhe.AddDBText(QStringLiteral("dbProduto"), query_.get(), QStringLiteral("PRODUTO"), QRectF(0, 6, 60, 5));
    const TReportDocument& document = report.Prepare();
    ASSERT_GE(document.PageCount(), 2);

    const TReportPage& primeira = document.Pages[0];
    const TReportItem* rico = primeira.Find(QStringLiteral("rtObs"));
    ASSERT_NE(rico, nullptr);
    EXPECT_EQ(rico->Type, TReportItem::Kind::RichText);
    // Joined with spaces because the points where the text wraps depend on the font. The list
    // items are searched one by one instead, as each is short enough to stay on a single line,
    // with its bullet or number as part of the text.
    const QString linhas = rico->Lines.join(u' ');
    EXPECT_TRUE(linhas.startsWith(QStringLiteral("Garantia de 90 dias para peças"))) << linhas.toStdString();
    EXPECT_TRUE(rico->Lines.contains(QStringLiteral("• Não cobre mau uso nem acidentes."))) << linhas.toStdString();
    EXPECT_TRUE(rico->Lines.contains(QStringLiteral("2. Segunda revisão em 5.000 km."))) << linhas.toStdString();
    // One paragraph and four list items make five lines at the least, so a sixth shows that the
    // paragraph was wrapped.
    EXPECT_GT(rico->Lines.size(), 5);
    // The band grows by the text, the product under it moves down, and rows never cross the bottom.
    EXPECT_GT(rico->Rect.height(), 15);
    EXPECT_NEAR(primeira.Find(QStringLiteral("dbProduto"))->Rect.top(), rico->Rect.bottom() + 1, 0.01);
    // Counts the products over all pages while checking that nothing crosses the bottom margin;
    // rows 100 to 139 must give 40.
    int produtos = 0;
    const double limite = document.PaperMm().height() - report.Margins.bottom();
    for (const TReportPage& page : document.Pages)
        for (const TReportItem& item : page.Items) {
            produtos += item.Name == u"dbProduto";
            EXPECT_LE(item.Rect.bottom(), limite + 0.01) << item.Name.toStdString();
        }
    EXPECT_EQ(produtos, 40);
    QList<QStringList> campos;
    for (const TReportPage& page : document.Pages)
        for (const TReportItem& item : page.Items)
            if (item.Name == u"rtCampo")
                campos << item.Lines;
    // Only the two rows with a note print this field. The markup is gone from the first text, and
    // the second keeps its two lines.
    EXPECT_EQ(campos, (QList<QStringList>{{"Urgente: cliente aguarda"}, {"linha 1", "linha 2"}}));

    // In the PDF: the words, in a bold and an italic face.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("garantia.pdf"));
    WritePdf(document, arquivo);
    const QString texto = Poppler(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("Garantia de 90 dias"))) << texto.left(400).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Segunda revisão em 5.000 km."))) << texto.left(400).toStdString();
    const QString fontes = Poppler(QStringLiteral("pdffonts"), {arquivo});
    EXPECT_TRUE(fontes.contains(QStringLiteral("Bold"))) << fontes.toStdString();
    // Some font families call their slanted face Oblique, so either name is accepted.
    EXPECT_TRUE(fontes.contains(QStringLiteral("Italic")) || fontes.contains(QStringLiteral("Oblique"))) << fontes.toStdString();
}

TEST_F(ReportEngineTest, ChartPrintsItsSeriesAsVectors)
{
    Open(QStringLiteral("ORDEM < 100"));
    TReport report;
    BuildGroupedReport(report);
    // The chart under the summary, filled at printing from the sums the report kept.
    TReportBand& grafico = report.Band(QStringLiteral("sumario"))->ChildBand();
    grafico.Height = 90;
    auto& chart = grafico.Add<TReportChart>(QStringLiteral("chtSetores"), QRectF(0, 0, 150, 85));
    chart.Data.Title = QStringLiteral("Acumulado Por Setor");
    chart.Data.Legend = false;
    chart.Data.Marks = true;
    chart.Data.MarksFormat = QStringLiteral("@value un.");
    chart.Data.LabelsAngle = -90;
    std::vector<TReportChartPoint> setores;
    // Runs after each group footer, when the query still gives the closed sector and its sum has
    // not yet been cleared by the next header. The hook only adds points and nothing empties the
    // list, so the report is prepared just once here.
    report.Band(QStringLiteral("rodSetor"))->AfterPrint = [this, &setores](TReportBand&, bool) {
        setores.push_back({query_->FieldByName(QStringLiteral("SETOR")).AsString(), somaGrupo_});
    };
    // Fills the chart at the moment it prints. The second series repeats the labels of the first
    // with a fixed 50, so both share the same three categories and the line runs level across the
    // bars.
    chart.OnPrint = [&setores](TReportChart& control) {
        std::vector<TReportChartPoint> meta;
        for (const TReportChartPoint& setor : setores)
            meta.push_back({setor.Label, 50});
        control.Data.Series = {{QStringLiteral("Valor"), TReportChartSeries::Kind::Bar, QColor(Qt::gray), setores},
                               {QStringLiteral("Meta"), TReportChartSeries::Kind::Line, QColor(Qt::red), meta}};
    };
    const TReportDocument& document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    const TReportItem* item = document.Pages[0].Find(QStringLiteral("chtSetores"));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Type, TReportItem::Kind::Chart);
    ASSERT_TRUE(item->Chart);
    ASSERT_EQ(item->Chart->Series.size(), 2u);
    EXPECT_EQ(item->Chart->Series[1].Type, TReportChartSeries::Kind::Line);
    EXPECT_EQ(item->Chart->Series[1].Points.size(), 3u);
    // The categories follow the printing order of the sectors and are not sorted by name.
    EXPECT_EQ(item->Chart->Categories(), (std::vector<QString>{"LOJA", "OFICINA", "DEPOSITO"}));
    std::vector<std::pair<QString, double>> pontos;
    for (const TReportChartPoint& point : item->Chart->Series[0].Points)
        pontos.emplace_back(point.Label, point.Value);
    // The sums of each sector on its own, before they run together: 10 + 20, 5 + 0 + 7.5 and 100.
    EXPECT_EQ(pontos, (std::vector<std::pair<QString, double>>{{"LOJA", 30}, {"OFICINA", 12.5}, {"DEPOSITO", 100}}));
    EXPECT_GT(item->Rect.top(), document.Pages[0].Find(QStringLiteral("lblTotal"))->Rect.bottom() - 0.01);

    // In the PDF the chart is drawn, not pasted as a picture: its title and marks are text.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("grafico.pdf"));
    WritePdf(document, arquivo);
    const QString texto = Poppler(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("Acumulado Por Setor"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("12.5 un."))) << texto.toStdString();
    // The list has one line for each picture under its two heading lines, so a chart stored as a
    // bitmap would make a third. An empty answer from the tool fails the check as well.
    const QStringList imagens = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo})
                                    .split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(imagens.size(), 2) << imagens.join(u'\n').toStdString();  // the list's two heading lines only
}

// A disk that fills while the file is written (the process's file-size limit stands in for it):
// the write is refused in Portuguese and the file keeps what it held, with no cut copy beside it.
TEST(ReportFileTest, AFileTheDiskCannotHoldIsRefusedAndLeftAsItWas)
{
    TReportDocument document;
    // Forty pages of fifty lines make both outputs much larger than the limit set below, so that
    // the writing fails part of the way through and not by chance.
    for (int pagina = 1; pagina <= 40; ++pagina) {
        TReportItem item;
        item.Name = QStringLiteral("lblLinha");
        item.Rect = QRectF(10, 10, 180, 250);
        for (int linha = 1; linha <= 50; ++linha)
            item.Lines << QStringLiteral("Página %1, linha %2: filtro de óleo, pastilha de freio").arg(pagina).arg(linha);
        item.LineHeight = 5;
        document.Pages.push_back(TReportPage{{item}});
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("os.pdf"));
    WritePdf(document, pdf);  // fonts found and cached before the disk fills
    // Twice the 8192 bytes allowed later. If the PDF came out smaller than the limit, the write
    // would succeed and nothing would be tested.
    ASSERT_GT(QFileInfo(pdf).size(), 16384);
    EXPECT_TRUE(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Página 40, linha 50")));

    // Both kinds of output are held to the same promise and the same message. The CSV text is
    // built in memory first, so only its saving meets the limit.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> escritas{
        {"pdf", [&document](const QString& arquivo) { WritePdf(document, arquivo); }},
        {"csv", [&document](const QString& arquivo) { ReportExport::SaveText(ReportExport::ToCsv(document), arquivo); }},
    };
    for (const auto& [nome, escrever] : escritas) {
        const QString arquivo = dir.filePath(QStringLiteral("anterior.") + QLatin1String(nome));
        {
            // The inner block closes the file before the limited write begins, so its contents are
            // on disk by then.
            QFile anterior(arquivo);
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
        }
        QString erro;
        {
            rlimit antes{};
            getrlimit(RLIMIT_FSIZE, &antes);
            rlimit cheio = antes;
            // Only the soft limit is lowered; the hard one stays, which is what allows the process
            // to raise it again afterwards.
            cheio.rlim_cur = 8192;
            // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it
            // lets the write return an error that the code can report. It must be set before the
            // limit is lowered and put back only after the limit is lifted.
            const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &cheio);
            try {
                escrever(arquivo);
            } catch (const Exception& e) {
                erro = e.Message();
            }
            // The limit holds for the whole process, so it is lifted before the expectations run,
            // as the test's own output may also be going to a file.
            setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, sinal);
        }
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo \"%1\". Verifique o espaço livre no disco e a "
                                       "permissão de gravação na pasta.").arg(arquivo)) << nome;
        QFile depois(arquivo);
        ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
        EXPECT_EQ(depois.readAll(), QByteArray("anterior")) << nome;
    }
    // Lists all files left in the folder, so a temporary or half-written copy would show up as an
    // extra name. The os.pdf entry comes from the first write, made before the limit.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("anterior.csv"), QStringLiteral("anterior.pdf"), QStringLiteral("os.pdf")}));
}

}  // namespace
