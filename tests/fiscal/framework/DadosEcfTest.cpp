/*
 * Checks the plain data side of the fiscal framework: totalizers and payment means, the lists that
 * hold them, the record of the last daily reduction and the error type. Totalizers go into a list,
 * the list hangs off the record, and ComoTexto turns the record into fixed text, using the code of
 * each totalizer for its line. Lookups and codes come back through output parameters, so several
 * tests fill these beforehand to see that they are overwritten.
 */
#include <gtest/gtest.h>

#include "fiscal/framework/DadosUltimaRZ.h"
#include "fiscal/framework/ECFError.h"
#include "fiscal/framework/MeiosPgto.h"
#include "fiscal/framework/Totalizadores.h"

namespace {

ITotalizadorPtr Totalizador(const QString& nome, double aliquota, double valor = 0)
{
    auto t = std::make_shared<TTotalizador>();
    t->SetNome(nome);
    t->SetAliquota(aliquota);
    t->SetValor(valor);
    return t;
}

IMeioPgtoPtr Meio(const QString& descricao)
{
    auto m = std::make_shared<TMeioPgto>();
    m->SetDescricao(descricao);
    return m;
}

// A rate totalizer gets its code by moving the first character of the name behind the rest and
// adding the rate in hundredths, in at least four digits: T01 at 18 gives 01, T, 1800. A rate of
// 0.015 is 1.5 hundredths and rounds to 0002. Other names are returned unchanged; F1 at 3 shows
// that a rate above zero is not enough.
TEST(Totalizador, CodigoOfRateAndNamedTotalizers)
{
    const struct {
        const char* nome;
        double aliquota;
        const char* codigo;
    } casos[] = {
        {"T01", 18, "01T1800"}, {"S02", 5, "02S0500"}, {"T1", 7, "1T0700"},  {",x", 12.5, "x,1250"},
        {"T03", 0.015, "03T0002"}, {"Can-T", 0, "Can-T"}, {"DT", 0, "DT"},     {"F1", 3, "F1"},
        {"", 18, ""},
    };
    for (const auto& c : casos) {
        // The old value must be replaced even when the code is empty, as in the last case.
        QString codigo = QStringLiteral("antes");
        Totalizador(QString::fromUtf8(c.nome), c.aliquota)->Codigo(codigo);
        EXPECT_EQ(codigo, QString::fromUtf8(c.codigo)) << c.nome;
    }
}

TEST(ListaEcf, LocalizarComparesExactly)
{
    TMeiosPgto meios;
    // Starts non-null so that a failed search is seen to reset it; a caller can rely on null
    // meaning not found.
    IMeioPgtoPtr achado = Meio(QStringLiteral("sobra"));
    meios.Localizar(QStringLiteral("Dinheiro"), achado);
    EXPECT_EQ(achado, nullptr);

    const IMeioPgtoPtr dinheiro = Meio(QStringLiteral("Dinheiro"));
    meios.Add(Meio(QStringLiteral("Cheque")));
    // Growing from 1 to 3 leaves positions 1 and 2 empty. Put fills 2, so the search has to get
    // past the null at 1.
    meios.SetCount(3);  // an empty reference in the middle is passed over
    meios.Put(2, dinheiro);
    meios.Add(Meio(QStringLiteral("Dinheiro")));
    meios.Localizar(QStringLiteral("Dinheiro"), achado);
    // Pointer equality shows that the first of the two equal descriptions wins, the one at
    // position 2 and not the later one at 3.
    EXPECT_EQ(achado, dinheiro);
    for (const char* outro : {"DINHEIRO", "Dinheiro ", " Dinheiro", ""}) {
        meios.Localizar(QString::fromUtf8(outro), achado);
        EXPECT_EQ(achado, nullptr) << outro;
    }

    TTotalizadores totalizadores;
    const ITotalizadorPtr cancelamentos = Totalizador(QStringLiteral("Can-T"), 0);
    totalizadores.Add(Totalizador(QStringLiteral("can-t"), 0));
    // Add returns the position of the new element, here 1, because "can-t" already sits at 0.
    EXPECT_EQ(totalizadores.Add(cancelamentos), 1);
    ITotalizadorPtr total;
    totalizadores.Localizar(QStringLiteral("Can-T"), total);
    EXPECT_EQ(total, cancelamentos);
}

// Get and Put accept 0 to count - 1, while Insert also accepts the count itself, which appends.
// With four elements, Insert at 5 and Get at 4 both raise EListError.
TEST(ListaEcf, PositionsOutsideTheListRaiseTheListError)
{
    TTotalizadores vazia;
    EXPECT_THROW(vazia.First(), EListError);
    EXPECT_THROW(vazia.Last(), EListError);
    EXPECT_THROW(vazia.Get(0), EListError);
    EXPECT_THROW(vazia.SetCount(-1), EListError);

    TMeiosPgto meios;
    const IMeioPgtoPtr a = Meio(QStringLiteral("A")), b = Meio(QStringLiteral("B")), c = Meio(QStringLiteral("C"));
    meios.Add(a);
    meios.Add(c);
    meios.Insert(1, b);
    meios.Insert(3, Meio(QStringLiteral("D")));  // at the end is allowed
    EXPECT_THROW(meios.Insert(5, a), EListError);
    EXPECT_THROW(meios.Get(4), EListError);
    EXPECT_THROW(meios.Get(-1), EListError);
    EXPECT_THROW(meios.Put(4, a), EListError);
    EXPECT_EQ(meios.First(), a);
    EXPECT_EQ(meios.Get(1), b);
    EXPECT_EQ(meios.Last()->GetDescricao(), QStringLiteral("D"));
    EXPECT_EQ(meios.IndexOf(c), 2);
    // Remove answers with the position the element had, or -1 without raising when it is not in
    // the list.
    EXPECT_EQ(meios.Remove(b), 1);
    EXPECT_EQ(meios.Remove(b), -1);
    EXPECT_EQ(meios.IndexOf(b), -1);
    // Shrinking drops elements from the end: A, C, D becomes A.
    meios.SetCount(1);
    EXPECT_EQ(meios.GetCount(), 1);
    EXPECT_EQ(meios.Last(), a);
}

// The final line break is checked and then cut off, since splitting with it in place would add an
// empty last entry.
QStringList Linhas(const IDadosUltimaRZ& dados)
{
    QString texto;
    dados.ComoTexto(texto);
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
    texto.chop(2);
    return texto.split(QStringLiteral("\r\n"));
}

// Fixes the whole layout in order: twelve counters at 0 to 11, the date at 12, the amounts at 13
// to 31 and the dashes at 32. Totalizers follow from 33, so a line added or moved here also shifts
// the indexes used in the next test.
TEST(DadosUltimaRZ, ComoTextoOfAFreshRecord)
{
    const QStringList linhas = Linhas(TDadosUltimaRZ());
    const QStringList esperadas = {
        "COO     = 000000", "COO_INI = 000000", "COO_FIN = 000000", "CDC     = 000000", "GRG     = 000000",
        "CRZ     = 000000", "CFD     = 000000", "GNF     = 000000", "CCF     = 000000", "CER     = 000000",
        "CFC     = 000000", "CRO     = 000000", "Data Mov    = 30/12/1899", "Acres ICMS  = 0,00",
        "Desc. ICMS  = 0,00", "Canc. ICMS  = 0,00", "Acres ISS   = 0,00", "Desc. ISS   = 0,00",
        "Canc. ISS   = 0,00", "Acres NF    = 0,00", "Desc. NF    = 0,00", "Canc. NF    = 0,00",
        "GT          = 0,00", "Vda. Brt Dia= 0,00", "Sangrias    = 0,00", "Suprimentos = 0,00",
        "Isentas ICMS= 0,00", "Isentas ISS = 0,00", "N Incid ICMS= 0,00", "N Incid ISS = 0,00",
        "S Trib  ICMS= 0,00", "S Trib  ISS = 0,00", QString(44, u'-'),
    };
    EXPECT_EQ(linhas, esperadas);
}

TEST(DadosUltimaRZ, ComoTextoWritesCountersAmountsAndTotalizerCodes)
{
    TDadosUltimaRZ dados;
    dados.SetCOO(123);
    // Six digits are a minimum that leaves out the sign: -5 gives -000005, and the seven digits of
    // 1234567 below are not cut.
    dados.SetCRO(-5);
    dados.SetCDC(1234567);
    dados.SetGT(1234567.891);
    dados.SetVendaBrutaDiaria(-10.5);
    // The time of day does not appear in the text; only the date is written.
    dados.SetDataMovimento(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    dados.GetTotalizadores()->Add(Totalizador(QStringLiteral("T01"), 18, 1234.5));
    dados.GetTotalizadores()->Add(Totalizador(QStringLiteral("Cancelamentos"), 0, 2));
    dados.GetTotalizadores()->Add(Totalizador(QStringLiteral("DT"), 0, 0.05));

    const QStringList linhas = Linhas(dados);
    EXPECT_EQ(linhas[0], QStringLiteral("COO     = 000123"));
    EXPECT_EQ(linhas[3], QStringLiteral("CDC     = 1234567"));
    EXPECT_EQ(linhas[11], QStringLiteral("CRO     = -000005"));
    EXPECT_EQ(linhas[12], QStringLiteral("Data Mov    = 15/03/2026"));
    EXPECT_EQ(linhas[22], QStringLiteral("GT          = 1.234.567,89"));
    EXPECT_EQ(linhas[23], QStringLiteral("Vda. Brt Dia= -10,50"));
    // The code is padded or cut to ten characters, so "Cancelamentos" loses its last three letters
    // and "DT" gets eight blanks.
    EXPECT_EQ(linhas.mid(33), (QStringList{"01T1800    = 1.234,50", "Cancelamen = 2,00", "DT         = 0,05"}));
}

TEST(DadosUltimaRZ, FreshRecordOwnsAnEmptyTotalizerListAndSetterReplacesIt)
{
    TDadosUltimaRZ dados, outro;
    ASSERT_NE(dados.GetTotalizadores(), nullptr);
    EXPECT_EQ(dados.GetTotalizadores()->GetCount(), 0);
    // Two records must not share a default list, or a totalizer added to one would show up in the
    // other.
    EXPECT_NE(dados.GetTotalizadores(), outro.GetTotalizadores());
    EXPECT_EQ(dados.GetDataMovimento(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_FALSE(dados.GetIndicadorModo());

    auto lista = std::make_shared<TTotalizadores>();
    dados.SetTotalizadores(lista);
    // The record holds the very list it was given, so later changes through lista are visible in
    // the record.
    EXPECT_EQ(dados.GetTotalizadores(), lista);
}

TEST(MeioPgto, StartsEmptyAndKeepsWhatIsSet)
{
    TMeioPgto meio;
    EXPECT_TRUE(meio.GetDescricao().isEmpty());
    EXPECT_EQ(meio.GetValorAcumulado(), 0);
    EXPECT_EQ(meio.GetValorParcial(), 0);
    EXPECT_FALSE(meio.GetPermiteVinculado());
    meio.SetValorAcumulado(10.25);
    meio.SetValorParcial(3);
    meio.SetPermiteVinculado(true);
    EXPECT_EQ(meio.GetValorAcumulado(), 10.25);
    EXPECT_EQ(meio.GetValorParcial(), 3);
    EXPECT_TRUE(meio.GetPermiteVinculado());
}

TEST(EECFError, CarriesTheLibraryCode)
{
    // An error built from a message alone has code 0.
    EXPECT_EQ(EECFError(QStringLiteral("Impressora Desligada")).Codigo(), 0);
    EECFError erro(-12, QStringLiteral("Erro"));
    EXPECT_EQ(erro.Codigo(), -12);
    EXPECT_EQ(erro.Message(), QStringLiteral("Erro"));
    erro.SetCodigo(43);
    EXPECT_EQ(erro.Codigo(), 43);
    EXPECT_STREQ(erro.ClassName(), "EECFError");
}

}  // namespace
