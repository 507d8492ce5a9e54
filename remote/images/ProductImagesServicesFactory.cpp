/*
 * Holds the process-wide factory and builds the photo cache and the server client from it. The
 * shared pointer sits in a function's static, which the getter copies and the setter overwrites
 * without a lock. Code that already holds a copy goes on with the old end point and key after a
 * replacement.
 */
#include "remote/images/ProductImagesServicesFactory.h"

namespace {
IProductImagesServicesFactoryPtr& GlobalFactory()
{
    static IProductImagesServicesFactoryPtr factory;
    return factory;
}
} // namespace

IProductImagesServicesFactoryPtr TProductImagesServicesFactory::Create(const QString& endPoint,
                                                                      const QString& apiKey)
{
    return std::make_shared<TProductImagesServicesFactory>(endPoint, apiKey);
}

TProductImagesServicesFactory::TProductImagesServicesFactory(const QString& endPoint, const QString& apiKey)
    : endPoint_(endPoint), apiKey_(apiKey)
{
}

IImageCacheProviderPtr TProductImagesServicesFactory::CreateCacheProvider() const
{
    return std::make_shared<TImageCacheProvider>();
}

IImagesServerClientPtr TProductImagesServicesFactory::CreateImagesServer() const
{
    return std::make_shared<TVdImagesServerClient>(endPoint_, apiKey_);
}

IProductImagesServicesFactoryPtr GetProductImagesServicesFactory()
{
    return GlobalFactory();
}

void SetProductImagesServicesFactory(IProductImagesServicesFactoryPtr factory)
{
    // Passing null returns the process to the state before the first set.
    GlobalFactory() = std::move(factory);
}
