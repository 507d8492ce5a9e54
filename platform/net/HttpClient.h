#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

// What a server answered: the status code, the Content-Type header and the raw body, whatever its
// framing (length, chunked or closed connection). Error statuses (404, 500...) are answers too;
// only a transfer that could not be made raises.
struct THttpResponse {
    int StatusCode = 0;
    QByteArray ContentType;
    QByteArray Body;
    QByteArray ReasonPhrase;  // of the final status line ("Internal Server Error"); may be empty

    // The media type alone, lower case: "application/json; charset=utf-8" gives "application/json".
    QByteArray MediaType() const;
};

// One file sent as a part of a multipart/form-data body.
struct THttpFilePart {
    QByteArray Name;       // form field name
    QString FileName;      // the file read and named in the part
    QByteArray ContentType;
};

// A small HTTP(S) client over libcurl for one or more requests. Only http and https are spoken,
// also after a redirect; certificates and host names are always verified, TLS 1.2 at least.
class THttpClient {
public:
    THttpClient();
    ~THttpClient();

    void SetHeader(const QByteArray& name, const QByteArray& value);
    void ClearHeaders() { headers_.clear(); }
    void SetUserAgent(const QString& userAgent) { userAgent_ = userAgent; }
    void SetConnectTimeout(int milliseconds) { connectTimeoutMs_ = milliseconds; }
    // The longest wait for the next bytes of an answer.
    void SetReadTimeout(int milliseconds) { readTimeoutMs_ = milliseconds; }
    void SetFollowRedirects(bool follow) { followRedirects_ = follow; }
    // Cookies the servers set are kept in memory by this client and sent back with its later
    // requests; nothing is written to disk.
    void SetKeepCookies(bool keep);
    // Without TLS only plain http is spoken: an https address fails.
    void SetTlsEnabled(bool enabled) { tlsEnabled_ = enabled; }
    // Basic authentication on every request; an empty user turns it off. The login goes only to
    // the host first asked: a redirect to another host or port is followed without it.
    void SetBasicAuth(const QString& user, const QString& password);

    // Each raises ENetUnreachable when the server cannot be reached and ENetError when the transfer
    // fails otherwise (time-out, TLS).
    THttpResponse Get(const QString& url) const;
    // Any method with a body; the Content-Type is sent only when not empty.
    THttpResponse Send(const QByteArray& method, const QString& url, const QByteArray& body,
                       const QByteArray& contentType) const;
    // POST of a multipart/form-data body holding one file.
    THttpResponse PostFile(const QString& url, const THttpFilePart& part) const;

private:
    struct CookieShare;
    THttpResponse Perform(const QByteArray& method, const QString& url, const QByteArray* body,
                          const QByteArray& contentType, const THttpFilePart* part) const;

    QList<QPair<QByteArray, QByteArray>> headers_;
    QString userAgent_;
    int connectTimeoutMs_ = 30000;
    int readTimeoutMs_ = 30000;
    bool followRedirects_ = true;
    bool tlsEnabled_ = true;
    QByteArray authUser_;
    QByteArray authPassword_;
    std::unique_ptr<CookieShare> cookies_;
};
