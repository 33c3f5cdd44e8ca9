/*
 * Exercises the image loader from request to decoded picture, together with the prefetcher, the
 * builders and the QML image provider. An in-memory provider feeds framed bytes through
 * ResourceImageLoader into ImageLoader, and its list of reads tells a memory cache hit from a
 * fresh load. Tests either run load() to its end under a virtual clock, or enqueue a request and
 * follow a listener that writes one letter per event. Reads of "slow" hang on a gate, which lets a
 * test act while a request is still in flight.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/Loggers.h"
#include "common/presentation/images/ImageProvider.h"
#include "common/presentation/images/Prefetcher.h"
#include "common/core/utils/ResourceFileName.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::images;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// Builds a stored file the way the loader expects it: 30 filler bytes, a type byte of 0, which is
// decoded as PNG, and then the picture itself.
QByteArray framedPng(const QColor& color, QSize size = {4, 4})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QByteArray(30, '\0') + QByteArray(1, '\0') + out;
}

// Knows the keys "green", "slow" and "drawing"; other keys fail with NotFound. The key is the
// whole path, so a changed suffix or spelling shows up as a different entry in reads.
class CountingProvider final : public ImageBytesProvider {
public:
    [[nodiscard]] QString resolverId() const override { return QStringLiteral("common"); }
    Task<Result<QByteArray>> readRawBytes(QString path) override
    {
        // Recorded before any wait, so a read still held at the gate is already in the list.
        reads << path;
        if (path == QStringLiteral("slow")) {
            co_await gate.wait(); // a read that ends when the test opens the gate
        }
        if (path == QStringLiteral("green") || path == QStringLiteral("slow")) {
            co_return framedPng(QColor("#00ff00"));
        }
        if (path == QStringLiteral("drawing")) { // a 10 x 5 SVG
            // The type byte is 1 here, which makes the loader treat the rest as SVG. The fills use
            // the count constructor because a zero byte would end an ordinary string literal.
            co_return QByteArray(30, '\0') + QByteArray(1, '\1') +
                QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="5" viewBox="0 0 10 5">)"
                           R"(<rect width="10" height="5" fill="#0000ff"/></svg>)");
        }
        co_return failure(ErrorKind::NotFound, QStringLiteral("Missing resource: %1").arg(path));
    }
    QStringList reads;
    CompletableSignal gate;
};

// Writes what it hears as one letter each: S(tart), O(k), E(rror), C(ancel).
class RecordingListener final : public ImageRequestListener {
public:
    void onStart(const ImageRequest&) override { events += u'S'; }
    void onSuccess(const ImageRequest&, const QImage&) override { events += u'O'; }
    void onError(const ImageRequest&, const Error& e) override
    {
        // The letter is appended and not assigned, so a second ending for the same request would
        // show up as an extra letter.
        events += u'E';
        error = e;
    }
    void onCancel(const ImageRequest&) override { events += u'C'; }
    QString events;
    Error error;
};

// Hands out a new builder per call and counts the calls, which tells how many requests the
// prefetcher set out to make.
class CountingBuilders final : public RequestBuilderProvider {
public:
    ImageRequestBuilder provide() override
    {
        ++calls;
        return ImageRequestBuilder();
    }
    int calls = 0;
};

// Holds waiting callers until a test completes online. Tests of local prefetching never complete
// it, so they would hang or fail if local images waited for a network.
class Offline final : public utils::NetworkAvailability {
public:
    Task<bool> waitAvailableNetwork() override
    {
        co_await online.wait();
        co_return true;
    }
    CompletableSignal online;
};

// Collects log lines for the whole process. The logger is added in the initialiser of a static,
// which runs on the first call only; adding it on each call would record every line several times.
std::vector<QString>& logLines()
{
    static std::vector<QString> lines;
    static const bool added = [] {
        utils::addLogger([](const QString& line) { lines.push_back(line); });
        return true;
    }();
    (void)added;
    return lines;
}

// Members are built in the order written and destroyed in reverse, so the clock is in place before
// the scope and the loader and outlives both. The provider must come before the loader, whose
// initialiser uses it.
class ImageLoaderTest : public ::testing::Test {
protected:
    // The lines are shared by all tests in the process, so they are emptied here. This call also
    // installs the logger before a test body runs.
    void SetUp() override { logLines().clear(); }

    // Starts a request and returns its listener. The handle goes to the end of handles, so
    // handles.back() belongs to the latest request.
    std::shared_ptr<RecordingListener> enqueue(ImageData data, CachePolicy memory = CachePolicy::Enabled)
    {
        auto listener = std::make_shared<RecordingListener>();
        handles.push_back(loader->enqueue(
            ImageRequestBuilder().data(std::move(data)).memoryCachePolicy(memory).listener(listener).build()));
        return listener;
    }

    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<CountingProvider> provider = std::make_shared<CountingProvider>();
    std::shared_ptr<ImageLoader> loader = std::make_shared<ImageLoader>(
        std::make_shared<ResourceImageLoader>(ResourceImageLoader::IgnoredBytesCount,
                                              std::vector<std::shared_ptr<ImageBytesProvider>>{provider}));
    std::shared_ptr<CountingBuilders> builders = std::make_shared<CountingBuilders>();
    std::vector<ImageRequestHandle> handles;
};

TEST_F(ImageLoaderTest, DecodedPicturesAreKeptInMemory)
{
    const ImageData green = ImageResource{QStringLiteral("green")};
    // The key is the resource id followed directly by the resolver id: "green" + "common".
    EXPECT_EQ(ImageLoader::cacheKey(green), QStringLiteral("greencommon"));
    EXPECT_FALSE(loader->cached(green).has_value());
    const auto first = runTest(*clock, loader->load(green));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->pixelColor(1, 1), QColor("#00ff00"));
    // The second load succeeds without a second entry in reads, so it was served from memory.
    ASSERT_TRUE(runTest(*clock, loader->load(green)).has_value());
    EXPECT_EQ(provider->reads, QStringList({"green"}));
    EXPECT_TRUE(loader->cached(green).has_value());
    EXPECT_FALSE(runTest(*clock, loader->load(ImageFromVector{QStringLiteral("ENG")})).has_value());
}

// The drawing's own size is 10 x 5. Shown in 40 x 40 the scale is min(40/10, 40/5) = 4, giving 40
// x 20; in 100 x 100 it is min(10, 20) = 10, giving 100 x 50.
TEST_F(ImageLoaderTest, DrawingsAreDrawnAtTheShownSizeAndDrawnAgainOnlyWhenShownLarger)
{
    const ImageData drawing = ImageResource{QStringLiteral("drawing")};
    // A failed load gives a default QSize, so it fails the size comparison instead of
    // dereferencing an empty result.
    auto load = [&](QSize shown) {
        auto image = runTest(*clock, loader->load(drawing, CachePolicy::Enabled, CachePolicy::Enabled, shown));
        return image ? image->size() : QSize();
    };
    EXPECT_EQ(load({40, 40}), QSize(40, 20)) << "aspect ratio kept inside the shown size";
    // Only 20 x 10 would be needed, so the cached 40 x 20 is enough and is returned as it is, not
    // scaled down.
    EXPECT_EQ(load({20, 20}), QSize(40, 20)) << "a larger cached drawing serves a smaller showing";
    // With no shown size there is no minimum to meet, so the cached drawing is used again.
    EXPECT_EQ(load({}), QSize(40, 20));
    EXPECT_EQ(provider->reads.size(), 1);
    EXPECT_EQ(load({100, 100}), QSize(100, 50));
    EXPECT_EQ(provider->reads.size(), 2) << "too small a cached drawing is drawn again";
    EXPECT_EQ(runTest(*clock, loader->load(ImageResource{QStringLiteral("green")}, CachePolicy::Enabled,
                                           CachePolicy::Enabled, {40, 40}))
                  ->size(),
              QSize(4, 4))
        << "bitmaps are never scaled by the loader";
}

TEST_F(ImageLoaderTest, PrefetchLoadsOnlyLoadableValuesAndLogsFailures)
{
    PrefetcherImpl prefetcher(loader, builders, std::make_shared<Offline>());
    runTest(*clock, prefetcher.prefetchLocalImages({ImageResource{QStringLiteral("green")},
                                                    ImageResource{QStringLiteral("gone")}, ImageBytes{{1, 2}},
                                                    ImageFromVector{QStringLiteral("ENG")}}));
    // Only the two resources get a builder. The raw bytes and the vector are passed over without a
    // request and without a log line.
    EXPECT_EQ(builders->calls, 2);
    // A missing key is tried a second time by the resource loader's fallback, which removes a _zh
    // suffix. "gone" has none, so the same key is read again.
    EXPECT_EQ(provider->reads, QStringList({"green", "gone", "gone"}));
    EXPECT_TRUE(loader->cached(ImageResource{QStringLiteral("green")}).has_value());
    // Two failed reads still make one failed request, and so one log line.
    ASSERT_EQ(logLines().size(), 1U);
    EXPECT_TRUE(logLines()[0].startsWith(QStringLiteral("IMAGE_ERROR: ImageResource(resId=gone, resolverId=common) ")))
        << logLines()[0].toStdString();
}

// The address is not a valid one, so the test needs no server: the logged failure is the proof
// that the request was made once the network came.
TEST_F(ImageLoaderTest, PrefetchOfWebImagesWaitsForANetwork)
{
    auto network = std::make_shared<Offline>();
    PrefetcherImpl prefetcher(loader, builders, network);
    bool done = false;
    // The coroutine uses prefetcher and done by reference, so both must live until it has
    // finished.
    scope->launch([&]() -> Task<void> {
        co_await prefetcher.prefetchImages({ImageFromWeb{QStringLiteral("not a web address")}});
        done = true;
    });
    // Virtual time passes without a real wait, and shows that no timeout within it ends the wait
    // for the network.
    clock->advanceBy(60000);
    EXPECT_FALSE(done);
    // Not even a builder is asked for before the network is there.
    EXPECT_EQ(builders->calls, 0);
    EXPECT_TRUE(logLines().empty());
    network->online.complete();
    processEventsUntil([&] { return done; });
    ASSERT_TRUE(done);
    ASSERT_EQ(logLines().size(), 1U);
    EXPECT_TRUE(logLines()[0].startsWith(QStringLiteral("IMAGE_ERROR: not a web address ")))
        << logLines()[0].toStdString();
}

// Cancelling the prefetch ends only the waiting for its requests. The request already started goes
// on, and its picture still reaches the memory cache.
TEST_F(ImageLoaderTest, CancellingAPrefetchLeavesItsRequestsRunning)
{
    PrefetcherImpl prefetcher(loader, builders, std::make_shared<Offline>());
    Job job = scope->launch(
        [&]() -> Task<void> { co_await prefetcher.prefetchLocalImages({ImageResource{QStringLiteral("slow")}}); });
    // No events were processed since launch(), so the prefetch must run straight on to its first
    // real wait, the gate inside the read.
    ASSERT_EQ(provider->reads, QStringList({"slow"}));
    job.cancel();
    EXPECT_TRUE(job.isCompleted());
    provider->gate.complete();
    EXPECT_TRUE(processEventsUntil([&] { return loader->cached(ImageResource{QStringLiteral("slow")}).has_value(); }));
    EXPECT_TRUE(logLines().empty());
}

// One kind of image and the letters its listener must have heard by the end, in order.
struct EnqueueCase {
    const char* name;
    ImageData data;
    const char* events;
};
// GoogleTest finds this by argument type and uses it when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const EnqueueCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnqueueTest : public ImageLoaderTest, public ::testing::WithParamInterface<EnqueueCase> {};

// The whole string is compared, so a repeated start, a missing end or a second end all fail.
TEST_P(EnqueueTest, StartThenExactlyOneEnd)
{
    auto listener = enqueue(GetParam().data);
    EXPECT_TRUE(listener->events.startsWith(u'S')); // at once
    ASSERT_TRUE(processEventsUntil([&] { return handles.back().isDone(); }));
    EXPECT_EQ(listener->events, QString::fromLatin1(GetParam().events));
}

// Vectors and raw bytes end in E because this loader has no way to load them, and so does a web
// image whose scheme is ftp. Each name becomes part of a test name, so it must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, EnqueueTest,
                         ::testing::Values(EnqueueCase{"Resource", ImageResource{QStringLiteral("green")}, "SO"},
                                           EnqueueCase{"MissingResource", ImageResource{QStringLiteral("gone")}, "SE"},
                                           EnqueueCase{"BadAddress", ImageFromWeb{QStringLiteral("ftp://x")}, "SE"},
                                           EnqueueCase{"Vector", ImageFromVector{QStringLiteral("ENG")}, "SE"},
                                           EnqueueCase{"Bytes", ImageBytes{{1}}, "SE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageLoaderTest, EnqueueReturnsAtOnceAndACancelledRequestEndsOnce)
{
    auto listener = enqueue(ImageResource{QStringLiteral("slow")});
    EXPECT_EQ(listener->events, QStringLiteral("S"));
    EXPECT_FALSE(handles.back().isDone());
    handles.back().cancel();
    // C is heard inside cancel() itself, before any event is processed.
    EXPECT_EQ(listener->events, QStringLiteral("SC"));
    // The abandoned read is now allowed to finish, and both the Qt events and the virtual clock's
    // work are run, so a late O or a late write to the cache would have its chance to appear.
    provider->gate.complete();
    QCoreApplication::processEvents();
    clock->runCurrent();
    EXPECT_EQ(listener->events, QStringLiteral("SC"));
    EXPECT_FALSE(loader->cached(ImageResource{QStringLiteral("slow")}).has_value());
}

// The gate stays closed, so the request cannot end by itself. The listener must have heard C by
// the time reset() returns, with no events processed in between.
TEST_F(ImageLoaderTest, RequestsStillRunningEndWhenTheLoaderGoes)
{
    auto listener = enqueue(ImageResource{QStringLiteral("slow")});
    handles.clear();
    loader.reset();
    EXPECT_EQ(listener->events, QStringLiteral("SC"));
}

// Reads of "green" never suspend, so each request is finished when enqueue() returns and the
// checks need no waiting. The order matters: each step relies on what the one before left in the
// cache.
TEST_F(ImageLoaderTest, MemoryCachePolicyDecidesReadsAndWrites)
{
    const ImageData green = ImageResource{QStringLiteral("green")};
    // Looks in the empty cache, reads from the provider and stores nothing.
    enqueue(green, CachePolicy::ReadOnly);
    EXPECT_FALSE(loader->cached(green).has_value());
    // Reads from the provider again and stores the picture.
    enqueue(green, CachePolicy::WriteOnly);
    EXPECT_TRUE(loader->cached(green).has_value());
    // Makes the third read although the picture is now cached; the Enabled request after it is
    // served from memory, so the count stays at 3.
    enqueue(green, CachePolicy::Disabled);
    EXPECT_EQ(provider->reads.size(), 3);
    enqueue(green, CachePolicy::Enabled);
    EXPECT_EQ(provider->reads.size(), 3);
}

// Changes data, policy and listener on one builder, then checks that the next one has the
// defaults. A provider that shared one builder would carry them over into unrelated requests.
TEST_F(ImageLoaderTest, EveryProvidedBuilderStartsFresh)
{
    PlatformRequestBuilderProvider platform;
    ImageRequestBuilder first = platform.provide();
    first.data(ImageFromWeb{QStringLiteral("https://example.com/a.png")})
        .memoryCachePolicy(CachePolicy::Disabled)
        .listener(std::make_shared<RecordingListener>());
    const ImageRequest fresh = platform.provide().build();
    EXPECT_EQ(fresh.data, ImageData());
    EXPECT_EQ(fresh.memoryCachePolicy, CachePolicy::Enabled);
    EXPECT_EQ(fresh.diskCachePolicy, CachePolicy::Enabled);
    EXPECT_EQ(fresh.listener, nullptr);
}

TEST_F(ImageLoaderTest, TheBuilderNeedsAResourceLoader)
{
    // Without resources() there is nothing to read resource images with, so build() throws instead
    // of returning a loader.
    EXPECT_THROW((void)ImageLoaderBuilder().build(), ErrorException);
    auto built =
        ImageLoaderBuilder::forPlatform()
            .resources(
                std::make_shared<ResourceImageLoader>(ResourceImageLoader::IgnoredBytesCount,
                                                      std::vector<std::shared_ptr<ImageBytesProvider>>{provider}))
            .build();
    EXPECT_TRUE(runTest(*clock, built->load(ImageResource{QStringLiteral("green")})).has_value());
}

TEST_F(ImageLoaderTest, ImageIdsNameResourcesAndWebImages)
{
    // In an id the resolver comes before the resource, the reverse of the field order in
    // ImageResource.
    EXPECT_EQ(ImageProvider::parseId(QStringLiteral("resource/common_xpl/splash_zh")),
              ImageData(ImageResource{QStringLiteral("splash_zh"), QStringLiteral("common_xpl")}));
    // The address is percent-encoded so that its own slashes and colon do not split the id: %3A is
    // a colon and %2F a slash.
    EXPECT_EQ(ImageProvider::parseId(QStringLiteral("web/https%3A%2F%2Fexample.com%2Fa.png")),
              ImageData(ImageFromWeb{QStringLiteral("https://example.com/a.png")}));
    // The resource id is missing after the resolver, so there is nothing to load.
    EXPECT_FALSE(ImageProvider::parseId(QStringLiteral("resource/common")).has_value());
    EXPECT_FALSE(ImageProvider::parseId(QStringLiteral("file/x")).has_value());
}

TEST_F(ImageLoaderTest, QmlShowsAResourceImage)
{
    // cache: false, since Qt's process-wide pixmap cache outlives the leak check.
    QmlTestScene scene({40, 40});
    // The engine takes ownership of an added image provider, so the raw pointer must not be
    // deleted here.
    scene.engine().addImageProvider(ImageProvider::Id, new ImageProvider(loader));
    ASSERT_TRUE(scene.load(R"(import QtQuick
        Item { Image { objectName: "image"; cache: false; width: 40; height: 40; source: "image://tanvex/resource/common/green" } })"))
        << scene.errors().toStdString();
    QQuickItem* image = scene.find(QStringLiteral("image"));
    // Status is polled because loading may take several turns of the event loop; grabbing earlier
    // could catch an empty item.
    ASSERT_TRUE(processEventsUntil([&] { return image->property("status").toInt() == 1; })); // Image.Ready
    const QImage picture = scene.grab();
    scene.save(picture, "resource_image.png");
    // The 4 x 4 picture is stretched over the 40 x 40 item, so the centre pixel must be green.
    EXPECT_EQ(picture.pixelColor(20, 20), QColor("#00ff00"));
    // The scene deletes its items before its window: one more frame releases the texture.
    image->setProperty("source", QString());
    (void)scene.grab();
}

} // namespace
