#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <curl/curl.h>
#include <functional>

// One libcurl easy handle with its error buffer, freed on scope exit. Certificate and host-name
// verification are on and never turned off; the trusted authorities come from NetSettings.
// Frees a libcurl string list (headers, recipients) when its owner goes.
struct TCurlSListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The clerk's words for a failed transfer to host.
QString TransferFailureText(CURLcode code, const QString& host);

class TCurlHandle {
public:
    TCurlHandle();
    ~TCurlHandle();
    TCurlHandle(const TCurlHandle&) = delete;
    TCurlHandle& operator=(const TCurlHandle&) = delete;

    CURL* get() const { return curl_; }

    // Once the request is about to go out, a transfer that sends and receives nothing for this long
    // ends as timed out, however much it received before.
    void SetReadTimeout(long milliseconds);
    // Called about once a second and whenever bytes move, with the bytes sent and the total to
    // send (0 when unknown); false stops the transfer, which raises ENetCancelled.
    using TProgressHandler = std::function<bool(qint64 sent, qint64 total)>;
    void SetProgressHandler(TProgressHandler handler);

    // Runs the transfer; raises ENetError with a Portuguese message (libcurl's text as its detail).
    void Perform();

private:
    struct TIdleWatch {
        long timeoutMs = 0;
        std::chrono::steady_clock::time_point last;
        curl_off_t received = -1;
        curl_off_t sent = -1;
        bool expired = false;
    };
    static int OnProgress(void* watch, curl_off_t, curl_off_t received, curl_off_t sendTotal, curl_off_t sent);
    void WatchProgress();
    // A transfer that failed may leave libcurl a goodbye to say to a peer that no longer answers
    // (SMTP's QUIT): the socket is shut first, so the handle's end does not wait for it.
    void ShutSocket();

    CURL* curl_;
    TProgressHandler progress_;
    bool cancelled_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    QByteArray caFile_;
    TIdleWatch idle_;
};
