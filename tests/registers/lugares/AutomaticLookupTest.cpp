/*
 * Exercises the postal-code module's fallback to a web service: a code that is not in the database
 * is asked of a local HTTP server, and a sound answer is stored in ceps_ce, from which the
 * database makes the postal code itself. Setup scripts the replies and points the service address
 * at the server; teardown puts the former address back. The tests compare the recorded requests
 * with table counts to tell apart a look-up that was skipped, one that stored a row and one whose
 * answer was refused.
 */
#include "PlacesFixture.h"

#include "core/cep/LookupCEP.h"
#include "platform/rtl/Exception.h"
#include "registers/lugares/dmCEPs.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// The postal-code service on 127.0.0.1, answering with scripted replies.
class AutomaticLookupTest : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        Answer("01001000", R"({"cep": "01001-000", "logradouro": "avenida São João", "complemento": "lado ímpar",)"
                           R"( "bairro": "Sé", "localidade": "São Paulo", "uf": "SP", "ibge": "3550308"})");
        // The lower-case state and the blanks around the municipality code are deliberate: the
        // stored values are expected as "SP" and "3509502".
        Answer("13015000", R"({"cep": "13015-000", "logradouro": "Rua Avenida Nova", "bairro": "Centro",)"
                           R"( "localidade": "Campinas", "uf": "sp", "ibge": " 3509502 "})");
        // An empty district and a missing complement do not make an answer unsound; this one is
        // stored.
        Answer("60000000", R"({"cep": "60000-000", "logradouro": "Travessa Um", "bairro": "",)"
                           R"( "localidade": "Fortaleza", "uf": "CE", "ibge": "2304400"})");
        // The status is 200 here, so the refusal has to come from the body.
        Answer("99999999", R"({"erro": "true"})");
        Answer("11111111", R"({"cep": "11111-111", "logradouro": "Rua A", "uf": "SP", "ibge": "355030"})");
        Answer("22222222", R"({"cep": "22222-222", "logradouro": "Rua B", "uf": "XX", "ibge": "3304557"})");
        Answer("33333333", R"({"cep": "33333-333", "logradouro": "Rua C", "uf": "", "ibge": "3304557"})");
        Answer("44444444", QByteArray(R"({"cep": "44444-444", "logradouro": "Rua D", "uf": "RJ", "ibge": "3304557", "bairro": ")")
                               + QByteArray(80, 'B') + R"("})");
        Answer("66666666", R"({"cep": "66666-666", "logradouro": "Rua E", "bairro": "Centro", "localidade": "Rio",)"
                           R"( "uf": "RJ", "ibge": "3550308"})");  // São Paulo's municipality
        // The code begins with 33 like that of Rio de Janeiro state, so comparing the state prefix
        // would not refuse it; what is lacking is a CIDADE row.
        Answer("77777777", R"({"cep": "77777-777", "logradouro": "Rua F", "uf": "RJ", "ibge": "3300000"})");
        // ZZ is on file in REGIOES but has no ACODUF, so there is nothing to compare the
        // municipality with.
        Answer("88888888", R"({"cep": "88888-888", "logradouro": "Rua G", "uf": "ZZ", "ibge": "3304557"})");
        // "Rua " and 100 letters make a street of 104 characters.
        Answer("12121212", QByteArray(R"({"cep": "12121-212", "uf": "RJ", "ibge": "3304557", "logradouro": "Rua )")
                               + QByteArray(100, 'L') + R"("})");
        // This answer is sound and its district is new, so when the insert is made to fail, a
        // district left behind would show in the row count of BAIRRO.
        Answer("13131313", R"({"cep": "13131-313", "logradouro": "Rua H", "bairro": "Copacabana",)"
                           R"( "localidade": "Rio de Janeiro", "uf": "RJ", "ibge": "3304557"})");
        Answer("55555555", R"({"cep": "55555-555"})", 500);
        SetCepServiceBaseUrl(server_.BaseUrl());
    }

    void TearDown() override
    {
        SetCepServiceBaseUrl(defaultUrl_);
        PlacesFixture::TearDown();
    }

    // Registers the reply for one code under the path the module is expected to ask, for example
    // /ws/01001000/json. A code without a route, such as 00000000, gets a 404.
    void Answer(const char* cep, const QByteArray& body, int status = 200)
    {
        server_.Route("GET", "/ws/" + QByteArray(cep) + "/json", HttpScriptedReply{status, "application/json; charset=utf-8", body});
    }

    // The paths asked, in order.
    QStringList Requests() const
    {
        QStringList paths;
        for (const HttpCapturedRequest& request : server_.Requests())
            paths << QString::fromLatin1(request.Target);
        return paths;
    }

    // The table name is pasted into the SQL text, so it must be a plain identifier. The count is
    // read through the other station, not through the module under test.
    int Count(const char* table) const
    {
        return Scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

    // Initialised when the fixture is constructed, before SetUp changes the address, so it holds
    // the value that TearDown has to restore.
    QString defaultUrl_ = CepServiceBaseUrl();
    LoopbackHttpServer server_;
};

TEST_F(AutomaticLookupTest, OnlyEightDigitsWithTheSettingOnAreAsked)
{
    const int ceps = Count("ceps");
    TCEPS modulo;
    // "01001-00" and "0100100a" are eight characters long but not eight digits, so checking the
    // length alone would let them through.
    for (const char* cep : {"0100100", "010010000", "01001-000", "01001-00", "0100100a", ""}) {
        EXPECT_FALSE(modulo.OpenByKey(QString::fromLatin1(cep))) << cep;
        EXPECT_FALSE(modulo.Exists(QString::fromLatin1(cep))) << cep;
        EXPECT_FALSE(TCEPS::IsAvisoDesativado(QString::fromLatin1(cep))) << cep;
    }
    // 01001000 has a sound scripted reply, so with the setting off nothing but the setting can
    // stop this look-up.
    GetLocalConfig().WriteBool(QStringLiteral("Miscelaneas.consultar_cep_auto"), false);
    EXPECT_FALSE(modulo.OpenByKey(QStringLiteral("01001000")));
    // The server records requests for the whole test, so an empty list covers the malformed codes
    // above as well as the disabled look-up.
    EXPECT_EQ(Requests(), QStringList());
    EXPECT_EQ(Count("ceps_ce"), 0);
    EXPECT_EQ(Count("ceps"), ceps);

    // A code on file is not asked either.
    GetLocalConfig().WriteBool(QStringLiteral("Miscelaneas.consultar_cep_auto"), true);
    EXPECT_TRUE(modulo.OpenByKey(QStringLiteral("01310100")));
    EXPECT_EQ(Requests(), QStringList());
}

TEST_F(AutomaticLookupTest, KnownCodeIsStoredOnceAndThenFound)
{
    // Street words are shortened and put in upper case before storing: "Rua Avenida Nova" becomes
    // "R. AV. NOVA", both words replaced, while "Travessa" has no short form and stays whole.
    const struct {
        const char* cep;
        const char* logradouro;  // as stored
        const char* bairro;
        const char* cidade;
        const char* uf;
        const char* ibge;
    } cases[] = {
        {"01001000", "AV. SÃO JOÃO", "SÉ", "SÃO PAULO", "SP", "3550308"},
        {"13015000", "R. AV. NOVA", "CENTRO", "CAMPINAS", "SP", "3509502"},  // both words, any case
        {"60000000", "TRAVESSA UM", "", "FORTALEZA", "CE", "2304400"},
    };
    TCEPS modulo;
    // Grows by one per code, so a look-up that stored two rows or none would break the count at
    // once.
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cep);
        const QString cep = QString::fromLatin1(c.cep);
        ASSERT_TRUE(modulo.OpenByKey(cep));
        ++stored;
        EXPECT_EQ(Count("ceps_ce"), stored);
        const QString where = QStringLiteral(" from ceps_ce where acep = '%1'").arg(cep);
        EXPECT_EQ(Scalar(QStringLiteral("select alogradouro") + where).toString(), QString::fromUtf8(c.logradouro));
        EXPECT_EQ(Scalar(QStringLiteral("select auf") + where).toString(), QString::fromLatin1(c.uf));
        EXPECT_EQ(Scalar(QStringLiteral("select cod_municipio") + where).toString(), QString::fromLatin1(c.ibge));
        // A code that comes from the service starts with its warning still enabled.
        EXPECT_EQ(Scalar(QStringLiteral("select aviso_desativado") + where).toString(), QStringLiteral("F"));
        // The database made the postal code of it.
        EXPECT_EQ(modulo.GetEndereco(), QString::fromUtf8(c.logradouro));
        EXPECT_EQ(modulo.GetBairro(), QString::fromUtf8(c.bairro));
        EXPECT_EQ(modulo.GetCidade(), QString::fromUtf8(c.cidade));
        EXPECT_EQ(modulo.GetCodIBGE(), QString::fromLatin1(c.ibge));
        EXPECT_EQ(modulo.GetUF(), QString::fromLatin1(c.uf));
    }
    EXPECT_EQ(Scalar(QStringLiteral("select acomplement from ceps_ce where acep = '01001000'")).toString(),
              QStringLiteral("LADO ÍMPAR"));
    // A second district of the same name and city is not made.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from bairro where bairro_descricao = 'CENTRO'")).toInt(), 1);

    // Found on file from now on: no second request.
    const int requests = Requests().size();
    EXPECT_TRUE(modulo.OpenByKey(QStringLiteral("01001000")));
    EXPECT_EQ(Requests().size(), requests);
}

TEST_F(AutomaticLookupTest, UnsoundOrMissingAnswersStoreNothing)
{
    const char* cases[] = {
        "99999999",  // "erro"
        "55555555",  // status 500
        "00000000",  // 404
        "11111111",  // a municipality code of 6 digits
        "22222222",  // a state not on file
        "33333333",  // no state
        "66666666",  // a municipality of another state
        "77777777",  // a municipality not on file
        "88888888",  // a state without its code
        "44444444",  // a district wider than its column
        "12121212",  // a street wider than its column
    };
    const int ceps = Count("ceps");
    const int bairros = Count("bairro");
    TCEPS modulo;
    for (const char* cep : cases) {
        EXPECT_FALSE(modulo.OpenByKey(QString::fromLatin1(cep))) << cep;
        // A refused answer leaves the data set open, unlike a database error, which leaves it
        // closed.
        EXPECT_TRUE(modulo.GetDataSet().Active()) << cep;
    }
    // Each of the eleven codes is asked exactly once: the refusal comes after the request, and a
    // bad answer is not retried.
    EXPECT_EQ(Requests().size(), std::size(cases));
    EXPECT_EQ(Count("ceps_ce"), 0);
    EXPECT_EQ(Count("ceps"), ceps);
    EXPECT_EQ(Count("bairro"), bairros);

    // A service out of reach is no answer either.
    SetCepServiceBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackClosedPort()));
    // The same code would be answered by the scripted server, so this false is due to the closed
    // port.
    EXPECT_FALSE(modulo.OpenByKey(QStringLiteral("01001000")));
    EXPECT_EQ(Count("ceps_ce"), 0);
}

TEST_F(AutomaticLookupTest, FailedInsertLeavesTheModuleClosedAndNothingStored)
{
    const int ceps = Count("ceps");
    const int bairros = Count("bairro");
    // The database refuses this code's row.
    OtherStationRun(*database_, QStringLiteral("create exception E_CEP_RECUSADO 'CEP recusado'; commit;"));
    // The terminator is switched to ^ while the trigger is defined, because the semicolons inside
    // its body would otherwise end the statement early. Other codes pass the trigger untouched.
    OtherStationRun(*database_, QStringLiteral("set term ^ ; create trigger CEPS_CE_RECUSA for CEPS_CE active before insert position 0 as "
                        "begin if (new.ACEP = '13131313') then exception E_CEP_RECUSADO; end^ set term ; ^ commit;"));
    TCEPS modulo;
    // A refused insert reaches the caller as an exception instead of the plain false given for an
    // unsound answer, so the two cases can be told apart.
    EXPECT_THROW(modulo.OpenByKey(QStringLiteral("13131313")), Exception);
    EXPECT_FALSE(modulo.GetDataSet().Active());
    EXPECT_EQ(Count("ceps_ce"), 0);
    EXPECT_EQ(Count("ceps"), ceps);
    // The answer names a district that is not on file, so an unchanged count shows that none was
    // left behind by the failed insert.
    EXPECT_EQ(Count("bairro"), bairros);
    // The shared transaction was not touched and still works.
    EXPECT_TRUE(modulo.OpenByKey(QStringLiteral("01310100")));
}

}  // namespace
