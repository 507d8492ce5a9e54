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
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/Alternating.h"
#include "bench/Conferencia.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "remote/images/ImageCacheProvider.h"
#include "remote/images/ProductImagesProvider.h"

namespace {

constexpr int kRounds = 200;
const QString kKey = QStringLiteral("bench-produto-1");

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
    PinProcessTimeZone();  // as the program does at start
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
    qint64 oursSum = 0, bareSum = 0;  // what each side decoded: sizes and a pixel of every photo
    auto sum = [](const QImage& image) { return image.isNull() ? 0 : image.width() * image.height() + image.pixel(50, 37); };
    provider->SetOnImage([&](IProductImagesProvider*, const IProductImagePtr& image) { oursSum += sum(image->GetImage()); });

    const bench::Sides sides = bench::Alternate(
        kRounds,
        [&] {
            provider->Load(kKey, false);
            GetBackgroundTaskRunner()->WaitAll();
        },
        [&] {
            for (const QString& name : files) {
                QFile file(name);
                file.open(QIODevice::ReadOnly);
                const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
                bareSum += sum(QImage::fromData(QByteArray::fromBase64(json.value(QStringLiteral("data")).toString().toLatin1())));
            }
        });
    // The task runner's own round trip: one worker thread that does nothing, back on this thread.
    std::vector<double> roundTrips;
    for (int round = 0; round < kRounds; ++round)
        roundTrips.push_back(bench::TimeMs([] {
            GetBackgroundTaskRunner()->Run(new TNothingTask, true);
            GetBackgroundTaskRunner()->WaitAll();
        }));

    FinalizeBackgroundTasks();
    if (oursSum == 0
        || !bench::ConferirSomas("image-cache-hit", static_cast<std::uint64_t>(oursSum), static_cast<std::uint64_t>(bareSum)))
        return 1;
    const bench::Spread trip = bench::SpreadOf(roundTrips);
    std::printf("task-runner round trip (one empty task): %.3f/%.3f/%.3f ms (min/median/max)\n", trip.min, trip.median, trip.max);
    bench::PrintSpread("image-cache-hit (7 thumbnails)", sides);
    bench::PrintRatio("image-cache-hit", sides);
    return 0;
}
