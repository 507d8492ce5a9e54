#pragma once

// A real HTTP/1.1 server on 127.0.0.1 for tests of the program's web clients. It runs on a thread
// of its own, so a client under test may block the main thread while it waits for the answer.
//
//   LoopbackHttpServer server;                        // or LoopbackHttpServer(LoopbackHttpServer::Tls)
//   server.Route("GET", "/api/v1/products", {200, "application/json", R"({"data": []})"});
//   server.Route("POST", "/api/v1/login", [](const HttpCapturedRequest& r) { ... return reply; });
//   client.Get(server.BaseUrl() + "/api/v1/products?sku=A%2FB");
//   server.Requests()   // every request received, in order: method, raw path, raw query,
//                       // headers, body and, for multipart/form-data, its parts
//
// Routes match the method and the raw (still percent-encoded) path exactly; the query is not part
// of the match. An unrouted request gets 404 with an empty body. A reply goes out with a
// Content-Length, chunked, or delimited by closing the connection (HttpReplyFraming). Every
// connection is closed after its answer.
//
// With Tls the server speaks HTTPS only, with a certificate for 127.0.0.1 signed by itself (made
// with the openssl tool when the server starts): a client that verifies its peer must refuse it
// unless it trusts CertificateFile().

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

struct HttpCapturedPart {
    QByteArray Name;         // the form field name of Content-Disposition
    QByteArray FileName;     // its filename, empty when none
    QByteArray ContentType;
    QByteArray Body;
};

struct HttpCapturedRequest {
    QByteArray Method;
    QByteArray Target; // path and query, raw, as sent
    QByteArray Path;   // raw, as sent
    QByteArray Query;  // raw text after "?", empty when none
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;   // de-chunked when sent chunked
    QList<HttpCapturedPart> Parts;

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray Header(const QByteArray& name) const;
    bool HasHeader(const QByteArray& name) const;
};

enum class HttpReplyFraming { ContentLength, Chunked, CloseDelimited };

struct HttpScriptedReply {
    int Status = 200;
    QByteArray ContentType = "application/json";  // no Content-Type header when empty
    QByteArray Body;
    HttpReplyFraming Framing = HttpReplyFraming::ContentLength;
    QList<QPair<QByteArray, QByteArray>> Headers;  // extra headers (Set-Cookie...)
    // A peer that never answers: nothing is sent and the connection stays open until the client
    // gives up, so a client's time-out is tested without the server holding the test any longer.
    bool Silent = false;
    // A peer that stops halfway: the first StallAfter bytes of the reply, then nothing for StallMs
    // unless the client hangs up first, then the rest. Negative: no stall.
    int StallAfter = -1;
    int StallMs = 0;
};

class LoopbackHttpServer {
public:
    enum Mode { Plain, Tls };
    using Handler = std::function<HttpScriptedReply(const HttpCapturedRequest&)>;

    explicit LoopbackHttpServer(Mode mode = Plain);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    QString BaseUrl() const;
    // The PEM file of the self-signed certificate (Tls only).
    QString CertificateFile() const;

    // A later route for the same method and path replaces the earlier one.
    void Route(const QByteArray& method, const QByteArray& path, const HttpScriptedReply& reply);
    void Route(const QByteArray& method, const QByteArray& path, Handler handler);

    QList<HttpCapturedRequest> Requests() const;
    void ClearRequests();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that nothing listens on: bound, then released.
int LoopbackClosedPort();
