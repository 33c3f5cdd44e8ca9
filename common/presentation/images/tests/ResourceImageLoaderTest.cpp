/*
 * Follows a stored picture from its key to its pixels. A provider returns the raw file, unframe()
 * drops the leading bytes and turns the type byte into a media type, and decodePicture() makes an
 * image of the rest. The fixture tests watch which keys are read, because the fallback from a _zh
 * key to the plain one and the memory of missing keys show only there. The last tests cover how
 * keys become file names and how the folder provider finds them.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/ResourceFileName.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "tests/support/CaseText.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::images;
using tanvex::common::utils::resourceFileName;

namespace {

// Width and height differ, so a decoder that swapped them would be noticed.
QByteArray pngBytes()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor("#ff00ff00"));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// Puts 30 filler bytes and the type byte before the picture. The filler is not zero, so it cannot
// pass for the type byte 0 if the loader looks at the wrong offset.
QByteArray framed(unsigned char type, const QByteArray& picture)
{
    return QByteArray(30, '\x7f') + QByteArray(1, static_cast<char>(type)) + picture;
}

// Keys to stored files; records every key read.
class FakeProvider final : public ImageBytesProvider {
public:
    explicit FakeProvider(QString id = QStringLiteral("common")) : m_id(std::move(id)) {}
    [[nodiscard]] QString resolverId() const override { return m_id; }
    Task<Result<QByteArray>> readRawBytes(QString path) override
    {
        reads << path;
        // Tested before files, so a key can fail with Io even when a picture is stored under it.
        // The loader treats Io and NotFound differently, hence the two ways to fail.
        if (failIo.contains(path)) {
            co_return failure(ErrorKind::Io, QStringLiteral("disk"));
        }
        if (!files.contains(path)) {
            co_return failure(ErrorKind::NotFound, QStringLiteral("Missing resource: %1").arg(path));
        }
        co_return files.value(path);
    }
    QMap<QString, QByteArray> files;
    QStringList failIo;
    QStringList reads;

private:
    QString m_id;
};

// One loader serves all fetches of a test, so what it learned about missing keys in the first is
// still known in the second.
class ResourceImageLoaderTest : public ::testing::Test {
protected:
    Result<FramedPicture> fetch(const QString& resId, const QString& resolver = QStringLiteral("common"))
    {
        return runTest(*clock, loader.fetch(ImageResource{resId, resolver}));
    }

    ScopedVirtualClock clock;
    std::shared_ptr<FakeProvider> provider = std::make_shared<FakeProvider>();
    // Built from provider, which therefore has to be declared above it.
    ResourceImageLoader loader{ResourceImageLoader::IgnoredBytesCount, {provider}};
};

struct TypeCase {
    const char* name;
    int type;
    const char* mediaType;
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << "type " << c.type << " is ";
    ::tanvex::test::printText(c.mediaType, os);
}

class FramingTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(FramingTest, TheTypeByteChoosesTheMediaType)
{
    // "abc" is no picture of any kind: unframing looks at the type byte only and passes the rest
    // on unchanged.
    const auto picture = unframe(framed(static_cast<unsigned char>(GetParam().type), "abc"), 30);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->mediaType, QString::fromLatin1(GetParam().mediaType));
    EXPECT_EQ(picture->bytes, QByteArray("abc"));
}

// Only 1 and 3 have a media type of their own; other values count as PNG. 255 is the edge case,
// since it is negative where char is signed.
INSTANTIATE_TEST_SUITE_P(Types, FramingTest,
                         ::testing::Values(TypeCase{"Svg", 1, "image/svg+xml"}, TypeCase{"Jpeg", 3, "image/jpeg"},
                                           TypeCase{"Zero", 0, "image/png"}, TypeCase{"Two", 2, "image/png"},
                                           TypeCase{"Max", 255, "image/png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Framing, AFileWithoutItsTypeByteFailsAndAnEmptyPictureDoesNotDecode)
{
    // With 30 bytes ignored, a 30-byte file ends just before its type byte and fails. One byte
    // more is a valid frame around an empty picture, so the error moves on to decoding.
    EXPECT_FALSE(unframe(QByteArray(30, '\0'), 30).has_value());
    const auto empty = unframe(QByteArray(31, '\0'), 30);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->bytes.isEmpty());
    EXPECT_FALSE(decodePicture(*empty).has_value());
}

TEST(Framing, PngAndSvgDecode)
{
    const auto png = decodePicture(*unframe(framed(0, pngBytes()), 30));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->size(), QSize(3, 2));
    EXPECT_EQ(png->pixelColor(0, 0), QColor("#00ff00"));

    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 4 4">
        <rect width="4" height="4" fill="#0000ff"/></svg>)";
    // The drawing is 4 x 4 and is asked for at 8 x 8, so it is drawn at twice its size.
    const auto drawn = decodePicture(*unframe(framed(1, svg), 30), {8, 8});
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->size(), QSize(8, 8));
    EXPECT_EQ(drawn->pixelColor(4, 4), QColor("#0000ff"));
}

// The scale is the smaller of the two side ratios, but at least 1. 10 x 20 in 40 x 40 gives min(4,
// 2) = 2, so 20 x 40; 10 x 5 in 100 x 10 gives min(10, 2) = 2, so 20 x 10; 10 x 10 in 5 x 5 would
// give 0.5 and stays 10 x 10. An own size of 0 x 0 stays as it is.
TEST(Framing, ADrawingIsNeverDrawnSmallerThanItsOwnSize)
{
    struct Case {
        QSize own, shown, drawn;
    };
    for (const Case& c :
         {Case{{10, 10}, {}, {10, 10}}, Case{{10, 20}, {40, 40}, {20, 40}}, Case{{10, 10}, {5, 5}, {10, 10}},
          Case{{10, 5}, {100, 10}, {20, 10}}, Case{{0, 0}, {40, 40}, {0, 0}}}) {
        EXPECT_EQ(svgDrawSize(c.own, c.shown), c.drawn)
            << c.own.width() << "x" << c.own.height() << " in " << c.shown.width() << "x" << c.shown.height();
    }
}

// The first fetch finds no splash_zh, records it under resolver and key, and reads splash. The
// second knows the key is missing and goes straight to splash, which saves one read per fetch.
TEST_F(ResourceImageLoaderTest, AMissingChinesePictureFallsBackAndIsRecordedOnce)
{
    provider->files[QStringLiteral("splash")] = framed(0, pngBytes());
    ASSERT_TRUE(fetch(QStringLiteral("splash_zh")).has_value());
    EXPECT_EQ(provider->reads, QStringList({"splash_zh", "splash"}));
    EXPECT_EQ(loader.missingKeys(), std::set<QString>{QStringLiteral("common/splash_zh")});
    provider->reads.clear();
    ASSERT_TRUE(fetch(QStringLiteral("splash_zh")).has_value());
    EXPECT_EQ(provider->reads, QStringList({"splash"}));
}

// A disk error may pass, so the key is not remembered as missing: the second fetch tries splash_zh
// again before it falls back.
TEST_F(ResourceImageLoaderTest, OtherFailuresFallBackWithoutRecording)
{
    provider->files[QStringLiteral("splash")] = framed(0, pngBytes());
    provider->failIo << QStringLiteral("splash_zh");
    ASSERT_TRUE(fetch(QStringLiteral("splash_zh")).has_value());
    EXPECT_TRUE(loader.missingKeys().empty());
    provider->reads.clear();
    ASSERT_TRUE(fetch(QStringLiteral("splash_zh")).has_value());
    EXPECT_EQ(provider->reads, QStringList({"splash_zh", "splash"}));
}

// Each fetch makes at most one fallback, with one _zh removed: splash_zh_zh leads to splash_zh and
// stops there.
TEST_F(ResourceImageLoaderTest, OnlyTheLastChineseSuffixIsRemovedAndAMissingPlainKeyIsReadTwice)
{
    provider->files[QStringLiteral("splash_zh")] = framed(0, pngBytes());
    ASSERT_TRUE(fetch(QStringLiteral("splash_zh_zh")).has_value());
    EXPECT_EQ(provider->reads, QStringList({"splash_zh_zh", "splash_zh"}));

    provider->reads.clear();
    const auto missing = fetch(QStringLiteral("logo"));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
    // "logo" has no suffix to remove, so the fallback repeats the same key. It is not added to the
    // missing keys either, as the last check shows.
    EXPECT_EQ(provider->reads, QStringList({"logo", "logo"}));
    EXPECT_EQ(loader.missingKeys(), std::set<QString>{QStringLiteral("common/splash_zh_zh")});
}

TEST_F(ResourceImageLoaderTest, AnUnknownResolverFailsAndTheLastProviderOfAnIdServesIt)
{
    EXPECT_FALSE(loader.canLoad(ImageResource{QStringLiteral("x"), QStringLiteral("common_xpl")}));
    // Asking for an unknown resolver gives a failed result, and does not fall back to the "common"
    // provider.
    EXPECT_FALSE(fetch(QStringLiteral("x"), QStringLiteral("common_xpl")).has_value());

    auto first = std::make_shared<FakeProvider>();
    auto second = std::make_shared<FakeProvider>();
    second->files[QStringLiteral("x")] = framed(3, "jpeg");
    // Both providers have the id "common", and the later one in the list replaces the earlier,
    // which is never asked.
    ResourceImageLoader twice(30, {first, second});
    // fetch() only unframes, so the text "jpeg" will do as picture data.
    const auto picture = runTest(*clock, twice.fetch(ImageResource{QStringLiteral("x")}));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->mediaType, QStringLiteral("image/jpeg"));
    EXPECT_TRUE(first->reads.isEmpty());
}

TEST(ResourceFileNameTest, StoredNamesArePlainFileNames)
{
    EXPECT_EQ(resourceFileName(QStringLiteral("splash_zh")), QStringLiteral("dawlds_ks"));
    EXPECT_NE(resourceFileName(QStringLiteral("splash")), QStringLiteral("splash"));
    // These keys hold separators or two dots, which in a file name would lead out of the
    // provider's folder. The stored name must contain none of them and still have one character
    // for each character of the key.
    for (const QString& key : {QStringLiteral("../../etc/passwd"), QStringLiteral("a\\b"), QStringLiteral(".."),
                               QStringLiteral("ünï/cödé")}) {
        const QString name = resourceFileName(key);
        EXPECT_EQ(name.size(), key.size());
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                     name.contains(QStringLiteral("..")))
            << name.toStdString();
    }
}

TEST(FolderProviderTest, ReadsStoredNamesInsideTheRootOnly)
{
    ScopedVirtualClock clock;
    QTemporaryDir dir;
    QFile file(dir.filePath(resourceFileName(QStringLiteral("splash"))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("stored");
    // Closed before the read, so that buffered text is on disk when the provider opens the file.
    file.close();
    CommonImageBytesProvider provider(dir.path());
    const auto read = runTest(*clock, provider.readRawBytes(QStringLiteral("splash")));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, QByteArray("stored"));
    // The key is turned into a file name as a whole, so "../splash" is not followed as a path; it
    // names a file that does not exist.
    const auto missing = runTest(*clock, provider.readRawBytes(QStringLiteral("../splash")));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
    EXPECT_FALSE(runTest(*clock, provider.readRawBytes(QString())).has_value());
}

} // namespace
