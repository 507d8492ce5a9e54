#pragma once

#include <QByteArray>
#include <QString>
#include <curl/curl.h>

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

    // Runs the transfer; raises ENetError with a Portuguese message (libcurl's text as its detail).
    void Perform();

private:
    CURL* curl_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    QByteArray caFile_;
};
