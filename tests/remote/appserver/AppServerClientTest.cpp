/*
 * Runs TVdAppServerClient against a scripted HTTP server in the test process and checks both ends
 * of an exchange: the request the server captured, and the TEstoqueSimplificado or exception the
 * caller got. The fixture makes settings that point at this server and hooks an in-memory appender
 * to the program logger, so that logged text can be checked too. A test sets its routes first,
 * then builds a client from the settings and calls GetEstoque. The server is new for each test,
 * while the appender lives as long as the process and is emptied in SetUp.
 */
#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "core/logger/Appender.h"
#include "core/logger/Logger.h"
#include "platform/net/NetError.h"
#include "remote/appserver/VdAppServerClient.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>


namespace {

// The path asked for the code ABC under the default API version. A lower-case "abc" ends up here
// as well, because the client upper-cases the code.
const QByteArray kPath = "/api/v1/lojas/1/estoque/ABC";

// Every message the program logger passes, at every level.
class TMemoryAppender : public TCustomAppender {
public:
    // There is nothing to configure: SetUp sets the threshold directly.
    void Configure(const IConfigurationPtr&) override {}
    // Hands out a copy taken under the lock, so the caller can go through it while other threads
    // go on logging.
    QStringList Messages() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return messages_;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        messages_.clear();
    }

protected:
    void Append(const ILoggingEvent& event) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        messages_ << event.GetMessage();
    }

private:
    // Mutable so that the const Messages() can lock it.
    mutable std::mutex mutex_;
    QStringList messages_;
};

class AppServerClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logger keeps its appenders for the process: one for the whole executable.
        static const std::shared_ptr<TMemoryAppender> shared = [] {
            // Runs once, at the first SetUp. Without the static, each test would add one more
            // appender to the logger, which never gives them back here.
            auto appender = std::make_shared<TMemoryAppender>();
            appender->SetThreshold(TLogLevel::All);
            GetLogger()->GetAppenders().Add(appender);
            return appender;
        }();
        appender_ = shared;
        // Messages of earlier tests must go, or a check that some text is absent from the log
        // would also judge what another test wrote.
        appender_->Clear();
        // Read before the level is changed, so that TearDown can restore it for the rest of the
        // executable.
        previousLevel_ = GetLogger()->GetLevel();
        GetLogger()->SetLevel(TLogLevel::All);
    }

    void TearDown() override { GetLogger()->SetLevel(previousLevel_); }

    // Builds a new configuration on each call, so a test can change or remove keys without
    // touching another client's settings. The upper case of "BASIC" matters:
    // BasicAuthOnlyWhenAsked shows that "basic" sends no login.
    IConfigurationPtr Settings(const QString& endPoint) const
    {
        IConfigurationPtr settings = TConfiguration::Create();
        settings->SetString(QStringLiteral("server.end_point"), endPoint);
        settings->SetBoolean(QStringLiteral("ssl.enabled"), false);
        settings->SetString(QStringLiteral("webserver.auth.type"), QStringLiteral("BASIC"));
        settings->SetString(QStringLiteral("webserver.auth.username"), QStringLiteral("loja2"));
        settings->SetString(QStringLiteral("webserver.auth.password"), QStringLiteral("s3gr3d0"));
        return settings;
    }

    // The error text of one GetEstoque that must fail.
    static QString Failure(TVdAppServerClient& client, const QString& codigo = QStringLiteral("abc"))
    {
        TEstoqueSimplificado estoque;
        try {
            client.GetEstoque(codigo, QString(), estoque);
        } catch (const Exception& e) {
            // Exceptions of other types are not caught here; they reach GoogleTest, which fails
            // the test.
            return e.Message();
        }
        // ADD_FAILURE records the failure and goes on, so a value must still be returned.
        ADD_FAILURE() << "GetEstoque did not fail";
        return QString();
    }

    std::shared_ptr<TMemoryAppender> appender_;
    TLogLevel previousLevel_ = TLogLevel::Off;
    LoopbackHttpServer server_;
};

TEST_F(AppServerClientTest, AsksTheStoreAndReadsItsAnswer)
{
    // "ab/ç" is upper-cased to "AB/Ç" and then percent-encoded: the slash becomes %2F, so it stays
    // inside one path segment, and Ç becomes its two UTF-8 bytes, %C3%87.
    server_.Route("GET", "/api/v2/lojas/1/estoque/AB%2F%C3%87",
                  {200, "application/json",
                   R"({"code": "000", "data": {"precoVendaVarejoAP": 12.5, "dtUltAtlzPreco": "2026-03-05T14:30:15.123Z",
                       "dtUltCompra": "2026-02-01", "disp": 5, "reser": 1.5, "bloq": 2}})"});
    // The slash at the end of the address must not be doubled when the path is joined to it; the
    // route above has a single one.
    IConfigurationPtr settings = Settings(server_.BaseUrl() + "/");
    settings->SetString(QStringLiteral("server.api_version"), QStringLiteral("v2"));
    TVdAppServerClient client(settings);
    TEstoqueSimplificado estoque;
    client.GetEstoque(QStringLiteral("ab/ç"), QStringLiteral("F"), estoque);

    // A fatal check, because first() on an empty list is not allowed.
    ASSERT_EQ(server_.Requests().size(), 1);
    const HttpCapturedRequest request = server_.Requests().first();
    EXPECT_EQ(request.Method, "GET");
    EXPECT_EQ(request.Path, "/api/v2/lojas/1/estoque/AB%2F%C3%87");
    EXPECT_EQ(request.Query, "tipo=F&formato=simplificado&filtros=apenasDispVenda");
    EXPECT_EQ(request.Header("Accept"), "application/json");
    EXPECT_EQ(request.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Authorization"), "Basic " + QByteArray("loja2:s3gr3d0").toBase64());

    EXPECT_DOUBLE_EQ(estoque.precoVendaVarejoAP.toDouble(), 12.5);
    // Just the date is compared, so the time of day and its zone stay out of the check.
    EXPECT_EQ(estoque.dtUltAtlzPreco.toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(estoque.dtUltCompra.toDateTime().date(), QDate(2026, 2, 1));
    EXPECT_DOUBLE_EQ(estoque.disp, 5);
    EXPECT_DOUBLE_EQ(estoque.reser, 1.5);
    EXPECT_DOUBLE_EQ(estoque.bloq, 2);

    // The login never reaches the log, neither alone nor inside an address.
    const QString log = appender_->Messages().join(u'\n');
    // Proves that the request was logged at all; on an empty log the two checks for absent text
    // below would pass without meaning anything.
    EXPECT_TRUE(log.contains(QStringLiteral("Realizando requisição GET em: ")));
    EXPECT_FALSE(log.contains(QStringLiteral("s3gr3d0")));
    EXPECT_FALSE(log.contains(QStringLiteral("loja2")));
}

TEST_F(AppServerClientTest, EndPointSlashesAndKind)
{
    // The two routes differ in disp, which tells them apart. One slash at the end of the address
    // is dropped: "//" leaves one, which joins the path's own to give "//api/v1", while an address
    // without a slash gives "/api/v1".
    server_.Route("GET", "//api/v1/lojas/1/estoque/ABC", {200, "application/json", R"({"data": {"disp": 1}})"});
    server_.Route("GET", kPath, {200, "application/json", R"({"data": {"disp": 2}})"});
    TEstoqueSimplificado estoque;
    TVdAppServerClient twoSlashes(Settings(server_.BaseUrl() + "//"));
    twoSlashes.GetEstoque(QStringLiteral("abc"), QString(), estoque);
    EXPECT_DOUBLE_EQ(estoque.disp, 1);
    TVdAppServerClient none(Settings(server_.BaseUrl()));
    none.GetEstoque(QStringLiteral("ABC"), QString(), estoque);
    EXPECT_DOUBLE_EQ(estoque.disp, 2);
    // An empty kind is still sent, as "tipo=", rather than left out of the query.
    EXPECT_EQ(server_.Requests().last().Query, "tipo=&formato=simplificado&filtros=apenasDispVenda");
}

TEST_F(AppServerClientTest, BasicAuthOnlyWhenAsked)
{
    server_.Route("GET", kPath, {200, "application/json", R"({"data": {"disp": 2}})"});
    // The type is compared exactly, so lower-case "basic", an empty text and another scheme all
    // send the request without a login, and the request itself still succeeds.
    for (const QString& type : {QStringLiteral("basic"), QStringLiteral(""), QStringLiteral("DIGEST")}) {
        IConfigurationPtr settings = Settings(server_.BaseUrl());
        settings->SetString(QStringLiteral("webserver.auth.type"), type);
        TVdAppServerClient client(settings);
        TEstoqueSimplificado estoque;
        client.GetEstoque(QStringLiteral("ABC"), QString(), estoque);
        EXPECT_FALSE(server_.Requests().last().HasHeader("Authorization")) << type.toStdString();
    }
    IConfigurationPtr settings = Settings(server_.BaseUrl());
    // Here the key is missing rather than empty, and the client's own flag is read without sending
    // a request.
    settings->Remove(QStringLiteral("webserver.auth.type"));
    TVdAppServerClient client(settings);
    EXPECT_FALSE(client.GetBasicAuth());
}

// A store's server that sends the client elsewhere must not hand the login to the other host.
TEST_F(AppServerClientTest, RedirectToAnotherHostGoesWithoutTheLogin)
{
    LoopbackHttpServer other;
    other.Route("GET", kPath, {200, "application/json", R"({"data": {"disp": 9}})"});
    // The redirect names the second server by localhost and its own port, with the same path, so
    // the client has to leave the first server to get an answer.
    const QByteArray target = "http://localhost:" + QByteArray::number(other.Port()) + kPath;
    HttpScriptedReply moved{302, "", "", HttpReplyFraming::ContentLength, {{"Location", target}}};
    server_.Route("GET", kPath, moved);
    TVdAppServerClient client(Settings(server_.BaseUrl()));
    TEstoqueSimplificado estoque;
    client.GetEstoque(QStringLiteral("ABC"), QString(), estoque);
    // The value 9 exists on the second server alone, so it proves that the redirect was followed.
    EXPECT_DOUBLE_EQ(estoque.disp, 9);
    ASSERT_EQ(server_.Requests().size(), 1);
    EXPECT_TRUE(server_.Requests().first().HasHeader("Authorization"));
    ASSERT_EQ(other.Requests().size(), 1);
    EXPECT_FALSE(other.Requests().first().HasHeader("Authorization"));
}

TEST_F(AppServerClientTest, StatusCodeAndBodyErrors)
{
    struct Case {
        HttpScriptedReply reply;
        QString message;
    };
    // The status is judged before the body: the 500 reply has its own "msg", yet the error shows
    // the status text. With status 200, a code such as "002" fails the call even though "data" is
    // present. A body that is not JSON, or is empty, gives the error about missing data.
    const std::vector<Case> cases = {
        {{500, "application/json", R"({"code": "001", "msg": "nada"})"},
         QStringLiteral("O Servidor retornou o seguinte erro: 500-Internal Server Error")},
        {{404, "text/plain", "no"}, QStringLiteral("O Servidor retornou o seguinte erro: 404-Not Found")},
        {{200, "application/json", R"({"code": "002", "msg": "Produto não cadastrado", "data": {"disp": 3}})"},
         QStringLiteral("O servidor retornou a(s) seguinte(s) mensagem(ns) de erro: \r\n002: Produto não cadastrado")},
        {{200, "text/html", "<html>manutenção</html>"}, QStringLiteral("O servidor não retornou os dados esperados")},
        {{200, "application/json", ""}, QStringLiteral("O servidor não retornou os dados esperados")},
    };
    for (const Case& c : cases) {
        // Routing the same path again replaces the reply of the round before.
        server_.Route("GET", kPath, c.reply);
        TVdAppServerClient client(Settings(server_.BaseUrl()));
        EXPECT_EQ(Failure(client), c.message) << c.reply.Body.toStdString();
    }
}

TEST_F(AppServerClientTest, AnswerWithoutDataGivesNullsAndZeros)
{
    server_.Route("GET", kPath, {200, "application/json", R"({"code": "000"})"});
    TVdAppServerClient client(Settings(server_.BaseUrl()));
    TEstoqueSimplificado estoque;
    // A leftover value from the caller: the zero expected after the call shows that the client
    // overwrites the field when the answer has no "data", instead of leaving the 7 there.
    estoque.disp = 7;
    client.GetEstoque(QStringLiteral("ABC"), QString(), estoque);
    EXPECT_TRUE(estoque.precoVendaVarejoAP.isNull());
    EXPECT_TRUE(estoque.dtUltAtlzPreco.isNull());
    EXPECT_TRUE(estoque.dtUltCompra.isNull());
    EXPECT_EQ(estoque.disp, 0);
    EXPECT_EQ(estoque.reser, 0);
    EXPECT_EQ(estoque.bloq, 0);
}

TEST_F(AppServerClientTest, SettingsDefaults)
{
    IConfigurationPtr settings = Settings(server_.BaseUrl());
    TVdAppServerClient defaults(settings);
    EXPECT_EQ(defaults.GetReadTimeout(), 30000);
    EXPECT_EQ(defaults.GetConnectTimeout(), 30000);
    EXPECT_EQ(defaults.GetApiVersion(), QStringLiteral("v1"));
    // Text that is not a number falls back to the default of 30000, not to 0, while "1500" is
    // taken as given.
    settings->SetString(QStringLiteral("webserver.request.read_timeout"), QStringLiteral("abc"));
    settings->SetString(QStringLiteral("webserver.request.connect_timeout"), QStringLiteral("1500"));
    TVdAppServerClient given(settings);
    EXPECT_EQ(given.GetReadTimeout(), 30000);
    EXPECT_EQ(given.GetConnectTimeout(), 1500);

    // A client can be built without an address; the error comes when GetEstoque is called.
    settings->Remove(QStringLiteral("server.end_point"));
    TVdAppServerClient withoutEndPoint(settings);
    TEstoqueSimplificado estoque;
    EXPECT_THROW(withoutEndPoint.GetEstoque(QStringLiteral("ABC"), QString(), estoque), EValidationError);
    EXPECT_EQ(Failure(withoutEndPoint),
              QStringLiteral("Informe um endereço web válido nas configurações do sistema e tente novamente"));
}

TEST_F(AppServerClientTest, SlowOrClosedStoreFailsInTransport)
{
    // The server takes the request and sends nothing back, so the read timeout has to end the
    // call.
    server_.Route("GET", kPath, HttpScriptedReply{.Silent = true});
    IConfigurationPtr settings = Settings(server_.BaseUrl());
    // One second in place of the default thirty keeps the test short.
    settings->SetString(QStringLiteral("webserver.request.read_timeout"), QStringLiteral("1000"));
    TVdAppServerClient slow(settings);
    TEstoqueSimplificado estoque;
    EXPECT_THROW(slow.GetEstoque(QStringLiteral("ABC"), QString(), estoque), ENetError);

    // With nobody listening on the port, the failure comes from the connection itself and has its
    // own exception type, ENetUnreachable.
    TVdAppServerClient closed(Settings(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackClosedPort())));
    EXPECT_THROW(closed.GetEstoque(QStringLiteral("ABC"), QString(), estoque), ENetUnreachable);
}

}  // namespace
