/*
 * Checks the everyday behaviour of THttpClient: statuses and bodies, redirects, request headers,
 * and errors when no answer can be had. Each test of the fixture gets its own loopback server with
 * three routes, so the captured requests are those of that test alone.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_.Route("GET", "/data", HttpScriptedReply{200, "application/json; charset=utf-8", R"({"ok": true})"});
        server_.Route("GET", "/broken", HttpScriptedReply{500, "application/json; charset=utf-8", "falhou"});
        // The Location is a bare path, so the client has to resolve it against the address it
        // asked for.
        server_.Route("GET", "/redirect/data",
                      HttpScriptedReply{302, {}, {}, HttpReplyFraming::ContentLength, {{"Location", "/data"}}});
    }

    QString Url(const QString& path) const { return server_.BaseUrl() + path; }

    LoopbackHttpServer server_;
};

TEST_F(HttpClientTest, AnswersCarryStatusAndBody)
{
    struct Case {
        QString path;
        int status;
        QByteArray body;
    };
    // The redirect case expects the 200 of its target, not the 302. An unknown path gives 404 and
    // a server failure 500, both as ordinary responses and not as exceptions.
    const Case cases[] = {
        {QStringLiteral("/data"), 200, R"({"ok": true})"},
        {QStringLiteral("/redirect/data"), 200, R"({"ok": true})"},
        {QStringLiteral("/missing"), 404, ""},
        {QStringLiteral("/broken"), 500, "falhou"},
    };
    THttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const THttpResponse response = client.Get(Url(c.path));
        EXPECT_EQ(response.StatusCode, c.status);
        EXPECT_EQ(response.Body, c.body);
    }
}

TEST_F(HttpClientTest, SendsUserAgentAndHeaders)
{
    THttpClient client;
    client.SetUserAgent(QStringLiteral("Oficinex-Teste/1.0"));
    client.SetHeader("Accept", "text/plain");
    client.SetHeader("accept", "application/json");  // the same header, replaced
    client.Get(Url(QStringLiteral("/data")));
    const QList<HttpCapturedRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Header("User-Agent"), QByteArray("Oficinex-Teste/1.0"));
    int accepts = 0;
    // Walks the raw list because a lookup by name returns one value and would hide a header sent
    // twice.
    for (const auto& [name, value] : requests[0].Headers) {
        if (name.compare("Accept", Qt::CaseInsensitive) != 0)
            continue;
        ++accepts;
        EXPECT_EQ(value, QByteArray("application/json"));
    }
    EXPECT_EQ(accepts, 1);
}

TEST(HttpClient, UnreachableServerRaises)
{
    THttpClient client;
    client.SetConnectTimeout(5000);
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackClosedPort());
    EXPECT_THROW(client.Get(url), ENetError);
    // A URL that is not HTTP must raise too, instead of returning the content of a local file.
    EXPECT_THROW(client.Get(QStringLiteral("file:///etc/passwd")), ENetError);
}

}  // namespace
