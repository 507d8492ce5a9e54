// Seven cached thumbnails of one product (photos of 100 pixels' width, as the product search shows
// them) loaded through the offline thumbnail provider, against reading, parsing and decoding the same
// seven cache files directly on one thread.

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/tasks/BackgroundTaskRunner.h"
#include "remote/images/ImageCacheProvider.h"
#include "remote/images/ProductImagesProvider.h"

namespace {

constexpr int kRounds = 60;
const QString kKey = QStringLiteral("bench-produto-1");

double Millis(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class TNothingTask : public TCustomTask {
protected:
    void Execute() override {}
};

QJsonObject Thumbnail(int index)
{
    QImage image(100, 75, QImage::Format_RGB32);
    image.fill(QColor(30 * index, 120, 200));
    QPainter painter(&image);
    painter.drawEllipse(10, 10, 60, 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return QJsonObject{{QStringLiteral("index"), index}, {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())}};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    SetProductImagesServicesFactory(TProductImagesServicesFactory::Create(QString(), QString()));

    TImageCacheProvider cache;
    QStringList files;
    for (int index = 1; index <= 7; ++index) {
        cache.Save(kKey, index, true, Thumbnail(index));
        files << QDir(TImageCacheProvider::ProductFolder(kKey)).filePath(QStringLiteral("%1_thumbnail.json").arg(index));
    }

    const IProductImagesProviderPtr provider = GetProductImagesProviderFactory()->CreateProvider(true, false);
    int delivered = 0;
    provider->SetOnImage([&](IProductImagesProvider*, const IProductImagePtr& image) { delivered += image->GetImage().isNull() ? 0 : 1; });

    double ours = 1e300, bare = 1e300;
    int decoded = 0;
    double roundTrip = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        provider->Load(kKey, false);
        GetBackgroundTaskRunner()->WaitAll();
        ours = std::min(ours, Millis(start));

        start = std::chrono::steady_clock::now();
        for (const QString& name : files) {
            QFile file(name);
            file.open(QIODevice::ReadOnly);
            const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
            const QImage image = QImage::fromData(QByteArray::fromBase64(json.value(QStringLiteral("data")).toString().toLatin1()));
            decoded += image.isNull() ? 0 : 1;
        }
        bare = std::min(bare, Millis(start));


        // The task runner's own round trip: one worker thread that does nothing, back on this thread.
        start = std::chrono::steady_clock::now();
        GetBackgroundTaskRunner()->Run(new TNothingTask, true);
        GetBackgroundTaskRunner()->WaitAll();
        roundTrip = std::min(roundTrip, Millis(start));
    }

    FinalizeBackgroundTasks();
    if (delivered != 7 * kRounds || decoded != 7 * kRounds) {
        std::fprintf(stderr, "photos delivered %d, decoded %d, expected %d\n", delivered, decoded, 7 * kRounds);
        return 1;
    }
    std::printf("time image-cache-hit ours %.3f ms, bare %.3f ms (best of %d, 7 thumbnails)\n", ours, bare, kRounds);
    std::printf("time task-runner round trip %.3f ms (one empty task)\n", roundTrip);
    std::printf("ratio image-cache-hit %.2f\n", ours / bare);
    return 0;
}
