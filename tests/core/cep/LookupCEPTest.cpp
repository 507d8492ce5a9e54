/*
 * Drives LookupCEP against a local HTTP server with scripted answers. SetUp registers the answers
 * and points the service address at that server, and TearDown puts the address back. The tests
 * separate three outcomes: an address object, a null pointer for an unknown or malformed code, and
 * an exception when the service cannot be reached.
 */
#include "core/cep/LookupCEP.h"
#include "platform/net/NetError.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

namespace {

class LookupCEPTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Answer("01001000", R"({"cep": "01001-000", "logradouro": "Praça da Sé", "complemento": "lado ímpar",)"
                           R"( "bairro": "Sé", "localidade": "São Paulo", "uf": "SP", "ibge": "3550308"})");
        Answer("99999999", R"({"erro": "true"})");
        Answer("12345678", R"({"logradouro": "Rua Sem Bairro", "uf": "MG"})");
        SetCepServiceBaseUrl(server_.BaseUrl());
    }

    // The address outlives the fixture, so without this later lookups would go to a server that is
    // gone.
    void TearDown() override { SetCepServiceBaseUrl(defaultUrl_); }

    // Replies are always status 200, so for the "erro" answer only the body tells that the code is
    // unknown.
    void Answer(const char* cep, const QByteArray& body)
    {
        server_.Route("GET", "/ws/" + QByteArray(cep) + "/json", HttpScriptedReply{200, "application/json; charset=utf-8", body});
    }

    bool AnyRequestMade() const { return !server_.Requests().isEmpty(); }

    // Member initialisers run before SetUp, so this captures the address before it is replaced.
    QString defaultUrl_ = CepServiceBaseUrl();
    LoopbackHttpServer server_;
};

TEST_F(LookupCEPTest, KnownCodeFillsTheAddress)
{
    const ICepInfoPtr info = LookupCEP(QStringLiteral("01001000"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Cep(), QStringLiteral("01001000"));
    EXPECT_EQ(info->Logradouro(), QStringLiteral("Praça da Sé"));
    EXPECT_EQ(info->Complemento(), QStringLiteral("lado ímpar"));
    EXPECT_EQ(info->Bairro(), QStringLiteral("Sé"));
    EXPECT_EQ(info->Localidade(), QStringLiteral("São Paulo"));
    EXPECT_EQ(info->UF(), QStringLiteral("SP"));
    EXPECT_EQ(info->Ibge(), QStringLiteral("3550308"));

    // Fields absent from the answer stay empty and do not make the lookup fail.
    const ICepInfoPtr partial = LookupCEP(QStringLiteral("12345678"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Logradouro(), QStringLiteral("Rua Sem Bairro"));
    EXPECT_TRUE(partial->Bairro().isEmpty());
    EXPECT_EQ(partial->UF(), QStringLiteral("MG"));
}

TEST_F(LookupCEPTest, UnknownCodeGivesNothing)
{
    EXPECT_EQ(LookupCEP(QStringLiteral("99999999")), nullptr);  // answer with "erro"
    EXPECT_EQ(LookupCEP(QStringLiteral("00000000")), nullptr);  // 404
}

TEST_F(LookupCEPTest, AnythingButEightDigitsMakesNoRequest)
{
    // Several of these have exactly eight characters, so a length check is not enough. The last
    // holds eight Arabic-Indic digits, which Unicode digit tests accept but the lookup must not.
    for (const QString& cep : {QString(), QStringLiteral("0100100"), QStringLiteral("010010000"),
                               QStringLiteral("01001-00"), QStringLiteral("../../x1"), QStringLiteral("0100100a"),
                               QStringLiteral("01001000?"), QStringLiteral("٠١٠٠١٠٠٠")}) {
        EXPECT_EQ(LookupCEP(cep), nullptr) << cep.toStdString();
    }
    EXPECT_FALSE(AnyRequestMade());
}

TEST_F(LookupCEPTest, UnreachableServiceRaises)
{
    // Nothing listens on this port, so the connection fails; the caller gets an exception,
    // distinct from the null of an unknown code.
    SetCepServiceBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackClosedPort()));
    EXPECT_THROW(LookupCEP(QStringLiteral("01001000")), ENetError);
}

}  // namespace
