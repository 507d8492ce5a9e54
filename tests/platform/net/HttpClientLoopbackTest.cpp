/*
 * Drives THttpClient over real sockets against a scripted server on the loopback address, so
 * framing, cookies, multipart bodies, TLS and time-outs take their true path. A test first
 * registers a reply for a method and path, then sends the request, then checks the response or the
 * requests the server captured. Failures arrive as ENetError or its narrower kind ENetUnreachable,
 * while an HTTP status is plain data in the response.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "platform/net/NetSettings.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(HttpClientLoopback, RepliesAreReadWhateverTheirFraming)
{
    LoopbackHttpServer server;
    const QByteArray body = R"({"data": {"nome": "Pastilha de freio dianteira"}})";
    struct Case {
        const char* path;
        HttpReplyFraming framing;
    };
    // The same body is sent with its length, in chunks, and ended by closing the connection. The
    // caller must see no difference.
    const Case cases[] = {
        {"/length", HttpReplyFraming::ContentLength},
        {"/chunked", HttpReplyFraming::Chunked},
        {"/closed", HttpReplyFraming::CloseDelimited},
    };
    THttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.Route("GET", c.path, HttpScriptedReply{200, "application/json; charset=utf-8", body, c.framing});
        const THttpResponse response = client.Get(server.BaseUrl() + QString::fromLatin1(c.path));
        EXPECT_EQ(response.StatusCode, 200);
        EXPECT_EQ(response.Body, body);
        // MediaType leaves out the charset parameter that the reply carries after the semicolon.
        EXPECT_EQ(response.MediaType(), "application/json");
    }
}

TEST(HttpClientLoopback, SendsMethodBodyAndTypeAndKeepsCookies)
{
    LoopbackHttpServer server;
    server.Route("POST", "/login", HttpScriptedReply{200, "application/json", "{}", HttpReplyFraming::ContentLength,
                                                     {{"Set-Cookie", "sessao=abc123; Path=/"}}});
    server.Route("PATCH", "/item", HttpScriptedReply{204, {}, {}});
    server.Route("DELETE", "/item", HttpScriptedReply{200, {}, {}});

    THttpClient client;
    // Turned on before the login, whose reply sets the cookie that the later requests must carry.
    client.SetKeepCookies(true);
    client.SetHeader("x-api-key", "k1");
    client.Send("POST", server.BaseUrl() + "/login", R"({"login":"ana"})", "application/json");
    EXPECT_EQ(client.Send("PATCH", server.BaseUrl() + "/item", R"({"name":"x"})", "application/json").StatusCode, 204);
    client.Send("DELETE", server.BaseUrl() + "/item", {}, {});

    const QList<HttpCapturedRequest> requests = server.Requests();
    // Fatal, because the lines below index three requests. They are expected in the order they
    // were sent.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Body, R"({"login":"ana"})");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_FALSE(requests[0].HasHeader("Cookie"));
    EXPECT_EQ(requests[1].Method, "PATCH");
    EXPECT_EQ(requests[1].Body, R"({"name":"x"})");
    // Only the name and value go back to the server; the Path attribute stays with the client.
    EXPECT_EQ(requests[1].Header("Cookie"), "sessao=abc123");
    EXPECT_EQ(requests[2].Method, "DELETE");
    EXPECT_TRUE(requests[2].Body.isEmpty());
    for (const HttpCapturedRequest& r : requests)
        EXPECT_EQ(r.Header("x-api-key"), "k1");
}

TEST(HttpClientLoopback, PostsOneFileAsMultipart)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("foto 1.jpg"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8\xff\xe0 jpeg");
    // Closed before the upload so the buffered bytes are on disk when the client reads the file.
    file.close();

    LoopbackHttpServer server;
    server.Route("POST", "/upload", HttpScriptedReply{201, "application/json", "{}"});
    THttpClient client;
    client.SetHeader("Content-Type", "application/json");  // replaced by the multipart type
    EXPECT_EQ(client.PostFile(server.BaseUrl() + "/upload", {"file", fileName, "image/jpeg"}).StatusCode, 201);

    // value(0) gives an empty request when none arrived, so the checks fail cleanly instead of
    // indexing past the end.
    const HttpCapturedRequest request = server.Requests().value(0);
    EXPECT_TRUE(request.Header("Content-Type").startsWith("multipart/form-data; boundary="));
    ASSERT_EQ(request.Parts.size(), 1);
    EXPECT_EQ(request.Parts[0].Name, "file");
    // The part carries the whole path as it was given, in the local 8-bit encoding, not just the
    // last name.
    EXPECT_EQ(request.Parts[0].FileName, fileName.toLocal8Bit());
    EXPECT_EQ(request.Parts[0].ContentType, "image/jpeg");
    EXPECT_EQ(request.Parts[0].Body, "\xff\xd8\xff\xe0 jpeg");
}

TEST(HttpClientLoopback, SelfSignedPeerIsRefusedUnlessTrusted)
{
    LoopbackHttpServer server(LoopbackHttpServer::Tls);
    server.Route("GET", "/ok", HttpScriptedReply{200, "text/plain", "ok"});
    THttpClient client;
    // ENetUnreachable derives from ENetError, so its handler must come first or it would never be
    // chosen. The empty handler is the wanted outcome: refused, but not reported as a server that
    // is down.
    try {
        client.Get(server.BaseUrl() + "/ok");
        FAIL() << "a self-signed peer was accepted";
    } catch (const ENetUnreachable&) {
        FAIL() << "a refused certificate must not read as an unreachable server";
    } catch (const ENetError&) {
    }
    // The handshake fails before any HTTP is sent, so the server must have captured nothing.
    EXPECT_TRUE(server.Requests().isEmpty());

    // The bundle is set for the whole process, not for one client, and the client built earlier
    // picks it up on its next request. It is reset after the call so that later tests do not trust
    // this certificate.
    NetSettings::SetCaBundleFile(server.CertificateFile());
    const THttpResponse response = client.Get(server.BaseUrl() + "/ok");
    NetSettings::SetCaBundleFile(QString());
    EXPECT_EQ(response.Body, "ok");
}

TEST(HttpClientLoopback, AnAnswerThatStopsHalfwayEndsAtTheReadTimeout)
{
    LoopbackHttpServer server;
    const QByteArray body(4000, 'x');
    struct Case {
        const char* path;
        HttpReplyFraming framing;
        int stallAfter;  // bytes of the reply sent before the peer goes quiet
    };
    const Case cases[] = {
        {"/length", HttpReplyFraming::ContentLength, 2000},
        {"/chunked", HttpReplyFraming::Chunked, 3000},
        {"/headers", HttpReplyFraming::ContentLength, 60},
    };
    THttpClient client;
    // The peer goes quiet for 5000 ms and the client waits 1000, so the error must come before the
    // rest of the reply could.
    client.SetReadTimeout(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The rest would come long after the time-out, well before the old rate check gave up.
        HttpScriptedReply reply{200, "text/plain", body, c.framing};
        reply.StallAfter = c.stallAfter;
        reply.StallMs = 5000;
        server.Route("GET", c.path, reply);
        try {
            client.Get(server.BaseUrl() + QString::fromLatin1(c.path));
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "the stalled answer was waited for";
        } catch (const ENetError& e) {
            // The message names the host without its port.
            EXPECT_EQ(e.Message(), QStringLiteral("O servidor 127.0.0.1 não respondeu a tempo. Tente novamente mais tarde."));
        }
    }

    // A pause shorter than the time-out is waited for.
    client.SetReadTimeout(5000);
    // Here the limit is 5000 ms and the pause 100, so the body must arrive whole, including the
    // bytes sent after the pause.
    HttpScriptedReply pausa{200, "text/plain", body};
    pausa.StallAfter = 2000;
    pausa.StallMs = 100;
    server.Route("GET", "/pausa", pausa);
    EXPECT_EQ(client.Get(server.BaseUrl() + QStringLiteral("/pausa")).Body, body);
}

TEST(HttpClientLoopback, ClosedPortIsUnreachable)
{
    THttpClient client;
    // Nothing listens on this port, so the connection is refused at once and must be reported as
    // the narrower ENetUnreachable.
    EXPECT_THROW(client.Get(QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackClosedPort())), ENetUnreachable);
}

}  // namespace
