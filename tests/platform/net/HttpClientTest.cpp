#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "tests/platform/net/PeerProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        Write(QStringLiteral("data.body"), R"({"ok": true})");
        Write(QStringLiteral("broken.body"), "falhou");
        Write(QStringLiteral("broken.status"), "500");
        server_ = std::make_unique<PeerProcess>(QStringLiteral("http_server.py"), QStringList{root_.path()});
    }

    void Write(const QString& name, const QByteArray& content)
    {
        QFile file(root_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_->Port()).arg(path);
    }

    QString RequestLog() const
    {
        QFile file(root_.filePath(QStringLiteral("requests.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir root_;
    std::unique_ptr<PeerProcess> server_;
};

TEST_F(HttpClientTest, AnswersCarryStatusAndBody)
{
    struct Case {
        QString path;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {QStringLiteral("/data"), 200, R"({"ok": true})"},
        {QStringLiteral("/redirect/data"), 200, R"({"ok": true})"},
        {QStringLiteral("/missing"), 404, "not found"},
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
    const QString log = RequestLog();
    EXPECT_TRUE(log.contains(QStringLiteral("User-Agent: Oficinex-Teste/1.0"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Accept: application/json"), Qt::CaseInsensitive)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("text/plain"))) << log.toStdString();
}

TEST(HttpClient, UnreachableServerRaises)
{
    THttpClient client;
    client.SetConnectTimeout(5000);
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedLocalPort());
    EXPECT_THROW(client.Get(url), ENetError);
    EXPECT_THROW(client.Get(QStringLiteral("file:///etc/passwd")), ENetError);
}

}  // namespace
