#pragma once

#include <QJsonObject>
#include <QString>
#include <memory>
#include <mutex>

// The station's copy of product photos as the server sent them (the JSON image object with "index"
// and the base-64 JPEG in "data"): one file per photo and size under the temporary folder,
// "vdimages/<product key>/<n>.json" for the full photo and "<n>_thumbnail.json" for any reduced
// width. A product key is used as a folder name only when it is a plain identifier (letters,
// digits, "-" and "_", at most 64); any other key is neither stored, read nor cleared.
class IImageCacheProvider {
public:
    virtual ~IImageCacheProvider() = default;
    // Replaces the file atomically; nothing happens for an empty image. A file error raises.
    virtual void Save(const QString& productKey, int index, bool thumbnail, const QJsonObject& image) = 0;
    // False when there is no file or it is not a JSON object.
    virtual bool Load(const QString& productKey, int index, bool thumbnail, QJsonObject& image) = 0;
    // Deletes the product's files; the folder stays. Files that cannot be deleted are skipped.
    virtual void Clear(const QString& productKey) = 0;
};

using IImageCacheProviderPtr = std::shared_ptr<IImageCacheProvider>;

class TImageCacheProvider : public IImageCacheProvider {
public:
    void Save(const QString& productKey, int index, bool thumbnail, const QJsonObject& image) override;
    bool Load(const QString& productKey, int index, bool thumbnail, QJsonObject& image) override;
    void Clear(const QString& productKey) override;

    static bool IsPlainProductKey(const QString& productKey);
    // The product's folder, made when missing; empty for a key that is not plain or when the
    // temporary folder cannot be used.
    static QString ProductFolder(const QString& productKey);

private:
    // The photo's file under the product's folder; `make` makes the folder when missing (a read
    // does not need it: a missing folder is a missing file).
    static QString FilePath(const QString& productKey, int index, bool thumbnail, bool make);

    std::mutex lock_;
};
