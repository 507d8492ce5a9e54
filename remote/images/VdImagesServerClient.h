#pragma once

#include "platform/rtl/Exception.h"
#include "remote/wms/IWmsClient.h"

#include <QJsonObject>
#include <QStringList>
#include <memory>

struct TCreateProductRequest {
    QString sku;
    QString name;
    QString partNumber;
    QString gtin14;
};

struct TUpdateProductRequest {
    QString sku;
    QString name;
    QString partNumber;
    QString gtin14;
};

struct TGetProductResponse {
    QString id;
    QString sku;
    QString name;
    QString partNumber;
    QString gtin14;
};

// A look-up that found no product on the photo server; the photo viewer offers to create it.
OFICINEX_DECLARE_EXCEPTION(ENotFoundException, Exception);

// Product records and photos kept on the warehouse server, as the photo forms and the background
// image tasks use them.
class IImagesServerClient {
public:
    virtual ~IImagesServerClient() = default;
    virtual void GetImage(const QString& productId, int index, bool withWidth, const QString& format, int width,
                          QJsonObject& data) = 0;
    // ENotFoundException "Produto não encontrado" when the server has no such product.
    virtual void GetProductBySku(const QString& sku, TGetProductResponse& product) = 0;
    virtual void GetProductByPartNumber(const QString& partNumber, TGetProductResponse& product) = 0;
    virtual void GetProductByGtin14(const QString& gtin14, TGetProductResponse& product) = 0;
    virtual void CreateProduct(const TCreateProductRequest& request, QString& productId) = 0;
    // All four members are sent, empty ones too.
    virtual void UpdateProduct(const QString& productId, const TUpdateProductRequest& request) = 0;
    virtual void DeleteProduct(const QString& productId) = 0;
    virtual void UploadImage(const QString& productId, const QString& fileName, int index) = 0;
    virtual void UploadImages(const QString& productId, const QStringList& files) = 0;
    virtual void DeleteImage(const QString& productId, int index) = 0;
    virtual void DeleteImages(const QString& productId) = 0;
    virtual void RenameImage(const QString& productId, int fromIndex, int toIndex) = 0;
};

using IImagesServerClientPtr = std::shared_ptr<IImagesServerClient>;

class TGetProductResponseMapper {
public:
    static TGetProductResponse Map(const TWmsProduct& product);
};

class TCreateProductResponseMapper {
public:
    static TWmsCreateProductRequest Map(const TCreateProductRequest& request);
};

class TUpdateProductResponseMapper {
public:
    static TWmsUpdateProductRequest Map(const TUpdateProductRequest& request);
};

class TVdImagesServerClient : public IImagesServerClient {
public:
    // A warehouse client with the default settings (TLS on); a missing end point or key raises
    // EValidationError.
    TVdImagesServerClient(const QString& endPoint, const QString& apiKey);

    void GetImage(const QString& productId, int index, bool withWidth, const QString& format, int width,
                  QJsonObject& data) override;
    void GetProductBySku(const QString& sku, TGetProductResponse& product) override;
    void GetProductByPartNumber(const QString& partNumber, TGetProductResponse& product) override;
    void GetProductByGtin14(const QString& gtin14, TGetProductResponse& product) override;
    void CreateProduct(const TCreateProductRequest& request, QString& productId) override;
    void UpdateProduct(const QString& productId, const TUpdateProductRequest& request) override;
    void DeleteProduct(const QString& productId) override;
    void UploadImage(const QString& productId, const QString& fileName, int index) override;
    void UploadImages(const QString& productId, const QStringList& files) override;
    void DeleteImage(const QString& productId, int index) override;
    void DeleteImages(const QString& productId) override;
    void RenameImage(const QString& productId, int fromIndex, int toIndex) override;

private:
    template <class LookUp>
    void Find(LookUp lookUp, TGetProductResponse& product);

    IWmsClientPtr wms_;
};
