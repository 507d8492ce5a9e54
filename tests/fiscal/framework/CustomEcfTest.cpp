/*
 * Drives a recording printer driver, TEcfGravador, and checks what the public commands hand to its
 * Do... hooks, write to the log and do to the cursor. A command runs its state and log steps
 * around a hook; the recorder keeps the hook call in Chamadas and renders it as text through
 * Registro(). Fields such as Falhar, Flags and DocumentoAtual script the recorder's answers and
 * must be set before the command. Recorder and screen seam belong to one test, while the log is
 * shared by the process, so whole-log comparisons rely on it being cleared first.
 */
#include <gtest/gtest.h>

#include "core/errors/Errors.h"
#include "fiscal/framework/ECFError.h"
#include "platform/ui/WorkstationSeam.h"
#include "tests/fiscal/framework/EcfTestSupport.h"
#include "tests/fiscal/simkit/EcfGravador.h"

namespace {

// A minimal consumer for opening coupons. Only the name can change after construction, and
// AbrirCupom uses that to blank the generic name.
class TConsumidor : public IDadosConsumidor {
public:
    TConsumidor(QString cpf, QString nome, QString endereco = QString())
        : cpf_(std::move(cpf)), nome_(std::move(nome)), endereco_(std::move(endereco))
    {
    }
    QString CPF() const override { return cpf_; }
    QString Nome() const override { return nome_; }
    QString Endereco() const override { return endereco_; }
    void SetNome(const QString& valor) override { nome_ = valor; }

private:
    QString cpf_, nome_, endereco_;
};

// Without arguments this gives a consumer with neither CPF nor name, which counts as unidentified.
// A caller that keeps the shared pointer can read back what AbrirCupom did to the name.
IDadosConsumidorPtr Consumidor(const QString& cpf = QString(), const QString& nome = QString())
{
    return std::make_shared<TConsumidor>(cpf, nome);
}

class CustomEcfTest : public ::testing::Test {
protected:
    // The log hangs off the TAmbienteEcf singleton and outlives the fixture, so messages of an
    // earlier test would upset the whole-list comparisons. tela and ecf need no reset because
    // gtest builds a new fixture for each test.
    void SetUp() override { TAmbienteEcf::Get().Log().Clear(); }

    QStringList Log() const { return TAmbienteEcf::Get().Log().Messages(); }

    void AbrirCupom()
    {
        QString coo;
        ecf.AbrirCupom(Consumidor(), coo);
    }

    // The fixed values let a test compare the recorded call with a literal. The closing true
    // matters: the hook is expected to receive false in its place.
    void Vender()
    {
        ecf.VenderItem(QStringLiteral("123"), QStringLiteral("Filtro de óleo"), ttICMS, 1, 2, QStringLiteral("UN"),
                       10.5, daDescontoValor, 0, true);
    }

    // Declared before ecf, so the seam is in place before the recorder is built and goes away
    // after it is destroyed.
    TWorkstationSeamScope tela;
    TEcfGravador ecf;
};

TEST_F(CustomEcfTest, CancelarUltimoItemAsksForTheItemCount)
{
    EXPECT_TRUE(ecf.GetExibirAvisos());
    EXPECT_EQ(ecf.GetContadorItens(), 0);
    AbrirCupom();
    // With no item sold the counter is 0, and the command still reaches the driver, as
    // DoCancelarItem(0).
    ecf.CancelarUltimoItem();
    Vender();
    Vender();
    Vender();
    ecf.CancelarUltimoItem();
    // Cancelling does not lower the counter, so after three sales both calls ask for item 3 and
    // the count still reads 3 at the end.
    ecf.CancelarUltimoItem();
    ecf.CancelarItem(2);

    QStringList cancelados;
    // The record also holds the opening and the sales, so only the cancellations are picked out,
    // in call order.
    for (const QString& linha : ecf.Registro())
        if (linha.startsWith(QStringLiteral("DoCancelarItem")))
            cancelados << linha;
    EXPECT_EQ(cancelados, (QStringList{"DoCancelarItem(0)", "DoCancelarItem(3)", "DoCancelarItem(3)",
                                       "DoCancelarItem(2)"}));
    EXPECT_EQ(ecf.GetContadorItens(), 3);
    EXPECT_TRUE(Log().contains(QStringLiteral("[ECF] Cancelando o ultimo item: 003")));
    EXPECT_TRUE(Log().contains(QStringLiteral("[ECF] Cancelando item 002")));
}

TEST_F(CustomEcfTest, ItemSaleHandsFalseToTheDriverAndCountsOnlyWhenItPasses)
{
    AbrirCupom();
    Vender();
    // Enumerations are recorded as numbers: ttICMS appears as 0 and daDescontoValor as the 0 after
    // the price 10.5.
    EXPECT_EQ(ecf.Registro().last(),
              QStringLiteral("DoVenderItem(\"123\", \"Filtro de óleo\", 0, 1, 2, \"UN\", 10.5, 0, 0, false)"));
    ecf.VenderItemCodAliquota(QStringLiteral("9"), QStringLiteral("Serviço"), ttISS, QStringLiteral("01"), 1,
                              QStringLiteral("UN"), 50, daAcrescimoValor, 1, true);
    EXPECT_TRUE(ecf.Registro().last().endsWith(QStringLiteral("\"01\", 1, \"UN\", 50, 2, 1, false)")));
    EXPECT_EQ(ecf.GetContadorItens(), 2);

    // The two good sales left events and messages behind; clearing both lets the checks below see
    // the failing sale alone.
    tela->Clear();
    TAmbienteEcf::Get().Log().Clear();
    // Falhar names the hook that is to throw. The sale has logged its start and set the busy
    // cursor by then, so the cursor must be restored on the error path, while the success message
    // and the count are not reached.
    ecf.Falhar = QStringLiteral("DoVenderItem");
    EXPECT_THROW(Vender(), EECFError);
    EXPECT_EQ(ecf.GetContadorItens(), 2);
    EXPECT_EQ(tela->Events(), (QStringList{"cursor:busy", "cursor:default"}));
    EXPECT_EQ(Log(), QStringList{"[ECF] Vendendo item"});
}

TEST_F(CustomEcfTest, CouponStateOfWarningsAndConsumer)
{
    ecf.SetExibirAvisos(false);
    // Cancelling with no open coupon turns the warnings on. It does not restore a saved value the
    // way FecharCupom does, which without an opening would leave them off.
    ecf.CancelarCupom();
    EXPECT_TRUE(ecf.GetExibirAvisos());

    // Two openings without a closing: the second saves the false of the first.
    AbrirCupom();
    EXPECT_FALSE(ecf.GetExibirAvisos());
    AbrirCupom();
    ecf.FecharCupom(QStringLiteral("Obrigado"));
    EXPECT_FALSE(ecf.GetExibirAvisos());
    EXPECT_EQ(ecf.Registro().last(), QStringLiteral("DoFecharCupom(\"Obrigado\")"));

    // Now a single opening saves true and switches the warnings off, and the closing brings true
    // back and resets the item count from 1 to 0.
    ecf.SetExibirAvisos(true);
    AbrirCupom();
    Vender();
    ecf.FecharCupom(QString());
    EXPECT_TRUE(ecf.GetExibirAvisos());
    EXPECT_EQ(ecf.GetContadorItens(), 0);

    // A failed closing leaves the coupon as it was.
    AbrirCupom();
    Vender();
    ecf.Falhar = QStringLiteral("DoFecharCupom");
    // The hook throws before the state steps of the closing, so the warnings stay off and the item
    // stays counted, and the coupon can still be worked on.
    EXPECT_THROW(ecf.FecharCupom(QString()), EECFError);
    EXPECT_FALSE(ecf.GetExibirAvisos());
    EXPECT_EQ(ecf.GetContadorItens(), 1);
}

TEST_F(CustomEcfTest, GenericConsumerGoesOutWithoutANameAndIdentifiedNeedsCpfOrName)
{
    // The name is compared with CONSUMIDOR after trimming and with case respected, and a match is
    // sent as an empty name. The consumer is then identified if the CPF or the remaining name is
    // not blank. So "  CONSUMIDOR " becomes empty and unidentified, "consumidor" is an ordinary
    // name, and a name of two spaces is left as it is but does not identify.
    const struct {
        const char* cpf;
        const char* nome;
        bool identificado;
        const char* nomeEnviado;
    } casos[] = {
        {"", "", false, ""},
        {"", "CONSUMIDOR", false, ""},
        {"", "  CONSUMIDOR ", false, ""},
        {"123.456.789-09", "CONSUMIDOR", true, ""},
        {"", "consumidor", true, "consumidor"},
        {"", "Maria", true, "Maria"},
        {"  ", "  ", false, "  "},
        {"12.345.678/0001-90", "", true, ""},
    };
    for (const auto& c : casos) {
        ecf.Chamadas.clear();
        const IDadosConsumidorPtr consumidor = Consumidor(QString::fromUtf8(c.cpf), QString::fromUtf8(c.nome));
        QString coo;
        ecf.AbrirCupom(consumidor, coo);
        EXPECT_EQ(ecf.GetConsumidorIdentificado(), c.identificado) << c.cpf << "/" << c.nome;
        // Read from the object passed in: AbrirCupom changes the caller's consumer, not a private
        // copy.
        EXPECT_EQ(consumidor->Nome(), QString::fromUtf8(c.nomeEnviado)) << c.nome;
        // The recorder answers with the same number at each opening, so this checks that the value
        // reaches the caller, not that it advances.
        EXPECT_EQ(coo, QStringLiteral("000001"));
        ecf.FecharCupom(QString());
        // Closing forgets the consumer, so the next case starts unidentified.
        EXPECT_FALSE(ecf.GetConsumidorIdentificado());
    }

    // A failed opening has already judged the consumer.
    ecf.Falhar = QStringLiteral("DoAbrirCupom");
    QString coo;
    EXPECT_THROW(ecf.AbrirCupom(Consumidor(QString(), QStringLiteral("João")), coo), EECFError);
    EXPECT_TRUE(ecf.GetConsumidorIdentificado());
    // The warnings are switched off only after the hook succeeds, so a failed opening leaves them
    // on although the consumer flag is already set.
    EXPECT_TRUE(ecf.GetExibirAvisos());
}

// The text is cut at CR, LF or CRLF, the lines are sent in groups of up to five, and each line
// goes out ending in CRLF. Eleven lines thus make three calls: L1 to L5, L6 to L10, and L11 alone.
TEST_F(CustomEcfTest, ManagementReportGoesInBlocksOfFiveLines)
{
    auto linhas = [](int n, const QString& quebra) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QStringLiteral("L%1").arg(i);
        return l.join(quebra);
    };
    auto bloco = [](int primeira, int ultima) {
        QString b;
        for (int i = primeira; i <= ultima; ++i)
            b += QStringLiteral("L%1\r\n").arg(i);
        return b;
    };
    const struct {
        int linhas;
        QStringList blocos;
    } casos[] = {
        {0, {}},
        {5, {bloco(1, 5)}},
        {6, {bloco(1, 5), bloco(6, 6)}},
        {11, {bloco(1, 5), bloco(6, 10), bloco(11, 11)}},
    };
    for (const QString& quebra : {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")})
        for (const auto& c : casos)
            for (const QString& fim : {QString(), quebra}) {
                ecf.Chamadas.clear();
                TAmbienteEcf::Get().Log().Clear();
                tela->Clear();
                // For zero lines no break is added, because a lone break would make a text with
                // one empty line instead of an empty text.
                const QString texto = linhas(c.linhas, quebra) + (c.linhas ? fim : QString());
                ecf.ImprimirRelatorioGerencial(texto);
                QStringList enviados;
                for (const TEcfGravador::TChamada& chamada : ecf.Chamadas)
                    enviados << chamada.Argumentos[0].toString();
                EXPECT_EQ(enviados, c.blocos) << c.linhas << " lines";
                // The log gets the text with its original breaks; only the blocks for the driver
                // are normalised. An empty text is still logged and still shows the busy cursor,
                // though no block is sent.
                EXPECT_EQ(Log(), (QStringList{QStringLiteral("[ECF] Imprimindo relatório gerencial\r\n") + texto,
                                              QStringLiteral("[ECF] Relatório gerencial impresso com sucesso")}));
                EXPECT_EQ(tela->Events(), (QStringList{"cursor:busy", "cursor:default"}));
            }

    // An empty line inside the text is a line of its own.
    ecf.Chamadas.clear();
    // Mixed breaks in one text: CRLF counts as one break, so this is three lines, "a", "" and "b",
    // which fit in one block.
    ecf.ImprimirRelatorioGerencial(QStringLiteral("a\r\n\r\nb\n"));
    EXPECT_EQ(ecf.Registro(), QStringList{"DoImprimirTextoGerencial(\"a\r\n\r\nb\r\n\")"});
}

TEST_F(CustomEcfTest, ManagementReportIndexIsCheckedBeforeAnythingElse)
{
    // A try block instead of EXPECT_THROW, because the message with the rejected index is checked
    // too.
    try {
        ecf.AbrirRelatorioGerencial(-1);
        FAIL() << "no error";
    } catch (const EArgumentoInvalido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Índice do Rel. Gerencial inválido (-1)"));
    }
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_TRUE(tela->Events().isEmpty());
    EXPECT_TRUE(ecf.Chamadas.empty());

    ecf.AbrirRelatorioGerencial(0);
    EXPECT_EQ(Log(), (QStringList{"[ECF] Abrindo relatório gerencial. IND = 00",
                                  "[ECF] Relatório gerencial aberto com sucesso"}));
    EXPECT_EQ(ecf.Registro(), QStringList{"DoAbrirRelatorioGerencial(0)"});
}

// The driver is asked at each call and the answer is not kept, so a change of Guilhotina takes
// effect at once. Without a cutter the command ends silently, with no log line.
TEST_F(CustomEcfTest, CutterOnlyWhenThePrinterHasOne)
{
    ecf.AcionarGuilhotina();
    EXPECT_EQ(ecf.Registro(), QStringList{"DoPossuiGuilhotina()"});
    EXPECT_TRUE(Log().isEmpty());

    ecf.Guilhotina = true;
    ecf.AcionarGuilhotina();
    // mid(1) skips the query recorded by the first call.
    EXPECT_EQ(ecf.Registro().mid(1), (QStringList{"DoPossuiGuilhotina()", "DoAcionarGuilhotina()"}));
    EXPECT_EQ(Log(), (QStringList{"[ECF] Acionando guilhotina...", "[ECF] Guilhotina acionada com sucesso"}));
}

TEST_F(CustomEcfTest, FecharDocumentoAnteriorClosesEachKindOfDocument)
{
    const struct {
        TDocumentoAberto documento;
        QStringList chamadas;
        QStringList log;
    } casos[] = {
        {docNenhum, {"DoObterDocumentoAtual()"}, {}},
        {docCupomFiscal,
         {"DoObterDocumentoAtual()", "DoFecharCupom(\"\")"},
         {"[ECF] Fechando documento anterior...", "[ECF] Fechando cupom fiscal. MP = \"\"",
          "[ECF] Cupom fiscal fechado com sucesso", "[ECF] Documento anterior fechado com sucesso"}},
        {docRecebimentoNaoFiscal,
         {"DoObterDocumentoAtual()", "DoCancelarRecebimento(\"\", \"\", \"\")"},
         {"[ECF] Fechando documento anterior...", "[ECF] Documento anterior fechado com sucesso"}},
        {docVinculado,
         {"DoObterDocumentoAtual()", "DoFecharVinculado()"},
         {"[ECF] Fechando documento anterior...", "[ECF] Fechando comprovante NF vinculado",
          "[ECF] Comprovante fechado com sucesso", "[ECF] Documento anterior fechado com sucesso"}},
        {docRelatorioGerencial,
         {"DoObterDocumentoAtual()", "DoFecharRelatorioGerencial()"},
         {"[ECF] Fechando documento anterior...", "[ECF] Fechando relatório gerencial",
          "[ECF] Relatório gerencial fechado com sucesso", "[ECF] Documento anterior fechado com sucesso"}},
    };
    for (const auto& c : casos) {
        ecf.Chamadas.clear();
        TAmbienteEcf::Get().Log().Clear();
        ecf.DocumentoAtual = c.documento;
        ecf.FecharDocumentoAnterior();
        EXPECT_EQ(ecf.Registro(), c.chamadas) << int(c.documento);
        EXPECT_EQ(Log(), c.log) << int(c.documento);
    }

    // The coupon's closing makes its state steps there too (the closing above, with no opening
    // before it, took back the false that nothing had saved).
    EXPECT_FALSE(ecf.GetExibirAvisos());
    // Starting from true makes the check meaningful: the opening saves true and sets false, so
    // true at the end proves that the closing restored it.
    ecf.SetExibirAvisos(true);
    AbrirCupom();
    Vender();
    ecf.DocumentoAtual = docCupomFiscal;
    ecf.FecharDocumentoAnterior();
    EXPECT_EQ(ecf.GetContadorItens(), 0);
    EXPECT_TRUE(ecf.GetExibirAvisos());
}

TEST_F(CustomEcfTest, HourglassOnlyAroundTheLongCommandsAndAlwaysBackToDefault)
{
    // The flag beside each payment name does not show in the recorded call, which lists the names
    // alone.
    ecf.ProgramarFormasPgto({{QStringLiteral("Dinheiro"), false}, {QStringLiteral("Cartão"), true}});
    ecf.LeituraX(true);
    EXPECT_EQ(tela->Events(), (QStringList{"cursor:busy", "cursor:default", "cursor:busy", "cursor:default"}));
    EXPECT_EQ(Log(), (QStringList{"[ECF] Programando formas de pgto", "[ECF] Formas de pgto programadas com sucesso",
                                  "[ECF] Efetuando Leitura X. ViaSerial = True", "[ECF] Leitura X efetuada com sucesso"}));
    EXPECT_EQ(ecf.Registro(), (QStringList{"DoProgramarFormasPgto(\"Dinheiro\", \"Cartão\")", "DoLeituraX(true)"}));

    tela->Clear();
    QString coo;
    // The number obtained here is passed to the voucher below and turns up in its log line as COO
    // = 000001.
    ecf.ObterNumeroCOO(coo);
    ecf.AbrirComprovanteVinculado(QStringLiteral("Cartão"), 2, 1234.5, coo);
    ecf.EstornarPagamento(QStringLiteral("Dinheiro"), QStringLiteral("Cartão"), 5);
    EXPECT_TRUE(tela->Events().isEmpty());
    EXPECT_TRUE(Log().contains(QStringLiteral(
        "[ECF] Abrindo comprovante NF vinculado. FP = \"Cartão\"; NP = 2; VR = 1.234,50; COO = 000001")));
    EXPECT_TRUE(Log().contains(QStringLiteral("[ECF] Número do COO obtido com sucesso: \"000001\"")));

    // The opening of the day nests two long commands: the cursor ends as the default.
    tela->Clear();
    ecf.AbrirDia(QStringLiteral("Dinheiro"), 150);
    // The cursor is set, not counted: the first inner command already puts the default back while
    // the opening of the day is still running, and the second sets it busy again.
    EXPECT_EQ(tela->Events(), (QStringList{"cursor:busy", "cursor:busy", "cursor:default", "cursor:busy",
                                           "cursor:default", "cursor:default"}));
    EXPECT_TRUE(Log().contains(QStringLiteral("[ECF] Efetuando suprimento. FP = \"Dinheiro\"; Valor = 150,00")));
}

TEST_F(CustomEcfTest, TefModeAndTheOperationsNoDriverWrites)
{
    EXPECT_FALSE(ecf.GetModoTEF());
    ecf.EntrarModoTEF();
    EXPECT_TRUE(ecf.GetModoTEF());
    ecf.SairModoTEF();
    EXPECT_FALSE(ecf.GetModoTEF());
    EXPECT_EQ(Log(), (QStringList{"[ECF] Entrando no modo TEF...", "[ECF] Entrada no modo TEF efetuada com sucesso",
                                  "[ECF] Saindo do modo TEF...", "[ECF] Saída do modo TEF efetuada com sucesso"}));

    // The recorder has no hook for these two operations, so they end in EAbstractError, and the
    // cursor must still come back to the default.
    EXPECT_THROW(ecf.RecebimentoNaoFiscal(QString(), QString(), 1), EAbstractError);
    EXPECT_THROW(ecf.EstornarVinculado({}, {}, {}, {}, {}, {}, {}), EAbstractError);
    EXPECT_TRUE(tela->Events().endsWith(QStringLiteral("cursor:default")));

    // This value does not fit in 32 bits, so a narrower field would change it.
    ecf.SetDadoAuxiliar(-1234567890123LL);
    EXPECT_EQ(ecf.GetDadoAuxiliar(), -1234567890123LL);
    ecf.SetPerguntarRepetir(true);
    ecf.SetPerguntarRepetirFormasPgto(true);
    EXPECT_TRUE(ecf.GetPerguntarRepetir());
    EXPECT_TRUE(ecf.GetPerguntarRepetirFormasPgto());
}

// Queries differ in how they treat the answer: the model is trimmed of blanks and tabs, while the
// CCF is handed on and logged with its spaces.
TEST_F(CustomEcfTest, QueriesPassTheValueOnAndLogIt)
{
    ecf.Texto = QStringLiteral(" MP-4000\t ");
    QString modelo;
    ecf.ObterModelo(modelo);
    EXPECT_EQ(modelo, QStringLiteral("MP-4000"));
    ecf.Texto = QStringLiteral(" 7 ");
    QVariant ccf;
    ecf.ObterNumeroCCF(ccf);
    EXPECT_EQ(ccf.toString(), QStringLiteral(" 7 "));
    ecf.Flags = flgCupomAberto | flgRZPendente;
    ecf.Ligada = false;
    // The status joins two sources: the two flags come from Flags, and flgImpressoraDesligada is
    // added because Ligada is false.
    EXPECT_EQ(ecf.ObterStatus(), flgCupomAberto | flgRZPendente | flgImpressoraDesligada);
    EXPECT_TRUE(ecf.VerificarRZPendente());
    EXPECT_FALSE(ecf.VerificarLigada());
    // The two messages about the model carry no [ECF] prefix, unlike the others, and the
    // comparison is exact.
    EXPECT_EQ(Log(), (QStringList{"Obtendo a modelo do Ecf", "Modelo do Ecf obtido com sucesso.",
                                  "[ECF] Obtendo o número do CCF", "[ECF] Número do CCF obtido com sucesso: \" 7 \"",
                                  "[ECF] Obtendo status ECF", "[ECF] Status ECF obtido com sucesso",
                                  "[ECF] Verificando RZ pendente",
                                  "[ECF] Verificação RZ pendente efetuada com sucesso. Pendente = True",
                                  "[ECF] Verificando se ECF está ligada",
                                  "[ECF] Verificação se ECF está ligada realizada com sucesso. Ligada = False"}));
}

}  // namespace
