/*
 * Follows product photos from the images server to the caller: a provider looks in the disk cache,
 * has background tasks download what is missing, and reports through an image handler or an error
 * handler. The fixture turns the temporary folder, the program folder and the services factory
 * towards a private folder and a loopback server, and waits for the tasks before it undoes this.
 * Handlers must be set before Load, and WaitAll must return before results are read. Some tests
 * skip the provider and call the cache, the photo decoder or the server client directly.
 */
#include "core/errors/Errors.h"
#include "core/logger/ProgramFolder.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "remote/images/GetImageDataTask.h"
#include "remote/images/ImageCacheProvider.h"
#include "remote/images/ProductImagesProvider.h"
#include "remote/images/VdImagesServerClient.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// Makes a one-colour JPEG in memory, half as high as it is wide: a width of 40 gives 40 x 20. The
// width must be at least 2, since 1 / 2 is 0 in integers and the image would be null.
QByteArray JpegBase64(int width, QColor color)
{
    QImage image(width, width / 2, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toBase64();
}

// Glues the text in without escaping, which works for base64 because its alphabet has no quote or
// backslash. Index 2 and "AAEC" give {"data": {"index": 2, "data": "AAEC"}}: the outer "data" is
// the envelope, the inner one the photo.
QByteArray ImageReply(int index, const QByteArray& base64)
{
    return R"({"data": {"index": )" + QByteArray::number(index) + R"(, "data": ")" + base64 + R"("}})";
}

// The photo cache and the temporary folder in a folder of the test's own; the program folder too.
class ProductImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        // Read before it is overwritten, so that TearDown can put it back.
        previousTmp_ = qgetenv("TMPDIR");
        // On Unix Qt takes its temporary folder from TMPDIR, so the cache lands under temp_, where
        // CacheFile looks for it. This has to happen before a test touches the cache.
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        SetProgramFolder(temp_.path());
        // The "k" is the API key that the server should see in the x-api-key header.
        SetProductImagesServicesFactory(TProductImagesServicesFactory::Create(server_.BaseUrl(), QStringLiteral("k")));
    }

    void TearDown() override
    {
        // Has to come first: a task still running could otherwise use the factory, the folders or
        // the server while they are being put back or destroyed.
        GetBackgroundTaskRunner()->WaitAll();
        SetProductImagesServicesFactory(nullptr);
        SetProgramFolder(QString());
        qputenv("TMPDIR", previousTmp_);
    }

    // Every photo the provider delivers, and every error, until its tasks are over.
    struct Outcome {
        // Downloads may end in any order, so the indexes go into a set. A photo delivered twice
        // would show once here but twice in pictures.
        std::set<int> images;
        QStringList errors;
        QList<QImage> pictures;
    };

    static Outcome LoadAll(const IProductImagesProviderPtr& provider, const QString& key, bool firstOnly)
    {
        // The handlers share ownership, so one called after this function has returned would still
        // write to a living object.
        auto outcome = std::make_shared<Outcome>();
        provider->SetOnImage([outcome](IProductImagesProvider*, const IProductImagePtr& image) {
            outcome->images.insert(image->GetIndex());
            outcome->pictures.append(image->GetImage());
        });
        provider->SetOnError([outcome](IProductImagesProvider*, const Exception& error) { outcome->errors.append(error.Message()); });
        // Both handlers are in place by now, so no delivery can come before them.
        provider->Load(key, firstOnly);
        // The outcome is read straight afterwards, so this wait has to cover the cache pass, the
        // downloads that follow it and the handler calls they lead to.
        GetBackgroundTaskRunner()->WaitAll();
        return *outcome;
    }

    // Spells out the cache layout by hand, so a change of layout fails the tests: key "p-1" and
    // name "1.json" give vdimages/p-1/1.json under the temporary folder. Thumbnails have
    // "_thumbnail" after the index.
    QString CacheFile(const QString& key, const QString& name) const
    {
        return temp_.filePath(QStringLiteral("vdimages/%1/%2").arg(key, name));
    }

    // Members are destroyed in reverse order, so the server stops before this folder is deleted.
    QTemporaryDir temp_;
    QByteArray previousTmp_;
    LoopbackHttpServer server_;
};

void RoutePhotosOneAndThree(LoopbackHttpServer& server, const QByteArray& key)
{
    // Seven is the number of photos a full load asks for. Two of them exist, so such a load ends
    // with two photos and five errors.
    for (int index = 1; index <= 7; ++index) {
        const QByteArray path = "/api/v1/products/" + key + "/images/" + QByteArray::number(index);
        if (index == 1 || index == 3)
            server.Route("GET", path, HttpScriptedReply{200, "application/json", ImageReply(index, JpegBase64(40, Qt::red))});
        else
            server.Route("GET", path, HttpScriptedReply{404, "application/json", R"({"message": "Imagem não encontrada"})"});
    }
}

TEST_F(ProductImagesTest, PhotosOnTheServerArriveAndTheMissingOnesFail)
{
    RoutePhotosOneAndThree(server_, "p-1");
    // The first flag chooses thumbnails, the second allows the server to be asked; the last
    // argument of LoadAll limits the load to the first photo.
    const Outcome normal = LoadAll(GetProductImagesProviderFactory()->CreateProvider(false, true), QStringLiteral("p-1"), false);
    EXPECT_EQ(normal.images, (std::set<int>{1, 3}));
    // This constructor makes a list of five equal texts, one for each of the photos 2, 4, 5, 6 and
    // 7.
    EXPECT_EQ(normal.errors, QStringList(5, QStringLiteral("Imagem não encontrada")));
    for (const QImage& picture : normal.pictures)
        EXPECT_EQ(picture.width(), 40);
    // Full-size photos ask no width.
    for (const HttpCapturedRequest& request : server_.Requests())
        EXPECT_EQ(request.Query, "format=jpg");
    EXPECT_TRUE(QFile::exists(CacheFile(QStringLiteral("p-1"), QStringLiteral("1.json"))));
    EXPECT_TRUE(QFile::exists(CacheFile(QStringLiteral("p-1"), QStringLiteral("3.json"))));

    // Lets the count below cover the second load alone. It is seven again, because the full-size
    // photos 1 and 3 in the cache do not answer a request for thumbnails.
    server_.ClearRequests();
    const Outcome thumbnails = LoadAll(GetProductImagesProviderFactory()->CreateProvider(true, true), QStringLiteral("p-1"), false);
    EXPECT_EQ(thumbnails.images, (std::set<int>{1, 3}));
    EXPECT_EQ(thumbnails.errors.size(), 5);
    EXPECT_EQ(server_.Requests().size(), 7);
    for (const HttpCapturedRequest& request : server_.Requests())
        EXPECT_EQ(request.Query, "format=jpg&width=100");
}

TEST_F(ProductImagesTest, FirstOnlyAsksOnePhotoAtWidth165)
{
    RoutePhotosOneAndThree(server_, "p-2");
    // With firstOnly set, photo 1 is asked alone and at width 165, not the 100 of a full thumbnail
    // load.
    const Outcome outcome = LoadAll(GetProductImagesProviderFactory()->CreateProvider(true, true), QStringLiteral("p-2"), true);
    EXPECT_EQ(outcome.images, (std::set<int>{1}));
    EXPECT_TRUE(outcome.errors.isEmpty());
    const QList<HttpCapturedRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Target, "/api/v1/products/p-2/images/1?format=jpg&width=165");
    EXPECT_EQ(requests[0].Header("x-api-key"), "k");
    EXPECT_TRUE(QFile::exists(CacheFile(QStringLiteral("p-2"), QStringLiteral("1_thumbnail.json"))));
}

TEST_F(ProductImagesTest, OfflineUsesTheCacheOnly)
{
    // Offline with an empty cache is not an error: neither handler is called and nothing is sent.
    const Outcome empty = LoadAll(GetProductImagesProviderFactory()->CreateProvider(true, false), QStringLiteral("p-3"), false);
    EXPECT_TRUE(empty.images.empty());
    EXPECT_TRUE(empty.errors.isEmpty());
    EXPECT_TRUE(server_.Requests().isEmpty());

    // A cached photo is served with the server down, the others fail with the server's absence.
    TImageCacheProvider().Save(QStringLiteral("p-3"), 2, true,
                               QJsonDocument::fromJson(ImageReply(2, JpegBase64(24, Qt::blue))).object().value("data").toObject());
    // The factory is replaced before the next provider is created, so that provider works with the
    // closed port.
    SetProductImagesServicesFactory(TProductImagesServicesFactory::Create(
        QStringLiteral("http://127.0.0.1:%1").arg(LoopbackClosedPort()), QStringLiteral("k")));
    const Outcome down = LoadAll(GetProductImagesProviderFactory()->CreateProvider(true, true), QStringLiteral("p-3"), false);
    EXPECT_EQ(down.images, (std::set<int>{2}));
    // Seven photos less the one in the cache leave six errors.
    EXPECT_EQ(down.errors, QStringList(6, QStringLiteral("O servidor WMS (Fotos, Separação e Conferência) está fora do ar")));
}

TEST_F(ProductImagesTest, BadContentFailsThatPhotoAndIsNotCached)
{
    const QByteArray good = JpegBase64(30, Qt::green);
    struct Case {
        int index;
        QByteArray reply;
    };
    // Photo 1 is the good one that must still arrive. The others fail in different ways: text
    // outside the base64 alphabet, valid base64 of something that is no image, no "data", a number
    // in place of text, a JPEG cut in half, and a text four characters longer than kMaxImageText.
    const Case cases[] = {
        {1, ImageReply(1, good)},
        {2, ImageReply(2, "não é base64!")},
        {3, ImageReply(3, QByteArray("texto qualquer").toBase64())},
        {4, R"({"data": {"index": 4}})"},
        {5, R"({"data": {"index": 5, "data": 12}})"},
        {6, ImageReply(6, good.left(good.size() / 2).toBase64())},
        {7, ImageReply(7, QByteArray(TGetImageDataTask::kMaxImageText + 4, 'A'))},
    };
    for (const Case& c : cases)
        server_.Route("GET", "/api/v1/products/p-4/images/" + QByteArray::number(c.index),
                      HttpScriptedReply{200, "application/json", c.reply});
    const Outcome outcome = LoadAll(GetProductImagesProviderFactory()->CreateProvider(false, true), QStringLiteral("p-4"), false);
    EXPECT_EQ(outcome.images, (std::set<int>{1}));
    ASSERT_EQ(outcome.errors.size(), 6);
    // The errors arrive in no fixed order, so each message is looked up by its photo number rather
    // than by position.
    for (int index = 2; index <= 7; ++index) {
        EXPECT_TRUE(outcome.errors.contains(QStringLiteral("A foto %1 recebida do servidor não é uma imagem válida").arg(index)));
        EXPECT_FALSE(QFile::exists(CacheFile(QStringLiteral("p-4"), QStringLiteral("%1.json").arg(index))));
    }
}

// The server may break the photo's text into lines: the breaks are dropped before it is decoded.
TEST(ProductImageText, LineBreaksInThePhotoTextAreDropped)
{
    const QByteArray base64 = JpegBase64(30, Qt::green);
    // The picture decoded from the unbroken text is the reference for the broken ones.
    const QImage plain = TGetImageDataTask::DecodeImageObject(QJsonObject{{"data", QString::fromLatin1(base64)}}, 1);
    ASSERT_FALSE(plain.isNull());
    for (const char* breakText : {"\r\n", "\n", "\r"}) {
        // Line breaks would be invisible in a failure message, so the trace shows them in hex.
        SCOPED_TRACE(QByteArray(breakText).toHex().toStdString());
        QByteArray broken;
        // 76 is the usual MIME line length. The last piece may be shorter and gets a break too:
        // 100 characters would give lines of 76 and 24.
        for (qsizetype at = 0; at < base64.size(); at += 76)
            broken += base64.mid(at, 76) + breakText;
        EXPECT_EQ(TGetImageDataTask::DecodeImageObject(QJsonObject{{"data", QString::fromLatin1(broken)}}, 1), plain);
    }
}

TEST_F(ProductImagesTest, ProviderGoneBeforeItsTasksEndGetsNoCallback)
{
    std::mutex lock;
    std::condition_variable changed;
    // Both flags are shared between the test and the server's handler and are touched under the
    // lock.
    bool asked = false;
    bool released = false;
    // Holds the reply back until the test lets it go, which keeps the download task alive while
    // the provider is destroyed.
    server_.Route("GET", "/api/v1/products/p-5/images/1", [&](const HttpCapturedRequest&) {
        std::unique_lock guard(lock);
        asked = true;
        changed.notify_all();
        // Waiting gives up the lock, so the test can read asked and set released. The predicate
        // covers a notification that comes early and a wake-up without cause.
        changed.wait(guard, [&] { return released; });
        return HttpScriptedReply{200, "application/json", ImageReply(1, JpegBase64(20, Qt::black))};
    });
    int calls = 0;
    {
        IProductImagesProviderPtr provider = GetProductImagesProviderFactory()->CreateProvider(true, true);
        provider->SetOnImage([&](IProductImagesProvider*, const IProductImagePtr&) { ++calls; });
        provider->SetOnError([&](IProductImagesProvider*, const Exception&) { ++calls; });
        provider->Load(QStringLiteral("p-5"), true);
        // The download starts from the main thread once the cache pass is over.
        for (;;) {
            {
                // The lock lives in this inner block, so it is free again before events are
                // processed; the handler needs it to set asked.
                std::lock_guard guard(lock);
                if (asked)
                    break;
            }
            // Events have to run here: the download is started from this thread, so a plain wait
            // on the condition variable would never see the request arrive.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }  // the provider goes while its task waits on the server
    {
        // Changed under the lock, so the handler cannot check the flag and fall asleep between the
        // change and the notification.
        std::lock_guard guard(lock);
        released = true;
    }
    changed.notify_all();
    // Ends the task before the count is read, and before the locals that the route handler refers
    // to go out of scope.
    GetBackgroundTaskRunner()->WaitAll();
    EXPECT_EQ(calls, 0);
    // The photo was still fetched and kept for the next time.
    EXPECT_TRUE(QFile::exists(CacheFile(QStringLiteral("p-5"), QStringLiteral("1_thumbnail.json"))));
}

// A handler that frees the provider on the first cached photo ends the delivery there: nothing
// more reaches it, and no download starts for the photos not cached (checked under the address
// sanitizer too: -DOFICINEX_ASAN=ON).
TEST_F(ProductImagesTest, ProviderFreedByItsHandlerDuringTheCachePassStopsThere)
{
    // Three cached photos, so a delivery that went on after the first would raise the count to 3.
    for (int index : {2, 3, 5})
        TImageCacheProvider().Save(QStringLiteral("p-8"), index, true,
                                   QJsonDocument::fromJson(ImageReply(index, JpegBase64(24, Qt::blue))).object().value("data").toObject());
    int images = 0;
    int errors = 0;
    IProductImagesProviderPtr provider = GetProductImagesProviderFactory()->CreateProvider(true, true);
    provider->SetOnImage([&](IProductImagesProvider*, const IProductImagePtr&) {
        ++images;
        // Drops the test's own reference while the provider is still inside its call to this
        // handler, so the provider has to cope with being gone when the handler returns.
        provider.reset();
    });
    provider->SetOnError([&](IProductImagesProvider*, const Exception&) { ++errors; });
    provider->Load(QStringLiteral("p-8"), false);
    GetBackgroundTaskRunner()->WaitAll();
    EXPECT_EQ(provider, nullptr);
    EXPECT_EQ(images, 1);
    EXPECT_EQ(errors, 0);
    // Photos 1, 4, 6 and 7 are not cached; had the pass gone on, they would have been requested
    // here.
    EXPECT_TRUE(server_.Requests().isEmpty());
}

TEST_F(ProductImagesTest, CacheRoundTripAndItsRefusals)
{
    TImageCacheProvider cache;
    // "AAEC" is the base64 of the bytes 0, 1 and 2, which are no image: the cache keeps the JSON
    // object as it is, extra fields included, and leaves decoding to others.
    const QJsonObject image{{"index", 2}, {"data", "AAEC"}, {"legenda", "Pára-choque"}};
    QJsonObject read;
    cache.Save(QStringLiteral("p-6"), 2, false, image);
    ASSERT_TRUE(cache.Load(QStringLiteral("p-6"), 2, false, read));
    EXPECT_EQ(read, image);
    // A full-size photo does not answer for a thumbnail.
    EXPECT_FALSE(cache.Load(QStringLiteral("p-6"), 2, true, read));
    // The object still held the photo from the load before, so this shows that a failed Load
    // empties it.
    EXPECT_TRUE(read.isEmpty());
    QFile file(CacheFile(QStringLiteral("p-6"), QStringLiteral("2.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    file.close();
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_TRUE(stored.contains("P\\u00e1ra-choque")) << stored.toStdString();

    // A width-165 thumbnail answers a width-100 request: thumbnails share one file.
    cache.Save(QStringLiteral("p-6"), 1, true, QJsonObject{{"index", 1}, {"data", "AAEC"}, {"width", 165}});
    EXPECT_TRUE(cache.Load(QStringLiteral("p-6"), 1, true, read));
    EXPECT_EQ(read.value("width").toInt(), 165);

    // Replaces the stored photo with JSON cut off in the middle, as a broken write would leave it.
    // Load must report a miss instead of handing over part of an object.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"index\": 2, \"data\": ");
    file.close();
    EXPECT_FALSE(cache.Load(QStringLiteral("p-6"), 2, false, read));

    // Clear removes the files of both sizes and leaves the product's folder in place.
    cache.Clear(QStringLiteral("p-6"));
    EXPECT_FALSE(cache.Load(QStringLiteral("p-6"), 1, true, read));
    EXPECT_TRUE(QDir(temp_.filePath(QStringLiteral("vdimages/p-6"))).exists());
    EXPECT_TRUE(QDir(temp_.filePath(QStringLiteral("vdimages/p-6"))).entryList(QDir::Files).isEmpty());
}

TEST_F(ProductImagesTest, KeysThatAreNotPlainIdentifiersNeverReachTheFileSystem)
{
    // A file outside the cache that a crafted key would point at.
    const QString victim = temp_.filePath(QStringLiteral("vdimages/alvo.json"));
    // With this folder there, a key like "x/.." would lead to a real place, the cache root itself.
    QDir().mkpath(temp_.filePath(QStringLiteral("vdimages/x")));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"index": 1, "data": "AAEC"})");
    file.close();
    // The names present before the bad keys are tried; the same list is expected afterwards, so a
    // new entry beside the cache would show.
    const QStringList before = QDir(temp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    TImageCacheProvider cache;
    QJsonObject read;
    // The 65 letters are one over the limit, as the check on 64 below shows. The key ending in a
    // line break matters because $ in a regular expression can match just before a final one.
    for (const QString& key : {QStringLiteral("../x"), QStringLiteral("x/.."), QStringLiteral(".."), QStringLiteral(""),
                               QStringLiteral("a b"), QStringLiteral("/tmp"), QString(65, u'a'),
                               QStringLiteral("x\n")}) {
        SCOPED_TRACE(key.toStdString());
        // A key that got through would do damage here: clearing "" or "x/.." would mean the cache
        // root, where the victim file lies.
        cache.Save(key, 1, false, QJsonObject{{"index", 1}, {"data", "AAEC"}});
        EXPECT_FALSE(cache.Load(key, 1, false, read));
        cache.Clear(key);
    }
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_EQ(QDir(temp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir(temp_.filePath(QStringLiteral("vdimages"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("alvo.json"), QStringLiteral("x")}));
    EXPECT_TRUE(TImageCacheProvider::IsPlainProductKey(QString(64, u'a')));
    EXPECT_TRUE(TImageCacheProvider::IsPlainProductKey(QStringLiteral("65f0c1-ab_9")));
}

TEST_F(ProductImagesTest, ImagesServerClientMapsLookUpsAndUpdates)
{
    TVdImagesServerClient client(server_.BaseUrl(), QStringLiteral("k"));
    // An empty list with status 200 is how the server says that nothing matches; the client has to
    // turn it into ENotFoundException.
    server_.Route("GET", "/api/v1/products", HttpScriptedReply{200, "application/json", R"({"data": []})"});
    TGetProductResponse product;
    try {
        client.GetProductBySku(QStringLiteral("000999"), product);
        ADD_FAILURE() << "found";
    } catch (const ENotFoundException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Produto não encontrado"));
    }
    server_.Route("PATCH", "/api/v1/products/p-7", HttpScriptedReply{200, "application/json", "{}"});
    // The SKU travels as text, so its leading zeros survive, and null strings are sent as ""
    // rather than left out.
    client.UpdateProduct(QStringLiteral("p-7"), TUpdateProductRequest{QStringLiteral("000999"), QStringLiteral("Correia"), QString(), QString()});
    const QJsonObject body = QJsonDocument::fromJson(server_.Requests().last().Body).object();
    EXPECT_EQ(body, (QJsonObject{{"sku", "000999"}, {"name", "Correia"}, {"partNumber", ""}, {"gtin14", ""}}));

    // Other errors pass unchanged.
    server_.Route("GET", "/api/v1/products", HttpScriptedReply{500, "application/json", R"({"message": "Falha interna"})"});
    try {
        // A 500 must come through with the server's own message. Read as "not found", it could
        // make a caller believe that the product does not exist.
        client.GetProductByGtin14(QStringLiteral("07891234567895"), product);
        ADD_FAILURE() << "found";
    } catch (const ENotFoundException&) {
        ADD_FAILURE() << "a server failure read as not found";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Falha interna"));
    }
}

}  // namespace
