/*
 * Exercises the client's transport: how failed replies, unreachable or untrusted servers and
 * missing settings become exceptions, and how URLs, headers, cookies and log lines are built. Most
 * tests script a reply on the loopback server, call a raw verb or a higher operation and compare
 * the exact message text. Class names are compared as strings where a derived class must not pass
 * for its base. The user-visible messages are part of the expected behaviour, line breaks
 * included.
 */
#include "core/errors/Errors.h"
#include "platform/net/NetError.h"
#include "tests/remote/wms/WmsTestSupport.h"

#include <functional>

namespace {

using Call = std::function<void(TWmsClient&)>;

// What an error reply turns into, by routine, status, content type and kind of "detail".
TEST_F(WmsClientTest, ErrorRepliesRaiseTheirClassAndText)
{
    // One row per combination of verb, status and body. The class is kept as a name because
    // catching the base Exception alone would also accept its subclasses.
    struct Case {
        const char* name;
        QByteArray method;
        Call call;
        int status;
        QByteArray contentType;
        QByteArray body;
        HttpReplyFraming framing;
        const char* errorClass;
        QString text;
    };
    // The path "x" is joined to the client's base address, which ends in a slash, so each of these
    // calls reaches the route /x.
    const Call post = [](TWmsClient& c) { c.Post(QStringLiteral("x"), {}, QStringLiteral("{}")); };
    const Call get = [](TWmsClient& c) { c.Get(QStringLiteral("x"), {}); };
    const Call patch = [](TWmsClient& c) { c.Patch(QStringLiteral("x"), {}, QStringLiteral("{}")); };
    const Call del = [](TWmsClient& c) { c.Delete(QStringLiteral("x"), {}); };
    const QByteArray arrayDetail = R"({"message": "Pedido inválido", "detail": ["Item 1 sem SKU", "Item 2 sem SKU"]})";
    const QByteArray textDetail = R"({"message": "Pedido inválido", "detail": "Item 1 sem SKU"})";
    // A detail that is neither text nor a list is ignored, leaving just the message.
    const QByteArray numberDetail = R"({"message": "Pedido inválido", "detail": 17})";
    const QByteArray noDetail = R"({"message": "Pedido inválido"})";
    // Each entry of a list is followed by CR LF, the last one included. A text detail, as in the
    // next string, is put after one line break and gets none at its end.
    const QString arrayText = QStringLiteral("Pedido inválido\r\nItem 1 sem SKU\r\nItem 2 sem SKU\r\n");
    const QString textText = QStringLiteral("Pedido inválido\r\nItem 1 sem SKU");
    const QString plain = QStringLiteral("Pedido inválido");
    const QString fallback = QStringLiteral("Ocorreu um erro executando a operação");
    const auto L = HttpReplyFraming::ContentLength;
    // Only POST translates the status into a class: 404, 422, 400 and 401 or 403 have their own,
    // 500 stays a plain Exception. The other verbs raise Exception even for 404 or 422. Without a
    // usable message the fallback text is taken, and PATCH adds its name to it; a detail is still
    // appended, as the 502 row shows. A null message counts as none.
    const Case cases[] = {
        {"post 404 array", "POST", post, 404, "application/json", arrayDetail, L, "ERecNotFoundError", arrayText},
        {"post 422 text", "POST", post, 422, "application/json", textDetail, L, "EInvalidOperation", textText},
        {"post 400 none", "POST", post, 400, "application/json", noDetail, L, "EArgumentException", plain},
        {"post 401", "POST", post, 401, "application/json", noDetail, L, "ESecurityError", plain},
        {"post 403 chunked", "POST", post, 403, "application/json; charset=utf-8", noDetail, HttpReplyFraming::Chunked,
         "ESecurityError", plain},
        {"post 500 number", "POST", post, 500, "application/json; charset=utf-8", numberDetail, L, "Exception", plain},
        {"post 500 html", "POST", post, 500, "text/html", "<h1>erro</h1>", L, "Exception", fallback},
        {"get 500 none", "GET", get, 500, "application/json", noDetail, L, "Exception", plain},
        {"get 404 array", "GET", get, 404, "application/json", arrayDetail, L, "Exception", arrayText},
        {"get 500 html", "GET", get, 500, "text/html", "<h1>erro</h1>", L, "Exception", fallback},
        {"get 500 unframed", "GET", get, 500, "application/json", textDetail, HttpReplyFraming::CloseDelimited,
         "Exception", textText},
        {"patch 500 html", "PATCH", patch, 500, "text/html", "<h1>erro</h1>", L, "Exception",
         QStringLiteral("Ocorreu um erro executando a operação PATCH")},
        {"patch 422 text", "PATCH", patch, 422, "application/json", textDetail, L, "Exception", textText},
        {"delete 500 empty", "DELETE", del, 500, "application/json", "", L, "Exception", fallback},
        {"delete 404 array", "DELETE", del, 404, "application/json", arrayDetail, L, "Exception", arrayText},
        {"get 503 no message", "GET", get, 503, "application/json", R"({"status": "down"})", L, "Exception", fallback},
        {"post 500 message not text", "POST", post, 500, "application/json", R"({"message": null})", L, "Exception",
         fallback},
        {"patch 502 detail only", "PATCH", patch, 502, "application/json", R"({"detail": "Banco indisponível"})", L,
         "Exception", QStringLiteral("Ocorreu um erro executando a operação PATCH\r\nBanco indisponível")},
        {"post 404 no message", "POST", post, 404, "application/json", "{}", L, "ERecNotFoundError", fallback},
    };
    auto client = Client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is used in each row, so this replaces the previous answer for that verb.
        server_.Route(c.method, "/x", HttpScriptedReply{c.status, c.contentType, c.body, c.framing});
        try {
            c.call(*client);
            ADD_FAILURE() << "no error raised";
        } catch (const Exception& e) {
            // Compares the class actually raised, not the type named in the catch clause.
            EXPECT_STREQ(e.ClassName(), c.errorClass);
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

// Success must not depend on a Content-Length header: the body may come in chunks or end when the
// connection closes, and it may also be empty.
TEST_F(WmsClientTest, SuccessfulRepliesAreReadWhateverTheirFraming)
{
    auto client = Client();
    server_.Route("POST", "/x", HttpScriptedReply{204, {}, {}});
    // A 204 has no body, which the client hands back as empty text and not as an error.
    EXPECT_EQ(client->Post(QStringLiteral("x"), {}, QStringLiteral("{}")), QString());
    const QByteArray body = R"({"data": {"nome": "Óleo 5W30"}})";
    for (HttpReplyFraming framing : {HttpReplyFraming::Chunked, HttpReplyFraming::CloseDelimited}) {
        server_.Route("GET", "/x", HttpScriptedReply{200, "application/json; charset=utf-8", body, framing});
        // The accented character takes two bytes in UTF-8, so this also checks that the body is
        // decoded as UTF-8 after it has been put together.
        EXPECT_EQ(client->Get(QStringLiteral("x"), {}), QString::fromUtf8(body));
    }
    server_.Route("DELETE", "/x", HttpScriptedReply{200, {}, {}, HttpReplyFraming::Chunked});
    // A chunked reply with nothing in it still counts as a successful delete.
    EXPECT_TRUE(client->Delete(QStringLiteral("x"), {}));
}

// Each verb must turn a refused connection into the same readable message, and the failure must
// also reach the log.
TEST_F(WmsClientTest, UnreachableServerIsReportedOnEveryRoutine)
{
    const QString down = QStringLiteral("O servidor WMS (Fotos, Separação e Conferência) está fora do ar");
    // Uses a port on which nothing listens, so the fixture's own server plays no part here.
    TWmsClient client(Settings(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackClosedPort())));
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("1.jpg"));
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    // Closing writes the content out, so the multipart call below finds a complete file and its
    // failure comes from the connection.
    file.close();
    const Call calls[] = {
        [](TWmsClient& c) { c.Post(QStringLiteral("a"), {}, {}); },
        [](TWmsClient& c) { c.Get(QStringLiteral("a"), {}); },
        [](TWmsClient& c) { c.Patch(QStringLiteral("a"), {}, {}); },
        [](TWmsClient& c) { c.Delete(QStringLiteral("a"), {}); },
        [&photo](TWmsClient& c) { c.PostMultipart(QStringLiteral("a"), {}, photo); },
    };
    for (const Call& call : calls) {
        try {
            call(client);
            ADD_FAILURE() << "no error raised";
        } catch (const Exception& e) {
            // The caller sees a plain Exception, not a network-specific class, so the comparison
            // is by exact name.
            EXPECT_STREQ(e.ClassName(), "Exception");
            EXPECT_EQ(e.Message(), down);
        }
    }
    // Checking one verb in the log is enough to show that its name is put in front of the message.
    EXPECT_TRUE(WmsLog().contains(QStringLiteral("Erro ao executar DELETE: ") + down)) << WmsLog().toStdString();
}

// The constructor itself refuses incomplete settings, so no client exists and no connection is
// tried.
TEST_F(WmsClientTest, MissingSettingsAreRefused)
{
    struct Case {
        QString endPoint;
        QString key;
        QString text;
    };
    const QString noEndPoint = QStringLiteral("Informe um endereço web válido nas configurações do sistema e tente novamente");
    const QString noKey = QStringLiteral("O token de acesso (api_key), não foi informado. Verifique e tente novamente");
    // The first row leaves the end point unset, the second stores it as empty text, and both must
    // give the same message. The third has an end point but no key, so it gets past the first
    // check and stops at the second.
    const Case cases[] = {
        {QString(), QStringLiteral("k"), noEndPoint},
        {QStringLiteral(""), QStringLiteral("k"), noEndPoint},
        {QStringLiteral("http://127.0.0.1:1"), QString(), noKey},
    };
    for (const Case& c : cases) {
        try {
            TWmsClient client(Settings(c.endPoint, c.key));
            ADD_FAILURE() << "client made";
        } catch (const EValidationError& e) {
            // Only a validation error is caught; another class would escape the loop and fail the
            // test.
            EXPECT_EQ(e.Message(), c.text);
        }
    }
    EXPECT_TRUE(WmsLog().contains(QStringLiteral("Erro: ApiEndPoint não informado")));
}

// Runs without the fixture, on a TLS server of its own whose certificate no authority has signed.
// The connection has to fail during the handshake.
TEST(WmsClientTls, SelfSignedServerIsRefusedWhateverTheLegacyTlsNames)
{
    LoopbackHttpServer server(LoopbackHttpServer::Tls);
    server.Route("GET", "/api/v1/products", HttpScriptedReply{200, "application/json", R"({"data": []})"});
    IConfigurationPtr settings = TConfiguration::Create();
    settings->SetString(QStringLiteral("server.end_point"), server.BaseUrl());
    settings->SetString(QStringLiteral("server.api_key"), QStringLiteral("k"));
    // A setting naming an old protocol version must not loosen the certificate check.
    settings->SetString(QStringLiteral("webserver.ssl.options.version"), QStringLiteral("sslvSSLv2"));
    TWmsClient client(settings);
    EXPECT_THROW(client.GetProducts(), ENetError);
    // An empty list shows that the client gave up before sending a request, and with it the key
    // header.
    EXPECT_TRUE(server.Requests().isEmpty());
}

// Values placed in a path or query are escaped, so that characters with a meaning in URLs cannot
// start a new segment, parameter or fragment.
TEST_F(WmsClientTest, UrlsKeepValuesInsideTheirComponent)
{
    server_.Route("GET", "/api/v1/products", HttpScriptedReply{200, "application/json", R"({"data": []})"});
    // The client does not merge slashes: a base address ending in two of them asks for
    // //api/v1/products, which needs a route of its own.
    server_.Route("GET", "//api/v1/products", HttpScriptedReply{200, "application/json", R"({"data": []})"});
    server_.Route("GET", "/api/v1/orders-checkings", HttpScriptedReply{200, "application/json", R"({"data": []})"});
    Client(QStringLiteral("/"))->GetProducts();
    Client(QStringLiteral("//"))->GetProducts();
    auto client = Client();
    client->GetOrderCheckings(QString());
    // In a filter the semicolon separates name and value pairs and is sent as an ampersand.
    client->GetOrderCheckings(QStringLiteral("status=OPEN;type=INBOUND"));
    // Escaping works on UTF-8 bytes, so é becomes %C3%A9, and a blank becomes %20 rather than a
    // plus sign.
    client->GetOrderCheckings(QStringLiteral("customerName=José da Silva"));
    // Here the semicolon and ampersand belong to one value and are escaped instead of splitting
    // it. The exception comes from the empty list in the reply, after the request was sent.
    EXPECT_THROW(client->GetProductBySku(QStringLiteral("A/B?C#D;E&F=G")), ERecNotFoundError);
    // Has no matching route, so the call fails, but the request is still captured for the last
    // check. Escaping the slash as %2F keeps the two dots from acting as a step up in the path.
    EXPECT_THROW(client->GetProduct(QStringLiteral("../1?x#y;z&w")), Exception);

    const QList<HttpCapturedRequest> requests = server_.Requests();
    // Two product lists, three lists of checkings, one search by SKU and one product, in the order
    // of the calls.
    ASSERT_EQ(requests.size(), 7);
    EXPECT_EQ(requests[0].Target, "/api/v1/products");
    EXPECT_EQ(requests[1].Target, "//api/v1/products");
    EXPECT_EQ(requests[2].Target, "/api/v1/orders-checkings");
    EXPECT_EQ(requests[3].Target, "/api/v1/orders-checkings?status=OPEN&type=INBOUND");
    EXPECT_EQ(requests[4].Target, "/api/v1/orders-checkings?customerName=Jos%C3%A9%20da%20Silva");
    EXPECT_EQ(requests[5].Target, "/api/v1/products?sku=A%2FB%3FC%23D%3BE%26F%3DG");
    EXPECT_EQ(requests[6].Target, "/api/v1/products/..%2F1%3Fx%23y%3Bz%26w");
}

// Follows a session on one client: a cookie set by the login comes back with the next request, the
// key goes along with both, and neither key nor password shows up in the log.
TEST_F(WmsClientTest, HeadersCookiesAndLog)
{
    server_.Route("POST", "/api/v1/login",
                  HttpScriptedReply{200, "application/json", R"({"data": {"token": "t1", "refreshToken": "r1"}})",
                                    HttpReplyFraming::ContentLength, {{"Set-Cookie", "sessao=s1; Path=/"}}});
    server_.Route("GET", "/api/v1/products", HttpScriptedReply{200, "application/json", R"({"data": []})"});
    auto client = Client();
    const TWmsLoginResponse login = client->Login({QStringLiteral("ana"), QStringLiteral("senha-da-ana")});
    EXPECT_EQ(login.token, QStringLiteral("t1"));
    EXPECT_EQ(login.refreshToken, QStringLiteral("r1"));
    client->GetProducts();

    const QList<HttpCapturedRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(BodyJson(requests[0]), (QJsonObject{{"login", "ana"}, {"password", "senha-da-ana"}}));
    for (const HttpCapturedRequest& r : requests)
        EXPECT_EQ(r.Header("x-api-key"), "chave-secreta-42");
    // Only the name and value are returned; the Path attribute in the server's header is an
    // instruction to the client and is not sent back.
    EXPECT_EQ(requests[1].Header("Cookie"), "sessao=s1");

    const QString log = WmsLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Realizando requisição GET em: ") + server_.BaseUrl() + QStringLiteral("/api/v1/products")));
    EXPECT_FALSE(log.contains(QStringLiteral("chave-secreta-42")));
    EXPECT_FALSE(log.contains(QStringLiteral("senha-da-ana")));
    // Even the name of the header must be absent, in whatever case it might be written.
    EXPECT_FALSE(log.contains(QStringLiteral("x-api-key"), Qt::CaseInsensitive));

    // A station that logs errors only gets no request lines.
    QFile::remove(folder_.filePath(QStringLiteral("wms.log")));
    // The logger is shared by the program, so this level stays in force after the test until the
    // next SetUp sets it back to Debug.
    GetLogger()->SetLevel(TLogLevel::Error);
    Client()->GetProducts();
    // The file was removed above, so this holds whether the client writes no file or an empty one.
    EXPECT_TRUE(WmsLog().isEmpty());
}

// Login takes its error text from the body, even though each reply here has status 401.
TEST_F(WmsClientTest, LoginReplyCheck)
{
    struct Case {
        QByteArray body;
        QString text;
    };
    // An empty or non-JSON body gives a general message. An object with statusCode and message has
    // both put into the text, here code 7. A "data" member holding an empty list is reported as an
    // empty result.
    const Case cases[] = {
        {"", QStringLiteral("O servidor de atualizações não retornou os dados esperados")},
        {"<html/>", QStringLiteral("O servidor de atualizações não retornou os dados esperados")},
        {R"({"statusCode": 7, "message": "Senha inválida"})",
         QStringLiteral("Ocorreu um erro tentando realizar operação: \r\nCódigo: 7 \r\nMensagem: Senha inválida")},
        {R"({"data": []})", QStringLiteral("A lista de objetos retornou vazio")},
    };
    auto client = Client();
    for (const Case& c : cases) {
        server_.Route("POST", "/api/v1/login", HttpScriptedReply{401, "application/json", c.body});
        try {
            client->Login({QStringLiteral("ana"), QStringLiteral("x")});
            ADD_FAILURE() << "accepted " << c.body.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

}  // namespace
