#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// How to reach and log on to one SMTP server.
struct TSmtpConnection {
    QString Host;
    int Port = 25;
    // Encryption is then required: TLS from the start on port 465, STARTTLS on any other port.
    // A server that cannot set it up gets neither the login nor the message.
    bool UseTLS = false;
    bool Authenticate = false;
    QString User;
    QString Password;
    int ConnectTimeoutMs = 10000;
    // The longest the server may stay silent (before any answer, or while the message goes out):
    // the send then gives up, within half a minute of the silence beginning.
    int ResponseTimeoutMs = 25000;
    // Told the bytes of the message sent so far and their total, about once a second; false stops
    // the send (ENetCancelled).
    std::function<bool(qint64 sent, qint64 total)> Progress;
};

// Hands one finished message (RFC 5322 text with CR LF line ends) to an SMTP server over libcurl.
// EHLO is used; the login never goes in clear: without TLS only the challenge-response mechanisms
// are offered, so the password itself never crosses an unencrypted connection.
class TSmtpSender {
public:
    // Raises ENetError with the failure's description (connection, TLS, login, refused recipient,
    // a server silent for too long), ENetCancelled when Progress stopped it.
    static void Send(const TSmtpConnection& connection, const QString& senderAddress,
                     const QStringList& recipientAddresses, const QByteArray& message);
};
