#include "core/email/MimeMessage.h"
#include "core/email/SendEmail.h"
#include "core/logger/Appender.h"
#include "core/logger/LogLevel.h"
#include "core/logger/Logger.h"
#include "platform/net/NetError.h"
#include "platform/net/NetSettings.h"
#include "tests/platform/net/PeerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>

namespace {

const QString kUser = QStringLiteral("oficina@teste.com.br");
const QString kPassword = QStringLiteral("s3nh@ Forte");

// Self-signed server certificates made with openssl once for the whole suite: one for 127.0.0.1,
// one for another host name.
struct Certificates {
    QTemporaryDir dir;
    QString Cert(const QString& name) const { return dir.filePath(name + QStringLiteral(".crt")); }
    QString Key(const QString& name) const { return dir.filePath(name + QStringLiteral(".key")); }

    Certificates()
    {
        Make(QStringLiteral("local"), QStringLiteral("IP:127.0.0.1"));
        Make(QStringLiteral("other"), QStringLiteral("DNS:outro.exemplo.com.br"));
    }

    void Make(const QString& name, const QString& altName) const
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Oficinex teste"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + altName,
                       QStringLiteral("-keyout"), Key(name), QStringLiteral("-out"), Cert(name)});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
    }
};

class SendEmailTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certificates_ = new Certificates; }
    static void TearDownTestSuite() { delete certificates_; }
    void TearDown() override { NetSettings::SetCaBundleFile(QString()); }

    // Options: "tls" (STARTTLS with the 127.0.0.1 certificate), "tls-other" (a certificate for another
    // host), "clear-auth" (AUTH offered before TLS), "cram" (CRAM-MD5 offered too).
    void StartServer(const QStringList& options = {})
    {
        QStringList args{QStringLiteral("--out"), out_.path(), QStringLiteral("--user"), kUser,
                         QStringLiteral("--password"), kPassword};
        for (const QString& option : options) {
            if (option.startsWith(QLatin1String("tls"))) {
                const QString name = option == QLatin1String("tls") ? QStringLiteral("local") : QStringLiteral("other");
                args << QStringLiteral("--cert") << certificates_->Cert(name) << QStringLiteral("--key")
                     << certificates_->Key(name);
            } else if (option == QLatin1String("clear-auth")) {
                args << QStringLiteral("--auth-in-clear");
            } else if (option == QLatin1String("cram")) {
                args << QStringLiteral("--cram");
            } else if (option == QLatin1String("silent")) {
                args << QStringLiteral("--silent-after-data");
            }
        }
        server_ = std::make_unique<PeerProcess>(QStringLiteral("smtp_server.py"), args);
    }

    TSMTPData Account() const
    {
        TSMTPData account;
        account.Host = QStringLiteral("127.0.0.1");
        account.Port = server_ ? server_->Port() : ClosedLocalPort();
        account.SenderAddress = QStringLiteral("oficina@teste.com.br");
        account.SenderName = QStringLiteral("Oficina São João");
        account.User = kUser;
        account.Password = kPassword;
        return account;
    }

    void TrustLocalCertificate() { NetSettings::SetCaBundleFile(certificates_->Cert(QStringLiteral("local"))); }
    void TrustOtherCertificate() { NetSettings::SetCaBundleFile(certificates_->Cert(QStringLiteral("other"))); }

    // What the server accepted; empty when no message arrived.
    QJsonObject Received() const
    {
        QFile file(out_.filePath(QStringLiteral("message.json")));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    QString AuthLog() const
    {
        QFile file(out_.filePath(QStringLiteral("auth.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    QString WriteFile(const QString& name, const QByteArray& content) const
    {
        const QString path = files_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write test file");
        file.write(content);
        return path;
    }

    static Certificates* certificates_;
    QTemporaryDir out_;
    QTemporaryDir files_;
    std::unique_ptr<PeerProcess> server_;
};

Certificates* SendEmailTest::certificates_ = nullptr;

QByteArray SomeBytes(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) % 256);
    return bytes;
}

TEST_F(SendEmailTest, DeliversHtmlBodyAndAttachmentsUnchanged)
{
    StartServer();
    const QByteArray pdf = "%PDF-1.4\r\n" + SomeBytes(5000, 3) + "\r\n.\r\n%%EOF";
    const QByteArray jpeg = SomeBytes(3000, 11);
    const QString pdfPath = WriteFile(QStringLiteral("os.pdf"), pdf);
    const QString jpegPath = WriteFile(QStringLiteral("foto.JPG"), jpeg);
    const QString html = QStringLiteral("<html><body><p>Orçamento nº 000123 – peças e serviços</p>\r\n"
                                        ".\r\n<img src=\"cid:AnexoNro1\"></body></html>");

    EXPECT_TRUE(SendEmail(Account(), QStringLiteral(" cliente@exemplo.com.br, Outro <outro@exemplo.com.br> "),
                          QStringLiteral("Orçamento 000123 – Oficina São João de Deus e Filhos Ltda"), false,
                          {pdfPath, jpegPath}, html));

    const QJsonObject got = Received();
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got[QStringLiteral("mail_from")].toString(), QStringLiteral("oficina@teste.com.br"));
    EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray(),
              QJsonArray({QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("outro@exemplo.com.br")}));
    EXPECT_FALSE(got[QStringLiteral("tls")].toBool());
    EXPECT_EQ(got[QStringLiteral("subject")].toString(),
              QStringLiteral("Orçamento 000123 – Oficina São João de Deus e Filhos Ltda"));
    EXPECT_EQ(got[QStringLiteral("from")].toString(), QStringLiteral("Oficina São João <oficina@teste.com.br>"));
    EXPECT_EQ(got[QStringLiteral("content_type")].toString(), QStringLiteral("multipart/mixed"));

    const QJsonArray parts = got[QStringLiteral("parts")].toArray();
    ASSERT_EQ(parts.size(), 3);
    struct Expected {
        QString contentType, contentId, fileName;
        QByteArray content;
    };
    const Expected expected[] = {
        {QStringLiteral("text/html"), QString(), QString(), html.toUtf8()},
        {QStringLiteral("application/pdf"), QStringLiteral("<AnexoNro0>"), QStringLiteral("os.pdf"), pdf},
        {QStringLiteral("image/jpeg"), QStringLiteral("<AnexoNro1>"), QStringLiteral("foto.JPG"), jpeg},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject part = parts[i].toObject();
        EXPECT_EQ(part[QStringLiteral("content_type")].toString(), expected[i].contentType);
        EXPECT_EQ(part[QStringLiteral("content_id")].toString(), expected[i].contentId);
        EXPECT_EQ(part[QStringLiteral("filename")].toString(), expected[i].fileName);
        EXPECT_EQ(QByteArray::fromBase64(part[QStringLiteral("payload")].toString().toLatin1()), expected[i].content);
    }
    EXPECT_EQ(parts[0].toObject()[QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(parts[1].toObject()[QStringLiteral("disposition")].toString(), QStringLiteral("attachment"));
}

TEST_F(SendEmailTest, LogsOnOnlyWhereThePasswordIsSafe)
{
    struct Case {
        const char* name;
        QStringList serverOptions;
        bool useTls;
        QString password;
        bool delivered;
        QString authLog;  // the mechanism the server saw, and over what
    };
    const Case cases[] = {
        {"StartTlsWithLogin", {QStringLiteral("tls")}, true, kPassword, true, QStringLiteral("PLAIN tls")},
        {"WrongPassword", {QStringLiteral("tls")}, true, QStringLiteral("errada"), false, QStringLiteral("PLAIN tls")},
        {"ChallengeInClear", {QStringLiteral("clear-auth"), QStringLiteral("cram")}, false, kPassword, true,
         QStringLiteral("CRAM-MD5 clear")},
        {"NoPasswordInClear", {QStringLiteral("clear-auth")}, false, kPassword, false, QString()},
        {"TlsAskedButNotOffered", {QStringLiteral("clear-auth")}, true, kPassword, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out_.remove();
        ASSERT_TRUE(QDir().mkpath(out_.path()));
        StartServer(c.serverOptions);
        TrustLocalCertificate();
        TSMTPData account = Account();
        account.RequiresAuth = true;
        account.UseTLS = c.useTls;
        account.Password = c.password;
        if (c.delivered) {
            EXPECT_TRUE(SendEmail(account, QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Teste"), false,
                                  {}, QStringLiteral("<p>ok</p>")));
            EXPECT_EQ(Received()[QStringLiteral("login")].toString(), kUser);
            EXPECT_EQ(Received()[QStringLiteral("tls")].toBool(), c.useTls);
        } else {
            EXPECT_THROW(SendEmail(account, QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Teste"), false,
                                   {}, QStringLiteral("<p>ok</p>")),
                         ENetError);
            EXPECT_TRUE(Received().isEmpty());
        }
        // Over TLS the client may pick LOGIN or PLAIN; both count as the same answer.
        QString log = AuthLog();
        if (log == QLatin1String("LOGIN tls"))
            log = QStringLiteral("PLAIN tls");
        EXPECT_EQ(log, c.authLog);
        server_.reset();
    }
}

TEST_F(SendEmailTest, CertificateThatFailsVerificationStopsTheSend)
{
    struct Case {
        const char* name;
        QString serverOption;
        std::function<void()> trust;
    };
    const Case cases[] = {
        {"UnknownAuthority", QStringLiteral("tls"), [] { NetSettings::SetCaBundleFile(QString()); }},
        {"OtherHostName", QStringLiteral("tls-other"), [this] { TrustOtherCertificate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer({c.serverOption});
        c.trust();
        TSMTPData account = Account();
        account.UseTLS = true;
        account.RequiresAuth = true;
        EXPECT_THROW(SendEmail(account, QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Teste"), false, {},
                               QStringLiteral("<p>ok</p>")),
                     ENetError);
        EXPECT_TRUE(Received().isEmpty());
        EXPECT_TRUE(AuthLog().isEmpty());
        server_.reset();
    }
}

// The messages the logger writes while a test runs.
class TMessageAppender : public TCustomAppender {
public:
    void Configure(const IConfigurationPtr&) override {}
    QStringList Messages()
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

protected:
    void Append(const ILoggingEvent& event) override
    {
        std::lock_guard lock(mutex_);
        messages_ << event.GetMessage();
    }

private:
    std::mutex mutex_;
    QStringList messages_;
};

TEST_F(SendEmailTest, RefusedConnectionIsToldInPortugueseAndLoggedAsTheLibrarySaidIt)
{
    // One appender for the process: the list keeps what it is given.
    static const std::shared_ptr<TMessageAppender> appender = [] {
        auto made = std::make_shared<TMessageAppender>();
        made->SetThreshold(TLogLevel::All);
        GetLogger()->GetAppenders().Add(made);
        return made;
    }();
    const TLogLevel level = GetLogger()->GetLevel();
    GetLogger()->SetLevel(TLogLevel::All);
    try {
        SendEmail(Account(), QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("x"), false, {},
                  QStringLiteral("x"));
        ADD_FAILURE() << "no error raised";
    } catch (const ENetError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não foi possível conectar com o servidor 127.0.0.1.")))
            << e.what();
        EXPECT_FALSE(e.Detail().isEmpty());
        const QStringList log = appender->Messages();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& line) {
            return line.startsWith(QStringLiteral("Falha no envio de email por 127.0.0.1:")) && line.endsWith(e.Detail());
        })) << log.join(u'\n').toStdString();
    }
    GetLogger()->SetLevel(level);
}

// A server that takes the whole message and then says nothing: the send gives up within half a
// minute with a Portuguese message; stopped by the clerk, it ends at once.
TEST_F(SendEmailTest, ASilentServerIsGivenUpAndTheClerkMayStopTheSend)
{
    StartServer({QStringLiteral("clear-auth"), QStringLiteral("silent")});
    const QString attachment = WriteFile(QStringLiteral("grande.pdf"), SomeBytes(200000, 3));
    QElapsedTimer clock;
    clock.start();
    qint64 lastSent = 0;
    qint64 total = 0;
    try {
        SendEmail(Account(), QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("OS"), false, {attachment},
                  QStringLiteral("<p>x</p>"), [&](qint64 sent, qint64 all) {
                      lastSent = sent;
                      total = all;
                      return true;
                  });
        ADD_FAILURE() << "a silent server was taken for a delivery";
    } catch (const ENetError& e) {
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("não respondeu a tempo"))) << e.what();
    }
    // The progress saw the whole message go out.
    EXPECT_GT(total, 200000);
    EXPECT_EQ(lastSent, total);

    clock.restart();
    int calls = 0;
    try {
        SendEmail(Account(), QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("OS"), false, {attachment},
                  QStringLiteral("<p>x</p>"), [&](qint64, qint64) { return ++calls < 3; });
        ADD_FAILURE() << "the stopped send went on";
    } catch (const ENetCancelled& e) {
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(e.Message(), QStringLiteral("Envio do e-mail interrompido. A mensagem pode não ter sido entregue."));
    }
    EXPECT_TRUE(Received().isEmpty());
}

TEST_F(SendEmailTest, BlankHostOrRecipientSendsNothing)
{
    StartServer();
    TSMTPData noHost = Account();
    noHost.Host = QStringLiteral("   ");
    EXPECT_FALSE(SendEmail(noHost, QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("x"), false, {},
                           QStringLiteral("x")));
    for (const QString& recipients : {QString(), QStringLiteral("  "), QStringLiteral(" , ")})
        EXPECT_FALSE(SendEmail(Account(), recipients, QStringLiteral("x"), false, {}, QStringLiteral("x")));
    EXPECT_TRUE(Received().isEmpty());
}

TEST_F(SendEmailTest, MissingAttachmentFailsBeforeConnecting)
{
    // Nothing listens on the port: a connection attempt would fail with a network error instead.
    const QString missing = files_.filePath(QStringLiteral("nao_existe.pdf"));
    try {
        SendEmail(Account(), QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("x"), false,
                  {WriteFile(QStringLiteral("ok.pdf"), "x"), missing}, QStringLiteral("x"));
        FAIL() << "no error raised";
    } catch (const ENetError& e) {
        FAIL() << "connected: " << e.what();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(missing)) << e.what();
    }
}

TEST(MimeMessage, AttachmentContentTypes)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("os.pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("foto.jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("logo.png"), QStringLiteral("image/png")},
        {QStringLiteral("nota.txt"), QStringLiteral("text/plain")},
        {QStringLiteral("sem_extensao"), QStringLiteral("application/octet-stream")},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(TMimeMessage::AttachmentContentType(name), type) << name.toStdString();
}

}  // namespace
