#pragma once

#include "core/tasks/CustomTask.h"
#include "remote/images/ProductImagesServicesFactory.h"

#include <QImage>

// One photo of a product, fetched on a worker thread: from the station's cache, or, when online and
// not cached, from the server (then cached). The photo is decoded here, so a reply that is not
// base 64, too large or not an image fails this task alone and is never cached.
class TGetImageDataTask : public TCustomTask {
public:
    TGetImageDataTask(IProductImagesServicesFactoryPtr factory, const QString& productKey, int index,
                      const QString& format, int width, bool thumbnail, bool online);

    int GetIndex() const { return index_; }
    // The decoded photo; null when there was nothing (offline and not cached).
    const QImage& GetImage() const { return image_; }

    // Largest base-64 text accepted for one photo.
    static constexpr qsizetype kMaxImageText = 8 * 1024 * 1024;
    // The image of a server's image object; raises with a text for the clerk when it is unusable.
    static QImage DecodeImageObject(const QJsonObject& image, int index);

protected:
    void Execute() override;

private:
    IProductImagesServicesFactoryPtr factory_;
    QString productKey_;
    int index_;
    QString format_;
    int width_;
    bool thumbnail_;
    bool online_;
    QImage image_;
};

// The cached photos of one product in one pass, so that photos already on the station arrive with
// one worker thread instead of one per photo. The photos it finds are decoded; the others (or a
// damaged file) are left to one TGetImageDataTask each.
class TGetCachedImagesTask : public TCustomTask {
public:
    TGetCachedImagesTask(IProductImagesServicesFactoryPtr factory, const QString& productKey, std::vector<int> indexes,
                         bool thumbnail);

    struct TFound {
        int index;
        QImage image;
    };
    const std::vector<TFound>& GetFound() const { return found_; }
    const std::vector<int>& GetMissing() const { return missing_; }

protected:
    void Execute() override;

private:
    IProductImagesServicesFactoryPtr factory_;
    QString productKey_;
    std::vector<int> indexes_;
    bool thumbnail_;
    std::vector<TFound> found_;
    std::vector<int> missing_;
};
