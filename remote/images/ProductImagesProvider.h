#pragma once

#include "platform/rtl/Exception.h"
#include "remote/images/ProductImagesServicesFactory.h"

#include <QImage>
#include <functional>
#include <memory>

// One photo of a product, decoded.
class IProductImage {
public:
    virtual ~IProductImage() = default;
    virtual const QImage& GetImage() const = 0;
    virtual int GetIndex() const = 0;
    virtual bool GetIsNew() const = 0;  // false for every photo read from the cache or the server
};

using IProductImagePtr = std::shared_ptr<IProductImage>;

class TProductImage : public IProductImage {
public:
    TProductImage(const QImage& image, int index) : image_(image), index_(index) {}
    const QImage& GetImage() const override { return image_; }
    int GetIndex() const override { return index_; }
    bool GetIsNew() const override { return false; }

private:
    QImage image_;
    int index_;
};

class IProductImagesProvider;
using TProductImageEvent = std::function<void(IProductImagesProvider* sender, const IProductImagePtr& image)>;
using TProductImageErrorEvent = std::function<void(IProductImagesProvider* sender, const Exception& error)>;

// Hands a product's photos to a form one by one, on the main thread, as the background tasks
// finish them (in the order they finish). A photo that fails reaches OnError alone.
class IProductImagesProvider {
public:
    virtual ~IProductImagesProvider() = default;
    virtual TProductImageErrorEvent GetOnError() const = 0;
    virtual void SetOnError(TProductImageErrorEvent handler) = 0;
    virtual void Load(const QString& productKey, bool firstOnly) = 0;
    virtual TProductImageEvent GetOnImage() const = 0;
    virtual void SetOnImage(TProductImageEvent handler) = 0;
};

using IProductImagesProviderPtr = std::shared_ptr<IProductImagesProvider>;

// The tasks run on the process's task runner. Destroying a provider neither waits for them nor
// blocks the window: completions of tasks that outlive it are dropped.
class TCustomImagesProvider : public IProductImagesProvider {
public:
    explicit TCustomImagesProvider(bool online);
    ~TCustomImagesProvider() override;

    TProductImageErrorEvent GetOnError() const override { return onError_; }
    void SetOnError(TProductImageErrorEvent handler) override { onError_ = std::move(handler); }
    void Load(const QString& productKey, bool firstOnly) override { LoadImages(productKey, firstOnly); }
    TProductImageEvent GetOnImage() const override { return onImage_; }
    void SetOnImage(TProductImageEvent handler) override { onImage_ = std::move(handler); }

    bool GetOnline() const { return online_; }

protected:
    virtual void LoadImages(const QString& productKey, bool firstOnly) = 0;

    struct TPhotoRequest {
        int index;
        int width;
    };
    // Reads the cached photos in one task, then starts one download task per photo not cached,
    // all at once (online only).
    void RunTasks(const QString& productKey, const std::vector<TPhotoRequest>& photos, bool thumbnail);

private:
    class TLiveToken;
    void Download(const IProductImagesServicesFactoryPtr& factory, const QString& productKey,
                  const std::vector<TPhotoRequest>& photos, bool thumbnail);
    void Deliver(const QImage& image, int index);
    void ImageReady(class TGetImageDataTask* task);
    void ImageFailed(const Exception& error);

    bool online_;
    TProductImageEvent onImage_;
    TProductImageErrorEvent onError_;
    std::shared_ptr<TLiveToken> live_;
};

// Thumbnails: photo 1 at width 165 when only the first is wanted, else photos 1 to 7 at width 100.
class TThumbnailImagesProvider : public TCustomImagesProvider {
public:
    using TCustomImagesProvider::TCustomImagesProvider;

protected:
    void LoadImages(const QString& productKey, bool firstOnly) override;
};

// Full-size photos 1 to 7.
class TNormalImagesProvider : public TCustomImagesProvider {
public:
    using TCustomImagesProvider::TCustomImagesProvider;

protected:
    void LoadImages(const QString& productKey, bool firstOnly) override;
};

class IProductImagesProviderFactory {
public:
    virtual ~IProductImagesProviderFactory() = default;
    // Online false: from the station's cache only.
    virtual IProductImagesProviderPtr CreateProvider(bool thumbnail, bool online) const = 0;
};

using IProductImagesProviderFactoryPtr = std::shared_ptr<IProductImagesProviderFactory>;

class TProductImagesProviderFactory : public IProductImagesProviderFactory {
public:
    IProductImagesProviderPtr CreateProvider(bool thumbnail, bool online) const override;
};

// The process-wide provider factory, made on the first call.
IProductImagesProviderFactoryPtr GetProductImagesProviderFactory();
