/*
 * Checks how the driver judges a command: from the library's return value, the status of the last
 * command and whether the printer is on. The verdict becomes an exception, a question that may
 * repeat the command, or a warning. Tests script the simulator's replies, run one operation, and
 * then inspect the messages shown and the arguments recorded. A scripted reply serves one call,
 * while a setting made with Configurar lasts over several.
 */
#include <gtest/gtest.h>

#include "fiscal/framework/ECFError.h"
#include "tests/fiscal/daruma/DarumaTestSupport.h"

namespace {

using DarumaChecagemTest = DarumaTeste;

// Returns the code of the EECFError raised, or 0 when nothing is thrown. Other exceptions, EAbort
// among them, pass through unless they derive from it.
int CodigoDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EECFError& e) {
        return e.Codigo();
    }
    return 0;
}

TEST_F(DarumaChecagemTest, MinusOneAndMinusTwelveAreJudgedByTheLastCommandsStatus)
{
    // The status is left unscripted and reports no error, so -1 passes as success after exactly
    // one status read.
    Sim().Roteirizar("iCFCancelar_ECF_Daruma", Retorno(-1));
    ecf->CancelarCupom();
    EXPECT_EQ(Sim().Chamadas("rStatusUltimoCmdInt_ECF_Daruma").size(), 1u);

    Sim().Roteirizar("iCFCancelar_ECF_Daruma", Retorno(-12));
    // The text comes from the printer's error 88, while the exception's code, checked below, stays
    // the library's -12.
    Sim().Roteirizar("rStatusUltimoCmdInt_ECF_Daruma", Status(88, 0));
    EXPECT_EQ(MessageOf([&] { ecf->CancelarCupom(); }), QStringLiteral("Erro 88 da impressora"));
    // The previous call used up both replies, so the pair is scripted again for the check of the
    // code.
    Sim().Roteirizar("iCFCancelar_ECF_Daruma", Retorno(-12));
    Sim().Roteirizar("rStatusUltimoCmdInt_ECF_Daruma", Status(88, 0));
    EXPECT_EQ(CodigoDe([&] { ecf->CancelarCupom(); }), -12);

    // Any other negative code is the library refusing the call: its own text, no status read.
    Sim()->Reiniciar();
    Sim().Roteirizar("iCFCancelar_ECF_Daruma", Retorno(-5));
    EXPECT_EQ(MessageOf([&] { ecf->CancelarCupom(); }), QStringLiteral("Retorno -5 da biblioteca"));
    EXPECT_TRUE(Sim().Chamadas("rStatusUltimoCmdInt_ECF_Daruma").empty());
    EXPECT_TRUE(telas->Messages().empty());
}

TEST_F(DarumaChecagemTest, PrinterOffAsksAndYesRepeatsWithAFreshMoment)
{
    ecf->SetPerguntarRepetir(true);
    // Only the first check finds the printer off; after the Yes, the repeat finds it on and
    // completes.
    Sim().Roteirizar("rVerificarImpressoraLigada_ECF_Daruma", Retorno(-6));
    telas->ReplyMessage(QMessageBox::Yes);
    ecf->ReducaoZ();

    // The moments are 14:30:05 and 14:31:05, so date and time are read anew in each attempt. Two
    // records also show that the command goes out before the printer is found to be off.
    EXPECT_EQ(Argumentos("iReducaoZ_ECF_Daruma"), (QStringList{"090326|143005", "090326|143105"}));
    ASSERT_EQ(telas->Messages().size(), 1u);
    const TMessageRequest& pergunta = telas->Messages().front();
    EXPECT_EQ(pergunta.Text, QStringLiteral("A impressora fiscal está desligada. Deseja tentar novamente?"));
    EXPECT_EQ(pergunta.Title, QStringLiteral("Erro ECF"));
    EXPECT_EQ(pergunta.Icon, QMessageBox::Critical);
    EXPECT_EQ(pergunta.Buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_F(DarumaChecagemTest, PrinterOffNoEndsSilentlyAndWithoutQuestionsRaises)
{
    ecf->SetPerguntarRepetir(true);
    // Keeps the printer off for the three drawer calls of this test, where a scripted reply would
    // cover just one.
    Sim()->Configurar("desligada", "1");
    telas->ReplyMessage(QMessageBox::No);
    // Answering No ends in EAbort and sends the command no second time.
    EXPECT_THROW(ecf->AbrirGaveta(), EAbort);
    EXPECT_EQ(Sim().Chamadas("eAbrirGaveta_ECF_Daruma").size(), 1u);

    ecf->SetPerguntarRepetir(false);
    EXPECT_EQ(MessageOf([&] { ecf->AbrirGaveta(); }), QStringLiteral("Impressora Desligada"));
    // Printer off has code 1, unlike a refused call, which keeps the library's negative value.
    EXPECT_EQ(CodigoDe([&] { ecf->AbrirGaveta(); }), 1);
    // Still the one question from the first call: with questions turned off, the two later calls
    // raise without asking.
    EXPECT_EQ(telas->Messages().size(), 1u);
}

TEST_F(DarumaChecagemTest, ARefusedCallAsksWithTheOperationAndTheLibrarysText)
{
    ecf->SetPerguntarRepetir(true);
    // One refusal for each attempt: the first is answered Yes and repeats, the second No and
    // aborts, which makes two sends and two questions.
    Sim().Roteirizar("eAbrirGaveta_ECF_Daruma", Retorno(-3));
    Sim().Roteirizar("eAbrirGaveta_ECF_Daruma", Retorno(-3));
    telas->ReplyMessage(QMessageBox::Yes);
    telas->ReplyMessage(QMessageBox::No);
    EXPECT_THROW(ecf->AbrirGaveta(), EAbort);
    ASSERT_EQ(telas->Messages().size(), 2u);
    EXPECT_EQ(telas->Messages().front().Text,
              QStringLiteral("Ocorreu um erro ao tentar Abrir Gaveta:\r\nRetorno -3 da biblioteca\r\nDeseja tentar novamente?"));
    EXPECT_EQ(Sim().Chamadas("eAbrirGaveta_ECF_Daruma").size(), 2u);
}

TEST_F(DarumaChecagemTest, AWarningIsShownOutsideTefModeAndHiddenInIt)
{
    // The first number is the error and the second the warning, so this command succeeds and still
    // has something to report.
    Sim().Roteirizar("rStatusUltimoCmdInt_ECF_Daruma", Status(0, 2));
    ecf->AbrirGaveta();
    ASSERT_EQ(telas->Messages().size(), 1u);
    EXPECT_EQ(telas->Messages().front().Text,
              QStringLiteral("Atenção! Foi retornado este aviso da Impressora Fiscal ao tentar Abrir Gaveta: "
                             "\"Aviso 2 da impressora\""));
    EXPECT_EQ(telas->Messages().front().Title, QStringLiteral("Aviso ECF"));
    EXPECT_EQ(telas->Messages().front().Icon, QMessageBox::Warning);

    // Warning 1 is never shown.
    Sim().Roteirizar("rStatusUltimoCmdInt_ECF_Daruma", Status(0, 1));
    ecf->AbrirGaveta();
    ecf->EntrarModoTEF();
    Sim().Roteirizar("rStatusUltimoCmdInt_ECF_Daruma", Status(0, 2));
    ecf->AbrirGaveta();
    // The count stays at the first warning, so neither warning 1 nor the warning 2 raised in TEF
    // mode was shown.
    EXPECT_EQ(telas->Messages().size(), 1u);
    EXPECT_EQ(Argumentos("eTEF_TravarTeclado_ECF_Daruma"), QStringList{"1"});
}

TEST_F(DarumaChecagemTest, AnErrorInTefModeUnlocksTheKeyboardFirst)
{
    struct TCaso {
        const char* Nome;
        std::function<void(TSimuladorEcf&)> Preparar;
    };
    // One case for each way a command can fail; all of them must leave TEF mode in the same
    // manner.
    const std::vector<TCaso> casos = {
        {"refused call", [](TSimuladorEcf& s) { s.Roteirizar("iCFEfetuarPagamentoFormatado_ECF_Daruma", Retorno(-5)); }},
        {"printer off", [](TSimuladorEcf& s) { s->Configurar("desligada", "1"); }},
        {"status error", [](TSimuladorEcf& s) { s.Roteirizar("rStatusUltimoCmdInt_ECF_Daruma", Status(30, 0)); }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Sim()->Reiniciar();
        // TEF mode is entered before the failure is prepared, so that the failure hits the payment
        // and not the command that locks the keyboard.
        ecf->EntrarModoTEF();
        caso.Preparar(Sim());
        EXPECT_THROW(ecf->EfetuarPagamento(QStringLiteral("Cartão"), 10, QString()), EECFError);
        EXPECT_FALSE(ecf->GetModoTEF());
        // The 1 locks on entry and the 0 unlocks on failure. The driver leaves the mode itself,
        // before the exception reaches the caller.
        EXPECT_EQ(Argumentos("eTEF_TravarTeclado_ECF_Daruma"), (QStringList{"1", "0"}));
    }
}

TEST_F(DarumaChecagemTest, ChecarRefusesAFailedReadBeforeItsZerosPassForData)
{
    // The 7 is a marker: if it is still there after the failure, the caller's array was not
    // touched.
    TDoubleArray aliquotas{7};
    // The reply fills in a plausible rate along with the -4, so the test proves that the return
    // value is judged before the text is used.
    Sim().Roteirizar("rLerAliquotas_ECF_Daruma", Texto(1, "T1800", -4));
    EXPECT_EQ(MessageOf([&] { ecf->LerAliquotas(aliquotas); }), QStringLiteral("Retorno -4 da biblioteca"));
    EXPECT_EQ(aliquotas, TDoubleArray{7});

    // Here the call itself is not refused and only the printer's status reports an error; the read
    // must fail all the same.
    Sim().Roteirizar("rStatusUltimoCmdInt_ECF_Daruma", Status(12, 0));
    EXPECT_EQ(MessageOf([&] { ecf->LerAliquotas(aliquotas); }), QStringLiteral("Erro 12 da impressora"));
    EXPECT_EQ(aliquotas, TDoubleArray{7});
}

}  // namespace
