#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What a server answered: the status code and the raw body. Error statuses (404, 500...) are
// answers too; only a transfer that could not be made raises.
struct THttpResponse {
    int StatusCode = 0;
    QByteArray Body;
};

// A small HTTP(S) client over libcurl for one or more requests. Only http and https are spoken,
// also after a redirect; certificates are always verified.
class THttpClient {
public:
    void SetHeader(const QByteArray& name, const QByteArray& value);
    void SetUserAgent(const QString& userAgent) { userAgent_ = userAgent; }
    void SetConnectTimeout(int milliseconds) { connectTimeoutMs_ = milliseconds; }
    // The longest wait for the next bytes of an answer.
    void SetReadTimeout(int milliseconds) { readTimeoutMs_ = milliseconds; }
    void SetFollowRedirects(bool follow) { followRedirects_ = follow; }

    // Raises ENetError when the server cannot be reached or stops answering.
    THttpResponse Get(const QString& url) const;

private:
    QList<QPair<QByteArray, QByteArray>> headers_;
    QString userAgent_;
    int connectTimeoutMs_ = 30000;
    int readTimeoutMs_ = 30000;
    bool followRedirects_ = true;
};
