/*
 * Checks the packaged pictures against their source SVGs and loads them through the real provider
 * and image loader. One parameterised test takes each AppFiles entry through its stored bytes,
 * their framing and the decoded image; the others cover the filler, a missing key, the
 * Chinese-language fallback and PNG output for viewing. The coroutines are run to their end on a
 * virtual clock by read() and load(), so a test sees plain results. The source pictures are found
 * through the TANVEX_SOURCE_DIR environment variable.
 */
#include "app/images/AppImageData.h"
#include "tests/support/TestOutput.h"
#include "app/images/CommonXplImageBytesProvider.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/core/utils/ResourceFileName.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace tanvex::app {

// Stands outside the unnamed namespace, beside AppFiles, where googletest's lookup by argument
// type finds it; failures then show the key instead of a number.
void PrintTo(AppFiles entry, std::ostream* os)
{
    *os << key(entry).data();
}

namespace {

using namespace common::coroutines;
using common::ErrorKind;
using common::Result;
using common::images::ImageLoader;
using common::images::ImageResource;
using common::images::ResourceImageLoader;

// Length of the filler, and so also the index of the type byte that follows it.
constexpr int kFiller = ResourceImageLoader::IgnoredBytesCount;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty one, so callers have to
    // check for that.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sourceSvg(AppFiles entry)
{
    // With the variable unset the path starts at "/app/resources", the read normally finds
    // nothing, and the test stops at its check for an empty source.
    return readFile(qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/app/resources/images/") +
                    QString(key(entry)) + QStringLiteral(".svg"));
}

// Counts pixels that are not fully transparent. An image that decodes to nothing visible is valid
// but gives 0.
int paintedPixels(const QImage& image)
{
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return painted;
}

class StoredImagesTest : public ::testing::Test {
protected:
    Result<QByteArray> read(const QString& key) { return runTest(*clock, provider->readRawBytes(key)); }
    Result<QImage> load(const ImageResource& data) { return runTest(*clock, loader->load(data)); }

    ScopedVirtualClock clock;
    // The same provider serves the direct reads and the loader, so both see the same stored files.
    // The resource loader is kept as a member because a test asks it for its missing keys.
    std::shared_ptr<CommonXplImageBytesProvider> provider = std::make_shared<CommonXplImageBytesProvider>();
    std::shared_ptr<ResourceImageLoader> resources =
        std::make_shared<ResourceImageLoader>(ResourceImageLoader::IgnoredBytesCount,
                                              std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                                                  provider});
    std::shared_ptr<ImageLoader> loader = std::make_shared<ImageLoader>(resources);
};

class EveryAppPicture : public StoredImagesTest, public ::testing::WithParamInterface<AppFiles> {};

// The stored file is the filler, the SVG type byte and the source picture unchanged; the provider
// hands it over whole, and the image loader makes a picture of it.
TEST_P(EveryAppPicture, IsStoredFramedAndDecodes)
{
    const QString k(key(GetParam()));
    const QByteArray svg = sourceSvg(GetParam());
    ASSERT_FALSE(svg.isEmpty()) << "no source picture for " << k.toStdString();

    const Result<QByteArray> stored = read(k);
    ASSERT_TRUE(stored) << stored.error().message.toStdString();
    // Read here straight from the resource folder under the mapped file name, so the provider's
    // key-to-file step is checked as well as its bytes.
    EXPECT_EQ(*stored, readFile(CommonXplImageBytesProvider::storedFilesRoot() + QLatin1Char('/') +
                                common::utils::resourceFileName(k)));
    // Fatal on a mismatch, because the reads below need the type byte to exist. A 500-byte SVG
    // must be stored in kFiller + 501 bytes.
    ASSERT_EQ(stored->size(), kFiller + 1 + svg.size());
    EXPECT_EQ(stored->at(kFiller), char(1));
    EXPECT_EQ(stored->mid(kFiller + 1), svg);

    const Result<QImage> image = load(imageData(GetParam()));
    ASSERT_TRUE(image) << image.error().message.toStdString();
    EXPECT_FALSE(image->isNull());
    // A picture can decode without an error and still be blank, so at least one visible pixel is
    // required.
    EXPECT_GT(paintedPixels(*image), 0);
}

// The entry's key is the test's name, so a failure names the picture.
INSTANTIATE_TEST_SUITE_P(AllAppFiles, EveryAppPicture, ::testing::ValuesIn(kAllAppFiles),
                         [](const auto& info) { return std::string(key(info.param).data()); });

TEST_F(StoredImagesTest, FillerIsReturnedAsStored)
{
    const Result<QByteArray> stored = read(QStringLiteral("splash"));
    ASSERT_TRUE(stored);
    const QByteArray filler = stored->left(kFiller);
    EXPECT_EQ(filler.size(), kFiller);
    EXPECT_NE(filler, QByteArray(kFiller, '\0')) << "the filler block is part of what the provider returns";
    // Two different pictures are compared, which shows that the block does not depend on the
    // content.
    EXPECT_EQ(filler, read(QStringLiteral("bg_main"))->left(kFiller)) << "one fixed filler for every file";
}

TEST_F(StoredImagesTest, MissingFileFailsAsNotFound)
{
    const Result<QByteArray> stored = read(QStringLiteral("no_such_picture"));
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind, ErrorKind::NotFound);
    // The message has to name the key, so that a log tells which picture is absent.
    EXPECT_TRUE(stored.error().message.contains(QStringLiteral("no_such_picture")))
        << stored.error().message.toStdString();
}

// Pictures without a Chinese-language file load the plain one (and remember that); a picture
// that has its own "_zh" file loads that file.
TEST_F(StoredImagesTest, ChineseLanguageRequestsFallBackOnlyWhereNoFileExists)
{
    const Result<QImage> splash = load(imageData(AppFiles::splash));
    const Result<QImage> splashZh = load(imageData(AppFiles::splash).localized(QStringLiteral("zh")));
    ASSERT_TRUE(splash && splashZh);
    EXPECT_EQ(*splashZh, *splash);
    // Missing keys are remembered as resolver id, slash and the localized resId.
    EXPECT_TRUE(resources->missingKeys().contains(QStringLiteral("common_xpl/splash_zh")));

    const Result<QImage> offerZh = load(imageData(AppFiles::limited_offer).localized(QStringLiteral("zh")));
    // The entry limited_offer_zh names the suffixed file directly, so equal images show that the
    // localized request did not fall back.
    const Result<QImage> offerZhEntry = load(imageData(AppFiles::limited_offer_zh));
    ASSERT_TRUE(offerZh && offerZhEntry);
    EXPECT_EQ(*offerZh, *offerZhEntry);
    EXPECT_FALSE(resources->missingKeys().contains(QStringLiteral("common_xpl/limited_offer_zh")));
}

// Pictures to look at: the splash, the main background and a status icon as decoded.
TEST_F(StoredImagesTest, MainArtRendersToPng)
{
    for (const AppFiles entry : {AppFiles::splash, AppFiles::bg_main, AppFiles::ic_status_connected}) {
        const Result<QImage> image = load(imageData(entry));
        ASSERT_TRUE(image) << image.error().message.toStdString();
        const QString file =
            tanvex::tests::testOutputPath(QStringLiteral("decoded_") + QString(key(entry)) + QStringLiteral(".png"));
        EXPECT_TRUE(image->save(file)) << file.toStdString();
        // More than a tenth of the area must be painted: over 2000 pixels for a picture of 200 x
        // 100.
        EXPECT_GT(paintedPixels(*image), image->width() * image->height() / 10) << file.toStdString();
    }
}

} // namespace
} // namespace tanvex::app
