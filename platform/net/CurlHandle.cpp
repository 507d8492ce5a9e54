/*
 * Runs one libcurl transfer and turns its failure into an exception with a Portuguese message. The
 * constructor sets the options common to all transfers, and callers add theirs through get()
 * before Perform. While Perform blocks, libcurl calls OnProgress, which can stop the transfer for
 * a cancel or for idleness. Both stops come back as the same libcurl code, so OnProgress leaves a
 * flag that tells Perform which one it was.
 */
#include "platform/net/CurlHandle.h"

#include "platform/net/NetError.h"
#include "platform/net/NetSettings.h"

#include <QUrl>
#include <mutex>

#include <sys/socket.h>

namespace {
void GlobalInit()
{
    // curl_global_init is not thread-safe in every libcurl build, so two threads making their
    // first handles together must not both run it.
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
    // Without this libcurl may use SIGALRM to time out name lookups, which does not work well with
    // several threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl_, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // With an empty path CURLOPT_CAINFO stays unset and libcurl uses its default authorities.
    caFile_ = NetSettings::CaBundleFile().toLocal8Bit();
    if (!caFile_.isEmpty())
        curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile_.constData());
}

TCurlHandle::~TCurlHandle()
{
    curl_easy_cleanup(curl_);
}

void TCurlHandle::ShutSocket()
{
    // The socket still belongs to libcurl, so it is shut down but not closed here; the descriptor
    // stays valid until libcurl closes it.
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
}

QString TransferFailureText(CURLcode code, const QString& host)
{
    const QString server = host.isEmpty() ? QStringLiteral("o servidor") : QStringLiteral("o servidor %1").arg(host);
    // Replaces the first letter, so both forms of server must begin with the article "o": "o
    // servidor x" gives "O servidor x".
    const QString Server = u'O' + server.mid(1);  // at the start of a sentence
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Não foi possível localizar %1. Verifique o endereço e a conexão com a internet.").arg(server);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar com %1. Verifique o endereço, a porta e a conexão com a "
                              "internet.").arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("%1 não respondeu a tempo. Tente novamente mais tarde.").arg(Server);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("%1 recusou o usuário ou a senha. Verifique a conta configurada.").arg(Server);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
        return QStringLiteral("Não foi possível estabelecer uma conexão segura com %1.").arg(server);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("Endereço de servidor inválido.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("A conexão com %1 foi interrompida. Tente novamente.").arg(server);
    case CURLE_HTTP_RETURNED_ERROR:
        return QStringLiteral("%1 recusou o pedido.").arg(Server);
    default:
        return QStringLiteral("Falha na comunicação com %1 (código %2).").arg(server).arg(int(code));
    }
}

void TCurlHandle::WatchProgress()
{
    // libcurl keeps a pointer to this object, and it calls the function only once
    // CURLOPT_NOPROGRESS is 0.
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &TCurlHandle::OnProgress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
}

void TCurlHandle::SetReadTimeout(long milliseconds)
{
    // Zero or less turns the idle check off, as OnProgress then returns before it.
    idle_.timeoutMs = milliseconds;
    WatchProgress();
}

void TCurlHandle::SetProgressHandler(TProgressHandler handler)
{
    progress_ = std::move(handler);
    WatchProgress();
}

// Called by libcurl while transferring and about once a second while idle.
int TCurlHandle::OnProgress(void* handle, curl_off_t, curl_off_t received, curl_off_t sendTotal, curl_off_t sent)
{
    auto* self = static_cast<TCurlHandle*>(handle);
    // The handler is asked before the idle check, so a cancel works without a read time-out too. A
    // nonzero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK.
    if (self->progress_ && !self->progress_(qint64(sent), qint64(sendTotal))) {
        self->cancelled_ = true;
        return 1;
    }
    TIdleWatch& idle = self->idle_;
    if (idle.timeoutMs <= 0)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(self->curl_, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    // Still connecting (the connect time-out's business) or bytes moved: the idle time starts again.
    if (pretransfer == 0 || received != idle.received || sent != idle.sent) {
        idle.received = received;
        idle.sent = sent;
        idle.last = now;
        return 0;
    }
    // With 30000 ms and the last byte noticed at second 10, calls before second 40 let the
    // transfer go on and the first one from then on stops it.
    if (now - idle.last < std::chrono::milliseconds(idle.timeoutMs))
        return 0;
    idle.expired = true;
    return 1;
}

void TCurlHandle::Perform()
{
    errorBuffer_[0] = '\0';
    idle_.expired = false;
    // No real byte count is -1, so the first OnProgress call sees a change and sets idle_.last; a
    // time left by an earlier run is not measured against.
    idle_.received = idle_.sent = -1;
    cancelled_ = false;
    CURLcode code = curl_easy_perform(curl_);
    if (code == CURLE_OK)
        return;
    ShutSocket();
    if (code == CURLE_ABORTED_BY_CALLBACK && cancelled_)
        throw ENetCancelled(QStringLiteral("Operação interrompida pelo usuário."), QStringLiteral("cancelled by the user"));
    if (code == CURLE_ABORTED_BY_CALLBACK && idle_.expired) {
        // From here on an idle stop is handled like libcurl's own time-out and gets the same
        // message. The buffer is overwritten so the detail does not speak of an aborted callback.
        code = CURLE_OPERATION_TIMEDOUT;
        qstrncpy(errorBuffer_, "Operation timed out: nothing received within the read time-out", CURL_ERROR_SIZE);
    }
    QString detail = QString::fromLocal8Bit(errorBuffer_).trimmed();
    if (detail.isEmpty())
        detail = QString::fromLatin1(curl_easy_strerror(code));
    const char* url = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_EFFECTIVE_URL, &url);
    const QString host = url ? QUrl(QString::fromLatin1(url)).host() : QString();
    const QString text = TransferFailureText(code, host);
    // The class depends on the code and not on the message: CURLE_PARTIAL_FILE shares its words
    // with CURLE_RECV_ERROR but raises ENetError, as a time-out does.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        throw ENetUnreachable(text, detail);
    default:
        throw ENetError(text, detail);
    }
}
