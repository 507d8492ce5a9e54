#pragma once

#include "core/bundle/IBundle.h"

#include <QString>
#include <QVariant>
#include <memory>

class THttpClient;

// What a store's application server answers about one product: the retail price and its dates
// (Null when the store has none) and the quantities.
struct TEstoqueSimplificado {
    QVariant precoVendaVarejoAP;
    QVariant dtUltAtlzPreco;
    QVariant dtUltCompra;
    double disp = 0;
    double reser = 0;
    double bloq = 0;
};

// The client of one store's application server, used by one thread at a time. Settings (defaults):
// "ssl.enabled" (true), "webserver.auth.type" ("BASIC" turns basic auth on),
// "webserver.auth.username"/"password", "webserver.request.content_type" ("application/json"),
// "webserver.request.content_encoding" and "charset" ("UTF-8"), "webserver.request.read_timeout"
// and "connect_timeout" (30000 ms, also for text that is not a number), "server.api_version"
// ("v1") and "server.end_point" (required, read at each request).
class TVdAppServerClient {
public:
    explicit TVdAppServerClient(const IConfigurationPtr& settings);
    ~TVdAppServerClient();
    TVdAppServerClient(const TVdAppServerClient&) = delete;
    TVdAppServerClient& operator=(const TVdAppServerClient&) = delete;

    // The simplified stock of one product in the store; kind "F" asks for the fiscal-and-physical
    // stock, empty for the plain one. Every failure raises.
    void GetEstoque(const QString& codigo, const QString& tipo, TEstoqueSimplificado& estoque);

    int GetReadTimeout() const { return readTimeout_; }
    int GetConnectTimeout() const { return connectTimeout_; }
    QString GetApiVersion() const { return apiVersion_; }
    bool GetBasicAuth() const { return basicAuth_; }

    // The address asked for a product (no login in it).
    QString UrlEstoque(const QString& codigo, const QString& tipo) const;

private:
    IConfigurationPtr settings_;
    std::unique_ptr<THttpClient> http_;
    QString apiVersion_;
    int readTimeout_ = 30000;
    int connectTimeout_ = 30000;
    bool basicAuth_ = false;
};
