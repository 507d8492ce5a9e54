#include "remote/images/GetImageDataTask.h"

#include "core/errors/Errors.h"

#include <QRegularExpression>

TGetImageDataTask::TGetImageDataTask(IProductImagesServicesFactoryPtr factory, const QString& productKey, int index,
                                     const QString& format, int width, bool thumbnail, bool online)
    : factory_(std::move(factory)), productKey_(productKey), index_(index), format_(format), width_(width),
      thumbnail_(thumbnail), online_(online)
{
}

QImage TGetImageDataTask::DecodeImageObject(const QJsonObject& image, int index)
{
    const QString bad = QStringLiteral("A foto %1 recebida do servidor não é uma imagem válida").arg(index);
    const QJsonValue data = image.value(QStringLiteral("data"));
    if (!data.isString() || data.toString().size() > kMaxImageText)
        throw Exception(bad);
    QByteArray text = data.toString().toLatin1();
    text.replace("\r", "").replace("\n", "");
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.isEmpty())
        throw Exception(bad);
    QImage decoded = QImage::fromData(bytes.decoded);
    if (decoded.isNull())
        throw Exception(bad);
    return decoded;
}

namespace {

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
    if (!online_)
        return;
    factory->CreateImagesServer()->GetImage(productKey_, index_, thumbnail_, format_, width_, image);
    image_ = DecodeImageObject(image, index_);
    cache->Save(productKey_, index_, thumbnail_, image);
    SetResult(image);
}
