/*
 * Checks how one marked-up line becomes printable text and format, and how a whole report turns
 * such lines into printed bands. FormatarLinha is static, so the first three tests call it
 * directly with a text size and a heading size and compare the fields it returns. The last test
 * goes through a report: TqrTextoFixo hands its Fixas over as the report's lines, and the items
 * named qrxString are read back from the prepared document.
 */
#include "tests/shell/users/ShellFixture.h"

#include "core/settings/ImpressoraConfig.h"
#include "reports/base/repCustomRelatorioTextual.h"

namespace {

struct TCasoTag {
    const char* linha;
    const char* texto;
    bool destaque, negrito, titulo;
    QColor cor;
    int tamanho, altura;
};

// With text size 8 and heading size 10.
TEST(RelatorioTextual, TagsDeUmaLinha)
{
    // Colour numbers hold blue in the high byte and red in the low one, so $0000FF is red and
    // $FF0000 is blue; 255 without the dollar sign is read as decimal, which is red again. With
    // two colour tags in a line both vanish from the text but the first decides, so "ab" prints
    // green. FF without the dollar sign is not a number: the tag is dropped and the line stays
    // black.
    const TCasoTag casos[] = {
        {"texto simples", "texto simples", false, false, false, Qt::black, 8, 18},
        {"<h1><b>Titulo", "Titulo", false, true, true, Qt::black, 10, 14},
        {"<h>destaque", "destaque", true, false, false, Qt::black, 8, 18},
        {"<c=$0000FF>vermelho", "vermelho", false, false, false, QColor(255, 0, 0), 8, 18},
        {"<c=$FF0000>azul", "azul", false, false, false, QColor(0, 0, 255), 8, 18},
        {"<c=255>decimal", "decimal", false, false, false, QColor(255, 0, 0), 8, 18},
        {"<c=$00FF00>a<c=$0000FF>b", "ab", false, false, false, QColor(0, 255, 0), 8, 18},
        {"<c=FF>sem cifrao", "sem cifrao", false, false, false, Qt::black, 8, 18},
        {"", "", false, false, false, Qt::black, 8, 18},
        {"meio <b> da linha", "meio  da linha", false, true, false, Qt::black, 8, 18},
    };
    for (const TCasoTag& caso : casos) {
        const auto f = TqrCustomRelatorioTextual::FormatarLinha(QString::fromUtf8(caso.linha), 8, 10);
        SCOPED_TRACE(caso.linha);
        EXPECT_EQ(f.Texto, QString::fromUtf8(caso.texto));
        EXPECT_EQ(f.Destaque, caso.destaque);
        EXPECT_EQ(f.Negrito, caso.negrito);
        EXPECT_EQ(f.Titulo, caso.titulo);
        EXPECT_EQ(f.Cor, caso.cor);
        EXPECT_EQ(f.TamanhoFonte, caso.tamanho);
        EXPECT_EQ(f.Altura, caso.altura);
    }
}

TEST(RelatorioTextual, AlturasPelosTamanhos)
{
    // Headings take their height from the text size, other lines from the heading size.
    EXPECT_EQ(TqrCustomRelatorioTextual::FormatarLinha(QStringLiteral("<h1>x"), 7, 8).Altura, 13);
    // The height is the text size plus 6 for a heading (12 + 6 = 18) and the heading size plus 8
    // for other lines (12 + 8 = 20).
    EXPECT_EQ(TqrCustomRelatorioTextual::FormatarLinha(QStringLiteral("<h1>x"), 12, 8).Altura, 18);
    EXPECT_EQ(TqrCustomRelatorioTextual::FormatarLinha(QStringLiteral("x"), 7, 8).Altura, 16);
    EXPECT_EQ(TqrCustomRelatorioTextual::FormatarLinha(QStringLiteral("x"), 7, 12).Altura, 20);
    EXPECT_EQ(TqrCustomRelatorioTextual::FormatarLinha(QStringLiteral("x"), 7, 14).Altura, -1);  // kept
}

TEST(RelatorioTextual, TextoDeRegistroNaoViraTag)
{
    // Literal wraps only the record's part, so tags inside a stored name come out as printed text,
    // while the fixed part of the line could still carry working ones.
    const QString nome = TqrCustomRelatorioTextual::Literal(QStringLiteral("JOAO <b><c=$0000FF><h1>"));
    const auto f = TqrCustomRelatorioTextual::FormatarLinha(QStringLiteral("  Cliente: ") + nome, 8, 10);
    EXPECT_FALSE(f.Negrito);
    EXPECT_FALSE(f.Titulo);
    EXPECT_EQ(f.Cor, QColor(Qt::black));
    EXPECT_EQ(f.Texto, QStringLiteral("  Cliente: JOAO <b><c=$0000FF><h1>"));
}

class TqrTextoFixo : public TqrCustomRelatorioTextual {
public:
    QStringList Fixas;

protected:
    void BuildLines() override { Linhas = Fixas; }
};

class RelatorioTextualTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
    }
};

TEST_F(RelatorioTextualTest, BandasTomamOFormatoDeCadaLinha)
{
    TqrTextoFixo report;
    report.Fixas = {QStringLiteral("<h1><b>Negrito"), QStringLiteral("<h>Cinza"), QStringLiteral("Branca"),
                    QStringLiteral("<c=$0000FF>Vermelha<c=$FF0000>"), QString()};
    const TReportDocument& document = report.Prepare();
    ASSERT_GE(document.PageCount(), 1);
    // These pointers lead into the document that report returns by reference, so report must stay
    // alive and must not be prepared again while they are used.
    std::vector<const TReportItem*> linhas;
    for (const TReportItem& item : document.Pages[0].Items)
        if (item.Name == QStringLiteral("qrxString"))
            linhas.push_back(&item);
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0]->Text(), QStringLiteral("Negrito"));
    EXPECT_TRUE(linhas[0]->Font.bold());
    EXPECT_EQ(linhas[0]->Font.pointSizeF(), 10);
    EXPECT_EQ(linhas[1]->Back, QColor(Qt::lightGray));
    EXPECT_FALSE(linhas[1]->Font.bold());
    EXPECT_EQ(linhas[2]->Back, QColor(Qt::white));
    EXPECT_EQ(linhas[3]->Text(), QStringLiteral("Vermelha"));
    EXPECT_EQ(linhas[3]->Color, QColor(255, 0, 0));
    EXPECT_EQ(linhas[4]->Text(), QString());
    const QStringList textos = document.Pages.back().Texts();
    EXPECT_TRUE(textos.contains(QStringLiteral("******* FIM *******")));
}

}  // namespace
