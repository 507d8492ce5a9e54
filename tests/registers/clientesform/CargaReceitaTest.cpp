/*
 * Fills a client record from a company registry reply, with real HTTP requests to a loopback
 * server. A test sets a route, then Carregar builds the HTTP client and the loader and runs them
 * on the in-memory record. City codes come from the database rows seeded by the base fixture. A
 * success fills the record and leaves it in edit; the other outcomes show one message box and
 * leave the record as it was.
 */
#include "registers/clientesform/CargaReceita.h"
#include "remote/receita/ConsultaCNPJ.h"
#include "tests/registers/clientesform/ClientesFormFixture.h"
#include "tests/registers/clientesform/MemDataSet.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// Digits only, while the first test passes a punctuated CNPJ: the route matches only if the
// punctuation is dropped before the request.
const QByteArray kCaminho = "/v1/cnpj/11222333000181";

QByteArray Resposta(const QByteArray& situacao, const QByteArray& municipio, const QByteArray& uf)
{
    const QByteArray nome(70, 'N');  // wider than ANOME (60)
    // The arguments go into the JSON unescaped, so they must hold no quotes or backslashes.
    // Padding, "S/N" and the punctuated postal code are there to be normalised by the loader.
    return R"({"status": "OK", "cnpj": "11.222.333/0001-81", "nome": ")" + nome +
           R"(", "fantasia": " PECAS BH ", "logradouro": "RUA DOS MECANICOS DE MINAS GERAIS E DO BRASIL INTEIRO",
           "numero": "S/N", "complemento": "GALPAO 3", "cep": "30.110-001", "bairro": "CENTRO",
           "municipio": ")" + municipio + R"(", "uf": ")" + uf + R"(", "situacao": ")" + situacao + R"("})";
}

class CargaReceitaTest : public ClientesFormFixture {
protected:
    // Post leaves the record in browse state with a known name, so a later change of state or
    // value shows that the loader touched it.
    void SetUp() override
    {
        ClientesFormFixture::SetUp();
        cliente_.Append();
        cliente_.FieldByName(QStringLiteral("ANOME")).SetAsString(QStringLiteral("ANTES"));
        cliente_.FieldByName(QStringLiteral("ATIPO")).SetAsString(QStringLiteral("J"));
        cliente_.Post();
    }

    // The lambda holds its own copy of the HTTP client, and both objects live for this one call.
    bool Carregar(bool pessoa, const QString& cnpj, int timeoutMs = 3000)
    {
        TConsultaCNPJ consulta(server_.BaseUrl() + QStringLiteral("/v1"), timeoutMs);
        TCargaReceita carga(cliente_, [consulta](const QString& c) { return consulta.Consultar(c); });
        return carga.Carregar(pessoa, cnpj);
    }
    QString Campo(const char* nome) { return cliente_.FieldByName(QLatin1String(nome)).AsString(); }

    LoopbackHttpServer server_;
    TMemDataSet cliente_{ColunasCliente()};
};

TEST_F(CargaReceitaTest, ActiveCompanyFillsTheTenFieldsCutToTheirColumns)
{
    // Mixed-case "Ativa" must count as active, and "mg" must be stored as "MG".
    server_.Route("GET", kCaminho, {200, "application/json", Resposta("Ativa", "BELO HORIZONTE", "mg")});
    ASSERT_TRUE(Carregar(false, QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(seam_->Messages().empty());
    EXPECT_EQ(Campo("ACGC"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Campo("ANOME"), QString(60, u'N'));
    EXPECT_EQ(Campo("AAPELIDO"), QStringLiteral("PECAS BH"));
    EXPECT_EQ(Campo("ACEP"), QStringLiteral("30110001"));
    // The street has 53 characters and the column takes 50, which cuts "INTEIRO" to "INTE".
    EXPECT_EQ(Campo("AENDERECO"), QStringLiteral("RUA DOS MECANICOS DE MINAS GERAIS E DO BRASIL INTE"));
    EXPECT_EQ(Campo("AENDERECO").size(), 50);
    // "S/N" is not a number and ends up as 0.
    EXPECT_EQ(cliente_.FieldByName(QStringLiteral("NNUMERO")).AsInteger(), 0);
    EXPECT_EQ(Campo("ABAIRRO"), QStringLiteral("CENTRO"));
    EXPECT_EQ(Campo("APONTO_REFERENCIA"), QStringLiteral("GALPAO 3"));
    // The reply carries no city code; this one belongs to the seeded BELO HORIZONTE row.
    EXPECT_EQ(Campo("COD_MUNICIPIO"), QStringLiteral("3106200"));
    EXPECT_EQ(Campo("AUF"), QStringLiteral("MG"));
    // The loader does not post, so saving or cancelling is left to its caller.
    EXPECT_EQ(cliente_.State(), TDataSetState::dsEdit);
}

TEST_F(CargaReceitaTest, EveryOtherOutcomeIsToldAndChangesNothing)
{
    // This server route never answers. It has its own CNPJ because the loop keeps replacing the
    // reply on the shared path.
    server_.Route("GET", "/v1/cnpj/11444777000161", HttpScriptedReply{.Silent = true});
    struct Caso {
        const char* nome;
        bool pessoa;
        QString cnpj;
        HttpScriptedReply resposta;
        QString texto;  // exact, or the start of the text for network failures
        QMessageBox::Icon icone;
        bool inicio;
    };
    const QString cnpj = QStringLiteral("11222333000181");
    // The person case has a valid CNPJ and a good reply waiting, so only its flag can stop it. The
    // invalid number differs from the good one in the last check digit, 0 instead of 1. CONTAGEM
    // is deliberately absent from the seeded cities.
    const Caso casos[] = {
        {"person", true, cnpj, {200, "application/json", Resposta("ATIVA", "BELO HORIZONTE", "MG")},
         QStringLiteral("Atenção! A Receita federal desativou este serviço. Consequentemente, não é possível realizar "
                        "a consulta de CPF por este canal"),
         QMessageBox::Information, false},
        {"blank", false, QStringLiteral("  "), {}, QStringLiteral("Informe um CNPJ válido e tente novamente"),
         QMessageBox::Information, false},
        {"invalid", false, QStringLiteral("11222333000180"), {}, QStringLiteral("O CNPJ informado é inválido"),
         QMessageBox::Critical, false},
        {"inactive", false, cnpj, {200, "application/json", Resposta("BAIXADA", "BELO HORIZONTE", "MG")},
         QStringLiteral("Empresa inativa"), QMessageBox::Warning, false},
        {"city not on file", false, cnpj, {200, "application/json", Resposta("ATIVA", "CONTAGEM", "MG")},
         QStringLiteral("Cidade não localizada: CONTAGEM-MG"), QMessageBox::Warning, false},
        {"server error", false, cnpj, {500, "text/plain", "boom"}, QString(), QMessageBox::Critical, true},
        {"too many", false, cnpj, {429, "application/json", "{}"}, QString(), QMessageBox::Critical, true},
        {"malformed", false, cnpj, {200, "application/json", "{nao"}, QString(), QMessageBox::Critical, true},
        {"time-out", false, QStringLiteral("11444777000161"), {}, QString(), QMessageBox::Critical, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // With a zero status the earlier route simply stays in place.
        if (caso.resposta.Status)
            server_.Route("GET", kCaminho, caso.resposta);
        TModalSeamScope seam;
        // Drops requests of earlier cases, so the emptiness check below speaks for this case
        // alone.
        server_.ClearRequests();
        // The shorter limit ends the silent case after about a second instead of three.
        EXPECT_FALSE(Carregar(caso.pessoa, caso.cnpj, 1000));
        ASSERT_EQ(seam->Messages().size(), 1u);
        const TMessageRequest& box = seam->Messages()[0];
        // Failures of the service are held only to a text that is not blank; the others must match
        // word for word.
        if (caso.inicio)
            EXPECT_FALSE(box.Text.trimmed().isEmpty());
        else
            EXPECT_EQ(box.Text, caso.texto);
        EXPECT_EQ(box.Icon, caso.icone);
        // These three are settled before any request leaves the program.
        if (QString(caso.nome) == QStringLiteral("blank") || QString(caso.nome) == QStringLiteral("invalid")
            || QString(caso.nome) == QStringLiteral("person"))
            EXPECT_TRUE(server_.Requests().isEmpty());
        // Browse state shows that no edit was left open, and ACGC is still null because SetUp
        // never fills it.
        EXPECT_EQ(cliente_.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Campo("ANOME"), QStringLiteral("ANTES"));
        EXPECT_TRUE(cliente_.FieldByName(QStringLiteral("ACGC")).IsNull());
    }
}

}  // namespace
