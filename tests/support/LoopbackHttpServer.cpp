#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A status outside the table gets the phrase "Status", so any number can be scripted.
QByteArray ReasonPhrase(int status)
{
    static const QMap<int, QByteArray> phrases{{200, "OK"}, {201, "Created"}, {204, "No Content"},
                                               {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"},
                                               {404, "Not Found"}, {422, "Unprocessable Entity"},
                                               {500, "Internal Server Error"}};
    return phrases.value(status, "Status");
}

// The value of one parameter of a header ("boundary", "name"...), quotes removed.
QByteArray HeaderParameter(const QByteArray& header, const QByteArray& parameter)
{
    // For "form-data; name=\"xml\"" and "name" the result is xml; the first piece has no '=' and
    // is skipped. The header's own names are lowered before comparing, so the parameter must be
    // given in lower case.
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        // Cuts at the first '=', so a value may contain more of them.
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0 || piece.left(eq).trimmed().toLower() != parameter)
            continue;
        QByteArray value = piece.mid(eq + 1).trimmed();
        // The size check keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QList<QPair<QByteArray, QByteArray>> ParseHeaderLines(const QList<QByteArray>& lines)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// On entry to the loop, pos stands on a delimiter. Malformed or cut-off input ends the loop, and
// the parts found so far are returned.
QList<HttpCapturedPart> ParseMultipart(const QByteArray& body, const QByteArray& boundary)
{
    QList<HttpCapturedPart> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the whole body.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2;  // CR LF after the delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        // The CR LF before a delimiter belongs to the delimiter, so it is searched for together
        // with it and stays out of the part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (headerEnd < 0 || next < 0)
            break;
        HttpCapturedPart part;
        for (const auto& [name, value] : ParseHeaderLines(body.mid(pos, headerEnd - pos).split('\n'))) {
            if (name.compare("Content-Disposition", Qt::CaseInsensitive) == 0) {
                part.Name = HeaderParameter(value, "name");
                part.FileName = HeaderParameter(value, "filename");
            } else if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
                part.ContentType = value;
            }
        }
        // Skips the 4 bytes of the blank line: with headerEnd 50 and next 60 the body is the 6
        // bytes from 54.
        part.Body = body.mid(headerEnd + 4, next - headerEnd - 4);
        parts.append(part);
        // Steps over the CR LF so that pos is on the delimiter again.
        pos = next + 2;
    }
    return parts;
}

// Decodes a chunked body; false while it is incomplete.
bool Dechunk(const QByteArray& data, QByteArray& body)
{
    // Parse calls this again from the start of the body whenever more bytes arrive, so the earlier
    // partial result is dropped.
    body.clear();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        // Sizes are hexadecimal and may carry an extension after ';', which is ignored: "1a;x"
        // means 26 bytes.
        const qsizetype size = data.mid(pos, lineEnd - pos).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return false;
        pos = lineEnd + 2;
        // The zero chunk ends the body, but the line that closes the trailer must have arrived
        // too.
        if (size == 0)
            return data.indexOf("\r\n", pos) >= 0;
        // The 2 counts the CR LF that follows the chunk's data.
        if (data.size() < pos + size + 2)
            return false;
        body += data.mid(pos, size);
        pos += size + 2;
    }
}

}  // namespace

// Returns the first match, ignoring case. A missing header and an empty one both give an empty
// value; HasHeader tells them apart.
QByteArray HttpCapturedRequest::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool HttpCapturedRequest::HasHeader(const QByteArray& name) const
{
    for (const auto& header : Headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// State shared by the server object and its thread. The mode and certificate paths are set before
// the thread starts and not changed afterwards, so they are read without the lock.
struct LoopbackHttpServer::Impl {
    Mode mode = Plain;
    int port = 0;
    // Removed together with Impl, so the certificate files last as long as the server.
    QTemporaryDir certDir;
    QString certFile;
    QString keyFile;

    // Guards routes and requests, which both threads touch.
    mutable std::mutex lock;
    QMap<QByteArray, Handler> routes;  // "METHOD path"
    QList<HttpCapturedRequest> requests;
    std::unique_ptr<QThread> thread;

    // Parses what arrived so far; true with the request filled when it is complete.
    static bool Parse(const QByteArray& buffer, HttpCapturedRequest& request)
    {
        // Until the blank line after the headers is there, nothing can be decided.
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        for (QByteArray& line : lines)
            line = line.trimmed();
        // Takes the request line out, so that lines then holds just the headers.
        const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
        if (requestLine.size() < 2)
            return false;
        request.Method = requestLine[0];
        const QByteArray target = requestLine[1];
        request.Target = target;
        // "/a?x=1" gives Path "/a" and Query "x=1", while Target keeps both. Routes are matched on
        // Path alone.
        const qsizetype question = target.indexOf('?');
        request.Path = question < 0 ? target : target.left(question);
        request.Query = question < 0 ? QByteArray() : target.mid(question + 1);
        request.Headers = ParseHeaderLines(lines);

        const QByteArray rest = buffer.mid(headerEnd + 4);
        // Chunked coding takes precedence over a Content-Length sent with it.
        if (request.Header("Transfer-Encoding").toLower().contains("chunked")) {
            if (!Dechunk(rest, request.Body))
                return false;
        } else {
            // A missing Content-Length converts to 0, so a plain GET is complete at its blank
            // line.
            const qsizetype length = request.Header("Content-Length").toLongLong();
            if (rest.size() < length)
                return false;
            request.Body = rest.left(length);
        }
        const QByteArray contentType = request.Header("Content-Type");
        // Lower case is used just for the test; the boundary is case-sensitive and is read from
        // the original header.
        if (contentType.toLower().startsWith("multipart/form-data"))
            request.Parts = ParseMultipart(request.Body, HeaderParameter(contentType, "boundary"));
        return true;
    }

    // Runs on the server's thread. The handler is copied under the lock but called after its
    // release, so it may itself call Route or Requests without deadlocking on the mutex.
    HttpScriptedReply Answer(const HttpCapturedRequest& request)
    {
        Handler handler;
        {
            std::lock_guard guard(lock);
            // Recorded before the route lookup, so a request that ends in 404 is captured as well.
            requests.append(request);
            handler = routes.value(request.Method + ' ' + request.Path);
        }
        if (!handler)
            return HttpScriptedReply{404, {}, {}};
        return handler(request);
    }

    static QByteArray Render(const HttpScriptedReply& reply)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.Status) + ' ' + ReasonPhrase(reply.Status) + "\r\n";
        if (!reply.ContentType.isEmpty())
            out += "Content-Type: " + reply.ContentType + "\r\n";
        for (const auto& [name, value] : reply.Headers)
            out += name + ": " + value + "\r\n";
        // Tells the client not to reuse the connection, as a second request on it would get no
        // answer.
        out += "Connection: close\r\n";
        switch (reply.Framing) {
        case HttpReplyFraming::ContentLength:
            out += "Content-Length: " + QByteArray::number(reply.Body.size()) + "\r\n\r\n" + reply.Body;
            break;
        case HttpReplyFraming::Chunked: {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            // Small chunks, so a reader must join several.
            for (qsizetype pos = 0; pos < reply.Body.size(); pos += 7) {
                // A 16-byte body goes out as chunks of 7, 7 and 2 bytes; an empty one has just the
                // closing zero chunk.
                const QByteArray chunk = reply.Body.mid(pos, 7);
                out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
            }
            out += "0\r\n\r\n";
            break;
        }
        // No length is announced: the client learns the end of the body from the closing
        // connection.
        case HttpReplyFraming::CloseDelimited:
            out += "\r\n" + reply.Body;
            break;
        }
        return out;
    }

    void Serve(QTcpSocket* socket)
    {
        // Shared pointers, because the readyRead handler outlives this call and needs the same
        // buffer on its next run.
        auto buffer = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError) {
            socket->abort();
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answered] {
            *buffer += socket->readAll();
            // A fresh request per attempt, so nothing from an incomplete parse is carried over.
            HttpCapturedRequest request;
            if (*answered || !Parse(*buffer, request))
                return;
            *answered = true;
            // The flag is already set here, so bytes arriving later cannot trigger a second
            // answer.
            const HttpScriptedReply reply = Answer(request);
            // The connection stays open without a byte sent, which lets a test exercise the
            // client's timeout.
            if (reply.Silent)
                return;
            const QByteArray whole = Render(reply);
            // StallAfter counts bytes of the whole rendered reply, status line and headers
            // included; 0 holds everything back for StallMs, and a negative value means no stall.
            if (reply.StallAfter >= 0) {
                socket->write(whole.left(reply.StallAfter));
                // The socket is the timer's context: a client that hung up cancels the rest.
                QTimer::singleShot(reply.StallMs, socket, [socket, rest = whole.mid(reply.StallAfter)] {
                    socket->write(rest);
                    socket->disconnectFromHost();
                });
                return;
            }
            socket->write(whole);
            // Pending data is still sent before the connection closes, whereas abort() would
            // discard it.
            socket->disconnectFromHost();
        });
    }
};

namespace {

// Created inside LoopbackThread::run, so its sockets and their signals live on that thread. In TLS
// mode the certificate is loaded once and used for all connections.
class LoopbackTcpServer : public QTcpServer {
public:
    explicit LoopbackTcpServer(LoopbackHttpServer::Impl* impl) : impl_(impl)
    {
        if (impl_->mode == LoopbackHttpServer::Tls) {
            QFile cert(impl_->certFile), key(impl_->keyFile);
            if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
                config_ = QSslConfiguration::defaultConfiguration();
                config_.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
                // The key type must match the elliptic-curve key that MakeSelfSignedCertificate
                // produces.
                config_.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
                // The server asks clients for no certificate of their own.
                config_.setPeerVerifyMode(QSslSocket::VerifyNone);
            }
        }
    }

protected:
    // Overridden because the default makes plain sockets. The sockets are children of the server,
    // so those still open are deleted with it.
    void incomingConnection(qintptr descriptor) override
    {
        if (impl_->mode == LoopbackHttpServer::Plain) {
            auto* socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
            impl_->Serve(socket);
            return;
        }
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setSslConfiguration(config_);
        impl_->Serve(socket);
        QObject::connect(socket, &QSslSocket::sslErrors, socket, [socket](const QList<QSslError>&) { socket->abort(); });
        // Started last, once the configuration and handlers are in place; Serve then reads
        // decrypted data just as from a plain socket.
        socket->startServerEncryption();
    }

private:
    LoopbackHttpServer::Impl* impl_;
    QSslConfiguration config_;
};

// Hands the port back through a promise, since listening happens on the new thread while the
// constructor waits.
class LoopbackThread : public QThread {
public:
    LoopbackThread(LoopbackHttpServer::Impl* impl, std::promise<int> ready) : impl_(impl), ready_(std::move(ready)) {}

protected:
    void run() override
    {
        LoopbackTcpServer server(impl_);
        // Port 0 lets the system pick a free one, so several servers can run side by side.
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            // 0 is no usable port, so it serves as the failure signal that the constructor checks.
            ready_.set_value(0);
            return;
        }
        ready_.set_value(server.serverPort());
        // Handles connections until quit(); the server is then destroyed on the thread that
        // created it.
        exec();
    }

private:
    LoopbackHttpServer::Impl* impl_;
    std::promise<int> ready_;
};

void MakeSelfSignedCertificate(const QString& certFile, const QString& keyFile)
{
    QProcess openssl;
    // Merges stderr into the output, so the exception below can carry openssl's own message.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes leaves the key unencrypted, as it is loaded without a passphrase. The subjectAltName
    // matches the address in BaseUrl, against which a verifying client checks the certificate.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl could not make the test certificate: " + openssl.readAll().toStdString());
}

}  // namespace

// When this returns, the server is listening and Port() is valid. The certificate is made first,
// because the thread reads its files as it starts.
LoopbackHttpServer::LoopbackHttpServer(Mode mode) : impl_(std::make_unique<Impl>())
{
    impl_->mode = mode;
    if (mode == Tls) {
        impl_->certFile = impl_->certDir.filePath(QStringLiteral("cert.pem"));
        impl_->keyFile = impl_->certDir.filePath(QStringLiteral("key.pem"));
        MakeSelfSignedCertificate(impl_->certFile, impl_->keyFile);
    }
    std::promise<int> ready;
    std::future<int> port = ready.get_future();
    impl_->thread = std::make_unique<LoopbackThread>(impl_.get(), std::move(ready));
    impl_->thread->start();
    // Blocks until run() has reported its port.
    impl_->port = port.get();
    if (impl_->port == 0) {
        // The destructor does not run when a constructor throws, and a QThread must not be
        // destroyed while running, so the thread is awaited here.
        impl_->thread->wait();
        throw std::runtime_error("the loopback HTTP server could not listen");
    }
}

// The thread must have ended before Impl is freed, since the server and its sockets hold pointers
// to it.
LoopbackHttpServer::~LoopbackHttpServer()
{
    impl_->thread->quit();
    impl_->thread->wait();
}

int LoopbackHttpServer::Port() const
{
    return impl_->port;
}

// Has no trailing slash, so a path beginning with '/' can be appended directly.
QString LoopbackHttpServer::BaseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(impl_->mode == Tls ? QStringLiteral("https") : QStringLiteral("http")).arg(impl_->port);
}

// Empty in plain mode. In TLS mode a client can load this file as its trusted certificate.
QString LoopbackHttpServer::CertificateFile() const
{
    return impl_->certFile;
}

// Wraps the fixed reply in a handler holding its own copy, so both kinds of route take the same
// path through Answer.
void LoopbackHttpServer::Route(const QByteArray& method, const QByteArray& path, const HttpScriptedReply& reply)
{
    Route(method, path, [reply](const HttpCapturedRequest&) { return reply; });
}

// May be called while the server runs. A second call for the same method and path replaces the
// first handler.
void LoopbackHttpServer::Route(const QByteArray& method, const QByteArray& path, Handler handler)
{
    std::lock_guard guard(impl_->lock);
    impl_->routes.insert(method + ' ' + path, std::move(handler));
}

// Returns a copy, so the caller can go through it while the server keeps adding requests.
QList<HttpCapturedRequest> LoopbackHttpServer::Requests() const
{
    std::lock_guard guard(impl_->lock);
    return impl_->requests;
}

// Routes stay in place; just the captured requests go.
void LoopbackHttpServer::ClearRequests()
{
    std::lock_guard guard(impl_->lock);
    impl_->requests.clear();
}

// Binds to port 0, asks getsockname which port the system chose, then closes the socket. It never
// listens, so the result suits tests of a refused connection.
int LoopbackClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free local port");
    ::close(fd);
    // The port is held in network byte order and must be converted for the caller.
    return ntohs(address.sin_port);
}
