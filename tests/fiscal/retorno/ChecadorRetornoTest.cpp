/*
 * Drives the return checker with scripted printer answers and compares the error raised, the
 * status reads made and the dialogs shown. A table of cases runs the plain check for both makers,
 * and the repeating check is tested with message boxes answered by script. The scripted source
 * logs its calls in order, so the tests can tell whether an error came from the return code, the
 * status bytes or the printer's own last error. Script and replies must be in place before the
 * check that uses them.
 */
#include <QMessageBox>
#include <functional>
#include <gtest/gtest.h>

#include "fiscal/framework/ECFError.h"
#include "fiscal/retorno/ChecadorRetorno.h"
#include "fiscal/retorno/TabelaST3.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "tests/fiscal/retorno/StatusRoteirizado.h"

namespace {

// What a check left behind. The default values mean that it passed, so an error with an empty
// message can still be told from success.
struct TResultado {
    bool Erro = false;
    QString Mensagem;
    int Codigo = 0;
};

// Turns a printer error into a value the tests can compare. Other exceptions, such as the abort
// after a refused retry, are not caught here and reach the test.
TResultado Executar(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EECFError& e) {
        return {true, e.Message(), e.Codigo()};
    }
    return {};
}

enum TFabricante { Bematech, Elgin };

// Picks the maker's profile, which decides the texts and which return codes count as errors: -1 is
// an error for Bematech but passes for Elgin.
const TPerfilRetorno& Perfil(TFabricante fabricante)
{
    return fabricante == Bematech ? PerfilBematech() : PerfilElgin();
}

// One row of the check table. The rows are filled by position, so a field added or moved here
// shifts the meaning of the whole table.
struct TCasoChecagem {
    const char* Nome;
    TFabricante Fabricante;
    int Retorno;
    // Filled in the order ACK, ST1, ST2, ST3.
    TStatusRoteirizado::TStatus Status;
    // Selects the status read with four values instead of three. Only with it does ST3 count.
    bool Estendido;
    const char* Mensagem;  // nullptr: passes
    // Stays 0 for errors found in the return code, ST1 or ST2. Errors from ST3 carry its value, as
    // 43 does.
    int Codigo;
    // False where the return code alone settles the outcome and the printer is not asked for its
    // status.
    bool LeStatus;
};

// The rows follow the order of judgement: return code, ACK, ST1, ST2, ST3, where the first error
// found wins. With ST1 4, ST2 128 and ST3 5 the message is that of ST1. A code the maker's profile
// does not list, such as -7 for Bematech, is no error and leads on to the status. In combined
// values the highest bit names the error: ST1 48 is 32 + 16 and gives the clock text, while 16
// alone gives the general one. ST1 64, 2 and their sum 66 pass.
const TCasoChecagem kCasos[] = {
    {"ok-bematech", Bematech, 1, {6, 0, 0, 0}, true, nullptr, 0, true},
    {"ok-elgin", Elgin, 1, {6, 0, 0, 0}, true, nullptr, 0, true},
    {"retorno-0-bematech", Bematech, 0, {6, 0, 0, 0}, false, "Erro de Comunicação com a ECF", 0, false},
    {"retorno-0-elgin", Elgin, 0, {6, 0, 0, 0}, false, "Erro de Comunicação com a ECF", 0, false},
    {"retorno-menos-1-bematech", Bematech, -1, {6, 0, 0, 0}, false, "Erro de Execução na Função", 0, false},
    {"retorno-menos-1-elgin", Elgin, -1, {6, 0, 0, 0}, false, nullptr, 0, true},
    {"retorno-menos-2", Elgin, -2, {6, 0, 0, 0}, false, "Parâmetro Inválido", 0, false},
    {"retorno-menos-3", Bematech, -3, {6, 0, 0, 0}, false, "Alíquota não programada", 0, false},
    {"retorno-menos-4-bematech", Bematech, -4, {6, 0, 0, 0}, false,
     "O arquivo de inicialização BemaFI32.ini não foi encontrado", 0, false},
    {"retorno-menos-4-elgin", Elgin, -4, {6, 0, 0, 0}, false,
     "O arquivo de inicialização Elgin.ini não foi encontrado", 0, false},
    {"retorno-menos-5", Elgin, -5, {6, 0, 0, 0}, false, "Erro ao Abrir a Porta de Comunicação", 0, false},
    {"retorno-menos-6-bematech", Bematech, -6, {6, 0, 0, 0}, false, "Impressora desligada ou desconectada", 0,
     false},
    {"retorno-menos-6-elgin", Elgin, -6, {6, 0, 0, 0}, false, nullptr, 0, true},
    {"retorno-menos-19-bematech", Bematech, -19, {6, 0, 0, 0}, false, "Parâmetro diferentes", 0, false},
    {"retorno-menos-19-elgin", Elgin, -19, {6, 0, 0, 0}, false, nullptr, 0, true},
    {"retorno-menos-24-bematech", Bematech, -24, {6, 0, 0, 0}, false, "Forma de pagamento não programada.", 0,
     false},
    {"retorno-menos-24-elgin", Elgin, -24, {6, 0, 0, 0}, false, "Forma de pagamento não programada", 0, false},
    {"retorno-menos-50-bematech", Bematech, -50, {6, 0, 0, 0}, false, nullptr, 0, true},
    {"retorno-menos-50-elgin", Elgin, -50, {6, 0, 0, 0}, false, "Número de série inválido", 0, false},
    {"retorno-menos-7-passa", Bematech, -7, {6, 0, 0, 0}, false, nullptr, 0, true},
    {"st1-160-so-fim-de-papel", Bematech, 1, {6, 160, 0, 0}, false, "160: Fim de Papel", 0, true},
    {"st1-64-pouco-papel", Elgin, 1, {6, 64, 0, 0}, false, nullptr, 0, true},
    {"st1-2-cupom-aberto", Bematech, 1, {6, 2, 0, 0}, false, nullptr, 0, true},
    {"st1-66-passa", Bematech, 1, {6, 66, 0, 0}, false, nullptr, 0, true},
    {"st1-48-relogio", Bematech, 1, {6, 48, 0, 0}, false, "48: Erro no relógio da impressora", 0, true},
    {"st1-16", Elgin, 1, {6, 16, 0, 0}, false, "16: Impressora em erro", 0, true},
    {"st1-12-esc", Bematech, 1, {6, 12, 0, 0}, false, "12: Comando não iniciado com ESC", 0, true},
    {"st1-5-inexistente", Bematech, 1, {6, 5, 0, 0}, false, "5: Comando Inexistente", 0, true},
    {"st1-1-parametros", Elgin, 1, {6, 1, 0, 0}, false, "1: Nº de Parâmetros Inválidos", 0, true},
    {"st1-antes-de-st2", Bematech, 1, {6, 4, 128, 5}, true, "4: Comando Inexistente", 0, true},
    {"st2-129", Bematech, 1, {6, 0, 129, 0}, false, "Tipo de parâmetro do método inválido", 0, true},
    {"st2-64", Elgin, 1, {6, 0, 64, 0}, false, "Memória fiscal cheia", 0, true},
    {"st2-32", Bematech, 1, {6, 0, 32, 0}, false, "Erro na memória RAM", 0, true},
    {"st2-16", Bematech, 1, {6, 0, 16, 0}, false, "Alíquota não programada", 0, true},
    {"st2-8", Elgin, 1, {6, 0, 8, 0}, false, "Capacidade de alíquotas esgotada", 0, true},
    {"st2-6", Bematech, 1, {6, 0, 6, 0}, false, "Cancelamento não permitido", 0, true},
    {"st2-3-elgin", Elgin, 1, {6, 0, 3, 0}, false, "CNPJ/IE não programados", 0, true},
    {"st2-1-bematech", Bematech, 1, {6, 0, 1, 0}, false, "Comando não Executado", 0, true},
    {"st2-1-elgin", Elgin, 1, {6, 0, 1, 0}, false, nullptr, 0, true},
    {"nak", Bematech, 1, {21, 128, 255, 43}, true, "A Impressora retornou NAK.", 0, true},
    {"nak-elgin", Elgin, 1, {21, 0, 0, 0}, false, "A Impressora retornou NAK.", 0, true},
    {"ack-0-passa", Bematech, 1, {0, 128, 255, 43}, true, nullptr, 0, true},
    {"ack-estranho-passa", Elgin, 1, {7, 128, 0, 0}, false, nullptr, 0, true},
    {"st3-43", Bematech, 1, {6, 0, 0, 43}, true, "MFD não inicializada", 43, true},
    {"st3-43-elgin", Elgin, 1, {6, 0, 0, 43}, true, "MFD não inicializada", 43, true},
    {"st3-300-bematech", Bematech, 1, {6, 0, 0, 300}, true, "Erro desconhecido (Bematech): 300", 300, true},
    {"st3-300-elgin", Elgin, 1, {6, 0, 0, 300}, true, "Erro desconhecido (Elgin): 300", 300, true},
    {"st3-negativo", Bematech, 1, {6, 0, 0, -1}, true, "Erro desconhecido (Bematech): -1", -1, true},
    {"st3-sem-modo-estendido", Bematech, 1, {6, 0, 0, 43}, false, nullptr, 0, true},
    {"st3-1", Bematech, 1, {6, 0, 0, 1}, true, "Comando inválido", 1, true},
    {"st3-2", Bematech, 1, {6, 0, 0, 2}, true, "Erro desconhecido", 2, true},
    {"st3-165", Elgin, 1, {6, 0, 0, 165}, true,
     "Descrição do primeiro item do Bilhete de passagem diferente de \"TARIFA\"", 165, true},
    {"st3-216", Bematech, 1, {6, 0, 0, 216}, true, "Erro desconhecido", 216, true},
    {"st3-218", Bematech, 1, {6, 0, 0, 218}, true, "Cancelamento de acréscimo/desconto não permitido", 218, true},
    {"st3-219", Bematech, 1, {6, 0, 0, 219}, true, "Erro desconhecido (Bematech): 219", 219, true},
};

class ChecagemTest : public ::testing::TestWithParam<TCasoChecagem> {};

// The ACK value is a gate. 21 raises the NAK error whatever the other bytes hold, 6 lets them be
// judged, and the odd values 0 and 7 pass even with ST1 at 128, which would otherwise report the
// end of the paper.
TEST_P(ChecagemTest, ReturnCodeAndStatusBytesOfBothMakers)
{
    const TCasoChecagem& caso = GetParam();
    TStatusRoteirizado fonte;
    fonte.Roteirizar(caso.Status);
    TChecadorRetorno checador(Perfil(caso.Fabricante), fonte);
    // Must be set before the check, which chooses the kind of status read by it.
    checador.RetornoEstendido = caso.Estendido;

    const TResultado resultado = Executar([&] { checador.Checar(caso.Retorno); });

    // A row without a message expects the untouched result: no error, empty text and code 0.
    EXPECT_EQ(resultado.Erro, caso.Mensagem != nullptr);
    EXPECT_EQ(resultado.Mensagem, caso.Mensagem ? QString::fromUtf8(caso.Mensagem) : QString());
    EXPECT_EQ(resultado.Codigo, caso.Codigo);
    const QStringList lidos = caso.LeStatus
                                  ? QStringList{caso.Estendido ? QStringLiteral("status4") : QStringLiteral("status3")}
                                  : QStringList();
    EXPECT_EQ(fonte.Eventos, lidos);  // one read, outputs handed over at 0; Checar never asks for the last error
    // Without a status read there are no fresh bytes to compare, so these checks are left to the
    // rows that read it.
    if (caso.LeStatus) {
        EXPECT_EQ(checador.ACK, caso.Status.Ack);
        EXPECT_EQ(checador.ST1, caso.Status.St1);
        // The three-value read has to leave ST3 at 0 even when the script holds 43, or an old code
        // could be taken for a new one.
        EXPECT_EQ(checador.ST3, caso.Estendido ? caso.Status.St3 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ChecagemTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "st2-3-elgin" becomes "st2_3_elgin". Two rows must not
                             // end up with the same name.
                             std::string nome = info.param.Nome;
                             for (char& c : nome)
                                 if (c == '-')
                                     c = '_';
                             return nome;
                         });

TEST(TabelaST3Test, HoldsTheCodesOneTo218)
{
    EXPECT_EQ(QuantidadeST3(), 218);
    // Starts with a known text to prove that a failed lookup leaves the caller's string alone, at
    // 0 below the table and at 219 above it.
    QString mensagem = QStringLiteral("antes");
    EXPECT_FALSE(MensagemST3(0, mensagem));
    EXPECT_FALSE(MensagemST3(219, mensagem));
    EXPECT_EQ(mensagem, QStringLiteral("antes"));
    // Codes without a description of their own still need a text in the table. Code 2 gives the
    // plain "Erro desconhecido", while 219 is outside and gets the wording with the maker and the
    // number.
    for (int codigo = 1; codigo <= 218; ++codigo) {
        ASSERT_TRUE(MensagemST3(codigo, mensagem));
        EXPECT_FALSE(mensagem.trimmed().isEmpty()) << codigo;
    }
    // Samples spread over the table tie codes to their texts. A table shifted by one entry would
    // pass the loop above but fail here.
    const std::pair<int, const char*> amostras[] = {
        {7, "Cupom fiscal aberto"},
        {63, "Bloqueio por RZ"},
        {91, "Acréscimo e desconto maior que valor do ítem"},
        {113, "Parâmetro de acréscimo ou desconto inválido"},
        {147, "Aguardando acerto do relógio ou desbloqueio pelo teclado"},
        {200, "Casa decimais devem ser programadas com 2 ou 3"},
        {217, "Detectada abertura do equipamento"},
    };
    for (const auto& [codigo, texto] : amostras) {
        ASSERT_TRUE(MensagemST3(codigo, mensagem));
        EXPECT_EQ(mensagem, QString::fromUtf8(texto)) << codigo;
    }
}

// The repeating calling pattern of the drivers: the call is prepared and made again while the check
// answers true.
class RepeticaoTest : public ::testing::Test {
protected:
    // Returns how many times the call was made. The call runs again before each new check, so the
    // check judges a fresh return code. An exception from the check leaves the loop and no count
    // is returned.
    int Repetir(TChecadorRetorno& checador, const std::function<int()>& chamada)
    {
        int chamadas = 0;
        bool repetir = true;
        while (repetir) {
            ++chamadas;
            repetir = checador.ChecarComRepeticao(QStringLiteral("Vender Item"), chamada());
        }
        return chamadas;
    }

    // Catches the message boxes for the length of a test and answers them from the queued replies,
    // so no real dialog waits for a user.
    TModalSeamScope modal;
    // The checkers see changes made here after they were built, which lets a test alter the script
    // between two checks.
    TStatusRoteirizado fonte;
};

TEST_F(RepeticaoTest, SuccessIsCheckedOnceWithoutQuestion)
{
    // Questions are allowed, so the empty message list shows that success does not ask, not that
    // asking was switched off.
    fonte.Perguntar = true;
    TChecadorRetorno checador(PerfilBematech(), fonte);
    EXPECT_EQ(Repetir(checador, [] { return 1; }), 1);
    EXPECT_TRUE(modal->Messages().empty());
    EXPECT_EQ(fonte.Eventos, QStringList{QStringLiteral("status3")});
}

TEST_F(RepeticaoTest, YesRepeatsAfterLeavingTefModeAndNoEndsSilently)
{
    fonte.Perguntar = true;
    fonte.EmModoTEF = true;
    fonte.Roteirizar({6, 0, 0, 0});
    TChecadorRetorno checador(PerfilBematech(), fonte);
    checador.RetornoEstendido = true;
    // The reply is queued before the call because the dialog opens inside the check.
    modal->ReplyMessage(QMessageBox::Yes);
    // The first call fails with -6 and the second succeeds. A third call would find the list
    // empty, so the count of 2 is also the limit.
    QList<int> retornos{-6, 1};
    EXPECT_EQ(Repetir(checador, [&] { return retornos.takeFirst(); }), 2);

    ASSERT_EQ(modal->Messages().size(), 1u);
    const TMessageRequest& pergunta = modal->Messages().front();
    EXPECT_EQ(pergunta.Title, QStringLiteral("Erro ECF"));
    EXPECT_EQ(pergunta.Text, QStringLiteral("Ocorreu um erro ao tentar Vender Item:\r\n"
                                            "Impressora desligada ou desconectada\r\nDeseja tentar novamente?"));
    EXPECT_EQ(pergunta.Icon, QMessageBox::Critical);
    EXPECT_EQ(pergunta.Buttons, QMessageBox::Yes | QMessageBox::No);
    // The error -6 comes from the return code, so no status is read for it. TEF mode is left
    // first, and the single status read belongs to the repeated call that passes.
    EXPECT_EQ(fonte.Eventos, (QStringList{QStringLiteral("sair-tef"), QStringLiteral("status4")}));
    EXPECT_FALSE(fonte.EmModoTEF);

    fonte.Eventos.clear();
    fonte.Roteirizar({6, 0, 0, 43});
    modal->ReplyMessage(QMessageBox::No);
    // A refused retry raises the abort exception instead of the printer error, since the user has
    // already seen the message.
    EXPECT_THROW(checador.ChecarComRepeticao(QStringLiteral("Fechar o Cupom"), 1), EAbort);
    ASSERT_EQ(modal->Messages().size(), 2u);
    EXPECT_EQ(modal->Messages().back().Text, QStringLiteral("Ocorreu um erro ao tentar Fechar o Cupom:\r\n"
                                                            "MFD não inicializada\r\nDeseja tentar novamente?"));
    // TEF mode was already left in the first round, yet the exit is called again. Before a
    // question it does not depend on the mode, unlike the unasked path.
    EXPECT_EQ(fonte.Eventos, (QStringList{QStringLiteral("status4"), QStringLiteral("sair-tef")}));
    EXPECT_TRUE(modal->AllRepliesUsed());
}

// With questions off, the printer error goes straight to the caller and no dialog appears. The
// exit from TEF mode is then called only if the source says it is in that mode, as the two rounds
// show.
TEST_F(RepeticaoTest, UnaskedErrorReachesTheCallerAndLeavesTefModeOnlyWhenIn)
{
    TChecadorRetorno checador(PerfilBematech(), fonte);
    fonte.Roteirizar({6, 128, 0, 0});
    TResultado resultado = Executar([&] { checador.ChecarComRepeticao(QStringLiteral("Vender Item"), 1); });
    EXPECT_EQ(resultado.Mensagem, QStringLiteral("128: Fim de Papel"));
    EXPECT_EQ(fonte.Eventos, QStringList{QStringLiteral("status3")});

    fonte.Eventos.clear();
    fonte.EmModoTEF = true;
    // Return code 0 is a communication error by itself, so the log holds the TEF exit and no
    // status read.
    resultado = Executar([&] { checador.ChecarComRepeticao(QStringLiteral("Imprimir"), 0); });
    EXPECT_EQ(resultado.Mensagem, QStringLiteral("Erro de Comunicação com a ECF"));
    EXPECT_EQ(fonte.Eventos, QStringList{QStringLiteral("sair-tef")});
    EXPECT_FALSE(fonte.EmModoTEF);
    EXPECT_TRUE(modal->Messages().empty());
}

TEST_F(RepeticaoTest, FailuresOutsideTheChecksPassUnchangedAndATefExitFailureReplacesTheError)
{
    fonte.Perguntar = true;
    // Makes the status read itself fail. That failure is no verdict on the printer, so it must not
    // become a printer error or lead to a question, even with questions allowed.
    fonte.FalhaStatus = true;
    TChecadorRetorno checador(PerfilBematech(), fonte);
    // The printer error is a kind of the general exception, so its handler has to stand first or
    // the wrong type would go unnoticed.
    try {
        checador.ChecarComRepeticao(QStringLiteral("Vender Item"), 1);
        ADD_FAILURE() << "no exception";
    } catch (const EECFError&) {
        ADD_FAILURE() << "turned into a printer error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("porta fechada"));
    }

    fonte.FalhaStatus = false;
    // The exit from TEF mode runs before the question. When it fails, its own message replaces the
    // communication error and the user is not asked.
    fonte.FalhaSairTEF = true;
    fonte.Eventos.clear();
    try {
        checador.ChecarComRepeticao(QStringLiteral("Vender Item"), 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Falha ao sair do modo TEF"));
    }
    EXPECT_EQ(fonte.Eventos, QStringList{QStringLiteral("sair-tef")});
    EXPECT_TRUE(modal->Messages().empty());
}

// For Elgin the repeating check asks the printer for its last error before it looks at the return
// code. A code other than 0 settles the matter, even when the call returned 1.
TEST_F(RepeticaoTest, ElginAsksForItsLastErrorFirstAndTrimsIt)
{
    TChecadorRetorno elgin(PerfilElgin(), fonte);
    fonte.CodigoUltimoErro = 5;
    fonte.TextoUltimoErro = QStringLiteral("   Papel no fim   ");
    TResultado resultado = Executar([&] { elgin.ChecarComRepeticao(QStringLiteral("Vender Item"), 1); });
    EXPECT_EQ(resultado.Mensagem, QStringLiteral("Papel no fim"));
    EXPECT_EQ(resultado.Codigo, 5);
    EXPECT_EQ(fonte.Eventos, QStringList{QStringLiteral("ultimo-erro")});

    fonte.Eventos.clear();
    // Code 0 means no last error, so the check goes on to the return code and -4 supplies the
    // message.
    fonte.CodigoUltimoErro = 0;
    resultado = Executar([&] { elgin.ChecarComRepeticao(QStringLiteral("Vender Item"), -4); });
    EXPECT_EQ(resultado.Mensagem, QStringLiteral("O arquivo de inicialização Elgin.ini não foi encontrado"));
    EXPECT_EQ(fonte.Eventos, QStringList{QStringLiteral("ultimo-erro")});

    fonte.Eventos.clear();
    // The same pending error is set for a Bematech checker, which passes because this maker is
    // judged by return code and status alone.
    fonte.CodigoUltimoErro = 5;
    TChecadorRetorno bematech(PerfilBematech(), fonte);
    EXPECT_FALSE(bematech.ChecarComRepeticao(QStringLiteral("Vender Item"), 1));
    EXPECT_EQ(fonte.Eventos, QStringList{QStringLiteral("status3")});
}

}  // namespace
