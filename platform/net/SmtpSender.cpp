/*
 * Sends one finished mail message through libcurl's SMTP support. Send checks the host and the
 * recipient list, sets the options on a fresh handle and runs the transfer in its last statement.
 * libcurl then pulls the message out piece by piece through ReadMessage, which walks the caller's
 * bytes by an offset. The recipient list and the reader are handed over by pointer, so both must
 * live until the transfer returns.
 */
#include "platform/net/SmtpSender.h"

#include "platform/net/CurlHandle.h"
#include "platform/net/NetError.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct MessageReader {
    const QByteArray* message;
    qsizetype offset = 0;
};

// Called by libcurl whenever it wants more to send. A message of 100 bytes and a buffer of 64 give
// 64, then 36, then 0, and 0 tells libcurl that the upload is complete.
size_t ReadMessage(char* buffer, size_t size, size_t count, void* source)
{
    auto* reader = static_cast<MessageReader*>(source);
    const size_t wanted = size * count;
    const size_t left = size_t(reader->message->size() - reader->offset);
    const size_t chunk = std::min(wanted, left);
    std::memcpy(buffer, reader->message->constData() + reader->offset, chunk);
    reader->offset += qsizetype(chunk);
    return chunk;
}

// Mechanisms that expose the password go only over an encrypted connection.
const char* LoginOptions(bool encrypted)
{
    return encrypted ? "AUTH=CRAM-MD5;AUTH=DIGEST-MD5;AUTH=EXTERNAL;AUTH=LOGIN;AUTH=PLAIN"
                     : "AUTH=CRAM-MD5;AUTH=DIGEST-MD5";
}

}  // namespace

void TSmtpSender::Send(const TSmtpConnection& connection, const QString& senderAddress,
                       const QStringList& recipientAddresses, const QByteArray& message)
{
    if (connection.Host.trimmed().isEmpty())
        throw ENetError(QStringLiteral("Servidor SMTP não informado"));
    if (recipientAddresses.isEmpty())
        throw ENetError(QStringLiteral("Nenhum destinatário informado"));

    TCurlHandle handle;
    CURL* curl = handle.get();

    // The smtps scheme makes libcurl start the TLS handshake before the server's greeting. Port
    // 465 without UseTLS stays plain smtp.
    const bool implicitTls = connection.UseTLS && connection.Port == 465;
    QString host = connection.Host.trimmed();
    // A bare IPv6 address needs brackets, or its colons would run into the port's: "::1" becomes
    // "[::1]".
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(connection.Port)
                               .toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connection.ConnectTimeoutMs));
    // This option takes whole seconds: 2500 ms gives 2, and 500 ms is raised to 1 instead of
    // becoming 0.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     std::max(1L, long(connection.ResponseTimeoutMs / 1000)));
    // A peer that takes the whole message and then says nothing is met by the idle watch too.
    handle.SetReadTimeout(std::max(1000L, long(connection.ResponseTimeoutMs)));
    if (connection.Progress)
        handle.SetProgressHandler(connection.Progress);
    if (connection.UseTLS)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));

    const QByteArray user = connection.User.toUtf8();
    const QByteArray password = connection.Password.toUtf8();
    if (connection.Authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, LoginOptions(connection.UseTLS));
    }

    // The envelope is built from the arguments alone; the address headers inside the message are
    // not read.
    const QByteArray from = '<' + senderAddress.trimmed().toUtf8() + '>';
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    std::unique_ptr<curl_slist, TCurlSListDeleter> recipients;
    for (const QString& address : recipientAddresses) {
        const QByteArray rcpt = '<' + address.trimmed().toUtf8() + '>';
        // The head changes when the first address starts the list and stays the same while others
        // are added at its end. Resetting to an unchanged head would free the list still in use.
        if (curl_slist* head = curl_slist_append(recipients.get(), rcpt.constData()); head != recipients.get()) {
            recipients.release();
            recipients.reset(head);
        }
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());

    MessageReader reader{&message};
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    // Without upload mode libcurl would only send a command about the recipients, not the mail.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    handle.Perform();
}
