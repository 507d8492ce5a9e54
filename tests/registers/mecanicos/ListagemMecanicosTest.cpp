/*
 * Seeds four mechanics and checks the printed listing in two ways: item by item in the prepared
 * document, and as text extracted from a PDF. The item checks gather texts by item name across the
 * pages, so they cover selection, sorting and number formats without depending on positions. The
 * PDF check covers what reaches the paper, column headings included. The title is also checked
 * alone, against the edition number held in the parameters table.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/settings/ImpressoraConfig.h"
#include "registers/mecanicos/repListagemMecanicos.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

// Active mechanics of both companies, one inactive, one whose flag was never set.
class ListagemMecanicosTest : public ShellFixture {
protected:
    // A fatal failure inside the base SetUp only returns from that call, so it has to be tested
    // here before the seed runs.
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        // The rows go in neither by name nor by code, so a sorted listing cannot come from
        // insertion order.
        Exec(QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, AENDERECO, ABAIRRO, ACIDADE, AUF, AFONE, ACODEMPRESA,
                NCOMISSAO, INATIVO) values (7, 'ZECA', 'Z', 'RUA B, 20', 'CENTRO', 'FORTALEZA', 'CE', '8532221100', '1', 5, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO)
              values (12, 'ANTONIO', 'TONHO', '2', 12.5, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO)
              values (3, 'BENTO', 'B', '1', 0, 'T');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO)
              values (150, 'MARCOS', 'M', '1', 30, null);
            commit;
        )"));
    }

    // Texts come back in page and item order. An unknown name gives an empty list, which then
    // fails the comparison.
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

TEST_F(ListagemMecanicosTest, ActiveMechanicsOfEveryCompanyByName)
{
    auto report = TqrListagemMecanicos::Criar();
    const TReportDocument& document = report->Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    // Code 150 has a null flag and is listed like the 'F' rows, while code 3, flagged 'T', is left
    // out. Code 12 belongs to company 2.
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbanome")),
              QStringList({QStringLiteral("ANTONIO"), QStringLiteral("MARCOS"), QStringLiteral("ZECA")}));
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbacodmecanico")),
              QStringList({QStringLiteral("0012"), QStringLiteral("0150"), QStringLiteral("0007")}));
    // Whole percentages of at least two digits: 5 prints as 05% and 12.5 goes up to 13%.
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbncomissao")),
              QStringList({QStringLiteral("13%"), QStringLiteral("30%"), QStringLiteral("05%")}));
    EXPECT_EQ(Todos(document, QStringLiteral("qrlTitulo")), QStringList{QStringLiteral("LISTAGEM DE MECANICOS")});
}

TEST_F(ListagemMecanicosTest, TechniciansTitleInTheirEditions)
{
    // Edition 8 runs last, so the title has to change back after two editions that use the other
    // one.
    for (int edicao : {10, 22, 8}) {
        SCOPED_TRACE(edicao);
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = %1; commit;").arg(edicao));
        // The title follows the loaded parameters, so they are read again after each update.
        Config().Load();
        EXPECT_EQ(TqrListagemMecanicos::TituloListagem(), edicao == 8 ? QStringLiteral("LISTAGEM DE MECANICOS")
                                                                      : QStringLiteral("LISTAGEM DE TÉCNICOS"));
    }
}

TEST_F(ListagemMecanicosTest, PdfHoldsTheRows)
{
    auto report = TqrListagemMecanicos::Criar();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mecanicos.pdf"));
    TUtilitariosImpressao::SaveToPdf(*report, file);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // This also fails when pdftotext cannot be started.
    ASSERT_TRUE(text.waitForFinished());
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& esperado : {QStringLiteral("LISTAGEM DE MECANICOS"), QStringLiteral("COMISSÃO"),
                                    QStringLiteral("ENDERECO")})
        EXPECT_TRUE(pdf.contains(esperado)) << esperado.toStdString() << "\n" << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral(
        "0007\\s+ZECA\\s+RUA B, 20\\s+CENTRO\\s+FORTALEZA\\s+CE\\s+8532221100\\s+05%"))))
        << pdf.toStdString();
    // Code 12 has no address or phone, so only blanks stand between the name and the percentage.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("0012\\s+ANTONIO\\s+13%")))) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("BENTO")));
}

}  // namespace
