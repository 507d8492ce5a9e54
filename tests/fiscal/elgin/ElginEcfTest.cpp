/*
 * Checks the Elgin driver against a simulated library: which entries it calls, in what order and
 * with what texts, and which error reaches the caller. A test scripts return codes or status
 * values, calls the driver and reads the recorded calls; Mensagem gives the text of the error
 * raised, or an empty text when none was. A command is followed by a query of the last error and
 * one of the printer state, so a failure can come from three places. Calls add up until the
 * simulator is reset, which is why many tests reset it halfway.
 */
#include <QMessageBox>
#include <gtest/gtest.h>

#include "core/errors/Errors.h"
#include "fiscal/elgin/ElginEntradas.h"
#include "fiscal/framework/ECFError.h"
#include "fiscal/framework/EcfFramework.h"
#include "platform/ui/ModalSeam.h"
#include "tests/fiscal/elgin/ElginTestSupport.h"

namespace {

using namespace elgintest;

using ElginEcfTest = ElginTeste;

TEST_F(ElginEcfTest, TheSimulatorExportsEveryBoundEntryAndTheDriverIsRegistered)
{
    // The names come from the same entry list the driver is bound with, so a new entry also
    // changes the expected count of 259.
    const char* const nomes[] = ECF_NOMES_ENTRADAS(ELGIN_ENTRADAS);
    ASSERT_EQ(std::size(nomes), 259u);
    const QStringList exportadas = TSimuladorEcf::FuncoesExportadas(QStringLiteral(SIM_ELGIN));
    for (const char* nome : nomes)
        EXPECT_TRUE(exportadas.contains(QLatin1String(nome))) << nome;
    // The cut-down library must really lack this entry, because the next test relies on it to make
    // loading fail.
    EXPECT_FALSE(TSimuladorEcf::FuncoesExportadas(QStringLiteral(SIM_ELGIN_SEM_POUCO_PAPEL))
                     .contains(QStringLiteral("Wind_VerificaPoucoPapel")));

    // Looks the class up by name in the framework's list, where the driver must have been
    // registered without this test doing so.
    bool registrado = false;
    for (const TEcfClass& classe : GetEcfFramework()->EcfClasses)
        registrado = registrado || classe.ClassName == QStringLiteral("TElginEcf");
    EXPECT_TRUE(registrado);
}

TEST_F(ElginEcfTest, TwoInstancesShareOneLoadAndAMissingEntryStopsItUntilTheNextConstruction)
{
    // The first failing case: the file loads but one entry is missing. The error names that entry
    // and the library must not stay loaded.
    UsarBiblioteca(QStringLiteral(SIM_ELGIN_SEM_POUCO_PAPEL));
    EXPECT_EQ(Mensagem([] { TElginEcf incompleto; }), QStringLiteral("Impossivel carregar função Wind_VerificaPoucoPapel"));
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_ELGIN_SEM_POUCO_PAPEL)));

    // The second case is a file that does not exist. The message gives the library's usual name,
    // Elgin.dll, and not the path that was tried.
    UsarBiblioteca(NaPasta(QStringLiteral("nao-existe/libElgin.so")));
    EXPECT_EQ(Mensagem([] { TElginEcf ausente; }), QStringLiteral("Impossível carregar DLL: Elgin.dll"));

    // Neither failure may be remembered: with a good library in place, the next construction loads
    // normally.
    UsarBiblioteca(QStringLiteral(SIM_ELGIN));
    {
        // Held by pointer so that it can be destroyed while the second instance is still alive.
        auto primeiro = std::make_unique<TElginEcf>();
        TElginEcf segundo;
        TSimuladorEcf simulador(QStringLiteral(SIM_ELGIN));
        simulador->Reiniciar();
        primeiro.reset();
        EXPECT_TRUE(TSimuladorEcf::Carregado(QStringLiteral(SIM_ELGIN)));
        segundo.AbrirGaveta();  // the entries stay bound for the second
        // The basic shape of a command: the command itself, the last error, then the state. No
        // port was opened here, so the state is read through the plain entry and not the MFD one.
        EXPECT_EQ(simulador.Sequencia(),
                  (QStringList{"Elgin_AcionaGaveta", "Elgin_RetornoImpressora", "Elgin_VerificaEstadoImpressora"}));
    }
    // With both instances gone the shared library must be released.
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_ELGIN)));
}

// The checks with the Elgin codes, through a repeating call with the question off.
TEST_F(ElginEcfTest, ReturnCodesStatusBytesAndTheLastErrorAsTheElginLibraryMeansThem)
{
    TElginEcf& ecf = Criar();
    // Opening the port switches on the extended return. From then on the state comes from the MFD
    // entry, whose fourth output is the ST3 value used in the table below.
    ecf.AbrirPortaSerial(QStringLiteral("COM1"));
    EXPECT_TRUE(ecf.GetRetornoEstendido());

    // One row scripts the three answers a drawer command meets, then gives the message and the
    // code expected; an empty message means the command passes.
    struct TCaso {
        const char* Nome;
        TResposta Ultimo;   // Elgin_RetornoImpressora
        int Retorno;        // of Elgin_AcionaGaveta
        TResposta Status;   // Elgin_VerificaEstadoImpressoraMFD
        const char* Mensagem;
        int Codigo;
    };
    // Output 1 of the state is the acknowledgement, 6 for ACK and 21 for NAK; outputs 2, 3 and 4
    // are ST1, ST2 and ST3. Return code -50 appears twice: with last error 5 the library's own
    // text wins, trimmed, and with last error 0 the fixed serial number message is used. A nonzero
    // code is expected just for ST3 and for the last error.
    const TCaso casos[] = {
        {"-1 passes", Inteiros({{1, 0}}), -1, Inteiros({{1, 6}}), "", 0},
        {"ST2 1 passes", Inteiros({{1, 0}}), 1, Inteiros({{1, 6}, {3, 1}}), "", 0},
        {"no ACK: the status bytes are not judged", Inteiros({{1, 0}}), 1, Inteiros({{1, 0}, {2, 128}}), "", 0},
        {"ST1 paper out", Inteiros({{1, 0}}), 1, Inteiros({{1, 6}, {2, 128}}), "128: Fim de Papel", 0},
        {"NAK", Inteiros({{1, 0}}), 1, Inteiros({{1, 21}}), "A Impressora retornou NAK.", 0},
        {"ST3 unknown", Inteiros({{1, 0}}), 1, Inteiros({{1, 6}, {4, 300}}), "Erro desconhecido (Elgin): 300", 300},
        {"ST3 known", Inteiros({{1, 0}}), 1, Inteiros({{1, 6}, {4, 43}}), "MFD não inicializada", 43},
        {"last error", [] {
             TResposta r = Inteiros({{1, 5}});
             r.Textos = {{2, "Papel acabando     "}};
             return r;
         }(), -50, Inteiros({{1, 6}}), "Papel acabando", 5},
        {"serial number", Inteiros({{1, 0}}), -50, Inteiros({{1, 6}}), "Número de série inválido", 0},
        {"payment method", Inteiros({{1, 0}}), -24, Inteiros({{1, 6}}), "Forma de pagamento não programada", 0},
        {"ini", Inteiros({{1, 0}}), -4, Inteiros({{1, 6}}), "O arquivo de inicialização Elgin.ini não foi encontrado", 0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Each reply goes to a different entry, so the order of these three lines does not matter.
        elgin->Roteirizar("Elgin_RetornoImpressora", caso.Ultimo);
        elgin->Roteirizar("Elgin_AcionaGaveta", Retorno(caso.Retorno));
        elgin->Roteirizar("Elgin_VerificaEstadoImpressoraMFD", caso.Status);
        // Set to 0 for each row, so a row that passes or fails without a code compares against 0.
        int codigo = 0;
        const QString mensagem = Mensagem([&] {
            // The inner catch takes the code and throws again, because Mensagem yields just the
            // text.
            try {
                ecf.AbrirGaveta();
            } catch (const EECFError& e) {
                codigo = e.Codigo();
                throw;
            }
        });
        EXPECT_EQ(mensagem, QString::fromUtf8(caso.Mensagem));
        EXPECT_EQ(codigo, caso.Codigo);
        // Drops the recorded calls and replies of this row, so a reply it did not use cannot reach
        // the next one.
        elgin->Controle().Reiniciar();
    }
    // Repetition was not switched on, so even the failing rows must raise their error without
    // asking the operator.
    EXPECT_TRUE(modal->Messages().empty());
}

TEST_F(ElginEcfTest, PortOpeningAndTheSettingsFile)
{
    TElginEcf& ecf = Criar();
    ecf.AbrirPortaSerial(QStringLiteral("COM9"));
    // The extended return is switched on right after opening and before the first state query. The
    // argument checked below, 1, means on.
    EXPECT_EQ(elgin->Sequencia(), (QStringList{"Elgin_AbrePortaSerial", "Elgin_HabilitaDesabilitaRetornoEstendidoMFD",
                                               "Elgin_VerificaEstadoImpressora"}));
    EXPECT_EQ(PrimeiraChamada("Elgin_HabilitaDesabilitaRetornoEstendidoMFD"), QStringList{QStringLiteral("1")});

    // The same code can mean different things by entry: -5 and -4 stop the opening, while -2 is
    // accepted and gives an empty message.
    const std::pair<int, const char*> aberturas[] = {
        {-5, "Erro ao abrir a porta de comunicação"},
        {-4, "O arquivo de inicialização Elgin.ini não foi encontrado"},
        {-2, ""}};
    for (const auto& [retorno, esperado] : aberturas) {
        elgin->Roteirizar("Elgin_AbrePortaSerial", Retorno(retorno));
        EXPECT_EQ(Mensagem([&] { ecf.AbrirPortaSerial(QString()); }), QString::fromUtf8(esperado)) << retorno;
    }

    // A return of 0 counts as failure when closing too, with a message of its own for the port.
    elgin->Roteirizar("Elgin_FechaPortaSerial", Retorno(0));
    EXPECT_EQ(Mensagem([&] { ecf.FecharPortaSerial(); }), QStringLiteral("Erro tentando liberar a porta"));

    // The settings go to the library's ini file, section Sistema, and are read back here
    // independently of the driver.
    ecf.ConfigurarPortaSerial(QStringLiteral("COM3"), QStringLiteral("115200"));
    TIniFile ini(Ini());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sistema"), QStringLiteral("Porta"), QString()), QStringLiteral("COM3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sistema"), QStringLiteral("BAUD"), QString()), QStringLiteral("115200"));
    // With the file gone, the call must raise an error that names the full path.
    QFile::remove(Ini());
    EXPECT_EQ(Mensagem([&] { ecf.ConfigurarPortaSerial(QStringLiteral("COM3"), QStringLiteral("9600")); }),
              QStringLiteral("Arquivo %1 não encontrado").arg(Ini()));
}

TEST_F(ElginEcfTest, ACouponAsThePrinterTakesIt)
{
    TElginEcf& ecf = Criar();
    QString coo;
    ecf.AbrirCupom(std::make_shared<TConsumidor>(), coo);
    EXPECT_EQ(coo, QStringLiteral("000001"));
    // The name stops in the middle of a word, at 30 characters.
    EXPECT_EQ(PrimeiraChamada("Elgin_AbreCupomMFD"),
              (QStringList{"123.456.789-09", "Maria Aparecida dos Santos Fer", "Rua das Oficinas, 10"}));

    const QString descricao40 = QStringLiteral("Pastilha de freio dianteira cerâmica 40");
    // The text has 39 characters, so the x added below makes exactly 40, which must go through
    // uncut.
    ASSERT_EQ(descricao40.size(), 39);
    // A 20-digit code keeps its last 13 digits, 5678901234567. The price 0.01 is the lowest
    // allowed. Type ISS with index 3 becomes S03.
    ecf.VenderItem(QStringLiteral("78912345678901234567"), descricao40 + u'x', ttISS, 3, 1.5, QStringLiteral("UN"),
                   0.01, daDescontoPercentual, 10, false);
    // The opposite ends: a short code is padded on the left to 13 characters, the rate is sent as
    // given, and 99999.99 is the highest price allowed.
    ecf.VenderItemCodAliquota(QStringLiteral("123"), QStringLiteral("Óleo"), ttICMS, QStringLiteral("T18"), 2,
                              QStringLiteral("L"), 99999.99, daDescontoValor, 1.25, false);
    ecf.VenderItem(QStringLiteral("9"), QStringLiteral("Isento"), ttIsento, 0, 1, QString(), 1, daDescontoValor, 0,
                   false);
    const auto vendas = Chamadas("Elgin_VendeItem");
    ASSERT_EQ(vendas.size(), 3u);
    EXPECT_EQ(Argumentos(vendas[0]), (QStringList{"5678901234567", descricao40 + u'x', "S03", "F", "1,500", "2",
                                                  "0,01", "%", "10,00"}));
    EXPECT_EQ(Argumentos(vendas[1]),
              (QStringList{"          123", "Óleo", "T18", "F", "2,000", "2", "99999,99", "$", "1,25"}));
    EXPECT_EQ(Argumentos(vendas[2]).at(2), QStringLiteral("II"));

    // Amounts at this stage are cut and not rounded: 2.999 is sent as 2,99 and the payment of
    // 10.009 as 10,00. The payment's remark, "troco", is not sent.
    ecf.TotalizarCupom(daAcrescimoPercentual, 2.999);
    ecf.EfetuarPagamento(QStringLiteral("Dinheiro"), 10.009, QStringLiteral("troco"));
    ecf.FecharCupom(QStringLiteral("Volte sempre"));
    EXPECT_EQ(PrimeiraChamada("Elgin_IniciaFechamentoCupom"), (QStringList{"A", "%", "2,99"}));
    EXPECT_EQ(PrimeiraChamada("Elgin_EfetuaFormaPagamento"), (QStringList{"Dinheiro", "10,00"}));
    EXPECT_EQ(PrimeiraChamada("Elgin_TerminaFechamentoCupom"), QStringList{QStringLiteral("Volte sempre")});

    // Clears the calls of the coupon, so that the empty list checked at the end speaks for the
    // refused sales.
    elgin->Controle().Reiniciar();
    // The values just outside both ends of the range. The check comes before any library call, so
    // a bad price leaves the printer untouched.
    for (double preco : {0.0, 100000.0})
        EXPECT_EQ(Mensagem([&] {
                      ecf.VenderItem(QStringLiteral("1"), QStringLiteral("X"), ttICMS, 1, 1, QString(), preco,
                                     daDescontoValor, 0, false);
                  }),
                  QStringLiteral("Valor unitário fora da faixa 0,01 .. 99.999,99"));
    EXPECT_TRUE(elgin->Chamadas().empty());
}

TEST_F(ElginEcfTest, ASurchargeOnAnItemSaleIsSentAsASurchargeOnTheNewItem)
{
    TElginEcf& ecf = Criar();
    QString coo;
    ecf.AbrirCupom(std::make_shared<TConsumidor>(), coo);
    // A plain first item, so that the surcharge below has to find the right number, 2, and not
    // simply 1.
    ecf.VenderItem(QStringLiteral("1"), QStringLiteral("Filtro"), ttICMS, 1, 1, QString(), 20, daDescontoValor, 0,
                   false);
    elgin->Controle().Reiniciar();
    ecf.VenderItem(QStringLiteral("2"), QStringLiteral("Mão de obra"), ttICMS, 2, 1, QString(), 80, daAcrescimoValor,
                   1.5, false);
    // A surcharge takes two commands: the sale goes out with a discount of 0,00 and the surcharge
    // follows as an adjustment. Both run through the usual checks.
    EXPECT_EQ(elgin->Sequencia(),
              (QStringList{"Elgin_VendeItem", "Elgin_RetornoImpressora", "Elgin_VerificaEstadoImpressora",
                           "Elgin_AcrescimoDescontoItemMFD", "Elgin_RetornoImpressora",
                           "Elgin_VerificaEstadoImpressora"}));
    EXPECT_EQ(Argumentos(Chamadas("Elgin_VendeItem").front()).mid(7), (QStringList{"$", "0,00"}));
    // The item number has three digits and the amount eight, in cents: 1.5 becomes 00000150.
    EXPECT_EQ(PrimeiraChamada("Elgin_AcrescimoDescontoItemMFD"), (QStringList{"002", "A", "$", "00000150"}));
    EXPECT_EQ(ecf.GetContadorItens(), 2);

    // The same 2.5 is formatted by kind: eight digits of cents for a value, four digits of
    // hundredths for a percentage. An unknown kind is still sent, with the three other texts
    // empty.
    const std::pair<TDescontoAcrescimo, QStringList> itens[] = {
        {daDescontoValor, {"001", "D", "$", "00000250"}},
        {daDescontoPercentual, {"001", "D", "%", "0250"}},
        {daAcrescimoPercentual, {"001", "A", "%", "0250"}},
        {TDescontoAcrescimo(9), {"001", "", "", ""}}};
    for (const auto& [tipo, esperado] : itens) {
        // PrimeiraChamada returns the oldest call, so each round needs a clean record.
        elgin->Controle().Reiniciar();
        ecf.AplicarDescontoAcrescimoItem(1, tipo, 2.5);
        EXPECT_EQ(PrimeiraChamada("Elgin_AcrescimoDescontoItemMFD"), esperado) << int(tipo);
    }
}

TEST_F(ElginEcfTest, ManagementReportVouchersAndCashMovements)
{
    TElginEcf& ecf = Criar();
    ecf.AbrirRelatorioGerencial(3);
    // The formatting tags are removed whatever their letter case, and the text is then cut. What
    // remains is 618 characters: the 5 of "Total" and 613 of the 700 x.
    ecf.ImprimirRelatorioGerencial(QStringLiteral("<GUI><B>Total</b></Gui><c>") + QString(700, u'x') +
                                   QStringLiteral("<e>"));
    EXPECT_EQ(PrimeiraChamada("Elgin_AbreRelatorioGerencialMFD"), QStringList{QStringLiteral("03")});
    EXPECT_EQ(PrimeiraChamada("Elgin_UsaRelatorioGerencialMFD"),
              QStringList{QStringLiteral("Total") + QString(613, u'x')});

    // For 0.00001 the amount and the coupon number are both sent blank. The next call has a real
    // amount, cut from 55.559 to 55,55.
    ecf.AbrirComprovanteVinculado(QStringLiteral("Cartão"), 1, 0.00001, QStringLiteral("000123"));
    ecf.AbrirComprovanteVinculado(QStringLiteral("Cartão"), 3, 55.559, QStringLiteral("000123"));
    const auto vinculados = Chamadas("Elgin_AbreComprovanteNaoFiscalVinculado");
    ASSERT_EQ(vinculados.size(), 2u);
    EXPECT_EQ(Argumentos(vinculados[0]), (QStringList{"Cartão", "", ""}));
    EXPECT_EQ(Argumentos(vinculados[1]), (QStringList{"Cartão", "55,55", "000123"}));

    // A withdrawal is rounded, 10.009 to 10,01, unlike the payment amounts that are cut. Its
    // remark is not sent. The supply's payment name is shortened to 16 characters.
    ecf.Sangria(10.009, QStringLiteral("malote"));
    ecf.Suprimento(QStringLiteral("Dinheiro em espécie do caixa"), 0.5);
    ecf.AbrirDia(QStringLiteral("Dinheiro"), 100);
    EXPECT_EQ(PrimeiraChamada("Elgin_Sangria"), QStringList{QStringLiteral("10,01")});
    EXPECT_EQ(PrimeiraChamada("Elgin_Suprimento"), (QStringList{"0,50", "Dinheiro em espé"}));
    EXPECT_EQ(PrimeiraChamada("Elgin_AberturaDoDia"), (QStringList{"100,00", "Dinheiro"}));

    ecf.IniciarFechamentoRecebimento(daAcrescimoValor, 3.219);
    ecf.IniciarFechamentoRecebimento(daDescontoPercentual, 5);
    // An unknown kind makes no call at all, so the three requests leave two recorded. Compare the
    // item adjustment, which sends empty texts instead.
    ecf.IniciarFechamentoRecebimento(TDescontoAcrescimo(7), 5);
    const auto fechamentos = Chamadas("Elgin_IniciaFechamentoRecebimentoNaoFiscalMFD");
    ASSERT_EQ(fechamentos.size(), 2u);
    // Value and percentage have separate arguments, and the one not in use is sent as 0: 3.219
    // fills the third as 3,21, while 5 percent fills the fourth as 5,00.
    EXPECT_EQ(Argumentos(fechamentos[0]), (QStringList{"A", "$", "3,21", "0"}));
    EXPECT_EQ(Argumentos(fechamentos[1]), (QStringList{"D", "%", "0", "5,00"}));

    ecf.ReducaoZ();
    ecf.ReducaoZAjusteRelogio(QDateTime(QDate(2026, 3, 5), QTime(8, 7, 6)));
    const auto reducoes = Chamadas("Elgin_ReducaoZ");
    ASSERT_EQ(reducoes.size(), 2u);
    // Without a clock adjustment both arguments are null pointers and not empty texts; Argumentos
    // shows these as <nulo>.
    EXPECT_EQ(Argumentos(reducoes[0]), (QStringList{"<nulo>", "<nulo>"}));
    EXPECT_EQ(Argumentos(reducoes[1]), (QStringList{"05/03/26", "08:07:06"}));
    ecf.LeituraMFData(true, true, QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime()));
    EXPECT_EQ(PrimeiraChamada("Elgin_LeituraMemoriaFiscalSerialData"), (QStringList{"01/03/26", "31/03/26", "c"}));
}

TEST_F(ElginEcfTest, TefModeBlocksTheInputAndAnyErrorUnblocksItFirst)
{
    // Records whether the input was still blocked when each question came up.
    class TModalVigia : public TScriptedModalSeam {
    public:
        explicit TModalVigia(TRecordingWorkstationSeam& tela) : tela_(tela) {}
        QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) override
        {
            // The state is noted before the scripted answer is given, so it shows what the
            // operator would meet when the question appears.
            BloqueadaNaPergunta.push_back(tela_.InputBlocked());
            return TScriptedModalSeam::ShowMessage(request);
        }
        std::vector<bool> BloqueadaNaPergunta;

    private:
        TRecordingWorkstationSeam& tela_;
    };
    // The watcher replaces the fixture's modal, so answers and messages in this test go through
    // vigia. The former one is kept and put back on the last line.
    auto vigia = std::make_shared<TModalVigia>(tela.Seam());
    const auto anterior = SetModalSeam(vigia);

    TElginEcf& ecf = Criar();
    ecf.SetPerguntarRepetir(true);
    ecf.EntrarModoTEF();
    EXPECT_TRUE(tela->InputBlocked());
    // A return of 0 is a communication error; it is queued once, so a second call would succeed.
    elgin->Roteirizar("Elgin_UsaComprovanteNaoFiscalVinculado", Retorno(0));
    vigia->ReplyMessage(QMessageBox::Yes);
    ecf.ImprimirComprovanteVinculado(QStringLiteral("COMPROVANTE TEF"));
    // The input must be free before the question appears, or the operator could not answer it.
    EXPECT_EQ(vigia->BloqueadaNaPergunta, std::vector<bool>{false});
    EXPECT_EQ(Chamadas("Elgin_UsaComprovanteNaoFiscalVinculado").size(), 1u);  // asked once: "Yes" repeats nothing
    EXPECT_FALSE(ecf.GetModoTEF());
    EXPECT_EQ(vigia->Messages().back().Text,
              QStringLiteral("Ocorreu um erro ao tentar Imprimir Comprovante Não-Fiscal Vinculado:\r\n"
                             "Erro de Comunicação com a ECF\r\nDeseja tentar novamente?"));

    // No question asked: the error still leaves the TEF mode and unblocks the input.
    ecf.SetPerguntarRepetir(false);
    // The mode has to be entered again because the error above left it.
    ecf.EntrarModoTEF();
    // Clears the earlier events, so the unblocking found below belongs to this failure.
    tela->Clear();
    elgin->Roteirizar("Elgin_SegundaViaNaoFiscalVinculadoMFD", Retorno(0));
    EXPECT_EQ(Mensagem([&] { ecf.SegundaViaComprovanteVinculado(); }), QStringLiteral("Erro de Comunicação com a ECF"));
    EXPECT_FALSE(tela->InputBlocked());
    EXPECT_TRUE(tela->Events().contains(QStringLiteral("input:unblocked")));
    EXPECT_FALSE(ecf.GetModoTEF());
    // Still the one message of the first failure: with the question off, the error goes straight
    // to the caller.
    EXPECT_EQ(vigia->Messages().size(), 1u);

    // Out of TEF mode the voucher text repeats after a "Yes".
    ecf.SetPerguntarRepetir(true);
    elgin->Controle().Reiniciar();
    elgin->Roteirizar("Elgin_UsaComprovanteNaoFiscalVinculado", Retorno(0));
    vigia->ReplyMessage(QMessageBox::Yes);
    ecf.ImprimirComprovanteVinculado(QStringLiteral("COMPROVANTE"));
    // The first call fails and the repeat succeeds. The different outcome from the same "Yes"
    // depends on the TEF mode alone.
    EXPECT_EQ(Chamadas("Elgin_UsaComprovanteNaoFiscalVinculado").size(), 2u);
    SetModalSeam(anterior);
}

TEST_F(ElginEcfTest, TheVoucherReversalAndTheOneStepReceiptAreLeftUnimplemented)
{
    TElginEcf& ecf = Criar();
    // Both operations end in an abstract-method error before reaching the library, so a caller has
    // to expect EAbstractError from this driver.
    EXPECT_THROW(ecf.EstornarVinculado("1", "2", "3", "4", "5", "6", "7"), EAbstractError);
    EXPECT_THROW(ecf.RecebimentoNaoFiscal(QStringLiteral("01"), QStringLiteral("Taxa"), 10), EAbstractError);
    EXPECT_TRUE(elgin->Chamadas().empty());
    EXPECT_EQ(ecf.ObterCodigoFabricante(), 14);
    QString nome, descricao;
    ecf.ObterNomeFabricante(nome);
    ecf.ObterDescricaoDriver(descricao);
    EXPECT_EQ(nome, QStringLiteral("Elgin"));
    EXPECT_EQ(descricao, QStringLiteral("Elgin"));
}

TEST_F(ElginEcfTest, PaymentMethodsAreProgrammedPaddedAndJudgedOnceUnlessAskedToRepeat)
{
    TElginEcf& ecf = Criar();
    const TFormasPgtoEcfArray formas{{QStringLiteral("Dinheiro"), false},
                                     {QStringLiteral("Cartão de crédito parcelado"), true}};
    ecf.ProgramarFormasPgto(formas);
    const auto programadas = Chamadas("Elgin_ProgramaFormaPagamentoMFD");
    ASSERT_EQ(programadas.size(), 2u);
    // Names are fitted to 16 characters: Dinheiro is padded with blanks and the longer one is cut.
    // The second argument is the flag of the payment method, 0 or 1.
    EXPECT_EQ(Argumentos(programadas[0]), (QStringList{"Dinheiro        ", "0"}));
    EXPECT_EQ(Argumentos(programadas[1]), (QStringList{"Cartão de crédit", "1"}));

    elgin->Controle().Reiniciar();
    elgin->Roteirizar("Elgin_ProgramaFormaPagamentoMFD", Retorno(-24));
    // The general repeat switch has no effect here: the first method fails, the error is raised
    // without a question and the second method is not sent.
    ecf.SetPerguntarRepetir(true);
    EXPECT_EQ(Mensagem([&] { ecf.ProgramarFormasPgto(formas); }),
              QStringLiteral("Forma de pagamento não programada"));
    EXPECT_EQ(Chamadas("Elgin_ProgramaFormaPagamentoMFD").size(), 1u);
    EXPECT_TRUE(modal->Messages().empty());

    // The earlier reply was used up, so the failure has to be queued again. This operation obeys
    // its own switch, set on the next line.
    elgin->Roteirizar("Elgin_ProgramaFormaPagamentoMFD", Retorno(-24));
    ecf.SetPerguntarRepetirFormasPgto(true);
    modal->ReplyMessage(QMessageBox::Yes);
    ecf.ProgramarFormasPgto(formas);
    // The calls add up because there was no reset: one from the failed attempt above, then the new
    // failure, its repeat and the second method, 1 + 3 = 4.
    EXPECT_EQ(Chamadas("Elgin_ProgramaFormaPagamentoMFD").size(), 4u);
    EXPECT_EQ(modal->Messages().size(), 1u);
}

}  // namespace
