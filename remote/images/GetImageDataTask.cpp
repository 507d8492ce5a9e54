/*
 * Loads product photos on worker threads, from the station's cache or the server.
 * TGetCachedImagesTask goes through a list of photos and sorts them into found and missing,
 * without asking the server; TGetImageDataTask handles a single photo, cache first and server
 * second. Both pass what they load through DecodeImageObject, so a cached file counts only if it
 * really decodes to an image.
 */
#include "remote/images/GetImageDataTask.h"

#include "core/errors/Errors.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

TGetImageDataTask::TGetImageDataTask(IProductImagesServicesFactoryPtr factory, const QString& productKey, int index,
                                     const QString& format, int width, bool thumbnail, bool online)
    : factory_(std::move(factory)), productKey_(productKey), index_(index), format_(format), width_(width),
      thumbnail_(thumbnail), online_(online)
{
}

QImage TGetImageDataTask::DecodeImageObject(const QJsonObject& image, int index)
{
    // Every photo of a product passes here: the refusal's text is built only for a bad one.
    const auto bad = [index] {
        return Exception(QStringLiteral("A foto %1 recebida do servidor não é uma imagem válida").arg(index));
    };
    const QJsonValue data = image.value(QStringLiteral("data"));
    const QString textData = data.toString();
    // The size is tested before the text is copied or decoded. The limit is 8,388,608 characters,
    // line breaks included, or about 6 MB of image file at three bytes for every four characters.
    if (!data.isString() || textData.size() > kMaxImageText)
        throw bad();
    QByteArray text = textData.toLatin1();
    // The server may break its text into lines; most photos come in one line and are not copied.
    if (text.contains('\r'))
        text.replace("\r", "");
    if (text.contains('\n'))
        text.replace("\n", "");
    // Strict decoding refuses any foreign character instead of skipping it, which is why the line
    // breaks had to go first.
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.isEmpty())
        throw bad();
    QImage decoded = QImage::fromData(bytes.decoded);
    if (decoded.isNull())
        throw bad();
    return decoded;
}

namespace {

// The tasks accept a null factory; one is made here in its place.
IProductImagesServicesFactoryPtr FactoryOrUnconfigured(const IProductImagesServicesFactoryPtr& factory)
{
    return factory ? factory : TProductImagesServicesFactory::Create(QString(), QString());
}

}  // namespace

TGetCachedImagesTask::TGetCachedImagesTask(IProductImagesServicesFactoryPtr factory, const QString& productKey,
                                           std::vector<int> indexes, bool thumbnail)
    : factory_(std::move(factory)), productKey_(productKey), indexes_(std::move(indexes)), thumbnail_(thumbnail)
{
}

void TGetCachedImagesTask::Execute()
{
    const IImageCacheProviderPtr cache = FactoryOrUnconfigured(factory_)->CreateCacheProvider();
    for (int index : indexes_) {
        QJsonObject image;
        try {
            if (cache->Load(productKey_, index, thumbnail_, image)) {
                // Decoding happens before push_back, so a photo that raises is not added and goes
                // on to missing_. The index stored in the file is used when it is a number, else
                // the one asked for.
                found_.push_back({image.value(QStringLiteral("index")).toInt(index),
                                  TGetImageDataTask::DecodeImageObject(image, index)});
                continue;
            }
        } catch (const Exception&) {
            // A damaged cache file counts as no file.
        }
        missing_.push_back(index);
    }
}

void TGetImageDataTask::Execute()
{
    const IProductImagesServicesFactoryPtr factory = FactoryOrUnconfigured(factory_);
    const IImageCacheProviderPtr cache = factory->CreateCacheProvider();
    QJsonObject image;
    if (cache->Load(productKey_, index_, thumbnail_, image)) {
        // A damaged cache file counts as no file: the server may still send the photo.
        try {
            image_ = DecodeImageObject(image, index_);
            SetResult(image);
            return;
        } catch (const Exception&) {
            image = QJsonObject();
        }
    }
    // Offline with nothing cached is not an error: the task ends with a null image and no result.
    if (!online_)
        return;
    factory->CreateImagesServer()->GetImage(productKey_, index_, thumbnail_, format_, width_, image);
    // Decoding before Save is what keeps an unusable reply out of the cache: it raises here and
    // the lines below are not reached.
    image_ = DecodeImageObject(image, index_);
    cache->Save(productKey_, index_, thumbnail_, image);
    SetResult(image);
}
