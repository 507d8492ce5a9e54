/*
 * Sends HTTP requests and returns status, headers of interest and body. Get, Send and PostFile
 * differ just in what they pass to Perform, which turns the client's settings into options of a
 * new TCurlHandle, runs it and lets two callbacks fill the response. Settings and cookies stay in
 * the client between requests, while the handle and its connection end with each one. An HTTP
 * error such as 404 is an ordinary response; exceptions stand for a failed transfer or a file that
 * cannot be read.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlHandle.h"
#include "platform/net/NetError.h"

#include <algorithm>
#include <memory>

namespace {

size_t AppendHttpBody(char* data, size_t size, size_t count, void* target)
{
    // libcurl may deliver the body in many pieces, so each is appended. Returning any other count
    // than the one received would make it abort the transfer.
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Keeps the reason text of the last status line seen (redirects each start a new one).
size_t ReadHttpHeader(char* data, size_t size, size_t count, void* target)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // "HTTP/1.1 404 Not Found" gives four parts, and those from index 2 are joined again as
        // "Not Found". "HTTP/2 200" has no third part and leaves the reason empty.
        const QList<QByteArray> parts = line.split(' ');
        QByteArray reason;
        for (qsizetype i = 2; i < parts.size(); ++i)
            reason += (i > 2 ? " " : "") + parts.at(i);
        *static_cast<QByteArray*>(target) = reason;
    }
    return size * count;
}

struct TCurlMimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

}  // namespace

// A libcurl share object holding the client's cookies between its requests.
struct THttpClient::CookieShare {
    // No lock callbacks are set, so while cookies are kept the requests of one client must run one
    // after another.
    CURLSH* share = curl_share_init();
    CookieShare() { curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE); }
    ~CookieShare() { curl_share_cleanup(share); }
};

QByteArray THttpResponse::MediaType() const
{
    // "Text/HTML; charset=utf-8" gives "text/html". An empty type still splits into one empty
    // part, so first() has an element to return.
    return ContentType.split(';').first().trimmed().toLower();
}

THttpClient::THttpClient() = default;
THttpClient::~THttpClient() = default;

void THttpClient::SetKeepCookies(bool keep)
{
    // Asking again to keep cookies leaves those already held; turning it off discards them.
    if (keep && !cookies_)
        cookies_ = std::make_unique<CookieShare>();
    else if (!keep)
        cookies_.reset();
}

void THttpClient::SetBasicAuth(const QString& user, const QString& password)
{
    authUser_ = user.toUtf8();
    // An empty user switches authentication off in Perform, so no password is kept for it.
    authPassword_ = user.isEmpty() ? QByteArray() : password.toUtf8();
}

void THttpClient::SetHeader(const QByteArray& name, const QByteArray& value)
{
    auto found = std::find_if(headers_.begin(), headers_.end(),
                              [&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (found != headers_.end())
        found->second = value;
    else
        headers_.append({name, value});
}

THttpResponse THttpClient::Get(const QString& url) const
{
    return Perform("GET", url, nullptr, {}, nullptr);
}

THttpResponse THttpClient::Send(const QByteArray& method, const QString& url, const QByteArray& body,
                                const QByteArray& contentType) const
{
    // The body's address is passed even when it is empty, so Perform still sends a body of length
    // 0; a null pointer means no body at all.
    return Perform(method, url, &body, contentType, nullptr);
}

THttpResponse THttpClient::PostFile(const QString& url, const THttpFilePart& part) const
{
    return Perform("POST", url, nullptr, {}, &part);
}

THttpResponse THttpClient::Perform(const QByteArray& method, const QString& url, const QByteArray* body,
                                   const QByteArray& contentType, const THttpFilePart* part) const
{
    TCurlHandle handle;
    CURL* curl = handle.get();
    THttpResponse response;

    const QByteArray urlBytes = url.toUtf8();
    const QByteArray agent = userAgent_.toUtf8();
    // The same list covers redirects: with TLS off, a redirect to https fails instead of being
    // followed.
    const char* protocols = tlsEnabled_ ? "http,https" : "http";
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs_));
    // A stalled answer: nothing sent or received for the whole read time-out.
    handle.SetReadTimeout(std::max(1L, long(readTimeoutMs_)));
    if (!agent.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    if (!authUser_.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, authUser_.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, authPassword_.constData());
        // After a redirect to another host the user and password are not sent along.
        curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
    if (cookies_) {
        // Cookies from this answer go into the share, where the next request's new handle finds
        // them.
        curl_easy_setopt(curl, CURLOPT_SHARE, cookies_->share);
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only
    }

    // A copy, because the headers added or removed below belong to this request and must not stay
    // in the client.
    QList<QPair<QByteArray, QByteArray>> headers = headers_;
    std::unique_ptr<curl_mime, TCurlMimeDeleter> mime;
    QByteArray fileName;
    if (part) {
        mime.reset(curl_mime_init(curl));
        curl_mimepart* filePart = curl_mime_addpart(mime.get());
        fileName = part->FileName.toLocal8Bit();
        curl_mime_name(filePart, part->Name.constData());
        // libcurl checks the file here, so a missing one is reported before any connection is
        // made.
        if (curl_mime_filedata(filePart, fileName.constData()) != CURLE_OK)
            throw ENetError(QStringLiteral("Não foi possível ler o arquivo %1").arg(part->FileName));
        curl_mime_filename(filePart, fileName.constData());
        if (!part->ContentType.isEmpty())
            curl_mime_type(filePart, part->ContentType.constData());
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
        // libcurl writes the multipart type with its boundary.
        headers.erase(std::remove_if(headers.begin(), headers.end(),
                                     [](const auto& h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; }),
                      headers.end());
    } else if (body) {
        // CURLOPT_POST lets libcurl go on with GET after a 301, 302 or 303, while a method named
        // by CURLOPT_CUSTOMREQUEST is repeated at the new address.
        if (method == "POST")
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
        // The explicit size lets the body hold zero bytes. libcurl does not copy
        // CURLOPT_POSTFIELDS, so the caller's body must live until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->constData());
        if (!contentType.isEmpty())
            headers.append({"Content-Type", contentType});
        else
            headers.append({"Content-Type", QByteArray()});  // libcurl's form type left out
    } else if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
    }
    headers.append({"Expect", QByteArray()});  // no 100-continue round trip

    std::unique_ptr<curl_slist, TCurlSListDeleter> headerList;
    for (const auto& [name, value] : headers) {
        // A name with nothing after the colon, such as "Expect:", tells libcurl to leave that
        // header out. A header set with an empty value is therefore not sent.
        const QByteArray line = value.isEmpty() ? name + ":" : name + ": " + value;
        // The first append creates the head, which headerList takes over; later ones return the
        // same head and ownership stays as it is.
        if (curl_slist* head = curl_slist_append(headerList.get(), line.constData()); head != headerList.get()) {
            headerList.release();
            headerList.reset(head);
        }
    }
    if (headerList)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());

    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendHttpBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHttpHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.ReasonPhrase);

    handle.Perform();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.StatusCode = int(status);
    // The text belongs to the handle, which ends on return, so the response takes a copy. It stays
    // null when the server sent no Content-Type.
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        response.ContentType = QByteArray(type);
    return response;
}
