/*
 * Adapts the warehouse client to the interface used by the photo forms. The constructor makes one
 * client, wms_, and every operation is forwarded to it, with the mappers translating product
 * records between the two sets of structs. Look-ups pass through Find, which changes the error for
 * a missing product; errors of the other operations leave as they were raised.
 */
#include "remote/images/VdImagesServerClient.h"

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "remote/wms/WmsClient.h"

TGetProductResponse TGetProductResponseMapper::Map(const TWmsProduct& product)
{
    // Filled by position, so the order must follow the members of TGetProductResponse. All five
    // are strings, and a swapped pair could compile unnoticed.
    return TGetProductResponse{product.id, product.sku, product.name, product.partNumber, product.gtin14};
}

TWmsCreateProductRequest TCreateProductResponseMapper::Map(const TCreateProductRequest& request)
{
    return TWmsCreateProductRequest{request.sku, request.name, request.partNumber, request.gtin14};
}

TWmsUpdateProductRequest TUpdateProductResponseMapper::Map(const TUpdateProductRequest& request)
{
    // QVariant(QString()) is assigned, so an empty member is still sent as "".
    return TWmsUpdateProductRequest{QVariant(request.sku), QVariant(request.name), QVariant(request.partNumber),
                                    QVariant(request.gtin14)};
}

TVdImagesServerClient::TVdImagesServerClient(const QString& endPoint, const QString& apiKey)
{
    // The client receives the end point and key through these settings alone, so both must be set
    // before Create is called.
    IConfigurationPtr settings = TConfiguration::Create();
    settings->SetString(QStringLiteral("server.end_point"), endPoint);
    settings->SetString(QStringLiteral("server.api_key"), apiKey);
    wms_ = TWmsClient::Create(settings);
}

// Takes the look-up as a callable so that the three searches share one catch. `product` is
// assigned only after the look-up and the mapping succeed; if either throws, it keeps its former
// value.
template <class LookUp>
void TVdImagesServerClient::Find(LookUp lookUp, TGetProductResponse& product)
{
    try {
        product = TGetProductResponseMapper::Map(lookUp());
    } catch (const ERecNotFoundError& e) {
        // The message is kept and only the type changes, so callers need to know
        // ENotFoundException alone. Other errors are not caught.
        throw ENotFoundException(e.Message());
    }
}

void TVdImagesServerClient::GetImage(const QString& productId, int index, bool withWidth, const QString& format,
                                     int width, QJsonObject& data)
{
    wms_->GetProductImage(productId, index, withWidth, format, width, data);
}

void TVdImagesServerClient::GetProductBySku(const QString& sku, TGetProductResponse& product)
{
    // Capturing by reference is enough, because Find runs the lambda before it returns.
    Find([&] { return wms_->GetProductBySku(sku); }, product);
}

void TVdImagesServerClient::GetProductByPartNumber(const QString& partNumber, TGetProductResponse& product)
{
    Find([&] { return wms_->GetProductByPartNumber(partNumber); }, product);
}

void TVdImagesServerClient::GetProductByGtin14(const QString& gtin14, TGetProductResponse& product)
{
    Find([&] { return wms_->GetProductByGtin14(gtin14); }, product);
}

void TVdImagesServerClient::CreateProduct(const TCreateProductRequest& request, QString& productId)
{
    // Only the id of the created record is handed back; productId stays unchanged if the call
    // throws.
    productId = wms_->CreateProduct(TCreateProductResponseMapper::Map(request)).id;
}

void TVdImagesServerClient::UpdateProduct(const QString& productId, const TUpdateProductRequest& request)
{
    wms_->UpdateProduct(productId, TUpdateProductResponseMapper::Map(request));
}

void TVdImagesServerClient::DeleteProduct(const QString& productId)
{
    wms_->DeleteProduct(productId);
}

void TVdImagesServerClient::UploadImage(const QString& productId, const QString& fileName, int index)
{
    wms_->UploadProductImage(productId, fileName, index);
}

void TVdImagesServerClient::UploadImages(const QString& productId, const QStringList& files)
{
    wms_->UploadProductImages(productId, files);
}

void TVdImagesServerClient::DeleteImage(const QString& productId, int index)
{
    wms_->DeleteProductImage(productId, index);
}

void TVdImagesServerClient::DeleteImages(const QString& productId)
{
    wms_->DeleteProductImages(productId);
}

void TVdImagesServerClient::RenameImage(const QString& productId, int fromIndex, int toIndex)
{
    // The old index goes first, then the new one; both are plain ints, so the compiler would not
    // notice a swap.
    wms_->RenameProductImage(productId, fromIndex, toIndex);
}
