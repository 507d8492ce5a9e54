#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>

#include "remote/images/ImageCacheProvider.h"

// Photos 1 to `count` of a product in the station's photo cache, as the photo server would have
// left them there: small green pictures.
inline void CachePhotos(const QString& key, int count)
{
    for (int index = 1; index <= count; ++index) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        TImageCacheProvider().Save(key, index, true,
                                   QJsonObject{{"index", index}, {"data", QString::fromLatin1(bytes.toBase64())}});
    }
}
