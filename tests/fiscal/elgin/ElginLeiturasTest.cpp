/*
 * Checks how the driver's read methods turn the raw buffers and integers written by a fiscal
 * printer library into text, amounts, dates, flags and lists. A test calls Criar for a driver,
 * queues an answer for one library entry with Roteirizar, calls the driver's method and compares
 * the result. A queued answer serves one call, while an answer set by DefinirPadrao stays in
 * force. The simulator also logs the calls with their arguments, so some tests check the buffer
 * that went in, and clear the log when an earlier call could be mistaken for the one under test.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "core/settings/LocalConfig.h"
#include "fiscal/framework/ECFError.h"
#include "platform/rtl/SysUtils.h"
#include "tests/fiscal/elgin/ElginTestSupport.h"

namespace {

using namespace elgintest;

using ElginLeiturasTest = ElginTeste;

TEST_F(ElginLeiturasTest, CountersAreReadAsWholeNumbersWithTheirDigits)
{
    // Criar has to come first: until it runs, elgin is an empty optional and there is nothing to
    // script.
    TElginEcf& ecf = Criar();
    // The answer is read as a number and then padded with zeros to the counter's width, here six:
    // "42" gives "000042".
    elgin->Roteirizar("Elgin_NumeroCupom", Escrevendo({{1, "42"}}));
    QString coo;
    ecf.ObterNumeroCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("000042"));
    // Scripts number a call's arguments from 1, but the log indexes them from 0, so this is the
    // same argument the script wrote to. Bytes holds what it contained before the answer, six
    // blanks.
    EXPECT_EQ(Chamadas("Elgin_NumeroCupom").front().Argumentos[0].Bytes, std::string(6, ' '));

    // Blanks on both sides are dropped before the padding, and this counter is four digits wide.
    elgin->Roteirizar("Elgin_NumeroIntervencoes", Escrevendo({{1, " 7  "}}));
    QString cro;
    ecf.ObterNumeroCRO(cro);
    EXPECT_EQ(cro, QStringLiteral("0007"));

    // A buffer left blank is a conversion error, not counter zero, so a printer that wrote nothing
    // is not taken for one at its first coupon.
    elgin->Roteirizar("Elgin_NumeroCupom", Escrevendo({{1, "      "}}));
    EXPECT_THROW(ecf.ObterNumeroCOO(coo), EConvertError);

    // One row per reader: the entry it calls, the raw answer, the reader itself and the text
    // expected from it.
    struct TContador {
        const char* Entrada;
        const char* Resposta;
        // Some readers fill a QVariant and others a QString; the lambda hides that, so one loop
        // can check them together.
        std::function<QString()> Ler;
        const char* Esperado;
    };
    // The first five rows are counters padded to four or six digits, such as "12" to "0012"; the
    // others are texts that come back without outer blanks. The serial answer has 19 characters, a
    // blank and an X at position 21: one reader returns the 19 characters, the other the X. With
    // only "EL0123" there is no position 21, and the additional letter is empty.
    const TContador contadores[] = {
        {"Elgin_ContadorCupomFiscalMFD", "123", [&] { QVariant v; ecf.ObterNumeroCCF(v); return v.toString(); }, "000123"},
        {"Elgin_ContadorComprovantesCreditoMFD", "12", [&] { QVariant v; ecf.ObterNumeroCDC(v); return v.toString(); }, "0012"},
        {"Elgin_ContadorRelatoriosGerenciaisMFD", "5", [&] { QVariant v; ecf.ObterNumeroCRG(v); return v.toString(); }, "000005"},
        {"Elgin_NumeroOperacoesNaoFiscais", "77", [&] { QVariant v; ecf.ObterNumeroCNF(v); return v.toString(); }, "000077"},
        {"Elgin_NumeroReducoes", "31", [&] { QString s; ecf.ObterNumeroCRZ(s); return s; }, "0031"},
        {"Elgin_LeCodigoNacionalIdentificacaoECF", "150201", [&] { QString s; ecf.ObterCodigoNacionalECF(s); return s; }, "150201"},
        {"Elgin_NumeroCaixa", " 003", [&] { QString s; ecf.ObterNumeroECF(s); return s; }, "003"},
        {"Elgin_NumeroLoja", "01", [&] { QString s; ecf.ObterNumeroLoja(s); return s; }, "01"},
        {"Elgin_NumeroSubstituicoesProprietario", " 2", [&] { QString s; ecf.ObterNumeroUsuario(s); return s; }, "2"},
        {"Elgin_VersaoFirmware", " 01.00.05 ", [&] { QString s; ecf.ObterVersaoFirmware(s); return s; }, "01.00.05"},
        {"Elgin_NumeroSerieMemoriaMFD", "EL0123456789", [&] { QString s; ecf.ObterNumeroSerieMFD(s); return s; }, "EL0123456789"},
        {"Elgin_ModeloImpressora", "FIT LOGGER ", [&] { QString s; ecf.ObterModelo(s); return s; }, "FIT LOGGER"},
        {"Elgin_NumeroSerie", "EL01234567890123456 X", [&] { QString s; ecf.ObterNumeroSerie(s); return s; }, "EL01234567890123456"},
        {"Elgin_NumeroSerie", "EL01234567890123456 X", [&] { QString s; ecf.ObterMFAdicional(s); return s; }, "X"},
        {"Elgin_NumeroSerie", "EL0123", [&] { QString s; ecf.ObterMFAdicional(s); return s; }, ""},
    };
    for (const TContador& contador : contadores) {
        // Queued just before its own reader runs, because Elgin_NumeroSerie serves three rows and
        // a leftover answer would reach the wrong one.
        elgin->Roteirizar(contador.Entrada, Escrevendo({{1, contador.Resposta}}));
        EXPECT_EQ(contador.Ler(), QString::fromUtf8(contador.Esperado)) << contador.Entrada;
    }

    // The table above has already called Elgin_VersaoFirmware. Without this reset, front() below
    // would return that older call and not the one made by ObterVersaoSB.
    elgin->Controle().Reiniciar();
    elgin->Roteirizar("Elgin_VersaoFirmware", Escrevendo({{1, "v01.2"}}));
    QString versao;
    ecf.ObterVersaoSB(versao);
    // The same entry feeds two readers with different rules: ObterVersaoFirmware keeps the dots,
    // while this one drops the "v" and the dot of "v01.2".
    EXPECT_EQ(versao, QStringLiteral("012"));
    EXPECT_EQ(Chamadas("Elgin_VersaoFirmware").front().Argumentos[0].Bytes, std::string());  // eight NULs

    // One entry fills three buffers. ObterMarca takes the first and ObterTipo the third, and each
    // reader makes its own call, so each needs its own queued answer.
    elgin->Roteirizar("Elgin_MarcaModeloTipoImpressoraMFD",
                      Escrevendo({{1, " ELGIN"}, {2, "FIT"}, {3, std::string("ECF", 3)}}));
    QString marca, tipo;
    ecf.ObterMarca(marca);
    EXPECT_EQ(marca, QStringLiteral("ELGIN"));
    elgin->Roteirizar("Elgin_MarcaModeloTipoImpressoraMFD", Escrevendo({{3, "ECF"}}));
    ecf.ObterTipo(tipo);
    EXPECT_EQ(tipo, QStringLiteral("ECF"));  // the whole buffer, its NUL and blanks trimmed by the interface
}

TEST_F(ElginLeiturasTest, AmountsRatesAndTotals)
{
    TElginEcf& ecf = Criar();
    // Amounts arrive as digits without a separator, the last two being cents: 1234567 is 12345.67.
    elgin->Roteirizar("Elgin_GrandeTotal", Escrevendo({{1, "000000000001234567"}}));
    EXPECT_DOUBLE_EQ(ecf.ObterGT(), 12345.67);
    // A stray letter raises an error; the digits before it are not used as an amount.
    elgin->Roteirizar("Elgin_GrandeTotal", Escrevendo({{1, "12a"}}));
    EXPECT_THROW(ecf.ObterGT(), EConvertError);
    elgin->Roteirizar("Elgin_VendaBruta", Escrevendo({{1, "500050"}}));
    EXPECT_DOUBLE_EQ(ecf.ObterVendaBruta(), 5000.5);
    // Leading zeros are not needed: four digits, 1999, still read as 19.99.
    elgin->Roteirizar("Elgin_SubTotal", Escrevendo({{1, "1999"}}));
    EXPECT_DOUBLE_EQ(ecf.ObterSubtotalCupom(), 19.99);

    // The partial totals come as one comma-separated list. Piece 5, counted from 0, holds the
    // withdrawals (15000 is 150.00) and piece 6 the cash supplies (2550 is 25.50).
    QStringList totais(8, QStringLiteral("00000000000000"));
    totais[5] = QStringLiteral("00000000015000");
    totais[6] = QStringLiteral("00000000002550");
    // Set as the default because two readers follow and each calls the entry again; a single
    // queued answer would serve only the first.
    elgin->DefinirPadrao("Elgin_VerificaTotalizadoresParciais", Escrevendo({{1, totais.join(u',').toStdString()}}));
    EXPECT_DOUBLE_EQ(ecf.ObterTotalSangrias(), 150);
    EXPECT_DOUBLE_EQ(ecf.ObterTotalSuprimentos(), 25.5);
    // Three pieces leave no piece 5, so the reader fails with a list error and does not report a
    // total of zero.
    elgin->DefinirPadrao("Elgin_VerificaTotalizadoresParciais", Escrevendo({{1, "1,2,3"}}));
    EXPECT_THROW(ecf.ObterTotalSangrias(), EListError);

    // Group 1 is skipped; groups 2 to 16 are the 15 rates; the sixteenth rate is 0.
    std::string aliquotas = "9999 ";
    // Adds "0100 " to "1500 ", five characters a group with the blank, so group n, counted from 0,
    // starts at 5 * n.
    for (int i = 1; i <= 15; ++i)
        aliquotas += QStringLiteral("%1 ").arg(i * 100, 4, 10, QChar(u'0')).toStdString();
    // Offset 15 is the group "0300", the third rate, which is why lidas[2] is expected to be 0
    // while its neighbours keep their values.
    aliquotas.replace(5 * 3, 4, "xx12");  // an unreadable rate reads 0
    elgin->Roteirizar("Elgin_VerificaAliquotasICMS", Escrevendo({{1, aliquotas}}));
    TDoubleArray lidas;
    ecf.LerAliquotas(lidas);
    // An ASSERT, because the lines below index the list up to 15 and must not run on a shorter
    // one.
    ASSERT_EQ(lidas.size(), 16);
    EXPECT_DOUBLE_EQ(lidas[0], 1);
    EXPECT_DOUBLE_EQ(lidas[1], 2);
    EXPECT_DOUBLE_EQ(lidas[2], 0);
    EXPECT_DOUBLE_EQ(lidas[14], 15);
    EXPECT_DOUBLE_EQ(lidas[15], 0);
}

TEST_F(ElginLeiturasTest, DatesOfThePrinter)
{
    TElginEcf& ecf = Criar();
    // The date comes as day, month and two-digit year, the time as hour, minute and second, in two
    // buffers: "050326" with "143005" is 5 March 2026, 14:30:05.
    elgin->Roteirizar("Elgin_DataHoraImpressora", Escrevendo({{1, "050326"}, {2, "143005"}}));
    EXPECT_EQ(ecf.ObterDataHoraECF(), QDateTime(QDate(2026, 3, 5), QTime(14, 30, 5)));
    // The printer's clock must be complete: a date without its year is an error, with no fallback
    // value.
    elgin->Roteirizar("Elgin_DataHoraImpressora", Escrevendo({{1, "0503"}, {2, ""}}));
    EXPECT_THROW(ecf.ObterDataHoraECF(), EConvertError);

    // The movement has a date but no time, so the result is at midnight.
    elgin->Roteirizar("Elgin_DataMovimento", Escrevendo({{1, "310126"}}));
    EXPECT_EQ(ecf.ObterDataMovimento(), QDateTime(QDate(2026, 1, 31), QTime(0, 0)));

    elgin->Roteirizar("Elgin_DataHoraReducao", Escrevendo({{1, "010226"}, {2, "235959"}}));
    EXPECT_EQ(ecf.ObterDataHoraUltimaRZ(), QDateTime(QDate(2026, 2, 1), QTime(23, 59, 59)));
    // Blank buffers give the driver's zero date here, not an error, unlike the clock read above.
    elgin->Roteirizar("Elgin_DataHoraReducao", Escrevendo({{1, "      "}, {2, "      "}}));
    EXPECT_EQ(ecf.ObterDataHoraUltimaRZ(), DataZeroEcf());

    elgin->Roteirizar("Elgin_DataHoraSoftwareBasico", Escrevendo({{1, "150125"}, {2, "101010"}}));
    EXPECT_EQ(ecf.ObterDataSB(), QDateTime(QDate(2025, 1, 15), QTime(10, 10, 10)));
    EXPECT_EQ(Chamadas("Elgin_DataHoraSoftwareBasico").front().Argumentos[0].Bytes, std::string(20, ' '));
    // ObterDataSB gives the zero date for unreadable text, where ObterDataMudancaSBUsuario below,
    // reading the same entry, throws. Both rules have to survive a change to shared parsing code.
    elgin->Roteirizar("Elgin_DataHoraSoftwareBasico", Escrevendo({{1, "xx"}, {2, ""}}));
    EXPECT_EQ(ecf.ObterDataSB(), DataZeroEcf());
    // An empty time beside a good date counts as midnight.
    elgin->Roteirizar("Elgin_DataHoraSoftwareBasico", Escrevendo({{1, "200224"}, {2, ""}}));
    EXPECT_EQ(ecf.ObterDataMudancaSBUsuario(), QDateTime(QDate(2024, 2, 20), QTime(0, 0)));
    elgin->Roteirizar("Elgin_DataHoraSoftwareBasico", Escrevendo({{1, "2002"}, {2, ""}}));
    EXPECT_THROW(ecf.ObterDataMudancaSBUsuario(), EConvertError);

    // A blank last coupon number becomes "000000", while ObterNumeroCOO throws on the same blanks.
    elgin->Roteirizar("Elgin_InicioFimCOOsMFD", Escrevendo({{1, "000101"}, {2, "      "}}));
    QString inicial, final;
    ecf.ObterCOOInicialFinal(inicial, final);
    EXPECT_EQ(inicial, QStringLiteral("000101"));
    EXPECT_EQ(final, QStringLiteral("000000"));
}

TEST_F(ElginLeiturasTest, FlagsStatusDrawerCutterAndThePendingReduction)
{
    TElginEcf& ecf = Criar();
    ecf.AbrirPortaSerial(QString());  // the checks read the extended status: the three-byte read is the driver's own
    // A default, so the driver gets the same fiscal flags however often it asks for them during
    // the test.
    elgin->DefinirPadrao("Elgin_FlagsFiscais", Inteiros({{1, 1 | 128 | 256}}));
    elgin->Roteirizar("Elgin_VerificaEstadoImpressora", Inteiros({{1, 6}, {2, 128 | 64 | 16 | 2}, {3, 0}}));
    elgin->Roteirizar("Elgin_VerificaZPendente", Inteiros({{1, 1}}));
    // The result joins several reads into one flag set. The pending-reduction answer 1 shows up as
    // flgRZPendente, beside flags drawn from the other reads.
    EXPECT_EQ(ecf.ObterStatus(), TFlagsFiscais(4 | 1024 | 128 | 256 | 4096 | flgGavetaAberta | flgRZPendente));

    // Only 1 means that a reduction is pending; 2 is a valid answer too and must not be read as
    // true merely because it is not zero.
    for (const auto& [saida, pendente] : {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}}) {
        elgin->Roteirizar("Elgin_VerificaZPendente", Inteiros({{1, saida}}));
        EXPECT_EQ(ecf.VerificarRZPendente(), pendente) << saida;
    }
    // The output integer goes in as 0, the value that reads as not pending.
    EXPECT_EQ(Chamadas("Elgin_VerificaZPendente").back().Argumentos[0].Inteiro, 0);

    // The bits have an order of precedence: 3 has both bit 1 and bit 2 set and gives the same
    // document as 1, so bit 1 is decided first. With no bit set, the document is a fiscal coupon.
    const std::pair<int, TDocumentoAberto> documentos[] = {
        {1, docRecebimentoNaoFiscal}, {3, docRecebimentoNaoFiscal}, {2, docVinculado}, {4, docRelatorioGerencial},
        {0, docCupomFiscal}};
    for (const auto& [bits, documento] : documentos) {
        elgin->Roteirizar("Elgin_StatusEstendidoMFD", Inteiros({{1, bits}}));
        EXPECT_EQ(ecf.ObterDocumentoAtual(), documento) << bits;
    }

    // Here 1 means closed, the opposite of what the method's name asks.
    elgin->Roteirizar("Elgin_VerificaEstadoGaveta", Inteiros({{1, 1}}));
    EXPECT_FALSE(ecf.VerificarGavetaAberta());
    // The type is a code, not a set of bits: 3 contains bit 2 and still has no cutter.
    for (const auto& [tipo, guilhotina] : {std::pair{2, true}, std::pair{8, true}, std::pair{3, false}}) {
        elgin->Roteirizar("Elgin_VerificaTipoImpressora", Inteiros({{1, tipo}}));
        EXPECT_EQ(ecf.PossuiGuilhotina(), guilhotina) << tipo;
    }
    // The queued status serves the first check only. The second finds the queue empty and gets the
    // simulator's idle answer, a plain ACK, so the document can be cancelled.
    elgin->Roteirizar("Elgin_VerificaEstadoImpressora", Inteiros({{1, 6}, {3, 4}}));
    EXPECT_FALSE(ecf.VerificarDocumentoCancelavel());
    EXPECT_TRUE(ecf.VerificarDocumentoCancelavel());

    // Return 1 is on, 2 is off without an error, and the other values raise the message shown.
    const std::pair<int, const char*> ligada[] = {{1, ""},
                                                  {2, "desligada"},
                                                  {0, "Erro de Comunicação com a ECF"},
                                                  {-5, "Erro ao Abrir a Porta de Comunicação"},
                                                  {-4, "O arquivo de inicialização Elgin.ini não foi encontrado"},
                                                  {-1, "Erro de Execução na Função. Verifique"}};
    for (const auto& [retorno, esperado] : ligada) {
        elgin->Roteirizar("Elgin_VerificaImpressoraLigada", Retorno(retorno));
        // Turning a false result into an exception lets one text comparison tell the three
        // outcomes apart: empty for on, "desligada" for off, or the driver's own message.
        EXPECT_EQ(Mensagem([&] {
                      if (!ecf.VerificarLigada())
                          throw Exception(QStringLiteral("desligada"));
                  }),
                  QString::fromUtf8(esperado))
            << retorno;
    }
}

TEST_F(ElginLeiturasTest, LinkedVoucherFlagComesFromCharacter45AndOnlyACompleteListIsHandedOver)
{
    TElginEcf& ecf = Criar();
    // Character 44 is the last digit of the partial amount; character 45 is the flag.
    const std::string dinheiro = "Dinheiro        " "00000000012301" "00000000000001" "0";
    // The two records have opposite last amount digits and flags: 1 then 0 for cash, 0 then 1
    // here. Reading one character too early would therefore give the wrong flag for both.
    const std::string cartao = "Cartao          " "00000000050000" "00000000002500" "1";
    elgin->Roteirizar("Elgin_VerificaFormasPagamentoMFD", Escrevendo({{1, dinheiro + "," + cartao}}));
    IMeiosPgtoPtr meios;
    ecf.LerMeiosPgto(meios);
    ASSERT_TRUE(meios);
    ASSERT_EQ(meios->GetCount(), 2);
    // The description keeps the blanks that fill its 16 characters; it is not trimmed.
    EXPECT_EQ(meios->Get(0)->GetDescricao(), QStringLiteral("Dinheiro        "));
    EXPECT_DOUBLE_EQ(meios->Get(0)->GetValorAcumulado(), 123.01);
    EXPECT_DOUBLE_EQ(meios->Get(0)->GetValorParcial(), 0.01);
    EXPECT_FALSE(meios->Get(0)->GetPermiteVinculado());
    EXPECT_TRUE(meios->Get(1)->GetPermiteVinculado());
    EXPECT_DOUBLE_EQ(meios->Get(1)->GetValorParcial(), 25);

    const IMeiosPgtoPtr anterior = meios;
    // This answer is bad in two ways, a return value of 0 and a second record that is cut short,
    // although its first record is complete.
    elgin->Roteirizar("Elgin_VerificaFormasPagamentoMFD", Escrevendo({{1, dinheiro + ",Cartao  xx"}}, 0));
    EXPECT_NE(Mensagem([&] { ecf.LerMeiosPgto(meios); }), QString());
    // The caller's list is replaced only after a full read, so it still holds the earlier one and
    // not a list with cash alone.
    EXPECT_EQ(meios, anterior);
    EXPECT_EQ(Argumentos(Chamadas("Elgin_VerificaFormasPagamentoMFD").front()).front(), QString(919, u' '));
}

TEST_F(ElginLeiturasTest, LastZReductionWithTheLenientPiecesAndOnlyWhenComplete)
{
    TElginEcf& ecf = Criar();
    // The answer has 37 comma-separated pieces, found by position. The test overwrites the ones it
    // checks, and the rest stay at fourteen zeros.
    QStringList p(37, QStringLiteral("00000000000000"));
    p[0] = QStringLiteral("01");
    p[2] = QStringLiteral("0145");
    // Sixteen amounts of 14 digits share this one piece with no separator between them, and piece
    // 35 packs sixteen rates of 4 digits in the same way.
    p[16] = QStringLiteral("00000000010000") + QString(15 * 14, u'0');
    p[30] = QString();  // withdrawals left blank by the printer
    p[31] = QStringLiteral("00000000001000");
    p[35] = QStringLiteral("1800") + QString(15 * 4, u'0');
    p[36] = QStringLiteral("150326");
    elgin->Roteirizar("Elgin_DadosUltimaReducaoMFD", Escrevendo({{1, p.join(u',').toStdString()}}));
    // Marks rate 1 as a service tax rate, which is why the first totalizer is expected to be named
    // "S01".
    elgin->Roteirizar("Elgin_VerificaIndiceAliquotasIss", Escrevendo({{1, "01"}}));
    IDadosUltimaRZPtr dados;
    ecf.ObterDadosUltimaRZ(dados);
    ASSERT_TRUE(dados);
    EXPECT_EQ(dados->GetCRZ(), 145);
    // The empty piece reads as 0, so a field the printer leaves blank does not spoil the whole
    // reduction.
    EXPECT_DOUBLE_EQ(dados->GetSangrias(), 0);
    EXPECT_DOUBLE_EQ(dados->GetSuprimentos(), 10);
    EXPECT_EQ(dados->GetTotalizadores()->Get(0)->GetNome(), QStringLiteral("S01"));
    EXPECT_EQ(dados->GetDataMovimento().date(), QDate(2026, 3, 15));
    EXPECT_EQ(Chamadas("Elgin_DadosUltimaReducaoMFD").front().Argumentos[0].Bytes, std::string(1278, ' '));

    const IDadosUltimaRZPtr anterior = dados;
    // Only pieces 0 to 19 are sent. The read fails on the missing ones, and dados must still be
    // the object from the first read.
    elgin->Roteirizar("Elgin_DadosUltimaReducaoMFD", Escrevendo({{1, p.mid(0, 20).join(u',').toStdString()}}));
    EXPECT_THROW(ecf.ObterDadosUltimaRZ(dados), EListError);
    EXPECT_EQ(dados, anterior);
}

TEST_F(ElginLeiturasTest, ReportFileNamesAndTheMfdFilesInTheProgramsFolder)
{
    TElginEcf& ecf = Criar();
    const std::pair<TArquivoRelatorio, const char*> nomes[] = {
        {arqLeituraX, "impressao.txt"}, {arqRetorno1, "impressao.txt"}, {arqRetorno2, "download.txt"}};
    for (const auto& [tipo, nome] : nomes) {
        QString arquivo;
        ecf.ObterNomeArquivoRelatorio(tipo, arquivo);
        EXPECT_EQ(arquivo, NaPasta(QString::fromLatin1(nome))) << int(tipo);
    }
    // The folder setting applies to this kind of file: the name passed in comes back joined to
    // that folder.
    GetLocalConfig().WriteString(QStringLiteral("ECF.PastaRelatorios"), NaPasta(QStringLiteral("saida")));
    QString arquivo = QStringLiteral("mf.txt");
    ecf.ObterNomeArquivoRelatorio(arqMFDData, arquivo);
    EXPECT_EQ(arquivo, NaPasta(QStringLiteral("saida/mf.txt")));  // another kind keeps its name
    GetLocalConfig().WriteString(QStringLiteral("ECF.PastaRelatorios"), QString());
    // The argument is both input and output, so the path left by the previous call has to be
    // cleared first.
    arquivo.clear();
    ecf.ObterNomeArquivoRelatorio(arqMFDData, arquivo);
    EXPECT_EQ(arquivo, QString());

    const QString download = NaPasta(QStringLiteral("download.mfd"));
    // An empty name asks for the default one, which the driver writes back into arquivo.
    arquivo.clear();
    ecf.GerarEspelhoMFDData(arquivo, QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 15), QTime()),
                            QStringLiteral("x"));
    EXPECT_EQ(arquivo, NaPasta(QStringLiteral("espelho_mfd.txt")));
    // Mode 1 selects by date, sent as day, month and two-digit year. The "x" given as the last
    // argument is not passed on; the library gets a null pointer in its place.
    EXPECT_EQ(PrimeiraChamada("Elgin_DownloadMFD"), (QStringList{download, "1", "010326", "150326", "<nulo>"}));
    // The second step reads the file the download has just made, so both calls must carry the same
    // path and the same range.
    EXPECT_EQ(PrimeiraChamada("Elgin_FormatoDadosMFD"),
              (QStringList{download, arquivo, "0", "1", "010326", "150326", "<nulo>"}));

    // PrimeiraChamada looks at the oldest logged call, so the log is cleared before the next pair
    // of calls.
    elgin->Controle().Reiniciar();
    arquivo = QStringLiteral("/tmp/espelho.txt");
    ecf.GerarEspelhoMFDCOO(arquivo, QStringLiteral("000010"), QStringLiteral("000020"), QStringLiteral("02"));
    // Mode 2 selects by coupon number. The last argument does go out this time, converted to a
    // number, so "02" arrives as "2".
    EXPECT_EQ(PrimeiraChamada("Elgin_DownloadMFD"), (QStringList{download, "2", "000010", "000020", "2"}));
    EXPECT_EQ(PrimeiraChamada("Elgin_FormatoDadosMFD"),
              (QStringList{download, "/tmp/espelho.txt", "0", "2", "000010", "000020", "2"}));
    // Because that argument is converted, a word in its place is an error.
    EXPECT_THROW(ecf.GerarEspelhoMFDCOO(arquivo, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("um")),
                 EConvertError);

    elgin->Controle().Reiniciar();
    arquivo.clear();
    ecf.GerarArquivoMFDData(arquivo, QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 15), QTime()),
                            QStringLiteral("1"), 1, 1);
    // This entry takes its dates as year, month and day, 20260301, unlike the 010326 of the
    // download.
    EXPECT_EQ(PrimeiraChamada("Elgin_GeraRFDBinario"),
              (QStringList{"20260301", "20260315", "1", "0", NaPasta(QStringLiteral("ato_mfd_data.txt"))}));
    elgin->Controle().Reiniciar();
    arquivo.clear();
    ecf.GerarArquivoMFDCOO(arquivo, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("1"), 1);
    // The coupon numbers go out as they were given, without padding, and the third argument
    // changes from 1 to 2.
    EXPECT_EQ(PrimeiraChamada("Elgin_GeraRFDBinario"),
              (QStringList{"10", "20", "2", "0", NaPasta(QStringLiteral("ato_mfd_coo.txt"))}));
}

}  // namespace
