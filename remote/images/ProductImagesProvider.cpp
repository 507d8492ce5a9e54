/*
 * Turns one load call into a cache read followed by downloads, and passes each decoded photo to
 * the form's handlers. LoadImages chooses the indexes and widths, RunTasks queues one task for the
 * cache, and that task's completion delivers what was found and, when online, calls Download for
 * the rest. Task callbacks reach the provider only through the shared token, never through a
 * captured `this`, so a new callback must lock the token and test its pointer in the same way.
 */
#include "remote/images/ProductImagesProvider.h"

#include "core/tasks/BackgroundTaskRunner.h"
#include "remote/images/GetImageDataTask.h"

#include <algorithm>

// Held by the provider alone; its tasks keep weak references, so a completion after the provider
// is gone finds it expired and does nothing. A completion already running holds the token: the
// provider, freed meanwhile by a handler it called, empties it on its way out.
class TCustomImagesProvider::TLiveToken {
public:
    explicit TLiveToken(TCustomImagesProvider* provider) : provider(provider) {}
    TCustomImagesProvider* provider;
};

TCustomImagesProvider::TCustomImagesProvider(bool online)
    : online_(online), live_(std::make_shared<TLiveToken>(this))
{
}

TCustomImagesProvider::~TCustomImagesProvider()
{
    // Dropping live_ is not enough while a completion has the token locked: the null written here
    // is what ends its loop.
    live_->provider = nullptr;
}

void TCustomImagesProvider::RunTasks(const QString& productKey, const std::vector<TPhotoRequest>& photos, bool thumbnail)
{
    // The cache first, for all the photos at once; then one download task per photo it lacks.
    const IProductImagesServicesFactoryPtr factory = GetProductImagesServicesFactory();
    std::vector<int> indexes;
    for (const TPhotoRequest& photo : photos)
        indexes.push_back(photo.index);
    // Both handlers are attached before Run, so the task cannot finish without them.
    auto* cached = new TGetCachedImagesTask(factory, productKey, indexes, thumbnail);
    const std::weak_ptr<TLiveToken> live = live_;
    // The factory is captured so that the downloads use the same server and key as this cache
    // read, even if the global factory is replaced in between.
    cached->SetOnComplete([live, factory, productKey, photos, thumbnail](TCustomTask* done) {
        const auto token = live.lock();
        if (!token)
            return;
        auto* task = static_cast<TGetCachedImagesTask*>(done);
        for (const TGetCachedImagesTask::TFound& found : task->GetFound()) {
            // Tested on every round, because the handler called by Deliver for the previous photo
            // may have destroyed the provider.
            if (!token->provider)
                return;
            token->provider->Deliver(found.image, found.index);
        }
        // Offline, the photos missing from the cache end here without a call to OnError.
        if (!token->provider || !token->provider->online_)
            return;
        // The task reports bare indexes, so the requests are picked again from `photos` to recover
        // their widths: with 1 to 7 asked at width 100 and 3 and 5 missing, this gives {3, 100}
        // and {5, 100}.
        std::vector<TPhotoRequest> missing;
        for (const TPhotoRequest& photo : photos)
            if (std::find(task->GetMissing().begin(), task->GetMissing().end(), photo.index) != task->GetMissing().end())
                missing.push_back(photo);
        token->provider->Download(factory, productKey, missing, thumbnail);
    });
    cached->SetOnError([live](TCustomTask*, const Exception& error) {
        if (const auto token = live.lock(); token && token->provider)
            token->provider->ImageFailed(error);
    });
    GetBackgroundTaskRunner()->Run(cached, true);
}

void TCustomImagesProvider::Download(const IProductImagesServicesFactoryPtr& factory, const QString& productKey,
                                     const std::vector<TPhotoRequest>& photos, bool thumbnail)
{
    const std::weak_ptr<TLiveToken> live = live_;
    std::vector<TCustomTask*> tasks;
    for (const TPhotoRequest& photo : photos) {
        auto* task = new TGetImageDataTask(factory, productKey, photo.index, QStringLiteral("jpg"), photo.width,
                                           thumbnail, online_);
        task->SetOnComplete([live](TCustomTask* done) {
            if (const auto token = live.lock(); token && token->provider)
                token->provider->ImageReady(static_cast<TGetImageDataTask*>(done));
        });
        task->SetOnError([live](TCustomTask*, const Exception& error) {
            if (const auto token = live.lock(); token && token->provider)
                token->provider->ImageFailed(error);
        });
        tasks.push_back(task);
    }
    TBackgroundTaskRunner* runner = GetBackgroundTaskRunner();
    // If the third of seven tasks is refused (i = 2), tasks 3 to 6 are deleted here, while 0 and 1
    // stay with the runner. The refused task is not deleted, so this code counts on Run to own it
    // even when it throws.
    for (size_t i = 0; i < tasks.size(); ++i) {
        try {
            runner->Run(tasks[i], true);
        } catch (...) {
            // The tasks after the refused one were never handed over.
            for (size_t j = i + 1; j < tasks.size(); ++j)
                delete tasks[j];
            throw;
        }
    }
}

// Common end of the cache path and the download path. A null image, or no handler set, makes the
// call do nothing.
void TCustomImagesProvider::Deliver(const QImage& image, int index)
{
    // A copy: the handler may free this provider, and with it the handler kept here.
    const TProductImageEvent handler = onImage_;
    if (!image.isNull() && handler)
        handler(this, std::make_shared<TProductImage>(image, index));
}

void TCustomImagesProvider::ImageReady(TGetImageDataTask* task)
{
    // The index in the server's answer wins; when it is missing or not a whole JSON number, the
    // index that was asked for is used.
    Deliver(task->GetImage(), task->GetResult().value(QStringLiteral("index")).toInt(task->GetIndex()));
}

void TCustomImagesProvider::ImageFailed(const Exception& error)
{
    // Copied for the same reason as in Deliver: the handler may free the provider that holds it.
    const TProductImageErrorEvent handler = onError_;
    if (handler)
        handler(this, error);
}

// The cache has one thumbnail file per photo whatever its width, so a cached photo may have
// another width than the one asked for here.
void TThumbnailImagesProvider::LoadImages(const QString& productKey, bool firstOnly)
{
    std::vector<TPhotoRequest> photos;
    if (firstOnly)
        photos.push_back({1, 165});
    else
        for (int index = 1; index <= 7; ++index)
            photos.push_back({index, 100});
    RunTasks(productKey, photos, true);
}

// The unnamed firstOnly has no effect: seven photos are asked for either way. With thumbnail false
// they are looked up among the full-photo files.
void TNormalImagesProvider::LoadImages(const QString& productKey, bool)
{
    std::vector<TPhotoRequest> photos;
    for (int index = 1; index <= 7; ++index)
        photos.push_back({index, 100});
    RunTasks(productKey, photos, false);
}

IProductImagesProviderPtr TProductImagesProviderFactory::CreateProvider(bool thumbnail, bool online) const
{
    if (thumbnail)
        return std::make_shared<TThumbnailImagesProvider>(online);
    return std::make_shared<TNormalImagesProvider>(online);
}

IProductImagesProviderFactoryPtr GetProductImagesProviderFactory()
{
    static const IProductImagesProviderFactoryPtr factory = std::make_shared<TProductImagesProviderFactory>();
    return factory;
}
