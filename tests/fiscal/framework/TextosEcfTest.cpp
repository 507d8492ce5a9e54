/*
 * Compares the fiscal text helpers with the general routines whose output they must match, and
 * pins by literal values the conversions that have rules of their own. The number and code page
 * tests feed the same input to both sides. The aligned texts are collected as raw pointers and
 * compared only at the end. The last test works on the program folder and settings file of the
 * shared environment, so it has to put back the setting it changes.
 */
#include <QDir>
#include <gtest/gtest.h>
#include <vector>

#include "core/settings/LocalConfig.h"
#include "core/text/TString.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "fiscal/framework/TextosEcf.h"
#include "platform/ini/Cp1252.h"
#include "platform/rtl/SysUtils.h"
#include "tests/fiscal/framework/EcfTestSupport.h"

namespace {

// The numbers of the commands read as the run time's "0.00" and "0.000" would write them.
TEST(DecimalEcfTest, WritesAsTheRunTimesFormat)
{
    // Values where a shortcut would differ: halves such as 1.005 and 2.675 that binary cannot hold
    // exactly, and -0.004, which rounds to zero at two decimals but not at three.
    std::vector<double> valores = {0, -0.0, 0.01, -0.01, 0.005, 1.005, 2.675, 100.005, 99999.99, 100000, -12.5,
                                   1e-9, 19.9, 0.1 + 0.2, 1234567.891, -0.004, 2.0004999};
    // Steps of about 0.1233, from 0 up to about 369.88, add ordinary amounts with long binary
    // fractions.
    for (int i = 0; i < 3000; ++i)
        valores.push_back(i * 0.37 / 3.0);
    for (const double valor : valores) {
        SCOPED_TRACE(valor);
        EXPECT_EQ(DecimalEcf(valor, 2), FormatFloat(QStringLiteral("0.00"), valor));
        EXPECT_EQ(DecimalEcf(valor, 3), FormatFloat(QStringLiteral("0.000"), valor));
    }
}

}  // namespace

namespace {

TEST(TextoEcfTest, SameBytesAsTheCodePageTable)
{
    // The Japanese text has no place in code page 1252, and 0x85 and 0xA0 lie at or just past the
    // range where that page departs from Latin-1.
    for (const QString& texto : {QString(), QStringLiteral("Filtro 123"), QStringLiteral("Peça nº 5 – €"),
                                 QStringLiteral("\x7f~"), QStringLiteral("日本"), QStringLiteral("Açúcar ÿ ° ª"),
                                 QString(QChar(0x85)), QString(QChar(0xA0))})
        EXPECT_EQ(TextoEcf(texto), StringToCp1252(texto)) << texto.toStdString();
}

}  // namespace

namespace {

TEST(TextosEcfTest, AlignedTextsAndLongOnesAsTheGeneralRoutines)
{
    TTextosEcf t;
    const QString longo(700, u'á');
    struct TCaso {
        QString Texto;
        int Largura;
        bool ADireita;
    };
    // Both sides of the width are covered: "123" needs eleven more characters to reach 14, while
    // "123456789012345" is already one over. The padding routines decide what becomes of the
    // longer texts.
    const std::vector<TCaso> casos = {{"123", 14, true},         {"123456789012345", 14, true}, {"Óleo", 29, false},
                                      {QString(40, u'x'), 29, false}, {"U", 2, false},       {"KG1", 2, false},
                                      {"Peça – nova", 29, false},    {"", 2, false},            {longo, 14, true}};
    // The pointers are not freed here and are read after the last call, so a helper that reused
    // one buffer would fail the comparison.
    std::vector<std::pair<const char*, QByteArray>> feitos;
    for (const TCaso& caso : casos)
        feitos.emplace_back(t.Alinhado(caso.Texto, caso.Largura, caso.ADireita),
                            TextoEcf(caso.ADireita ? TString::PadLeft(caso.Texto, caso.Largura)
                                                   : TString::PadRight(caso.Texto, caso.Largura)));
    feitos.emplace_back(t.Texto(longo), TextoEcf(longo));  // past the local space
    feitos.emplace_back(t.Decimal(1234.5, 2), QByteArray("1234,50"));
    feitos.emplace_back(t.Decimal(100.005, 2), TextoEcf(FormatFloat(QStringLiteral("0.00"), 100.005)));
    // Every text still holds once all are made.
    for (const auto& [feito, esperado] : feitos)
        EXPECT_EQ(QByteArray(feito), esperado);
}

}  // namespace

namespace {

TEST(TextosEcfTest, MasksMoneyAndTheShopsFiles)
{
    // Ten digits fill five pairs of the mask, and the two seconds places left over take the
    // filler.
    EXPECT_EQ(MascararEcf(QStringLiteral("1503261230"), QStringLiteral("00/00/00 00:00:00"), u'_'),
              QStringLiteral("15/03/26 12:30:__"));
    // The text counts cents, so 12345 gives 123.45. Text that is no number gives 0 here but raises
    // in the variant below.
    EXPECT_DOUBLE_EQ(CentavosEcf(QStringLiteral(" 12345 ")), 123.45);
    EXPECT_DOUBLE_EQ(CentavosEcf(QStringLiteral("12x")), 0);
    EXPECT_DOUBLE_EQ(CentavosOuErroEcf(QStringLiteral("0000000012345")), 123.45);
    EXPECT_THROW(CentavosOuErroEcf(QStringLiteral("12x")), EConvertError);
    EXPECT_EQ(ValorTruncadoEcf(10.009), QStringLiteral("10,00"));
    EXPECT_EQ(ValorEcf(10.009), QStringLiteral("10,01"));

    // The first use of the environment sets the program folder and the settings file, so it must
    // come before the path calls.
    const QString pasta = TAmbienteEcf::Get().Pasta();
    // A name of blanks counts as not given and falls back to the default in the program folder; an
    // absolute path is kept.
    EXPECT_EQ(ArquivoPadraoEcf(QStringLiteral("  "), QStringLiteral("espelho.txt")),
              QDir(pasta).filePath(QStringLiteral("espelho.txt")));
    EXPECT_EQ(ArquivoPadraoEcf(QStringLiteral("/tmp/x.txt"), QStringLiteral("espelho.txt")),
              QStringLiteral("/tmp/x.txt"));
    EXPECT_EQ(CaminhoRelatorioEcf(QStringLiteral("download.txt")), QDir(pasta).filePath(QStringLiteral("download.txt")));
    GetLocalConfig().WriteString(QStringLiteral("ECF.PastaRelatorios"), QStringLiteral("relatorios"));
    EXPECT_EQ(CaminhoRelatorioEcf(QStringLiteral("download.txt")),
              QDir(pasta).filePath(QStringLiteral("relatorios/download.txt")));
    // The settings outlive this test in the process, so the folder is emptied again for the tests
    // that follow.
    GetLocalConfig().WriteString(QStringLiteral("ECF.PastaRelatorios"), QString());
}

}  // namespace
