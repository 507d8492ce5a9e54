/*
 * Checks the company look-up of TConsultaCNPJ against a loopback server: the address asked, the
 * way the JSON answer becomes a TDadosCNPJ, and the exception and message that each kind of
 * failure gives. Serve scripts the reply for one fixed number, and Client builds a look-up that
 * points at the server; the reply must be set before Consultar runs. The number is checked before
 * anything is sent, so a refused one leaves the server's request list empty. The last test takes
 * the address from an ini file instead of passing it in.
 */
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "platform/net/NetError.h"
#include "remote/receita/ConsultaCNPJ.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Several values need work before they are stored: the name has blanks around it, the number and
// postcode carry punctuation, and "numero" is text although the field it fills is a number.
const QByteArray kAtiva = R"({
  "status": "OK", "ultima_atualizacao": "2026-11-30T10:00:00.000Z", "cnpj": "11.222.333/0001-81",
  "tipo": "MATRIZ", "porte": "MICRO EMPRESA", "nome": " AUTO PEÇAS SÃO JOÃO LTDA ", "fantasia": "PEÇAS JOÃO",
  "abertura": "01/02/2003", "atividade_principal": [{"code": "45.30-7-03", "text": "Comércio de peças"}],
  "natureza_juridica": "206-2 - Sociedade Empresária Limitada", "logradouro": "R DAS OFICINAS",
  "numero": "1250", "complemento": "LOJA 2", "cep": "01.234-567", "bairro": "VILA MECÂNICA",
  "municipio": "SÃO PAULO", "uf": "SP", "email": "contato@pecasjoao.com.br",
  "telefone": "(11) 2222-3333 / (11) 98888-7777", "situacao": "ATIVA", "data_situacao": "01/02/2003",
  "capital_social": "10000.00"
})";

// Inserts both values without escaping, so they must not hold quotes or backslashes. The number
// comes without punctuation here and the state in lower case, unlike in kAtiva.
QByteArray Answer(const QByteArray& situacao, const QByteArray& numero)
{
    return R"({"status": "OK", "cnpj": "11222333000181", "nome": "OFICINA X", "situacao": ")" + situacao +
           R"(", "numero": ")" + numero + R"(", "uf": "mg", "municipio": "BELO HORIZONTE"})";
}

class ConsultaCNPJTest : public ::testing::Test {
protected:
    // The route has the bare 14 digits, so a request that kept the punctuation would not match it.
    // Calling this again replaces the earlier reply.
    void Serve(const HttpScriptedReply& reply) { server_.Route("GET", "/v1/cnpj/11222333000181", reply); }
    TConsultaCNPJ Client(int timeoutMs = TConsultaCNPJ::DefaultTimeoutMs) const
    {
        // The address ends in a slash on purpose: the request must still read "/v1/cnpj/", with no
        // doubled slash.
        return TConsultaCNPJ(server_.BaseUrl() + QStringLiteral("/v1/"), timeoutMs);
    }

    LoopbackHttpServer server_;
};

TEST_F(ConsultaCNPJTest, ActiveCompanyGivesEveryField)
{
    Serve({200, "application/json; charset=utf-8", kAtiva});
    const TDadosCNPJ dados = Client().Consultar(QStringLiteral("11.222.333/0001-81"));

    // A fatal check, because at(0) needs an element.
    ASSERT_EQ(server_.Requests().size(), 1);
    EXPECT_EQ(server_.Requests().at(0).Target, QByteArray("/v1/cnpj/11222333000181"));
    EXPECT_EQ(dados.Cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(dados.Situacao, QStringLiteral("ATIVA"));
    EXPECT_TRUE(dados.Ativa);
    // The blanks at both ends are trimmed; those inside the name stay.
    EXPECT_EQ(dados.RazaoSocial, QStringLiteral("AUTO PEÇAS SÃO JOÃO LTDA"));
    EXPECT_EQ(dados.Fantasia, QStringLiteral("PEÇAS JOÃO"));
    // "01.234-567" loses its punctuation and stays text, which keeps the leading zero.
    EXPECT_EQ(dados.Cep, QStringLiteral("01234567"));
    EXPECT_EQ(dados.Logradouro, QStringLiteral("R DAS OFICINAS"));
    EXPECT_EQ(dados.Numero, 1250);
    EXPECT_EQ(dados.Complemento, QStringLiteral("LOJA 2"));
    EXPECT_EQ(dados.Bairro, QStringLiteral("VILA MECÂNICA"));
    EXPECT_EQ(dados.Cidade, QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(dados.UF, QStringLiteral("SP"));
    // Two telephones in one field are passed on as they came, not split.
    EXPECT_EQ(dados.Telefone, QStringLiteral("(11) 2222-3333 / (11) 98888-7777"));
    EXPECT_EQ(dados.Email, QStringLiteral("contato@pecasjoao.com.br"));
}

TEST_F(ConsultaCNPJTest, SituationAndNumberAsTheRegistryWritesThem)
{
    struct Case {
        QByteArray situacao, numero;
        bool ativa;
        int numeroEsperado;
    };
    // The number counts when the whole text, without the blanks around it, is an integer that is
    // not negative and fits an int: " 45 " gives 45, while "12A" gives 0 and not 12. "-3" gives 0,
    // and so does 99999999999, which is beyond the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"ATIVA", "S/N", true, 0},      {"Ativa", " 45 ", true, 45}, {"ativa", "12A", true, 0},
        {"BAIXADA", "7", false, 7},     {"INAPTA", "", false, 0},    {"SUSPENSA", "KM 5", false, 0},
        {"NULA", "-3", false, 0},       {"", "99999999999", false, 0},
    };
    for (const Case& c : cases) {
        Serve({200, "application/json", Answer(c.situacao, c.numero)});
        const TDadosCNPJ dados = Client().Consultar(QStringLiteral("11222333000181"));
        // The situation is kept in the letter case it came in, while Ativa ignores case: "Ativa"
        // and "ativa" both count as active, and an empty situation does not.
        EXPECT_EQ(dados.Situacao, QString::fromUtf8(c.situacao)) << c.situacao.constData();
        EXPECT_EQ(dados.Ativa, c.ativa) << c.situacao.constData();
        EXPECT_EQ(dados.Numero, c.numeroEsperado) << c.numero.constData();
        EXPECT_EQ(dados.UF, QStringLiteral("MG"));
    }
}

TEST_F(ConsultaCNPJTest, BlankOrInvalidCnpjAsksNothing)
{
    const QString blank = QStringLiteral("Informe um CNPJ válido e tente novamente");
    const QString invalid = QStringLiteral("O CNPJ informado é inválido");
    // Several refused texts contain the 14 valid digits along with something else, such as
    // "../../" or "?x=1". Stripping everything but digits would let them pass, so the form is
    // checked as well. A number with letters has a message of its own, since the service takes
    // digits alone.
    const std::pair<QString, QString> cases[] = {
        {QString(), blank},
        {QStringLiteral("   "), blank},
        {QStringLiteral("11222333000180"), invalid},      // wrong check digit
        {QStringLiteral("1122233300018"), invalid},       // 13 digits
        {QStringLiteral("112223330001811"), invalid},     // 15 digits
        {QStringLiteral("../../11222333000181"), invalid},
        {QStringLiteral("11222333000181?x=1"), invalid},
        {QStringLiteral("11 222 333 0001 81"), invalid},
        {QStringLiteral("11.222.333/0001-81/.."), invalid},
        {QStringLiteral("529.982.247-25"), invalid},      // a person's CPF
        {QStringLiteral("12ABC34501DE35"), QStringLiteral("A consulta à Receita Federal aceita apenas CNPJ de 14 "
                                                          "dígitos numéricos")},
    };
    // A good answer is ready, so a number let through by mistake would return data and reach
    // ADD_FAILURE instead of failing for another reason.
    Serve({200, "application/json", kAtiva});
    for (const auto& [cnpj, message] : cases) {
        try {
            Client().Consultar(cnpj);
            ADD_FAILURE() << "no error for " << cnpj.toStdString();
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), message) << cnpj.toStdString();
        }
    }
    EXPECT_TRUE(server_.Requests().isEmpty());
}

TEST_F(ConsultaCNPJTest, FailedAnswersRaiseAClearMessage)
{
    struct Case {
        const char* name;
        HttpScriptedReply reply;
        QString message;
    };
    // Known statuses such as 404, 429 and 500 have fixed texts, and the 429 ignores the message in
    // its body. An answer of status "ERROR" passes the service's message on, even with HTTP 400,
    // with its white space tidied: "  CNPJ\n inválido " becomes "CNPJ inválido". An answer about a
    // company other than the one asked counts as invalid, like broken JSON.
    const Case cases[] = {
        {"404", {404, "text/html", "<h1>Not Found</h1>"},
         QStringLiteral("O serviço de consulta de CNPJ não encontrou o CNPJ 11.222.333/0001-81 (erro 404). Confira o "
                        "CNPJ e o endereço do serviço nas configurações.")},
        {"429", {429, "application/json", R"({"status": "ERROR", "message": "Too many requests"})"},
         QStringLiteral("O serviço de consulta de CNPJ recusou a consulta por excesso de consultas seguidas (limite "
                        "de uso do serviço). Aguarde um minuto e tente novamente.")},
        {"500", {500, "text/html", "<html>Internal Server Error</html>"},
         QStringLiteral("O serviço de consulta de CNPJ está com problemas (erro 500). Tente novamente mais tarde.")},
        {"403", {403, "", ""}, QStringLiteral("O serviço de consulta de CNPJ recusou a consulta (erro 403).")},
        {"malformed", {200, "application/json", R"({"status": "OK", "nome": "OFICINA)"},
         QStringLiteral("O serviço de consulta de CNPJ deu uma resposta inválida. Tente novamente mais tarde.")},
        {"not an object", {200, "application/json", "[]"},
         QStringLiteral("O serviço de consulta de CNPJ deu uma resposta inválida. Tente novamente mais tarde.")},
        {"empty", {200, "application/json", ""},
         QStringLiteral("O serviço de consulta de CNPJ deu uma resposta inválida. Tente novamente mais tarde.")},
        {"no status", {200, "application/json", R"({"nome": "OFICINA X", "situacao": "ATIVA"})"},
         QStringLiteral("O serviço de consulta de CNPJ deu uma resposta inválida. Tente novamente mais tarde.")},
        {"another company", {200, "application/json", R"({"status": "OK", "cnpj": "11.444.777/0001-61"})"},
         QStringLiteral("O serviço de consulta de CNPJ deu uma resposta inválida. Tente novamente mais tarde.")},
        {"service error", {200, "application/json", R"({"status": "ERROR", "message": "CNPJ rejeitado pela Receita Federal"})"},
         QStringLiteral("O serviço de consulta de CNPJ recusou a consulta: CNPJ rejeitado pela Receita Federal")},
        {"service error 400", {400, "application/json", R"({"status": "ERROR", "message": "  CNPJ\n inválido "})"},
         QStringLiteral("O serviço de consulta de CNPJ recusou a consulta: CNPJ inválido")},
        {"service error bare", {200, "application/json", R"({"status": "ERROR"})"},
         QStringLiteral("O serviço de consulta de CNPJ recusou a consulta.")},
    };
    for (const Case& c : cases) {
        Serve(c.reply);
        try {
            Client().Consultar(QStringLiteral("11222333000181"));
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const ENetError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
            // The catch would also take a class derived from ENetError; comparing the name pins
            // the exact type.
            EXPECT_STREQ(e.ClassName(), "ENetError") << c.name;
        }
    }
    // One request for each case: a failed look-up is not tried again, not even after a 429 or a
    // 500.
    EXPECT_EQ(server_.Requests().size(), int(std::size(cases)));
}

TEST_F(ConsultaCNPJTest, SlowServiceTimesOut)
{
    server_.Route("GET", "/v1/cnpj/11222333000181", HttpScriptedReply{.Silent = true});
    try {
        // One second instead of the default keeps the test short.
        Client(1000).Consultar(QStringLiteral("11222333000181"));
        ADD_FAILURE() << "the slow answer was taken";
    } catch (const ENetError& e) {
        EXPECT_STREQ(e.ClassName(), "ENetError");
        // Failures in transport start with this sentence and then give the cause, unlike the
        // answers that the service itself sends.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não foi possível consultar o CNPJ na Receita Federal. ")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("não respondeu a tempo"))) << e.Message().toStdString();
    }
}

TEST_F(ConsultaCNPJTest, UnreachableServiceRaises)
{
    // This address has no slash at its end, the other form that callers may pass.
    const TConsultaCNPJ client(QStringLiteral("http://127.0.0.1:%1/v1").arg(LoopbackClosedPort()));
    try {
        client.Consultar(QStringLiteral("11222333000181"));
        ADD_FAILURE() << "no error from a closed port";
    } catch (const ENetUnreachable& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não foi possível consultar o CNPJ na Receita Federal. ")))
            << e.Message().toStdString();
    }
}

TEST_F(ConsultaCNPJTest, BaseAddressComesFromTheStationSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("vd_config.ini"));
    // The file is closed when the lambda ends, so the content is on disk before TLocalConfig reads
    // it. Truncate drops the section written by the call before.
    auto write = [&](const QByteArray& content) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };

    // Without the section, the public service and a timeout of 10000 ms apply. The values are just
    // read here, and no request goes out.
    write("[Data Location]\nservername=localhost\n");
    EXPECT_EQ(TConsultaCNPJ::FromLocalConfig(TLocalConfig(ini)).BaseUrl(), QStringLiteral("https://receitaws.com.br/v1"));
    EXPECT_EQ(TConsultaCNPJ::FromLocalConfig(TLocalConfig(ini)).TimeoutMs(), 10000);

    // An empty URL counts as a missing one, not as an empty address.
    write("[ConsultaCNPJ]\nURL=\n");
    EXPECT_EQ(TConsultaCNPJ::FromLocalConfig(TLocalConfig(ini)).BaseUrl(), QStringLiteral("https://receitaws.com.br/v1"));

    write("[ConsultaCNPJ]\nURL=" + server_.BaseUrl().toUtf8() + "/v1\n");
    Serve({200, "application/json", kAtiva});
    const TDadosCNPJ dados = TConsultaCNPJ::FromLocalConfig(TLocalConfig(ini)).Consultar(QStringLiteral("11222333000181"));
    EXPECT_EQ(dados.RazaoSocial, QStringLiteral("AUTO PEÇAS SÃO JOÃO LTDA"));
    // The request arrived at the loopback server, so the address in the file was the one used.
    EXPECT_EQ(server_.Requests().size(), 1);
}

}  // namespace
