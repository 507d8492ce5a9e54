#include "platform/net/HttpClient.h"

#include "platform/net/CurlHandle.h"

#include <algorithm>
#include <memory>

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

}  // namespace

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
    TCurlHandle handle;
    CURL* curl = handle.get();
    THttpResponse response;

    const QByteArray urlBytes = url.toUtf8();
    const QByteArray agent = userAgent_.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs_));
    // A stalled answer: less than one byte per second for the whole read time-out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(readTimeoutMs_ / 1000)));
    if (!agent.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());

    std::unique_ptr<curl_slist, TCurlSListDeleter> headerList;
    for (const auto& [name, value] : headers_) {
        const QByteArray line = name + ": " + value;
        if (curl_slist* head = curl_slist_append(headerList.get(), line.constData()); head != headerList.get()) {
            headerList.release();
            headerList.reset(head);
        }
    }
    if (headerList)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());

    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);

    handle.Perform();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.StatusCode = int(status);
    return response;
}
