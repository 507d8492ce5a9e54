#pragma once

#include "remote/wms/WmsTypes.h"

#include <QJsonObject>
#include <QStringList>
#include <memory>

// The warehouse-management server: products, photos, orders to be picked and order checkings.
// Every call blocks until the reply has been read; a client is used by one thread at a time.
class IWmsClient {
public:
    virtual ~IWmsClient() = default;

    virtual TWmsLoginResponse Login(const TWmsLoginRequest& request) = 0;
    virtual TWmsCreateProductResponse CreateProduct(const TWmsCreateProductRequest& request) = 0;
    virtual void UpdateProduct(const QString& id, const TWmsUpdateProductRequest& request) = 0;
    virtual void DeleteProduct(const QString& id) = 0;
    virtual TWmsProduct GetProduct(const QString& id) = 0;
    virtual TWmsProducts GetProducts() = 0;
    // Look-ups: the first product found; ERecNotFoundError "Produto não encontrado" when none.
    virtual TWmsProduct GetProductBySku(const QString& sku) = 0;
    virtual TWmsProduct GetProductByPartNumber(const QString& partNumber) = 0;
    virtual TWmsProduct GetProductByGtin14(const QString& gtin14) = 0;
    // The image object: "index" and the base-64 JPEG in "data".
    virtual void GetProductImage(const QString& productId, int index, bool withWidth, const QString& format,
                                 int width, QJsonObject& data) = 0;

    virtual void CreateOrder(const TWmsCreateOrderRequest& request, QString& id) = 0;
    virtual void DeleteOrder(const QString& id) = 0;
    virtual TWmsGetOrdersResponse GetOrders() = 0;
    virtual TWmsOrder GetOrder(const QString& id) = 0;
    virtual TWmsOrder GetOrderByNumber(const QString& number) = 0;
    virtual void UpdateOrder(const QString& id, const TWmsUpdateOrderRequest& request) = 0;
    virtual void UpdateOrderByNumber(const QString& number, const TWmsUpdateOrderRequest& request) = 0;
    virtual void LockOrder(const QString& id) = 0;
    virtual void LockOrderByNumber(const QString& number) = 0;
    virtual void UnlockOrder(const QString& id) = 0;
    virtual void UnlockOrderByNumber(const QString& number) = 0;
    virtual void CancelOrder(const QString& id) = 0;
    virtual void CancelOrderByNumber(const QString& number) = 0;
    virtual TWmsCreateOrderCheckingResponse CreateOrderChecking(const TWmsCreateOrderCheckingRequest& request) = 0;
    virtual TWmsGetOrdersCheckingsResponse GetOrderCheckings(const QString& query) = 0;
    virtual TWmsOrderChecking GetOrderChecking(const QString& id) = 0;
    virtual void StartOrderChecking(const QString& id) = 0;
    virtual void CancelOrderChecking(const QString& id) = 0;
    virtual void RestartOrderChecking(const QString& id) = 0;
    virtual void RestartOrderCheckingItem(const QString& id, const QString& itemId) = 0;
    virtual void CheckOrderCheckingItem(const QString& id, const QString& itemId, double checkedQuantity) = 0;
    virtual void FinishOrderChecking(const QString& id) = 0;

    // Photos 1 to 7 of a product. A file that does not exist is skipped without error.
    virtual void UploadProductImages(const QString& productId, const QStringList& files) = 0;
    virtual void UploadProductImage(const QString& productId, const QString& fileName, int index) = 0;
    virtual void DeleteProductImage(const QString& productId, int index) = 0;
    virtual void DeleteProductImages(const QString& productId) = 0;
    virtual void RenameProductImage(const QString& productId, int fromIndex, int toIndex) = 0;
};

using IWmsClientPtr = std::shared_ptr<IWmsClient>;
