#include "platform/net/CurlHandle.h"

#include "platform/net/NetError.h"
#include "platform/net/NetSettings.h"

#include <mutex>

namespace {
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

TCurlHandle::TCurlHandle()
{
    GlobalInit();
    curl_ = curl_easy_init();
    if (!curl_)
        throw ENetError(QStringLiteral("Não foi possível iniciar a conexão de rede"));
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl_, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    caFile_ = NetSettings::CaBundleFile().toLocal8Bit();
    if (!caFile_.isEmpty())
        curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile_.constData());
}

TCurlHandle::~TCurlHandle()
{
    curl_easy_cleanup(curl_);
}

void TCurlHandle::Perform()
{
    errorBuffer_[0] = '\0';
    const CURLcode code = curl_easy_perform(curl_);
    if (code == CURLE_OK)
        return;
    QString text = QString::fromLocal8Bit(errorBuffer_).trimmed();
    if (text.isEmpty())
        text = QString::fromLatin1(curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        throw ENetUnreachable(text);
    default:
        throw ENetError(text);
    }
}
