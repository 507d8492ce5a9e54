#include "tests/products/ProductsFixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include "core/errors/Errors.h"
#include "core/settings/ImpressoraConfig.h"
#include "products/auditoria/repAuditoria.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

// A fixed "today" passed to each report: the default end of the period and the comparison block
// depend on it, so the results do not change with the clock.
const QDateTime kHoje(QDate(2026, 3, 20), QTime(9, 0));

// "000010" of company 1: an initial balance of 5 before the period, then in the shop (sector 1) an
// entry of 10 from the supplier and an exit of 3 waiting for its price labels; one entry of 2 in the
// store room (sector 2). The sector's stock row says 11 current and 1 blocked.
class AuditoriaTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since the movements refer to its product "000010" and
        // supplier 7. A failed ASSERT in it returns only from the base's own function, hence the
        // check that follows.
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        // Exits are stored negative (-3), so the shop adds up to 5 + 10 - 3 = 12. The entry of 50
        // belongs to company 2 but has the same product code and sector number; if it leaked in,
        // the balances would grow by 50 and the period would start in February.
        Exec(QStringLiteral(R"(
            insert into SETORES_EMP (ID, ACODEMPRESA, NOME, SIGLA) values (1, '1', 'LOJA', 'LJ');
            insert into SETORES_EMP (ID, ACODEMPRESA, NOME, SIGLA) values (2, '1', 'DEPOSITO', 'DP');
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO)
              values ('2026-03-01 10:00', '1', '000010', 1, 'I', 5, 1);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO,
                ACODFORNECEDOR, AOBSERVACAO, CFOP)
              values ('2026-03-05 11:30:15', '1', '000010', 1, 'E', 10, 1, 7, 'NOTA 123', '1102');
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO,
                AOBSERVACAO, AG_MARC_PRECO)
              values ('2026-03-06 16:00', '1', '000010', 1, 'S', -3, 1, 'VENDA', 'T');
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO)
              values ('2026-03-07 08:00', '1', '000010', 2, 'E', 2, 1);
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV)
              values ('2026-02-01 08:00', '2', '000010', 1, 'E', 50);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL, NESTOQRESERV, NESTOQBLOQ)
              values ('1', '000010', 1, 11, 0, 1);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              values ('1', '000010', 2, 2);
            commit;
        )"));
    }

    // Returns the first match in page order. A missing item gives "<nada>", so the comparison
    // fails with a readable text instead of following a null pointer.
    static QString Texto(const TReportDocument& document, const QString& name)
    {
        for (const TReportPage& page : document.Pages)
            if (const TReportItem* item = page.Find(name))
                return item->Text();
        return QStringLiteral("<nada>");
    }

    // Collects each match, page by page and in item order within a page. A label printed once per
    // sector therefore gives one entry per sector, the shop first; one repeated on each page gives
    // an entry per page.
    static QStringList Todos(const TReportDocument& document, const QString& name)
    {
        QStringList texts;
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items)
                if (item.Name == name)
                    texts << item.Text();
        return texts;
    }
};

TEST_F(AuditoriaTest, MissingProductCodeStopsBeforeTheReport)
{
    // A null code and one made only of blanks count as missing alike.
    for (const QString& codigo : {QString(), QStringLiteral("   ")}) {
        try {
            TqrAuditoria::Criar(QVariant(), QVariant(), codigo, QStringLiteral("1"), true, kHoje);
            ADD_FAILURE() << "no error for '" << codigo.toStdString() << "'";
        } catch (const EValidationError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("O código do produto não foi informado."));
        }
    }
}

TEST_F(AuditoriaTest, PeriodStartsAtTheFirstMovementAndComparisonOnlyUpToToday)
{
    // desdeOInicio overrides the given start: the second case asks for 5 March and still gets 1
    // March, the product's first movement in company 1. A null end becomes kHoje. The last case
    // ends one day earlier, which is enough to drop the comparison.
    const struct {
        QVariant inicio;
        QVariant fim;
        bool desdeOInicio;
        QString periodo;
        bool comparacao;
    } cases[] = {
        {QVariant(), QVariant(), true, QStringLiteral("Período de 01/03/26 a 20/03/26"), true},
        {QDate(2026, 3, 5), QVariant(), true, QStringLiteral("Período de 01/03/26 a 20/03/26"), true},
        {QDate(2026, 3, 5), QDate(2026, 3, 20), false, QStringLiteral("Período de 05/03/26 a 20/03/26"), true},
        {QDate(2026, 3, 5), QDate(2026, 3, 19), false, QStringLiteral("Período de 05/03/26 a 19/03/26"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periodo.toStdString());
        auto report = TqrAuditoria::Criar(c.inicio, c.fim, QStringLiteral("000010"), QStringLiteral("1"),
                                          c.desdeOInicio, kHoje);
        const TReportDocument& document = report->Prepare();
        ASSERT_GE(document.PageCount(), 1);
        EXPECT_EQ(Texto(document, QStringLiteral("qrlPeriodoAuditoria")), c.periodo);
        EXPECT_EQ(Texto(document, QStringLiteral("qrlTitulo")), QStringLiteral("AUDITORIA DO ESTOQUE (ANALITICO)"));
        // The comparison prints once for each sector, so 2 for shop and store room, or nothing at
        // all.
        EXPECT_EQ(Todos(document, QStringLiteral("qrlCompValor0")).size(), c.comparacao ? 2 : 0);
        EXPECT_EQ(document.Orientation, QPageLayout::Landscape);
    }

    // No movement at all: from the zero date, and nothing to print.
    auto vazio = TqrAuditoria::Criar(QVariant(), QVariant(), QStringLiteral("ABC"), QStringLiteral("1"), true, kHoje);
    // The zero date is 30 December 1899, which reads 99 with a two-digit year. The caption is
    // taken from the report's own label because no page is produced to carry it.
    EXPECT_EQ(vazio->qrlPeriodoAuditoria->Caption, QStringLiteral("Período de 30/12/99 a 20/03/26"));
    EXPECT_EQ(vazio->Prepare().PageCount(), 0);
}

TEST_F(AuditoriaTest, ExpectedBalanceAndDifference)
{
    // The shop expects 12. With 11 current and 1 blocked the stock accounts for all 12, difference
    // 0; with 10 current it accounts for 11, difference 1.
    const struct {
        double atual;
        QString diferenca;
    } cases[] = {{11, QStringLiteral("0 UN")}, {10, QStringLiteral("1 UN")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diferenca.toStdString());
        Exec(QStringLiteral("update PRODUTOS_ESTOQUE set NESTOQATUAL = %1 where SETOR_ID = 1; commit;").arg(c.atual));
        auto report = TqrAuditoria::Criar(QDate(2026, 3, 2), QVariant(), QStringLiteral("000010"), QStringLiteral("1"),
                                          false, kHoje);
        const TReportDocument& document = report->Prepare();
        EXPECT_EQ(Todos(document, QStringLiteral("qrdbSetor")), QStringList({QStringLiteral("LOJA"), QStringLiteral("DEPOSITO")}));
        // The period opens on 2 March, so the balance of 5 entered on 1 March is carried in as the
        // opening quantity instead of being listed. The store room has nothing earlier and opens
        // at 0.
        EXPECT_EQ(Todos(document, QStringLiteral("qrlEstoqInicial")), QStringList({QStringLiteral("5UN"), QStringLiteral("0UN")}));
        EXPECT_EQ(Todos(document, QStringLiteral("qrlTotalEntradas")), QStringList({QStringLiteral("10"), QStringLiteral("2")}));
        EXPECT_EQ(Todos(document, QStringLiteral("qrlTotalSaidas")), QStringList({QStringLiteral("3"), QStringLiteral("0")}));
        // Opening plus entries minus exits: 5 + 10 - 3 = 12 in the shop, 0 + 2 - 0 = 2 in the
        // store room.
        EXPECT_EQ(Todos(document, QStringLiteral("qrlTotalEsperado")), QStringList({QStringLiteral("12"), QStringLiteral("2")}));
        EXPECT_EQ(Todos(document, QStringLiteral("qrlCompValor1")),
                  QStringList({QString::number(c.atual) + QStringLiteral(" UN"), QStringLiteral("2 UN")}));
        // The blocked quantity: 1 in the shop; the store room's row was inserted without one and
        // prints 0.
        EXPECT_EQ(Todos(document, QStringLiteral("qrlCompValor3")), QStringList({QStringLiteral("1 UN"), QStringLiteral("0 UN")}));
        EXPECT_EQ(Todos(document, QStringLiteral("qrlCompValor4")), QStringList({c.diferenca, QStringLiteral("0 UN")}));
        // The balance after each movement: 5 + 10 = 15, then 15 - 3 = 12. The store room starts
        // over from its own opening: 0 + 2 = 2.
        EXPECT_EQ(Todos(document, QStringLiteral("qrdbquant_fin")),
                  QStringList({QStringLiteral("15"), QStringLiteral("12"), QStringLiteral("2")}));
        EXPECT_EQ(Todos(document, QStringLiteral("qrdbdimplantacao")).value(0), QStringLiteral("05/03/2026 11:30:15"));
        EXPECT_EQ(Todos(document, QStringLiteral("qrdbparticipante")).value(0), QStringLiteral("AUTOPECAS BRASIL LTDA"));
    }
}

TEST_F(AuditoriaTest, GoodsWaitingForPriceLabelsPrintInRed)
{
    auto report = TqrAuditoria::Criar(QDate(2026, 3, 2), QVariant(), QStringLiteral("000010"), QStringLiteral("1"),
                                      false, kHoje);
    const TReportDocument& document = report->Prepare();
    QStringList vermelhas;
    // The colour is read from the laid-out item, so it is checked row by row. Only the exit
    // carries 'T' in AG_MARC_PRECO; the store room's entry has no note and adds nothing to the
    // list.
    for (const TReportPage& page : document.Pages)
        for (const TReportItem& item : page.Items)
            if (item.Name == QStringLiteral("qrdbaobservacao"))
                vermelhas << QStringLiteral("%1:%2").arg(item.Text(), item.Color == QColor(Qt::red) ? "red" : "normal");
    EXPECT_EQ(vermelhas, QStringList({QStringLiteral("NOTA 123:normal"), QStringLiteral("VENDA:red")}));
}

TEST_F(AuditoriaTest, PdfHoldsTheGroupsAndTotals)
{
    auto report = TqrAuditoria::Criar(QDate(2026, 3, 2), QVariant(), QStringLiteral("000010"), QStringLiteral("1"),
                                      false, kHoje);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("auditoria.pdf"));
    TUtilitariosImpressao::SaveToPdf(*report, file);
    QProcess text;
    // Needs the pdftotext program on the machine. "-layout" keeps the columns of a row on one text
    // line, which the totals' patterns below rely on, and "-" sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Also false when the program could not be started, so the test stops here and not at a
    // puzzling search in an empty text.
    ASSERT_TRUE(text.waitForFinished());
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& esperado :
         {QStringLiteral("AUDITORIA DO ESTOQUE (ANALITICO)"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("LOJA"),
          QStringLiteral("DEPOSITO"), QStringLiteral("Quant. Anterior:"), QStringLiteral("NOTA 123"),
          QStringLiteral("DIFERENÇA(=):"), QStringLiteral("ESTOQUE ESPERADO:")})
        EXPECT_TRUE(pdf.contains(esperado)) << esperado.toStdString() << "\n" << pdf.toStdString();
    // Entries, exits and expected balance in one row; the line break in the pattern makes the
    // balance the last thing on it.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAIS:\\s+10\\s+3\\s+12\\n")))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAIS:\\s+2\\s+0\\s+2\\n")))) << pdf.toStdString();
}

TEST_F(AuditoriaTest, SectorOverSeveralPagesKeepsItsTotalsAndHeaderOnThePaper)
{
    // Eighty more entries of one in the shop: the sector runs over more than one page.
    QString script;
    // The minutes run from 00 to 59 and then from 00 to 19 again, padded to two digits. All of
    // them fall after the exit of 6 March, so the shop now has 10 + 80 = 90 entries and expects 5
    // + 90 - 3 = 92.
    for (int i = 0; i < 80; ++i)
        script += QStringLiteral("insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, "
                                 "ACODUSUARIO) values ('2026-03-08 08:%1', '1', '000010', 1, 'E', 1, 1);\n")
                      .arg(i % 60, 2, 10, QLatin1Char('0'));
    Exec(script + QStringLiteral("commit;"));
    auto report = TqrAuditoria::Criar(QDate(2026, 3, 2), QVariant(), QStringLiteral("000010"), QStringLiteral("1"),
                                      false, kHoje);
    const TReportDocument& document = report->Prepare();
    ASSERT_GE(document.PageCount(), 3);
    // The sector's header opens every page it runs into, with the balance it started with.
    int fimLoja = 0;
    // The totals close a sector, so the first page that has them is the shop's last one.
    while (fimLoja < document.PageCount() && document.Pages[fimLoja].Find(QStringLiteral("qrlTotalEntradas")) == nullptr)
        ++fimLoja;
    // At least one page break must fall inside the shop, or the header check below would prove
    // nothing; the upper bound keeps the page index valid when no totals were found.
    ASSERT_GE(fimLoja, 1);
    ASSERT_LT(fimLoja, document.PageCount());
    for (int index = 0; index <= fimLoja; ++index) {
        SCOPED_TRACE(index);
        // Must stop the test when the header is missing, as the next lines use the found item
        // without asking again.
        ASSERT_NE(document.Pages[index].Find(QStringLiteral("qrdbSetor")), nullptr);
        EXPECT_EQ(document.Pages[index].Find(QStringLiteral("qrdbSetor"))->Text(), QStringLiteral("LOJA"));
        EXPECT_EQ(document.Pages[index].Find(QStringLiteral("qrlEstoqInicial"))->Text(), QStringLiteral("5UN"));
    }
    // Pages 0 to fimLoja make fimLoja + 1 headers: one on each page, with none repeated within a
    // page.
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbSetor")).count(QStringLiteral("LOJA")), fimLoja + 1);
    EXPECT_EQ(Todos(document, QStringLiteral("qrlTotalEntradas")), QStringList({QStringLiteral("90"), QStringLiteral("2")}));
    EXPECT_EQ(Todos(document, QStringLiteral("qrlTotalSaidas")), QStringList({QStringLiteral("3"), QStringLiteral("0")}));
    EXPECT_EQ(Todos(document, QStringLiteral("qrlTotalEsperado")), QStringList({QStringLiteral("92"), QStringLiteral("2")}));
    // Landscape: the date and the page number end at the right margin of the wide page.
    const double direita = report->Margins.left() + report->ContentWidth();
    EXPECT_NEAR(document.Pages[0].Find(QStringLiteral("QRSysData1"))->Rect.right(), direita, 0.01);
    for (const TReportPage& page : document.Pages)
        EXPECT_NEAR(page.Find(QStringLiteral("QRSysData2"))->Rect.right(), direita, 0.01);
}

}  // namespace
