#pragma once

#include "remote/images/ImageCacheProvider.h"
#include "remote/images/VdImagesServerClient.h"

#include <QString>
#include <memory>

// Makes the clients and caches of product photos kept on the warehouse server. The factory only
// keeps where the server is and the key to use; nothing is contacted until a client is made.
class IProductImagesServicesFactory {
public:
    virtual ~IProductImagesServicesFactory() = default;
    virtual QString GetEndPoint() const = 0;
    virtual QString GetApiKey() const = 0;
    // A new cache per call.
    virtual IImageCacheProviderPtr CreateCacheProvider() const = 0;
    // A new client per call; raises EValidationError when the end point or key is missing.
    virtual IImagesServerClientPtr CreateImagesServer() const = 0;
};

using IProductImagesServicesFactoryPtr = std::shared_ptr<IProductImagesServicesFactory>;

class TProductImagesServicesFactory : public IProductImagesServicesFactory {
public:
    // Checks nothing and cannot fail.
    static IProductImagesServicesFactoryPtr Create(const QString& endPoint, const QString& apiKey);

    TProductImagesServicesFactory(const QString& endPoint, const QString& apiKey);
    QString GetEndPoint() const override { return endPoint_; }
    QString GetApiKey() const override { return apiKey_; }
    IImageCacheProviderPtr CreateCacheProvider() const override;
    IImagesServerClientPtr CreateImagesServer() const override;

private:
    QString endPoint_;
    QString apiKey_;
};

// The process-wide factory read by the product forms' image clients; replaced when the company
// parameters are loaded (the previous one is released). Null until then. Main thread only: a
// background task takes the factory current when it is made.
IProductImagesServicesFactoryPtr GetProductImagesServicesFactory();
void SetProductImagesServicesFactory(IProductImagesServicesFactoryPtr factory);
