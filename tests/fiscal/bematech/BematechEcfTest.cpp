#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

#include "core/errors/Errors.h"
#include "fiscal/bematech/BematechEcf.h"
#include "fiscal/framework/ECFError.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "platform/ui/WorkstationSeam.h"
#include "tests/fiscal/framework/EcfTestSupport.h"
#include "tests/fiscal/bematech/BematechTestSupport.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"

namespace {

TEST_F(BematechEcfTest, VersionBelowTheMinimumIsRefusedNewerOnesLoad)
{
    UsarBemafi32(QStringLiteral(SIM_BEMAFI32_6115));
    EXPECT_EQ(Mensagem([] { TBematechEcf recusado; }),
              QStringLiteral("A versão da BEMAFI32.DLL não é suportada. Versão mínima suportada: 6.1.1.6"));
    try {
        TBematechEcf recusado;
    } catch (const EValidationError&) {
    }
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_BEMAFI32_6115)));

    for (const QString& arquivo : {QStringLiteral(SIM_BEMAFI32), QStringLiteral(SIM_BEMAFI32_6200)}) {
        UsarBemafi32(arquivo);
        EXPECT_EQ(Mensagem([] {
                      TBematechEcf aceito;
                      QString nome;
                      aceito.ObterNomeFabricante(nome);
                      EXPECT_EQ(nome, QStringLiteral("Bematech"));
                      EXPECT_EQ(aceito.ObterCodigoFabricante(), 4);
                  }),
                  QString())
            << arquivo.toStdString();
        EXPECT_FALSE(TSimuladorEcf::Carregado(arquivo));
    }
    EXPECT_TRUE(modal->Messages().empty());
}

TEST_F(BematechEcfTest, IniNotSetForMfdIsMendedWithOneWarningAndAMissingIniStopsTheLoad)
{
    EscreverIni(QStringLiteral("0"));
    Criar();
    ecf.reset();
    Criar();
    ASSERT_EQ(modal->Messages().size(), 1u);
    EXPECT_EQ(modal->Messages().front().Title, QStringLiteral("Aviso"));
    EXPECT_EQ(modal->Messages().front().Icon, QMessageBox::Warning);
    EXPECT_EQ(modal->Messages().front().Text,
              QStringLiteral("A chave [MFD]\\Impressora do arquivo bemafi32.ini não está configurada corretamente. "
                             "O valor será corrigido automaticamente"));
    EXPECT_EQ(TIniFile(Ini()).ReadString(QStringLiteral("MFD"), QStringLiteral("Impressora"), QString()),
              QStringLiteral("1"));
    ecf.reset();
    bemafi32.reset();

    QFile::remove(Ini());
    EXPECT_EQ(Mensagem([] { TBematechEcf semIni; }), QStringLiteral("Arquivo %1 não encontrado").arg(Ini()));
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_BEMAFI32)));
}

TEST_F(BematechEcfTest, AMissingEntryNeverCalledStillStopsTheLoadAndTheNextConstructionTriesAgain)
{
    UsarBemafi32(QStringLiteral(SIM_BEMAFI32_SEM_DOWNLOAD));
    EXPECT_EQ(Mensagem([] { TBematechEcf incompleto; }),
              QStringLiteral("Impossivel carregar função Bematech_FI_DownloadMFD"));
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_BEMAFI32_SEM_DOWNLOAD)));
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_SIGN_BEMA)));

    UsarBemafi32(QStringLiteral(SIM_BEMAFI32));
    {
        TBematechEcf primeiro;
        auto segundo = std::make_unique<TBematechEcf>();
        segundo.reset();
        EXPECT_TRUE(TSimuladorEcf::Carregado(QStringLiteral(SIM_BEMAFI32)));
        QString marca;
        primeiro.ObterMarca(marca);  // the entries stay bound for the first
    }
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_BEMAFI32)));
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_SIGN_BEMA)));
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_BEMAMFD2)));
}

TEST_F(BematechEcfTest, PortOpeningSwitchesTheExtendedStatusOnAndItsBytesAreJudged)
{
    TBematechEcf& bema = Criar();
    bema.AbrirPortaSerial(QStringLiteral("COM9"));
    EXPECT_TRUE(bema.GetRetornoEstendido());
    EXPECT_EQ(bemafi32->Sequencia(),
              (QStringList{"Bematech_FI_AbrePortaSerial", "Bematech_FI_HabilitaDesabilitaRetornoEstendidoMFD",
                           "Bematech_FI_VerificaEstadoImpressora"}));
    EXPECT_EQ(Argumentos(Chamadas("Bematech_FI_HabilitaDesabilitaRetornoEstendidoMFD").front()),
              QStringList{QStringLiteral("1")});

    bemafi32->Controle().Reiniciar();
    bemafi32->Roteirizar("Bematech_FI_RetornoImpressoraMFD", Status(6, 0, 0, 43));
    try {
        bema.AbrirGaveta();
        ADD_FAILURE() << "no error";
    } catch (const EECFError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("MFD não inicializada"));
        EXPECT_EQ(e.Codigo(), 43);
    }
    EXPECT_EQ(bemafi32->Sequencia(), (QStringList{"Bematech_FI_AcionaGaveta", "Bematech_FI_RetornoImpressoraMFD"}));

    bemafi32->Roteirizar("Bematech_FI_AbrePortaSerial", Retorno(-5));
    EXPECT_EQ(Mensagem([&] { bema.AbrirPortaSerial(QString()); }),
              QStringLiteral("Erro ao abrir a porta de comunicação"));
}

TEST_F(BematechEcfTest, ALibraryRefusingTheExtendedStatusKeepsTheThreeByteReadAndRaisesNothing)
{
    TBematechEcf& bema = Criar();
    bemafi32->Roteirizar("Bematech_FI_HabilitaDesabilitaRetornoEstendidoMFD", Retorno(0));
    bemafi32->Roteirizar("Bematech_FI_AbrePortaSerial", Retorno(-2));  // only -4 and -5 stop the opening
    EXPECT_EQ(Mensagem([&] { bema.AbrirPortaSerial(QStringLiteral("COM1")); }), QString());
    EXPECT_FALSE(bema.GetRetornoEstendido());
    const auto chamadas = Chamadas("Bematech_FI_HabilitaDesabilitaRetornoEstendidoMFD");
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(Argumentos(chamadas[1]), QStringList{QStringLiteral("0")});
    bema.AbrirGaveta();
    EXPECT_EQ(Chamadas("Bematech_FI_RetornoImpressora").size(), 1u);
}

TEST_F(BematechEcfTest, WithoutTheExtendedStatusOnlyThreeBytesAreRead)
{
    TBematechEcf& bema = Criar();
    bemafi32->Roteirizar("Bematech_FI_RetornoImpressora", Status(6, 160, 0));
    EXPECT_EQ(Mensagem([&] { bema.AbrirGaveta(); }), QStringLiteral("160: Fim de Papel"));
    bemafi32->Roteirizar("Bematech_FI_RetornoImpressora", Status(6, 0, 1));
    EXPECT_EQ(Mensagem([&] { bema.AbrirGaveta(); }), QStringLiteral("Comando não Executado"));
    bemafi32->Roteirizar("Bematech_FI_RetornoImpressora", Status(21, 0, 0));
    EXPECT_EQ(Mensagem([&] { bema.AbrirGaveta(); }), QStringLiteral("A Impressora retornou NAK."));
    bemafi32->Roteirizar("Bematech_FI_RetornoImpressora", Status(6, 64, 0));
    EXPECT_EQ(Mensagem([&] { bema.AbrirGaveta(); }), QString());
    EXPECT_TRUE(Chamadas("Bematech_FI_RetornoImpressoraMFD").empty());
    EXPECT_EQ(Chamadas("Bematech_FI_AcionaGaveta").size(), 4u);
}

TEST_F(BematechEcfTest, ItemSaleSendsTheCodeDescriptionTaxAndAmountsAsThePrinterTakesThem)
{
    TBematechEcf& bema = Criar();
    bema.VenderItem(QStringLiteral("78912345678901234567"), QString(40, u'D'), ttISS, 3, 1.5, QStringLiteral("UN"),
                    0.01, daDescontoPercentual, 10, false);
    bema.VenderItemCodAliquota(QStringLiteral("123"), QStringLiteral("Pastilha de freio"), ttISS, QStringLiteral("05"),
                               2, QStringLiteral("JG"), 99999.99, daDescontoValor, 1.25, false);
    const auto vendas = Chamadas("Bematech_FI_VendeItem");
    ASSERT_EQ(vendas.size(), 2u);
    EXPECT_EQ(Argumentos(vendas[0]), (QStringList{"5678901234567", QString(29, u'D'), "S03", "F",
                                                  "1,500", "2", "0,01", "%", "10,00"}));
    EXPECT_EQ(Argumentos(vendas[1]), (QStringList{"          123", "Pastilha de freio            ", "S05", "F",
                                                  "2,000", "2", "99999,99", "$", "1,25"}));
    EXPECT_EQ(bema.GetContadorItens(), 2);

    bemafi32->Controle().Reiniciar();
    for (double preco : {0.0, 100000.0}) {
        EXPECT_EQ(Mensagem([&] {
                      bema.VenderItem(QStringLiteral("1"), QStringLiteral("X"), ttICMS, 1, 1, QString(), preco,
                                      daDescontoValor, 0, false);
                  }),
                  QStringLiteral("Valor unitário fora da faixa 0,01 .. 99.999,99"));
    }
    EXPECT_TRUE(bemafi32->Chamadas().empty());
}

TEST_F(BematechEcfTest, ASurchargeOnAnItemSaleIsAppliedToTheNewItemNeverSentAsADiscount)
{
    TBematechEcf& bema = Criar();
    QString coo;
    bema.AbrirCupom(std::make_shared<TConsumidor>(), coo);
    bema.VenderItem(QStringLiteral("1"), QStringLiteral("Filtro"), ttICMS, 1, 1, QString(), 20, daDescontoValor, 0,
                    false);
    bemafi32->Controle().Reiniciar();
    bema.VenderItem(QStringLiteral("2"), QStringLiteral("Mão de obra"), ttICMS, 2, 1, QString(), 80,
                    daAcrescimoValor, 1.5, false);
    EXPECT_EQ(bemafi32->Sequencia(), (QStringList{"Bematech_FI_VendeItem", "Bematech_FI_RetornoImpressora",
                                                  "Bematech_FI_AcrescimoDescontoItemMFD",
                                                  "Bematech_FI_RetornoImpressora"}));
    const QStringList venda = Argumentos(Chamadas("Bematech_FI_VendeItem").front());
    EXPECT_EQ(venda.mid(7), (QStringList{"$", "0,00"}));
    EXPECT_EQ(Argumentos(Chamadas("Bematech_FI_AcrescimoDescontoItemMFD").front()),
              (QStringList{"002", "A", "$", "00000150"}));
}

TEST_F(BematechEcfTest, PaymentIsTruncatedWithdrawalRoundedAndTheReportTextCut)
{
    TBematechEcf& bema = Criar();
    bema.EfetuarPagamento(QStringLiteral("Dinheiro"), 10.009, QStringLiteral("troco"));
    bema.Sangria(10.009, QStringLiteral("malote"));
    EXPECT_EQ(Argumentos(Chamadas("Bematech_FI_EfetuaFormaPagamento").front()),
              (QStringList{"Dinheiro", "10,00"}));
    EXPECT_EQ(Argumentos(Chamadas("Bematech_FI_Sangria").front()), QStringList{QStringLiteral("10,01")});

    bema.ImprimirRelatorioGerencial(QStringLiteral("<B>Total</b><c>") + QString(700, u'x'));
    const QStringList texto = Argumentos(Chamadas("Bematech_FI_UsaRelatorioGerencialMFD").front());
    EXPECT_EQ(texto, QStringList{QStringLiteral("Total") + QString(613, u'x')});
}

TEST_F(BematechEcfTest, AmountsAreWrittenAsFormatFloatWritesThem)
{
    TBematechEcf& bema = Criar();
    const double valores[] = {0, 0.01, 19.9, 99999.99, 1.115, 0.125, 2.675, 10.009, -2.5, 1234567.8};
    for (double valor : valores)
        bema.Sangria(valor, QString());
    const auto sangrias = Chamadas("Bematech_FI_Sangria");
    ASSERT_EQ(sangrias.size(), std::size(valores));
    for (std::size_t i = 0; i < sangrias.size(); ++i)
        EXPECT_EQ(Argumentos(sangrias[i]).front(), FormatFloat(QStringLiteral("0.00"), valores[i])) << valores[i];

    const double quantidades[] = {1, 2.5, 0.001, 1.0005, 12.3456};
    for (double quantidade : quantidades)
        bema.VenderItem(QStringLiteral("1"), QStringLiteral("Parafuso"), ttICMS, 1, quantidade, QString(), 1,
                        daDescontoValor, 0, false);
    const auto vendas = Chamadas("Bematech_FI_VendeItem");
    ASSERT_EQ(vendas.size(), std::size(quantidades));
    for (std::size_t i = 0; i < vendas.size(); ++i)
        EXPECT_EQ(Argumentos(vendas[i]).at(4), FormatFloat(QStringLiteral("0.000"), quantidades[i]))
            << quantidades[i];
}

TEST_F(BematechEcfTest, PaymentMethodsAreProgrammedInOrderAndAnErrorStopsAtItsEntry)
{
    TBematechEcf& bema = Criar();
    const TFormasPgtoEcfArray formas{{QStringLiteral("Dinheiro"), false},
                                     {QStringLiteral("Cartão de crédito parcelado"), true},
                                     {QStringLiteral("Cheque"), false}};
    bema.ProgramarFormasPgto(formas);
    auto programadas = Chamadas("Bematech_FI_ProgramaFormaPagamentoMFD");
    ASSERT_EQ(programadas.size(), 3u);
    EXPECT_EQ(Argumentos(programadas[0]), (QStringList{"Dinheiro        ", "0"}));
    EXPECT_EQ(Argumentos(programadas[1]), (QStringList{"Cartão de crédit", "1"}));

    bemafi32->Controle().Reiniciar();
    bemafi32->DefinirPadrao("Bematech_FI_ProgramaFormaPagamentoMFD", Retorno(1));
    bemafi32->Roteirizar("Bematech_FI_ProgramaFormaPagamentoMFD", Retorno(1));
    bemafi32->Roteirizar("Bematech_FI_ProgramaFormaPagamentoMFD", Retorno(-24));
    bema.SetPerguntarRepetir(true);  // judged once: no question
    EXPECT_EQ(Mensagem([&] { bema.ProgramarFormasPgto(formas); }),
              QStringLiteral("Forma de pagamento não programada."));
    EXPECT_EQ(Chamadas("Bematech_FI_ProgramaFormaPagamentoMFD").size(), 2u);
    EXPECT_TRUE(modal->Messages().empty());

    bemafi32->Controle().Reiniciar();
    bemafi32->Roteirizar("Bematech_FI_ProgramaFormaPagamentoMFD", Retorno(-24));
    bema.SetPerguntarRepetirFormasPgto(true);
    modal->ReplyMessage(QMessageBox::Yes);
    bema.ProgramarFormasPgto(formas);
    EXPECT_EQ(Chamadas("Bematech_FI_ProgramaFormaPagamentoMFD").size(), 4u);
    EXPECT_EQ(modal->Messages().size(), 1u);
}

TEST_F(BematechEcfTest, StatusFlagsOpenDocumentAndPowerFromTheLibrary)
{
    TBematechEcf& bema = Criar();
    TResposta flags;
    flags.Inteiros = {{1, 1 | 128}};
    bemafi32->DefinirPadrao("Bematech_FI_FlagsFiscais", flags);
    TResposta estado;
    estado.Inteiros = {{1, 6}, {2, 128 | 64 | 2}, {3, 0}};
    bemafi32->Roteirizar("Bematech_FI_VerificaEstadoImpressora", estado);
    bemafi32->Roteirizar("Bematech_FI_VerificaZPendente", Escrevendo({{1, "1"}}));
    EXPECT_EQ(bema.ObterStatus(), TFlagsFiscais(4 | 1024 | 128 | 256 | flgGavetaAberta | flgRZPendente));

    const std::pair<int, TDocumentoAberto> documentos[] = {
        {1, docRecebimentoNaoFiscal}, {3, docRecebimentoNaoFiscal}, {2, docVinculado}, {4, docRelatorioGerencial},
        {0, docCupomFiscal}};
    for (const auto& [bits, documento] : documentos) {
        TResposta estendido;
        estendido.Inteiros = {{1, bits}};
        bemafi32->Roteirizar("Bematech_FI_StatusEstendidoMFD", estendido);
        EXPECT_EQ(bema.ObterDocumentoAtual(), documento) << bits;
    }

    const std::pair<int, const char*> ligada[] = {{1, ""},
                                                  {2, "desligada"},
                                                  {0, "Erro de Comunicação com a ECF"},
                                                  {-5, "Erro ao Abrir a Porta de Comunicação"},
                                                  {-4, "O arquivo de inicialização BemaFI32.ini não foi encontrado"},
                                                  {-1, "Erro de Execução na Função. Verifique"}};
    for (const auto& [retorno, esperado] : ligada) {
        bemafi32->Roteirizar("Bematech_FI_VerificaImpressoraLigada", Retorno(retorno));
        const QString mensagem = Mensagem([&, r = retorno] {
            if (!bema.VerificarLigada())
                throw Exception(QStringLiteral("desligada"));
            EXPECT_EQ(r, 1);
        });
        EXPECT_EQ(mensagem, QString::fromUtf8(esperado)) << retorno;
    }
}

TEST_F(BematechEcfTest, CountersAndRangesAsTheLibraryGivesThem)
{
    TBematechEcf& bema = Criar();
    bemafi32->Roteirizar("Bematech_FI_NumeroIntervencoes", Escrevendo({{1, "0012"}}));
    QString cro;
    bema.ObterNumeroCRO(cro);
    EXPECT_EQ(cro, QStringLiteral("012"));
    EXPECT_EQ(Chamadas("Bematech_FI_NumeroIntervencoes").front().Argumentos[0].Bytes, std::string(4, ' '));

    bemafi32->Roteirizar("Bematech_FI_InicioFimCOOsMFD", Escrevendo({{1, "      "}, {2, ""}}));
    QString inicial, final;
    bema.ObterCOOInicialFinal(inicial, final);
    EXPECT_EQ(inicial, QStringLiteral("000000"));
    EXPECT_EQ(final, QStringLiteral("000000"));

    QString arquivo;
    bema.ObterNomeArquivoRelatorio(arqRetorno1, arquivo);
    EXPECT_EQ(arquivo, QDir(TAmbienteEcf::Get().Pasta()).filePath(QStringLiteral("retorno.txt")));
    arquivo.clear();
    bema.ObterNomeArquivoRelatorio(arqMFDData, arquivo);
    EXPECT_EQ(arquivo, QString());
}

TEST_F(BematechEcfTest, LinkedVoucherFlagComesFromCharacter45OfAPaymentMethod)
{
    TBematechEcf& bema = Criar();
    const std::string dinheiro = "Dinheiro        " "00000000012301" "00000000000001" "0";
    const std::string cartao = "Cartao          " "00000000050000" "00000000002500" "1";
    bemafi32->Roteirizar("Bematech_FI_VerificaFormasPagamentoMFD", Escrevendo({{1, dinheiro + "," + cartao}}));
    IMeiosPgtoPtr meios;
    bema.LerMeiosPgto(meios);
    ASSERT_EQ(meios->GetCount(), 2);
    EXPECT_EQ(meios->Get(0)->GetDescricao(), QStringLiteral("Dinheiro        "));
    EXPECT_DOUBLE_EQ(meios->Get(0)->GetValorAcumulado(), 123.01);
    EXPECT_DOUBLE_EQ(meios->Get(0)->GetValorParcial(), 0.01);
    EXPECT_FALSE(meios->Get(0)->GetPermiteVinculado());
    EXPECT_TRUE(meios->Get(1)->GetPermiteVinculado());
    EXPECT_DOUBLE_EQ(meios->Get(1)->GetValorParcial(), 25);

    IMeiosPgtoPtr anterior = meios;
    bemafi32->Roteirizar("Bematech_FI_VerificaFormasPagamentoMFD", Escrevendo({{1, dinheiro + ",Cartao  xx"}}));
    EXPECT_NE(Mensagem([&] { bema.LerMeiosPgto(meios); }), QString());
    EXPECT_EQ(meios, anterior);  // no half-read list reaches the caller
}

TEST_F(BematechEcfTest, SigningKeysFailureStopsTheMirrorBeforeAnyCallAndAnEmptyFileGoesToTheProgramFolder)
{
    TBematechEcf& bema = Criar();
    sign->Roteirizar("genkkey", Retorno(0));
    QString arquivo;
    EXPECT_EQ(Mensagem([&] {
                  bema.GerarEspelhoMFDData(arquivo, QDateTime(QDate(2026, 3, 1), QTime()),
                                           QDateTime(QDate(2026, 3, 15), QTime()), QStringLiteral("1"));
              }),
              QStringLiteral("Erro ao obter chaves de assinatura"));
    EXPECT_TRUE(bemafi32->Chamadas().empty());
    EXPECT_TRUE(arquivo.isEmpty());

    bema.GerarEspelhoMFDData(arquivo, QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 15), QTime()),
                             QStringLiteral("1"));
    const QString esperado = QDir(TAmbienteEcf::Get().Pasta()).filePath(QStringLiteral("espelho_mfd.txt"));
    EXPECT_EQ(arquivo, esperado);
    EXPECT_EQ(Argumentos(Chamadas("Bematech_FI_EspelhoMFD").front()),
              (QStringList{esperado, "01/03/2026", "15/03/2026", "D", "1", "chave-publica", "chave-privada"}));
}

TEST_F(BematechEcfTest, YesRepeatsTheCouponOpeningButNotTheTefVoucherText)
{
    TBematechEcf& bema = Criar();
    bema.SetPerguntarRepetir(true);
    bemafi32->Roteirizar("Bematech_FI_AbreCupomMFD", Retorno(-6));
    bemafi32->Roteirizar("Bematech_FI_NumeroCupom", Escrevendo({{1, "000321"}}));
    modal->ReplyMessage(QMessageBox::Yes);
    QString coo;
    bema.AbrirCupom(std::make_shared<TConsumidor>(), coo);
    const auto aberturas = Chamadas("Bematech_FI_AbreCupomMFD");
    ASSERT_EQ(aberturas.size(), 2u);
    EXPECT_EQ(Argumentos(aberturas[1]),
              (QStringList{"123.456.789-09", "Maria Aparecida dos Santos Fer", "Rua das Oficinas, 10"}));
    EXPECT_EQ(coo, QStringLiteral("000321"));

    bema.EntrarModoTEF();
    bemafi32->Controle().Reiniciar();
    bemafi32->Roteirizar("Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF", Retorno(0));
    modal->ReplyMessage(QMessageBox::Yes);
    bema.ImprimirComprovanteVinculado(QStringLiteral("COMPROVANTE TEF"));
    EXPECT_EQ(Chamadas("Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF").size(), 1u);
    EXPECT_EQ(bemafi32->Sequencia(), (QStringList{"Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF",
                                                  "Bematech_FI_FinalizaModoTEF", "Bematech_FI_RetornoImpressora"}));
    EXPECT_FALSE(bema.GetModoTEF());
    EXPECT_EQ(modal->Messages().back().Text,
              QStringLiteral("Ocorreu um erro ao tentar Imprimir Comprovante Não-Fiscal Vinculado:\r\n"
                             "Erro de Comunicação com a ECF\r\nDeseja tentar novamente?"));
}

TEST_F(BematechEcfTest, LastZReductionThroughTheLibrary)
{
    TBematechEcf& bema = Criar();
    QStringList p(37, QStringLiteral("00000000000000"));
    p[0] = QStringLiteral("01");
    p[2] = QStringLiteral("0145");
    p[16] = QStringLiteral("00000000010000") + QString(15 * 14, u'0');
    p[35] = QStringLiteral("1800") + QString(15 * 4, u'0');
    p[36] = QStringLiteral("150326");
    bemafi32->Roteirizar("Bematech_FI_DadosUltimaReducaoMFD", Escrevendo({{1, p.join(u',').toStdString()}}));
    bemafi32->Roteirizar("Bematech_FI_VerificaIndiceAliquotasIss", Escrevendo({{1, "01"}}));
    IDadosUltimaRZPtr dados;
    bema.ObterDadosUltimaRZ(dados);
    ASSERT_TRUE(dados);
    EXPECT_EQ(dados->GetCRZ(), 145);
    EXPECT_EQ(dados->GetTotalizadores()->Get(0)->GetNome(), QStringLiteral("S01"));
    EXPECT_DOUBLE_EQ(dados->GetVendaBrutaDiaria(), 100);
    EXPECT_EQ(dados->GetDataMovimento().date(), QDate(2026, 3, 15));
    EXPECT_EQ(Chamadas("Bematech_FI_DadosUltimaReducaoMFD").front().Argumentos[0].Bytes, std::string(1278, ' '));
}

}  // namespace
