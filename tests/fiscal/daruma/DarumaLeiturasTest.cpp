/*
 * Checks how the Daruma driver turns the library's raw text replies into numbers, dates and
 * records. A test scripts replies on the simulated library, calls the driver, then compares the
 * decoded result and, through Argumentos, the texts the driver sent. Replies queued on the same
 * entry are used in the order they were queued, so the scripting order must follow the driver's
 * reading order. The fixture fixes the clock's date and the report folder, which the date and file
 * tests depend on. The last test calls MoverArquivo directly, without driver or simulator.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/logger/ProgramFolder.h"
#include "fiscal/daruma/MoverArquivo.h"
#include "fiscal/framework/ECFError.h"
#include "tests/fiscal/daruma/DarumaTestSupport.h"

namespace {

using DarumaLeiturasTest = DarumaTeste;

// A reply of the last Z reduction: field i holds valores[i] when given, otherwise a counter
// equal to its number.
std::string RespostaRZ(const std::map<int, std::string>& valores, int campos = 44)
{
    // The filler makes a wrong index visible: a getter that returns 27 must have read field 27.
    // RespostaRZ({{0, "x"}}, 3) gives "x;1;2".
    std::string texto;
    for (int i = 0; i < campos; ++i) {
        // The separator goes in front of every field but the first, so 44 fields carry 43
        // semicolons and no empty field at the end.
        if (i)
            texto += ';';
        const auto valor = valores.find(i);
        texto += valor != valores.end() ? valor->second : std::to_string(i);
    }
    return texto;
}

// The four digits after the letter are hundredths of a percent: T1800 is 18 and S0500 is 5. XX
// fits neither form and is dropped without an error.
TEST_F(DarumaLeiturasTest, RatesAreAppendedAndOtherPartsSkipped)
{
    Sim().Roteirizar("rLerAliquotas_ECF_Daruma", Texto(1, "T1800;XX;S0500"));
    // The array starts with 12 to show that the reading adds to what the caller already holds
    // instead of clearing it.
    TDoubleArray aliquotas{12};
    ecf->LerAliquotas(aliquotas);
    EXPECT_EQ(aliquotas, (TDoubleArray{12, 18, 5}));
}

TEST_F(DarumaLeiturasTest, PaymentMethodsReadBack)
{
    // The second name is longer than 16 characters and is cut to "Cartao de credit"; the blanks
    // after Cheque are trimmed.
    Sim().Roteirizar("rLerMeiosPagto_ECF_Daruma", Texto(1, "Dinheiro;Cartao de credito parcelado;Cheque  "));
    IMeiosPgtoPtr meios;
    ecf->LerMeiosPgto(meios);
    ASSERT_TRUE(meios);
    ASSERT_EQ(meios->GetCount(), 3);
    EXPECT_EQ(meios->Get(1)->GetDescricao(), QStringLiteral("Cartao de credit"));
    EXPECT_EQ(meios->Get(2)->GetDescricao(), QStringLiteral("Cheque"));
    // The scripted reply holds nothing but names, so this flag is filled in by the driver.
    EXPECT_TRUE(meios->Get(0)->GetPermiteVinculado());
}

// One library entry serves many getters, told apart by the index in its first argument. A row
// gives that index, the raw reply, the getter to call and the decoded text, so a new getter on
// this entry needs just one more row.
TEST_F(DarumaLeiturasTest, InformationReadsTable)
{
    struct TCaso {
        const char* Indice;
        std::string Resposta;
        std::function<QString(IECF&)> Ler;
        QString Esperado;
    };
    // Index 78 appears twice because one reply feeds two getters: the first 20 characters are the
    // serial number and the 21st, X, is the additional letter. Amounts carry two implied decimals,
    // so 000000000123456 reads as 1234.56. User number 1 is padded to 001, and document code 9
    // comes back as 0.
    const std::vector<TCaso> casos = {
        {"80", " DARUMA  ", [](IECF& e) { QString t; e.ObterMarca(t); return t; }, "DARUMA"},
        {"81", "MACH 2 ", [](IECF& e) { QString t; e.ObterModelo(t); return t; }, "MACH 2"},
        {"26", "000150", [](IECF& e) { QString t; e.ObterNumeroCOO(t); return t; }, "000150"},
        {"78", "DR0911BR000000123456X", [](IECF& e) { QString t; e.ObterNumeroSerie(t); return t; }, "DR0911BR000000123456"},
        {"78", "DR0911BR000000123456X", [](IECF& e) { QString t; e.ObterMFAdicional(t); return t; }, "X"},
        {"94", "1", [](IECF& e) { QString t; e.ObterNumeroUsuario(t); return t; }, "001"},
        {"24", "0042", [](IECF& e) { QString t; e.ObterNumeroCRZ(t); return t; }, "0042"},
        {"30", "000077", [](IECF& e) { QVariant v; e.ObterNumeroCCF(v); return v.toString(); }, "000077"},
        {"1", "000000000123456", [](IECF& e) { return QString::number(e.ObterGT()); }, "1234.56"},
        {"70", "09032026", [](IECF& e) { return e.ObterDataMovimento().toString(Qt::ISODate); }, "2026-03-09T00:00:00"},
        {"73", "09032026143005", [](IECF& e) { return e.ObterDataHoraUltimaRZ().toString(Qt::ISODate); },
         "2026-03-09T14:30:05"},
        {"56", "3", [](IECF& e) { return QString::number(e.ObterDocumentoAtual()); }, "3"},
        {"56", "9", [](IECF& e) { return QString::number(e.ObterDocumentoAtual()); }, "0"},
        {"46", "0", [](IECF& e) { return QString::number(e.VerificarDocumentoCancelavel()); }, "0"},
        {"113", "1", [](IECF& e) { return QString::number(e.PossuiGuilhotina()); }, "1"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Indice);
        // Without the reset, first() below would still return the call made by the first row.
        Sim()->Reiniciar();
        Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, caso.Resposta));
        EXPECT_EQ(caso.Ler(*ecf), caso.Esperado);
        // Stops the test here when nothing was called, since first() must not run on an empty
        // list.
        ASSERT_FALSE(Argumentos("rRetornarInformacao_ECF_Daruma").isEmpty());
        // The bar at the end comes from the second argument, the reply buffer, which is still
        // empty when the call is recorded.
        EXPECT_EQ(Argumentos("rRetornarInformacao_ECF_Daruma").first(), QString::fromLatin1(caso.Indice) + u'|');
    }
}

// Covers small readings that share no table. Unreadable subtotal text gives 0 rather than an
// error, and the blank in front of the version is trimmed.
TEST_F(DarumaLeiturasTest, PendingReductionSubtotalAndBasicSoftware)
{
    Sim().Roteirizar("rVerificarReducaoZ_ECF_Daruma", Texto(1, "1"));
    EXPECT_TRUE(ecf->VerificarRZPendente());
    Sim().Roteirizar("rVerificarReducaoZ_ECF_Daruma", Texto(1, "0"));
    EXPECT_FALSE(ecf->VerificarRZPendente());

    Sim().Roteirizar("rCFSubTotal_ECF_Daruma", Texto(1, "000000012345"));
    EXPECT_DOUBLE_EQ(ecf->ObterSubtotalCupom(), 123.45);
    Sim().Roteirizar("rCFSubTotal_ECF_Daruma", Texto(1, "sem valor"));
    EXPECT_DOUBLE_EQ(ecf->ObterSubtotalCupom(), 0);

    // Fourteen digits are read as day, month, four-digit year, hour, minute and second:
    // 01022024083000 is 1 February 2024, 08:30:00.
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "01022024083000"));
    EXPECT_EQ(ecf->ObterDataSB(), QDateTime(QDate(2024, 2, 1), QTime(8, 30)));
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, " 01.02"));
    QString versao;
    ecf->ObterVersaoSB(versao);
    EXPECT_EQ(versao, QStringLiteral("01.02"));
    // The list covers the whole test, so it proves the order 85 then 83 and also that the
    // pending-reduction and subtotal readings above did not use this entry.
    EXPECT_EQ(Argumentos("rRetornarInformacao_ECF_Daruma"), (QStringList{"85|", "83|"}));

    ecf->DownloadMF(QStringLiteral("/tmp/mf.bin"));
    EXPECT_EQ(Argumentos("rEfetuarDownloadMF_ECF_Daruma"), QStringList{"/tmp/mf.bin"});
}

TEST_F(DarumaLeiturasTest, FirstAndLastCooOfTheDay)
{
    // The last number comes first in the reply: characters 1 to 6 are the final COO, 000150, and 7
    // to 12 the initial one, 000101. The 55 zeros behind them must be ignored.
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "000150000101" + std::string(55, '0')));
    QString inicial, final;
    ecf->ObterCOOInicialFinal(inicial, final);
    EXPECT_EQ(inicial, QStringLiteral("000101"));
    EXPECT_EQ(final, QStringLiteral("000150"));
}

TEST_F(DarumaLeiturasTest, DateAndTimeOfThePrinterAndGrossSales)
{
    // Date and time come back in two separate output arguments, which the Texto helper cannot
    // script, so the reply is built by hand.
    Sim().Roteirizar("rDataHoraImpressora_ECF_Daruma", [] {
        ecfsim::TResposta r;
        r.Textos[1] = "31122025";
        r.Textos[2] = "235958";
        return r;
    }());
    EXPECT_EQ(ecf->ObterDataHoraECF(), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)));

    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "000000000010000"));  // gross: 100,00
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "000000000150000"));  // GT: 1.500,00
    // The result is the difference of the two replies, 1500.00 - 100.00 = 1400. Queuing them the
    // other way round would hand each reading the other's amount.
    EXPECT_DOUBLE_EQ(ecf->ObterVendaBruta(), 1400);
}

TEST_F(DarumaLeiturasTest, FiscalFlagsAndStatus)
{
    // Standing replies are set here instead of queued ones because the flags are read more than
    // once in this test.
    Sim().DefinirPadrao("rStatusImpressoraBinario_ECF_Daruma", Texto(1, "110011111001000000"));
    Sim().DefinirPadrao("rRetornarInformacao_ECF_Daruma", Texto(2, "3"));
    // The sum is 3997; bits 2, 32 and 64 stay clear, so a flag set by mistake also fails the
    // comparison.
    const TFlagsFiscais esperado = 1 | 1024 | 16 | 2048 | 256 | 128 | 512 | 4 | 8;
    EXPECT_EQ(ecf->ObterFlagsFiscais(), esperado);
    // With this setting the simulator answers -6 to the printer-on query. The off flag is added on
    // top of the fiscal flags, which must stay unchanged.
    Sim()->Configurar("desligada", "1");
    EXPECT_EQ(ecf->ObterStatus(), esperado | flgImpressoraDesligada);
    EXPECT_FALSE(ecf->VerificarLigada());

    Sim().DefinirPadrao("rStatusImpressoraBinario_ECF_Daruma", Texto(1, "000000000001"));
    Sim().DefinirPadrao("rRetornarInformacao_ECF_Daruma", Texto(2, "1"));
    // The printer is still off at this point, yet the result is exactly 4: the off flag belongs to
    // ObterStatus and not to ObterFlagsFiscais.
    EXPECT_EQ(ecf->ObterFlagsFiscais(), TFlagsFiscais(4));
}

TEST_F(DarumaLeiturasTest, TheLastZReductionRecord)
{
    // F26: rate 1 taxed 18,00 (ICMS), rate 2 "00000" (none), rate 3 5,00 (ISS).
    const std::string aliquotas = "11800" "00000" "00500" + std::string(65, '0');
    // Sixteen slots of 14 digits in cents, parallel to the sixteen 5-character rates above: slot 1
    // holds 100.00, slot 2 nothing and slot 3 25.50.
    const std::string valores = "00000000010000" "00000000000000" "00000000002550" + std::string(14 * 13, '0');
    Sim().Roteirizar("rRetornarDadosReducaoZ_ECF_Daruma",
                     Texto(1, RespostaRZ({{0, "00000000"}, {1, "1000000"}, {2, "250000"}, {9, valores},
                                          {10, "100"}, {11, "200"}, {26, aliquotas}})));
    // Three readings follow the Z record and take these replies in turn: the COO range, the
    // withdrawals and the supplies.
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "000150000101"));
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "0000000001234"));  // withdrawals
    // The nines after the first 13 digits show that the rest of this long reply is not part of the
    // amount, which stays 5.00.
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "0000000000500" + std::string(20, '9')));
    IDadosUltimaRZPtr dados;
    ecf->ObterDadosUltimaRZ(dados);
    ASSERT_TRUE(dados);
    // The record's date was all zeros, so the date of the fixture's clock is taken, with its time
    // of day dropped.
    EXPECT_EQ(dados->GetDataMovimento(), QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    // This counter and the five others left to the filler (CRZ, COO, CDC, CFC and the like) equal
    // the number of the field they are read from.
    EXPECT_EQ(dados->GetCRO(), 27);
    EXPECT_EQ(dados->GetCRZ(), 28);
    EXPECT_EQ(dados->GetCOO(), 30);
    EXPECT_EQ(dados->GetCOO_INI(), 101);
    EXPECT_EQ(dados->GetCOO_FIN(), 150);
    EXPECT_EQ(dados->GetCDC(), 43);
    EXPECT_EQ(dados->GetCFC(), 39);
    EXPECT_DOUBLE_EQ(dados->GetGT(), 10000);
    // Field 1 minus field 2: 10000.00 - 2500.00 = 7500.
    EXPECT_DOUBLE_EQ(dados->GetVendaBrutaDiaria(), 7500);
    // The sum of fields 10 and 11, 1.00 + 2.00, which also appear separately below as F1 and F2.
    EXPECT_DOUBLE_EQ(dados->GetSubstituicaoICMS(), 3);
    EXPECT_DOUBLE_EQ(dados->GetSangrias(), 12.34);
    EXPECT_DOUBLE_EQ(dados->GetSuprimentos(), 5);
    // mid(1) skips the COO range call. The other two show the buffer filled with zeros beforehand,
    // 13 for index 8 and 247 for index 9.
    EXPECT_EQ(Argumentos("rRetornarInformacao_ECF_Daruma").mid(1),
              (QStringList{"8|0000000000000", "9|" + QString(247, u'0')}));

    const ITotalizadoresPtr totalizadores = dados->GetTotalizadores();
    // Two rates in use plus 18 fixed totals; the empty slots of the rate table give no entry.
    ASSERT_EQ(totalizadores->GetCount(), 2 + 18);
    EXPECT_EQ(totalizadores->Get(0)->GetNome(), QStringLiteral("T01"));
    EXPECT_DOUBLE_EQ(totalizadores->Get(0)->GetAliquota(), 18);
    EXPECT_DOUBLE_EQ(totalizadores->Get(0)->GetValor(), 100);
    // The number in the name is the slot in the rate table and not the position in the list, so
    // the second entry is S03.
    EXPECT_EQ(totalizadores->Get(1)->GetNome(), QStringLiteral("S03"));
    EXPECT_DOUBLE_EQ(totalizadores->Get(1)->GetValor(), 25.5);
    QStringList nomeados;
    for (int i = 2; i < totalizadores->GetCount(); ++i)
        nomeados << totalizadores->Get(i)->GetNome();
    EXPECT_EQ(nomeados, (QStringList{"F1", "F2", "FS1", "FS2", "I1", "I2", "IS1", "IS2", "N1", "N2", "NS1", "NS2",
                                     "DT", "AT", "DS", "AS", "Can-T", "Can-S"}));
    // Entry 3 is F2, because the two rates come first; its 2.00 comes from field 11.
    EXPECT_DOUBLE_EQ(totalizadores->Get(3)->GetValor(), 2);

    // A movement date of the printer.
    Sim()->Reiniciar();
    // The same pointer is passed again and must now hold a new record, with the printer's own date
    // in place of the clock's.
    Sim().Roteirizar("rRetornarDadosReducaoZ_ECF_Daruma", Texto(1, RespostaRZ({{0, "28022026"}})));
    ecf->ObterDadosUltimaRZ(dados);
    EXPECT_EQ(dados->GetDataMovimento(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
}

TEST_F(DarumaLeiturasTest, AShortOrBrokenZReplyReachesTheCallerAsNothing)
{
    IDadosUltimaRZPtr dados;
    // One field short of the 44 expected. The length is checked before the follow-up readings, so
    // the information entry is not called and the caller's pointer stays null.
    Sim().Roteirizar("rRetornarDadosReducaoZ_ECF_Daruma", Texto(1, RespostaRZ({}, 43)));
    EXPECT_THROW(ecf->ObterDadosUltimaRZ(dados), EECFError);
    EXPECT_FALSE(dados);
    EXPECT_TRUE(Sim().Chamadas("rRetornarInformacao_ECF_Daruma").empty());

    // Field 28 is the CRZ. Text there fails in the number conversion, so the exception type
    // differs from that of a short reply, and the pointer is again left null.
    Sim().Roteirizar("rRetornarDadosReducaoZ_ECF_Daruma", Texto(1, RespostaRZ({{28, "x"}})));
    EXPECT_THROW(ecf->ObterDadosUltimaRZ(dados), EConvertError);
    EXPECT_FALSE(dados);
}

// The name argument is both input and output. A known kind replaces it with a fixed name; for
// value 7 the caller's own name is kept and put under the folder, while an empty name stays empty.
TEST_F(DarumaLeiturasTest, ReportFileNamesUnderTheLibrarysFolder)
{
    const QString pasta = IncludeTrailingPathDelimiter(relatorios.path());
    QString arquivo;
    ecf->ObterNomeArquivoRelatorio(arqLeituraX, arquivo);
    EXPECT_EQ(arquivo, pasta + QStringLiteral("leiturax.ser"));
    ecf->ObterNomeArquivoRelatorio(arqTDMData, arquivo);
    EXPECT_EQ(arquivo, pasta + QStringLiteral("ato_tdm_data.txt"));
    arquivo = QStringLiteral("meu.txt");
    ecf->ObterNomeArquivoRelatorio(TArquivoRelatorio(7), arquivo);
    EXPECT_EQ(arquivo, pasta + QStringLiteral("meu.txt"));
    arquivo.clear();
    ecf->ObterNomeArquivoRelatorio(TArquivoRelatorio(7), arquivo);
    EXPECT_EQ(arquivo, QString());
}

TEST_F(DarumaLeiturasTest, GeneratedFilesAreMovedToTheProgramFolder)
{
    // Of the four exports below, the mirror by date and the MFD by COO end up in this folder; the
    // other two results still point into the library's report folder.
    const QDir programa(ProgramFolder());
    QString arquivo;
    ecf->GerarEspelhoMFDData(arquivo, QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 9), QTime()),
                             QStringLiteral("u"));
    EXPECT_EQ(arquivo, IncludeTrailingPathDelimiter(programa.path()) + QStringLiteral("espelho_mfd.txt"));
    QFile espelho(arquivo);
    ASSERT_TRUE(espelho.open(QIODevice::ReadOnly));
    // The simulator writes its arguments into the file, so the content shows the call: kind 1 for
    // a date range, with dates as ddMMyy.
    EXPECT_EQ(espelho.readAll(), QByteArray("ESPELHO 1 010326 090326"));
    // The source must be gone, which tells a move from a copy.
    EXPECT_FALSE(QFile::exists(QDir(relatorios.path()).filePath(QStringLiteral("espelho_mfd.txt"))));

    ecf->GerarEspelhoMFDCOO(arquivo, QStringLiteral("000010"), QStringLiteral("000020"), QString());
    EXPECT_EQ(arquivo, QDir(relatorios.path()).filePath(QStringLiteral("espelho_mfd.txt")));
    EXPECT_EQ(Argumentos("rGerarEspelhoMFD_ECF_Daruma").last(), QStringLiteral("2|000010|000020"));

    // Kind 1 selects MFD. The simulator writes daruma.mfd for a COO range, so the file is renamed
    // as well as moved.
    ecf->GerarArquivoMFDCOO(arquivo, QStringLiteral("10"), QStringLiteral("20"), QString(), 1);
    EXPECT_EQ(arquivo, programa.filePath(QStringLiteral("ato_mfd_coo.bin")));
    EXPECT_EQ(Argumentos("rGerarRelatorio_ECF_Daruma"), QStringList{"MFD|COO|10|20"});

    ecf->GerarArquivoMFDData(arquivo, QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 9), QTime()),
                             QString(), 2, 0);
    EXPECT_EQ(arquivo, QDir(relatorios.path()).filePath(QStringLiteral("ato_tdm_data.txt")));
    EXPECT_EQ(Argumentos("rGerarRelatorio_ECF_Daruma").last(), QStringLiteral("TDM|DATAM|01032026|09032026"));

    // The library wrote nothing: the move fails with the system's reason and code.
    Sim()->Configurar("START\\LocalArquivosRelatorios", (relatorios.path() + QStringLiteral("/vazia")).toStdString());
    // The folder "vazia" was not created, so the simulator's write fails silently and the move
    // finds no source. Kind 0 selects MF, hence daruma.mf in the message.
    try {
        ecf->GerarArquivoMFDCOO(arquivo, QStringLiteral("1"), QStringLiteral("2"), QString(), 0);
        ADD_FAILURE() << "no error";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ocorreu o seguinte erro tentando mover o arquivo \"%1/vazia/daruma.mf\" "
                                              "para \"%2\": Arquivo ou diretório não encontrado")
                                   .arg(relatorios.path(), programa.filePath(QStringLiteral("ato_mf_coo.bin"))));
        EXPECT_EQ(e.ErrorCode(), ENOENT);
    }
}

TEST(MoverArquivoTest, ReplacesTheTargetAndReportsTheSystemsError)
{
    QTemporaryDir pasta;
    const QDir dir(pasta.path());
    QFile origem(dir.filePath(QStringLiteral("a")));
    ASSERT_TRUE(origem.open(QIODevice::WriteOnly));
    origem.write("novo");
    origem.close();
    QFile destino(dir.filePath(QStringLiteral("b")));
    ASSERT_TRUE(destino.open(QIODevice::WriteOnly));
    // The old content is longer than the new, so a target overwritten without being cut would show
    // leftover bytes after "novo".
    destino.write("antigo e maior");
    destino.close();
    EXPECT_EQ(MoverArquivo(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))), 0);
    ASSERT_TRUE(destino.open(QIODevice::ReadOnly));
    EXPECT_EQ(destino.readAll(), QByteArray("novo"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a"))));
    // The first move took the source away, so the same call now returns ENOENT, and a failed move
    // must not leave an empty target behind.
    EXPECT_EQ(MoverArquivo(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("c"))), ENOENT);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c"))));
}

}  // namespace
