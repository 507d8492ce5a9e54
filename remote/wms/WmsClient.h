#pragma once

#include "core/bundle/IBundle.h"
#include "core/logger/ILogger.h"
#include "remote/wms/IWmsClient.h"

#include <QJsonDocument>
#include <memory>

class THttpClient;

// The warehouse server's client over HTTP(S) with JSON bodies and the access key in "x-api-key".
//
// Settings: "server.end_point" and "server.api_key" (both required), "webserver.ssl.enabled"
// (default true; false speaks plain http only), "server.read_timeout" in seconds (default 30).
// TLS is 1.2 at least with the peer's certificate and host name verified, whatever the legacy
// "webserver.ssl.options.*" names say. Cookies live in memory for the client's life.
//
// Errors: an unreachable server raises "O servidor WMS (Fotos, Separação e Conferência) está fora
// do ar"; an error status raises the routine's error class with the server's "message" and
// "detail"; time-outs and TLS failures pass as ENetError.
//
// The log "wms.log" sits with the program's other logs and writes at the configured level; it holds
// the request lines and JSON bodies but never a header, the key or a login's password.
class TWmsClient : public IWmsClient {
public:
    // Raises EValidationError when the end point or the key is missing.
    explicit TWmsClient(const IConfigurationPtr& settings);
    ~TWmsClient() override;
    static IWmsClientPtr Create(const IConfigurationPtr& settings);

    // The request routines. Paths are relative to the end point and already encoded (see Segment);
    // a query is "name=value" pairs joined by "&" or ";", also already encoded (see QueryPair).
    QString Post(const QString& path, const QString& query, const QString& body);
    QString Get(const QString& path, const QString& query);
    bool Delete(const QString& path, const QString& query);
    QString Patch(const QString& path, const QString& query, const QString& body);
    // One file part named "file"; a file that does not exist is not sent (empty result).
    QString PostMultipart(const QString& path, const QString& query, const QString& fileName);
    virtual QString BuildUrl(const QString& path, const QString& query) const;
    // The login reply check: a general error when the reply is missing, reports an error code or
    // holds an empty list.
    static bool CheckReply(const QJsonDocument& reply);

    // A value as one percent-encoded path segment or query value: "/", "?", "#", ";" and "&" in
    // it cannot change the request.
    static QString Segment(const QString& value);
    static QString QueryPair(const QString& name, const QString& value);

    const QString& EndPoint() const { return endPoint_; }

    TWmsLoginResponse Login(const TWmsLoginRequest& request) override;
    TWmsCreateProductResponse CreateProduct(const TWmsCreateProductRequest& request) override;
    void UpdateProduct(const QString& id, const TWmsUpdateProductRequest& request) override;
    void DeleteProduct(const QString& id) override;
    TWmsProduct GetProduct(const QString& id) override;
    TWmsProducts GetProducts() override;
    TWmsProduct GetProductBySku(const QString& sku) override;
    TWmsProduct GetProductByPartNumber(const QString& partNumber) override;
    TWmsProduct GetProductByGtin14(const QString& gtin14) override;
    void GetProductImage(const QString& productId, int index, bool withWidth, const QString& format, int width,
                         QJsonObject& data) override;

    void CreateOrder(const TWmsCreateOrderRequest& request, QString& id) override;
    void DeleteOrder(const QString& id) override;
    TWmsGetOrdersResponse GetOrders() override;
    TWmsOrder GetOrder(const QString& id) override;
    TWmsOrder GetOrderByNumber(const QString& number) override;
    void UpdateOrder(const QString& id, const TWmsUpdateOrderRequest& request) override;
    void UpdateOrderByNumber(const QString& number, const TWmsUpdateOrderRequest& request) override;
    void LockOrder(const QString& id) override;
    void LockOrderByNumber(const QString& number) override;
    void UnlockOrder(const QString& id) override;
    void UnlockOrderByNumber(const QString& number) override;
    void CancelOrder(const QString& id) override;
    void CancelOrderByNumber(const QString& number) override;
    TWmsCreateOrderCheckingResponse CreateOrderChecking(const TWmsCreateOrderCheckingRequest& request) override;
    TWmsGetOrdersCheckingsResponse GetOrderCheckings(const QString& query) override;
    TWmsOrderChecking GetOrderChecking(const QString& id) override;
    void StartOrderChecking(const QString& id) override;
    void CancelOrderChecking(const QString& id) override;
    void RestartOrderChecking(const QString& id) override;
    void RestartOrderCheckingItem(const QString& id, const QString& itemId) override;
    void CheckOrderCheckingItem(const QString& id, const QString& itemId, double checkedQuantity) override;
    void FinishOrderChecking(const QString& id) override;

    void UploadProductImages(const QString& productId, const QStringList& files) override;
    void UploadProductImage(const QString& productId, const QString& fileName, int index) override;
    void DeleteProductImage(const QString& productId, int index) override;
    void DeleteProductImages(const QString& productId) override;
    void RenameProductImage(const QString& productId, int fromIndex, int toIndex) override;

private:
    enum class TErrorKinds { Post, General };
    struct TReply;
    TReply Send(const QByteArray& method, const QString& url, const QByteArray* body, const QByteArray& contentType,
                const QString& fileName);
    [[noreturn]] void RaiseReplyError(const TReply& reply, TErrorKinds kinds, const QString& fallback) const;
    QJsonValue DataOf(const QString& replyBody) const;
    TWmsProduct FindProduct(const QString& name, const QString& value);
    void CheckEndPoint() const;

    IConfigurationPtr settings_;
    QString endPoint_;
    std::unique_ptr<THttpClient> http_;
    ILoggerPtr logger_;
};
