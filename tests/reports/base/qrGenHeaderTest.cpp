/*
 * Prepares the common report header over a test database and compares the printed items by name,
 * position and text. SetUp writes a known company and clears the printer name; SetParametros and
 * SetLogo then vary what the header shows, and the tests call them before the report is built.
 * TqrLinhas adds numbered rows where a test needs several pages. The PDF test reads its result
 * back through pdfinfo and pdftotext, so those tools must be installed where the tests run.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QBuffer>
#include <QColor>
#include <QDate>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "core/settings/ImpressoraConfig.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/base/UtilitariosImpressao.h"
#include "reports/base/qrGenHeader.h"

namespace {

// The shop's company 1 with a full address but no state, and the reports printer left blank.
class qrGenHeaderTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The null state checks that a missing part leaves no stray separator in the address line,
        // and the bare 14 digits in ACGC let a later test see the punctuation being added at
        // printing.
        Exec(QStringLiteral(R"(
            update CADEMP set ANOMEFANTASIA = 'OFICINA UM', AENDERECO = 'Rua A', NNUMERO = 10,
              ABAIRRO = 'Centro', ACIDADE = 'Fortaleza', AUF = null, AFONE = '(85) 3222-1100',
              AEMAIL = 'contato@oficinaum.com.br', ACGC = '12345678000195' where ACODEMP = 1;
            commit;
        )"));
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
    }

    // Writes the three switches as 'T' or 'F' and commits, then loads the configuration again.
    // Without the Load the settings held in memory would still be those read before the update.
    // The order of the arguments follows the order of the columns in the statement: e-mail,
    // company name, CNPJ.
    void SetParametros(bool email, bool razaoSocial, bool cnpj)
    {
        const auto flag = [](bool on) { return on ? QStringLiteral("'T'") : QStringLiteral("'F'"); };
        Exec(QStringLiteral("update TABPARAM set IMPRIMIR_EMAIL_NOS_RELATORIOS = %1, IMPRIMIR_RAZ_SCL_NOS_RELATORIOS = %2, "
                            "IMPRIMIR_CNPJ_NOS_RELATORIOS = %3; commit;")
                 .arg(flag(email), flag(razaoSocial), flag(cnpj)));
        Config().Load();
    }

    // Stores a plain 80 x 70 picture as PNG bytes, or null when there is to be no logo. PNG loses
    // no colour, which lets a test compare a printed pixel with the colour given here exactly.
    void SetLogo(bool comLogo, const QColor& cor = Qt::blue)
    {
        QByteArray bytes;
        if (comLogo) {
            QImage logo(80, 70, QImage::Format_RGB32);
            logo.fill(cor);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            logo.save(&buffer, "PNG");
        }
        SetScalar(QStringLiteral("update CADEMP set GLOGOTIPO = :v where ACODEMP = 1"),
                  comLogo ? QVariant(bytes) : QVariant());
    }

    // Looks at the first page only. The marker tells an item that was not printed from one printed
    // with an empty text, and a document without pages makes at() throw.
    static QString Text(const TReportDocument& document, const char* name)
    {
        const TReportItem* item = document.Pages.at(0).Find(QString::fromLatin1(name));
        return item == nullptr ? QStringLiteral("<nada>") : item->Text();
    }
};

// A report of numbered lines drawn from the database itself.
class TqrLinhas : public TqrGenHeader {
public:
    // The recursive query starts at 1 and adds a row while the last number is below the limit, so
    // 120 gives rows 1 to 120 and 1 gives a single row. No table has to be filled. Firebird stops
    // a recursion at 1024 levels, so the count has to stay under that.
    explicit TqrLinhas(int linhas)
    {
        Titulo = QStringLiteral("RELATÓRIO DE LINHAS");
        qryDados.SetSQL(QStringLiteral("with recursive n as (select 1 i from rdb$database union all "
                                       "select i + 1 from n where i < %1) select i, 'Linha ' || i descr from n")
                            .arg(linhas));
        Detail().Height = 5;
        Detail().AddDBText(QStringLiteral("dbDescr"), &qryDados, QStringLiteral("DESCR"), QRectF(0, 0, 80, 5));
    }
};

TEST_F(qrGenHeaderTest, CompanyBlockWithAndWithoutLogo)
{
    // The e-mail shows when its switch is on or when there is a logo. The third case is the
    // telling one: the switch is off, yet the address is printed because the logo is there.
    const struct {
        bool logo;
        bool emailFlag;
        bool emailShown;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "logo " << c.logo << " flag " << c.emailFlag);
        SetLogo(c.logo);
        SetParametros(c.emailFlag, false, false);
        TqrGenHeader report;
        // Prepared twice: the block must not move again on the second run.
        report.Prepare();
        const TReportDocument& document = report.Prepare();
        ASSERT_EQ(document.PageCount(), 1);
        const TReportPage& page = document.Pages[0];
        EXPECT_EQ(page.Find(QStringLiteral("QRDBImage1")) != nullptr, c.logo);
        // A logo moves the text block 88 pixels to the right of the margin; without one the block
        // starts at the margin itself. The names below stand for the lines of that block, which
        // must all move together.
        const double textLeft = report.Margins.left() + (c.logo ? PxToMm(88) : 0);
        for (const char* name : {"QRDBText5", "QRDBText4", "QRLabel6"}) {
            ASSERT_NE(page.Find(QString::fromLatin1(name)), nullptr) << name;
            EXPECT_NEAR(page.Find(QString::fromLatin1(name))->Rect.left(), textLeft, 0.01) << name;
        }
        EXPECT_EQ(Text(document, "qrdbEmail"), c.emailShown ? QStringLiteral("contato@oficinaum.com.br")
                                                            : QStringLiteral("<nada>"));
        EXPECT_EQ(Text(document, "QRDBText6"), QStringLiteral("(85) 3222-1100"));
    }
}

// Each print shows the logo as stored then: a logo changed between prints is the one printed.
TEST_F(qrGenHeaderTest, EachPrintShowsTheLogoAsStored)
{
    // Each colour differs from the one before it, so a picture kept from the previous print would
    // fail in the second and third rounds.
    for (const QColor& cor : {QColor(Qt::blue), QColor(Qt::red), QColor(Qt::blue)}) {
        SCOPED_TRACE(cor.name().toStdString());
        SetLogo(true, cor);
        TqrGenHeader report;
        const TReportDocument& document = report.Prepare();
        const TReportItem* logo = document.Pages.at(0).Find(QStringLiteral("QRDBImage1"));
        ASSERT_NE(logo, nullptr);
        ASSERT_FALSE(logo->Image.isNull());
        // The centre of the 80 x 70 picture, away from its borders.
        EXPECT_EQ(logo->Image.pixelColor(40, 35), cor);
    }
}

TEST_F(qrGenHeaderTest, NameAddressTitleAndFooter)
{
    // A title of blanks only counts as no title and gives way to the default one. The second case
    // turns on both name switches: the registered name replaces the trade name, and the CNPJ
    // follows it after a dash, with 12345678000195 printed as 12.345.678/0001-95.
    const struct {
        bool razaoSocial;
        bool cnpj;
        QString titulo;
        QString nome;
        QString tituloImpresso;
    } cases[] = {
        {false, false, QStringLiteral("   "), QStringLiteral("OFICINA UM"), QStringLiteral("Título do relatório")},
        {true, true, QStringLiteral("VENDAS DO MÊS"), QStringLiteral("OFICINA UM LTDA - 12.345.678/0001-95"),
         QStringLiteral("VENDAS DO MÊS")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome.toStdString());
        SetParametros(false, c.razaoSocial, c.cnpj);
        TqrGenHeader report;
        report.Titulo = c.titulo;
        const TReportDocument& document = report.Prepare();
        ASSERT_EQ(document.PageCount(), 1);
        EXPECT_EQ(Text(document, "QRDBText5"), c.nome);
        EXPECT_EQ(Text(document, "qrlTitulo"), c.tituloImpresso);
        EXPECT_EQ(Text(document, "QRDBText4"), QStringLiteral("Rua A, 10, Centro, Fortaleza"));
        EXPECT_EQ(Text(document, "qrlVersaoSistema"), QStringLiteral("Vendaria " OFICINEX_VERSION_TEXT));
        EXPECT_EQ(Text(document, "QRSysData2"), QStringLiteral("1"));
        EXPECT_TRUE(Text(document, "QRLabel15").contains(QString::number(QDate::currentDate().year())));
    }
    // A change of the company after the report was made is printed.
    Exec(QStringLiteral("update CADEMP set ANOMEFANTASIA = 'OFICINA NOVA', AENDERECO = null, NNUMERO = null, "
                        "ABAIRRO = null, ACIDADE = null where ACODEMP = 1; commit;"));
    // Also loads the configuration again, so the name goes back to the trade name that was just
    // changed. With street, number, district and city all null, the address item is not printed at
    // all.
    SetParametros(false, false, false);
    TqrGenHeader report;
    const TReportDocument& document = report.Prepare();
    EXPECT_EQ(Text(document, "QRDBText5"), QStringLiteral("OFICINA NOVA"));
    EXPECT_EQ(Text(document, "QRDBText4"), QStringLiteral("<nada>"));
}

TEST_F(qrGenHeaderTest, QueryFailureWarnsAndPrintingGoesOn)
{
    // The scope has to exist before Prepare, which is where the query is opened and the warning
    // appears; the seam records the message box instead of leaving the test waiting for someone to
    // close it.
    TModalSeamScope seam;
    TqrGenHeader report;
    report.qryDados.SetSQL(QStringLiteral("select * from TABELA_QUE_NAO_EXISTE"));
    const TReportDocument& document = report.Prepare();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Warning);
    EXPECT_TRUE(seam->Messages()[0].Text.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"), Qt::CaseInsensitive))
        << seam->Messages()[0].Text.toStdString();
    // A failed query still gives one page with the header, unlike a query that opens without rows,
    // which gives no pages.
    ASSERT_EQ(document.PageCount(), 1);
    EXPECT_EQ(Text(document, "qrlTitulo"), QStringLiteral("Título do relatório"));
}

TEST_F(qrGenHeaderTest, EmptyQueryPrintsNothing)
{
    TqrLinhas report(1);
    // The statement keeps a column named descr because the detail band built by TqrLinhas is bound
    // to that field; only the rows are gone.
    report.qryDados.SetSQL(QStringLiteral("select 'x' descr from rdb$database where 1 = 0"));
    EXPECT_EQ(report.Prepare().PageCount(), 0);
}

TEST_F(qrGenHeaderTest, ReportsPrinterFromTheStationSettings)
{
    const struct {
        QString nome;
        bool recusa;
    } cases[] = {{QString(), false}, {QStringLiteral("IMPRESSORA_QUE_NAO_EXISTE"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome.toStdString());
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(c.nome);
        try {
            // The printer is checked while the report is being constructed, so an unknown name
            // means there is no report object at all. The expectation after this line therefore
            // fails if construction succeeds with a name that should be refused, and the one in
            // the catch block fails if a blank name is refused.
            TqrGenHeader report;
            EXPECT_FALSE(c.recusa);
            EXPECT_EQ(report.PrinterName, QString());  // the system's default printer
            EXPECT_DOUBLE_EQ(report.Margins.top(), 5);
            EXPECT_DOUBLE_EQ(report.Margins.bottom(), 15);
        } catch (const EPrinter& error) {
            EXPECT_TRUE(c.recusa);
            EXPECT_EQ(error.Message(), QStringLiteral("Impressora p/ relatórios não definida ou inválida"));
        }
    }
    // A name given by the caller is checked the same way and leaves the report as it was.
    GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
    TqrGenHeader report;
    // A top margin other than the usual 5 mm, so a refused call that had already begun to set up
    // the page would be noticed.
    report.Margins.setTop(20);
    EXPECT_THROW(SetImpressoraRelatorio(report, QStringLiteral("OUTRA_INEXISTENTE")), EPrinter);
    EXPECT_DOUBLE_EQ(report.Margins.top(), 20);
}

TEST_F(qrGenHeaderTest, ThreePagesSavedAsPdfOnLetterPaper)
{
    SetParametros(false, false, false);
    // With 5 mm rows and the 5 and 15 mm margins, a letter page (279.4 mm high) holds at most 51
    // rows, so two pages could take 102 at best and 120 rows need a third.
    TqrLinhas report(120);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("linhas.pdf"));
    TUtilitariosImpressao::SaveToPdf(report, file);
    EXPECT_EQ(report.Document().PageCount(), 0);  // the prepared pages are discarded

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(info.waitForFinished());
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << infoText.toStdString();
    EXPECT_TRUE(infoText.contains(QStringLiteral("612 x 792 pts (letter)"))) << infoText.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page, which is taken off before counting.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 3);
    // Declared outside the page loop so the numbering runs on from page to page. It goes up once
    // for each row line found; a row lost or printed twice breaks the comparison from there on,
    // and the final check for 120 catches rows missing at the end.
    int linha = 0;
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const QString& page = pages[index];
        // The company block and the title belong to the first page only, while the page number and
        // the system version are expected on each one.
        EXPECT_EQ(page.contains(QStringLiteral("OFICINA UM")), index == 0);
        EXPECT_EQ(page.contains(QStringLiteral("RELATÓRIO DE LINHAS")), index == 0);
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Pagina:\\s+%1\\s").arg(index + 1))))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Vendaria " OFICINEX_VERSION_TEXT)));
        // The rows follow each other across the pages.
        for (const QString& line : page.split(u'\n')) {
            const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^\\s*Linha (\\d+)\\s*$")).match(line);
            if (match.hasMatch())
                EXPECT_EQ(match.captured(1).toInt(), ++linha);
        }
    }
    EXPECT_EQ(linha, 120);
}

TEST_F(qrGenHeaderTest, HeaderFollowsThePaperAndShowsPageCountAndDate)
{
    SetParametros(false, false, false);
    const struct {
        QPageSize::PageSizeId papel;
        QPageLayout::Orientation orientacao;
    } cases[] = {{QPageSize::Letter, QPageLayout::Portrait},
                 {QPageSize::A4, QPageLayout::Portrait},
                 {QPageSize::Letter, QPageLayout::Landscape},
                 {QPageSize::A4, QPageLayout::Landscape}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.papel << " " << c.orientacao);
        TqrLinhas report(120);
        report.PageSize = QPageSize(c.papel);
        report.Orientation = c.orientacao;
        // The period line sits on the first page but shows the number of pages of the whole
        // report, so the text compared below must carry the final count and not the count reached
        // when the line was laid out.
        report.qrlPeriodo->OnPrint = [&report](TReportText&, QString& value) {
            value = QStringLiteral("%1 páginas, emitido em %2")
                        .arg(report.PageCountText(), report.Now().toString(QStringLiteral("dd/MM/yyyy")));
        };
        report.QRLabel15->OnPrint = [&report](TReportText&, QString& value) {
            value = QStringLiteral("Pagina %1 de %2").arg(report.PageNumber()).arg(report.PageCountText());
        };
        report.Prepare();  // twice: the second run must not move anything again
        const TReportDocument& document = report.Prepare();
        ASSERT_GE(document.PageCount(), 3);
        const double esquerda = report.Margins.left();
        // Right edge of the printable area. Right-aligned items, full-width lines and the ruled
        // shape are all measured against it, which makes the same checks valid for each paper and
        // orientation.
        const double direita = esquerda + report.ContentWidth();
        const TReportPage& primeira = document.Pages[0];
        EXPECT_NEAR(primeira.Find(QStringLiteral("QRSysData1"))->Rect.right(), direita, 0.01);
        EXPECT_NEAR(primeira.Find(QStringLiteral("QRLabel3"))->Rect.left(), direita - PxToMm(200), 0.01);
        for (const char* cheio : {"qrlTitulo", "qrlPeriodo"}) {
            EXPECT_NEAR(primeira.Find(QString::fromLatin1(cheio))->Rect.left(), esquerda, 0.01) << cheio;
            EXPECT_NEAR(primeira.Find(QString::fromLatin1(cheio))->Rect.right(), direita, 0.01) << cheio;
        }
        // The company name must end where the 200-pixel block on the right begins, or the two
        // would overlap on narrow paper.
        EXPECT_LE(primeira.Find(QStringLiteral("QRDBText5"))->Rect.right(), direita - PxToMm(200) + 0.01);
        EXPECT_EQ(primeira.Find(QStringLiteral("qrlPeriodo"))->Text(),
                  QStringLiteral("%1 páginas, emitido em %2")
                      .arg(document.PageCount())
                      .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        for (int index = 0; index < document.PageCount(); ++index) {
            SCOPED_TRACE(index);
            const TReportPage& page = document.Pages[index];
            EXPECT_NEAR(page.Find(QStringLiteral("QRSysData2"))->Rect.right(), direita, 0.01);
            EXPECT_NEAR(page.Find(QStringLiteral("QRShape1"))->Rect.right(), direita, 0.01);
            EXPECT_EQ(page.Find(QStringLiteral("QRLabel15"))->Text(),
                      QStringLiteral("Pagina %1 de %2").arg(index + 1).arg(document.PageCount()));
        }
    }
}

}  // namespace
