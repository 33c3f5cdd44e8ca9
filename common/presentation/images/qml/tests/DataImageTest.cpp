/*
 * Tests the image element at three depths: the functions that choose a picture run on plain
 * values, the placement arithmetic runs on sizes alone, and the rest loads QML into a scene and
 * looks at requests and grabbed pixels. The fakes for pictures, language and replacements are
 * driven through their public members, and two of them record what was asked. Drawing tests set
 * the services before scene.load(), because the items pick them up when they are made. After a
 * change a test grabs the scene, which makes the element take its new picture, and waits with
 * loaded() where a load has to finish.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/OverrideImagesUseCase.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/DataImageSource.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/theme/Brush.h"
#include "tests/support/CaseText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Pulls the statically linked QML plugin into the test binary; without it the scenes' "import
// Tanvex.Presentation.Images" would not resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)

inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}

namespace tanvex::common::images {
namespace {

using presentation::testing::QmlTestScene;

// The identity that the fixture installs. It reports macOS on whichever system the tests run, so
// results that depend on the platform stay the same.
class MacIdentity final : public utils::AppIdentity {
public:
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    utils::ConfigScheme configScheme() const override { return utils::StandardConfigScheme{}; }
    utils::Platform platform() const override { return utils::Platform::MacOS; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
};

QByteArray png(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    // QImage::save needs a device that is open for writing; the buffer then appends the encoded
    // file to `out`.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// A 20 x 10 picture: white on its left half, transparent on its right half.
QImage halfWhite()
{
    QImage image(20, 10, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the right half is transparent because of this fill and
    // not by default.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, 0, 10, 10, Qt::white);
    return image;
}

// Serves "wide" (a green 40 x 10 PNG), "wide_zh" (a blue one) and nothing else.
class Pictures final : public ImageBytesProvider {
public:
    [[nodiscard]] QString resolverId() const override { return QStringLiteral("common"); }
    coroutines::Task<Result<QByteArray>> readRawBytes(QString path) override
    {
        // Recorded before the path is judged, so a request for a missing picture shows up in
        // `reads` too.
        reads << path;
        if (path == QStringLiteral("wide") || path == QStringLiteral("wide_zh")) {
            QImage image(40, 10, QImage::Format_ARGB32);
            image.fill(path == QStringLiteral("wide") ? QColor(0, 255, 0) : QColor(0, 0, 255));
            // The PNG starts after 31 leading bytes, so the loader has to skip them: a decoder
            // given the whole array would not find the PNG signature at its start.
            co_return QByteArray(30, '\0') + QByteArray(1, '\2') + png(image);
        }
        co_return failure(ErrorKind::NotFound, QStringLiteral("Missing resource: %1").arg(path));
    }
    QStringList reads;
};

class Language final : public utils::LocaleManager {
public:
    // Tests switch the language by setting this flow, and observers of locale() see the change;
    // setLocale() below ignores its argument.
    coroutines::MutableStateFlow<QString> code{QStringLiteral("en")};
    [[nodiscard]] coroutines::StateFlow<QString> locale() const override { return code.asStateFlow(); }
    [[nodiscard]] coroutines::Flow<QString> region() const override { return code.asFlow(); }
    // Stays false even when `code` is "zh", so a test that sees the "_zh" picture shows that the
    // element went by the language code.
    coroutines::Task<bool> isChinese() override { co_return false; }
    coroutines::Task<QString> currentLocale() override { co_return code.value(); }
    coroutines::Task<QString> currentRegion() override { co_return QString(); }
    coroutines::Task<void> setLocale(QString) override { co_return; }
    coroutines::Task<void> setRegion(QString) override { co_return; }
};

class Replacements final : public utils::OverrideImagesUseCase {
public:
    [[nodiscard]] coroutines::StateFlow<utils::LocalizedOverrideImages> overrideImages() const override
    {
        return all.asStateFlow();
    }
    [[nodiscard]] coroutines::StateFlow<std::optional<QString>> overrideImage(const QString& key) override
    {
        // Each lookup is noted, repeats included, so a test can check both the order of the keys
        // and that none was asked for twice.
        asked << key;
        // operator[] creates the entry on first use, so a test may set an address before or after
        // the element asks, and both reach the same flow. A key that no test configured has no
        // address.
        return flows[key].asStateFlow();
    }
    coroutines::MutableStateFlow<utils::LocalizedOverrideImages> all;
    std::map<QString, coroutines::MutableStateFlow<std::optional<QString>>> flows;
    QStringList asked;
};

// Counts the warnings of the image element.
class Warnings {
public:
    // The handler is process-wide, so the previous one is kept and put back by the destructor.
    // Messages are not passed on to it, so other Qt output is silent while a Warnings object
    // lives.
    Warnings() { previous = qInstallMessageHandler(&Warnings::handle); }
    ~Warnings() { qInstallMessageHandler(previous); }
    // Static because Qt takes a plain function pointer as handler, which has no object to count
    // in. The value outlives a test, so the fixture sets it back to zero.
    static inline int count = 0;
    static inline QString last;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Other categories and severities are left out, so a warning from the QML engine does not
        // disturb the count.
        if (type == QtWarningMsg && QByteArray(context.category) == "tanvex.images.dataimage") {
            ++count;
            last = message;
        }
    }
    QtMessageHandler previous;
};

// --- choosing what to load --------------------------------------------------------------------

struct ShowCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // characters that a test name allows.
    const char* name;
    ImageData data;
    QString language;
    // The address the configuration gives, passed in directly; no lookup by `key` takes place in
    // these cases.
    std::optional<QString> address;
    bool overrideEnabled;
    // The expected result of overrideKey; nullopt for a kind that cannot be replaced.
    std::optional<QString> key;
    // The expected result of imageToShow.
    ImageData shown;
};

// Makes a failure print the case's name instead of a dump of the struct's bytes.
void PrintTo(const ShowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageToShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ImageToShow, LocalisesAndReplacesOnlyResourcesAndWebPictures)
{
    const ShowCase& c = GetParam();
    // The key is worked out without regard to the address or to overrideEnabled, so
    // "replacementOff" still expects "splash".
    EXPECT_EQ(overrideKey(c.data, c.language), c.key);
    EXPECT_EQ(imageToShow(c.data, c.language, c.address, c.overrideEnabled), c.shown);
}

const ImageResource splash{QStringLiteral("splash"), QStringLiteral("common")};
const ImageResource splashZh{QStringLiteral("splash_zh"), QStringLiteral("common")};
// Used as a plain value here: imageToShow puts it into an ImageFromWeb and fetches nothing.
const QString otherPicture = QStringLiteral("https://cdn.example/splash.png");

// The three Chinese cases differ in the letter case of the language, yet all expect the lower-case
// "_zh" suffix. The cases for web pictures use "zh" to show that an address is not localised, and
// those for vectors and bytes supply an address to show that it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Values, ImageToShow,
    ::testing::Values(
        ShowCase{"english", splash, "en", std::nullopt, true, "splash", splash},
        ShowCase{"chineseLower", splash, "zh", std::nullopt, true, "splash_zh", splashZh},
        ShowCase{"chineseUpper", splash, "ZH", std::nullopt, true, "splash_zh", splashZh},
        ShowCase{"chineseMixed", splash, "Zh", std::nullopt, true, "splash_zh", splashZh},
        ShowCase{"replacedResource", splash, "zh", otherPicture, true, "splash_zh", ImageFromWeb{otherPicture}},
        ShowCase{"replacementOff", splash, "en", otherPicture, false, "splash", splash},
        ShowCase{"replacedWeb", ImageFromWeb{"https://a/b.png"}, "zh", otherPicture, true, "https://a/b.png",
                 ImageFromWeb{otherPicture}},
        ShowCase{"webKept", ImageFromWeb{"https://a/b.png"}, "zh", std::nullopt, true, "https://a/b.png",
                 ImageFromWeb{"https://a/b.png"}},
        ShowCase{"vectorNeverReplaced", ImageFromVector{"Close", "#FFFFFFFF"}, "zh", otherPicture, true,
                 std::nullopt, ImageFromVector{"Close", "#FFFFFFFF"}},
        ShowCase{"bytesNeverReplaced", ImageBytes{{1, 2}}, "en", otherPicture, true, std::nullopt,
                 ImageBytes{{1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataImagePlacement, AWidePictureInATallBoxFitsTheWidthAtTheTop)
{
    using S = DataImageWithBrush::ContentScale;
    // The scale is the smaller of 20/40 and 60/10, so 0.5 turns 40 x 10 into 20 x 5.
    EXPECT_EQ(DataImageWithBrush::placement({40, 10}, {20, 60}, S::Fit, 0, -1), QRectF(0, 0, 20, 5));
    // The height leaves 60 - 5 = 55 free; a centre bias takes half, 27.5, and the expected offset
    // is a whole number.
    EXPECT_EQ(DataImageWithBrush::placement({40, 10}, {20, 60}, S::Fit, 0, 0), QRectF(0, 28, 20, 5)); // 27.5 up
    // Crop takes the larger of 40/10 and 20/10, so the picture becomes 40 x 40 and overhangs the
    // box by 20; the start bias leaves all of that at the bottom.
    EXPECT_EQ(DataImageWithBrush::placement({10, 10}, {40, 20}, S::Crop, 0, -1), QRectF(0, 0, 40, 40));
    EXPECT_EQ(DataImageWithBrush::placement({10, 10}, {40, 20}, S::FillBounds, 0, -1), QRectF(0, 0, 40, 20));
    // Unscaled, the picture leaves 30 free across and 10 down, and an end bias of 1 uses all of
    // both.
    EXPECT_EQ(DataImageWithBrush::placement({10, 10}, {40, 20}, S::None, 1, 1), QRectF(30, 10, 10, 10));
    // The picture is larger than the box, so it shrinks by the smaller of 40/80 and 20/80: 0.25
    // gives 20 x 20, centred in the 20 left over across.
    EXPECT_EQ(DataImageWithBrush::placement({80, 80}, {40, 20}, S::Inside, 0, -1), QRectF(10, 0, 20, 20));
}

// --- drawing --------------------------------------------------------------------------------

class DataImageTest : public ::testing::Test {
protected:
    DataImageTest()
    {
        // The identity is global and stays installed after the test; it is set before the loader
        // and any element exist.
        utils::setIdentity(std::make_shared<MacIdentity>());
        // One provider serves "common", the resolver that Images.resource() uses by default. Web
        // addresses are checked through requestedSource alone, so no test needs such a picture to
        // arrive.
        loader = std::make_shared<ImageLoader>(std::make_shared<ResourceImageLoader>(
            ResourceImageLoader::IgnoredBytesCount, std::vector<std::shared_ptr<ImageBytesProvider>>{pictures}));
        Warnings::count = 0;
    }
    ~DataImageTest() override
    {
        // The scene goes first, while the fakes and the loader that its items use are still alive;
        // members are destroyed after this body.
        holder.reset();
        // Objects handed to deleteLater() wait for an event loop that no longer runs here, so
        // their deletion is forced before the services go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void provide(bool withServices = true)
    {
        // Services belong to an engine, so each test's scene gets its own fakes. Call this before
        // scene.load().
        DataImageWithBrush::provideFor(&scene.engine(), withServices ? DataImageServices{loader, language, replacements}
                                                                     : DataImageServices{});
    }
    // Lets the loads finish (the loader reads on the main thread's queue).
    bool loaded(QQuickItem* item)
    {
        // Error ends the wait as well as Ready, so a true result does not mean that a picture
        // came; callers check the status or the pixels. An element without a value stays at Null
        // and runs into the time limit.
        return coroutines::processEventsUntil([&] {
            const auto s = item->property("status").value<DataImageWithBrush::Status>();
            return s == DataImageWithBrush::Status::Ready || s == DataImageWithBrush::Status::Error;
        });
    }

    // Declared first, so it is destroyed last and the handler still catches warnings while the
    // other members go.
    Warnings warnings;
    std::shared_ptr<Pictures> pictures = std::make_shared<Pictures>();
    std::shared_ptr<ImageLoader> loader;
    std::shared_ptr<Language> language = std::make_shared<Language>();
    std::shared_ptr<Replacements> replacements = std::make_shared<Replacements>();
    // Held by pointer so that the destructor can end the scene before the other members.
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(120, 120));
    QmlTestScene& scene = *holder;
};

TEST_F(DataImageTest, AResourcePictureFollowsTheLanguageAndTheRemoteReplacement)
{
    provide();
    // Configured for the Chinese key while the language is still English, so the first load must
    // not be affected by it.
    replacements->flows[QStringLiteral("wide_zh")].setValue(QStringLiteral("https://cdn.example/wide.png"));
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Images
        Rectangle { color: "black"
            DataImage { objectName: "image"; width: 80; height: 40; imageData: Images.resource("wide") } })"))
        << scene.errors().toStdString();
    auto* image = scene.find("image");
    ASSERT_TRUE(loaded(image));
    EXPECT_EQ(image->property("requestedSource").toString(), "resource/common/wide");
    // The picture's shape, for boxes that follow it.
    const QSizeF picture = image->property("pictureSize").toSizeF();
    // Stops the test here when the size is empty, as the next check divides by the height.
    ASSERT_GT(picture.height(), 0);
    EXPECT_DOUBLE_EQ(picture.width() / picture.height(), 4.0);
    QImage grab = scene.grab();
    // 40 x 10 fitted into 80 x 40: 80 x 20 at the top.
    EXPECT_EQ(grab.pixelColor(40, 5), QColor(0, 255, 0));
    // Row 30 is below the 20 rows that the picture covers, so the Rectangle behind shows.
    EXPECT_EQ(grab.pixelColor(40, 30), QColor(Qt::black));

    // Chinese: the "_zh" picture, or its replacement while the configuration gives one.
    language->code.setValue(QStringLiteral("zh"));
    (void)scene.grab(); // the element takes its new picture when it is next drawn
    // Just the request is checked, so the address need not be reachable.
    EXPECT_EQ(image->property("requestedSource").toString(), "web/https://cdn.example/wide.png");
    replacements->flows[QStringLiteral("wide_zh")].setValue(std::nullopt);
    (void)scene.grab();
    // The grab above makes the element start the new load; the wait lets it finish, and a second
    // grab then shows its pixels.
    ASSERT_TRUE(loaded(image));
    EXPECT_EQ(image->property("requestedSource").toString(), "resource/common/wide_zh");
    EXPECT_EQ(scene.grab().pixelColor(40, 5), QColor(0, 0, 255));

    // Replacements off: the resource even while one is configured.
    replacements->flows[QStringLiteral("wide_zh")].setValue(QStringLiteral("https://cdn.example/wide.png"));
    // Switched off before the next grab, so the address set just above must not show up in the
    // request.
    image->setProperty("overrideEnabled", false);
    (void)scene.grab();
    EXPECT_EQ(image->property("requestedSource").toString(), "resource/common/wide_zh");
}

TEST_F(DataImageTest, ANewValueLooksUpItsOwnReplacement)
{
    provide();
    replacements->flows[QStringLiteral("wide")].setValue(QStringLiteral("https://cdn.example/wide.png"));
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Images
        DataImage { objectName: "image"; width: 80; height: 40; imageData: Images.resource("wide") })"))
        << scene.errors().toStdString();
    auto* image = scene.find("image");
    (void)scene.grab();
    EXPECT_EQ(image->property("requestedSource").toString(), "web/https://cdn.example/wide.png");
    // Nothing is configured for "other", so a web request after this would mean that the address
    // of "wide" had been kept.
    image->setProperty("imageData", QVariant::fromValue(ImageData(ImageResource{"other", "common"})));
    (void)scene.grab();
    // Exactly two lookups: drawing the scene again does not ask for a key a second time.
    EXPECT_EQ(replacements->asked, QStringList({"wide", "other"}));
    // Pictures does not serve "other"; the request is what counts here, not whether it loads.
    EXPECT_EQ(image->property("requestedSource").toString(), "resource/common/other");
}

TEST_F(DataImageTest, WithoutALanguageManagerTheSystemLanguageLocalises)
{
    // With the loader alone, the language has to come from systemLanguageCode(), and nothing can
    // be replaced.
    DataImageWithBrush::provideFor(&scene.engine(), DataImageServices{loader, nullptr, nullptr});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Images
        DataImage { objectName: "image"; width: 80; height: 40; imageData: Images.resource("wide") })"))
        << scene.errors().toStdString();
    // Worked out from the machine's own language, so the test passes on a Chinese system as well
    // as on others.
    const QString expected = systemLanguageCode().compare("zh", Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("resource/common/wide_zh")
                                 : QStringLiteral("resource/common/wide");
    EXPECT_EQ(scene.find("image")->property("requestedSource").toString(), expected);
}

TEST_F(DataImageTest, BadValuesDrawNothingAndAreLoggedOnce)
{
    provide();
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Images
        Rectangle { color: "black"
            DataImage { objectName: "missing"; width: 40; height: 40; imageData: Images.resource("nothing") }
            DataImage { objectName: "vector"; x: 40; width: 40; height: 40; imageData: Images.vector("NoSuchIcon") }
            DataImage { objectName: "bytes"; x: 80; width: 40; height: 40; imageData: Images.bytes("no picture") }
        })"))
        << scene.errors().toStdString();
    // Three ways to fail: a resource the provider does not have, an unknown icon name, and bytes
    // that are no image.
    for (const char* name : {"missing", "vector", "bytes"}) {
        auto* item = scene.find(name);
        ASSERT_TRUE(loaded(item)) << name;
        EXPECT_EQ(item->property("status").value<DataImageWithBrush::Status>(), DataImageWithBrush::Status::Error)
            << name;
        // Drawn again at other sizes: still nothing, no new line in the log.
        item->setWidth(30);
        // Both widths differ from the 40 before, so each one is a real change of geometry.
        item->setWidth(36);
    }
    scene.processEvents();
    // A change of size may start another load, so the status is awaited again before the grab.
    ASSERT_TRUE(loaded(scene.find("missing")));
    const QImage grab = scene.grab();
    // The items start at 0, 40 and 80 and are now 36 wide, so each column falls inside one of
    // them.
    for (int x : {20, 60, 100}) {
        EXPECT_EQ(grab.pixelColor(x, 20), QColor(Qt::black)) << x;
    }
    // One warning for each element, although every one of them was resized twice.
    EXPECT_EQ(Warnings::count, 3);
    // Shows that the missing resource failed at the provider and not before the request got there.
    EXPECT_TRUE(pictures->reads.contains("nothing"));
}

TEST_F(DataImageTest, ATintColoursOnlyWhatThePictureDraws)
{
    provide();
    ASSERT_TRUE(scene.load(QByteArray(R"(import QtQuick
        import Tanvex.Presentation.Images
        Rectangle { color: "black"
            property var picture
            property var gradient
            DataImage { objectName: "plain"; width: 40; height: 20; imageData: parent.picture }
            DataImage { objectName: "red"; y: 30; width: 40; height: 20; imageData: parent.picture; tint: "red" }
            DataImageWithBrush { objectName: "gradient"; y: 60; width: 40; height: 20; imageData: parent.picture
                tintBrush: parent.gradient }
        })")))
        << scene.errors().toStdString();
    // The colours are 0xAARRGGBB, so the gradient runs from opaque blue to opaque red. The picture
    // and the gradient are C++ values, so they are set after loading and reach the items through
    // their bindings.
    scene.root()->setProperty("gradient", QVariant::fromValue(presentation::BrushValue(presentation::horizontalGradient(
                                               {presentation::Color{0xFF0000FF}, presentation::Color{0xFFFF0000}}))));
    scene.root()->setProperty("picture", QVariant::fromValue(ImageData(ImageBytes{[] {
                                  const QByteArray encoded = png(halfWhite());
                                  return std::vector<std::int8_t>(encoded.begin(), encoded.end());
                              }()})));
    scene.processEvents();
    const QImage grab = scene.grab();
    scene.save(grab, "data_image_tint.png");
    // The 20 x 10 picture doubles to 40 x 20, so columns 0 to 19 are white and columns 20 to 39
    // transparent.
    EXPECT_EQ(grab.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(grab.pixelColor(30, 10), QColor(Qt::black));
    EXPECT_EQ(grab.pixelColor(10, 40), QColor(Qt::red));
    EXPECT_EQ(grab.pixelColor(30, 40), QColor(Qt::black)); // transparent stays transparent
    const QColor left = grab.pixelColor(1, 70);
    // Still in the white half, which ends at column 20. The gradient is a little under halfway
    // there, so red is near 118, against about 10 at column 1.
    const QColor middle = grab.pixelColor(18, 70);
    EXPECT_GT(left.blue(), 200);
    EXPECT_GT(middle.red(), left.red()); // the gradient runs across the element
    EXPECT_EQ(grab.pixelColor(30, 70), QColor(Qt::black));
}

TEST_F(DataImageTest, VectorIconsTakeTheirTintTheAppleRatioAndAnExtraTint)
{
    provide();
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Images
        Rectangle { color: "black"
            DataImage { objectName: "close"; width: 48; height: 48; imageData: Images.vector("Check", "#FF00FF00") }
            DataImage { objectName: "tinted"; x: 60; width: 48; height: 48; imageData: Images.vector("Check", "#FF00FF00"); tint: "red" }
        })"))
        << scene.errors().toStdString();
    // The second icon has the same green of its own, so red pixels show that the element's tint
    // replaces it.
    const QImage grab = scene.grab();
    scene.save(grab, "data_image_vector.png");
    const double ratio = icons::androidIOSRatio(icons::AppVectorIcons::Check);
    // Drawn pixels lie within the box shrunk by the ratio about its centre.
    int greens = 0;
    int reds = 0;
    QRect drawn;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 108; ++x) {
            const QColor c = grab.pixelColor(x, y);
            // The thresholds leave out edge pixels that are blended with the black background.
            if (c.green() > 200 && c.red() < 60) {
                ++greens;
                // Grows from the green icon alone, so the red one at x 60 cannot widen the bounds.
                // Uniting with the initial null rectangle gives the first pixel's own.
                drawn |= QRect(x, y, 1, 1);
            }
            if (c.red() > 200 && c.green() < 60) {
                ++reds;
            }
        }
    }
    // Makes sure that something was drawn before its bounds are judged.
    EXPECT_GT(greens, 40);
    EXPECT_GT(reds, 40);
    // With a ratio of 0.75, say, the icon would span 6 to 42, and the one pixel of slack allows 5
    // to 43.
    EXPECT_GE(drawn.left(), static_cast<int>(24 - 24 * ratio) - 1);
    EXPECT_LE(drawn.right(), static_cast<int>(24 + 24 * ratio) + 1);
}

TEST_F(DataImageTest, ACircleClipRoundedCornersAndTheLayerMoveThePictureInsideTheBox)
{
    provide();
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Images
        Rectangle { color: "black"
            property var picture
            DataImage { objectName: "circle"; width: 40; height: 40; imageData: parent.picture; clipToCircle: true
                contentScale: DataImage.FillBounds }
            DataImage { objectName: "moved"; x: 60; width: 40; height: 40; imageData: parent.picture
                contentScale: DataImage.FillBounds; layerTranslation: Qt.point(0, 20) }
            DataImage { objectName: "rounded"; y: 60; width: 40; height: 40; imageData: parent.picture
                contentScale: DataImage.FillBounds; cornerRadius: 12 }
        })"))
        << scene.errors().toStdString();
    // Opaque white all over and stretched to the whole box, so a black pixel inside a box can come
    // only from the clip or the layer.
    QImage white(8, 8, QImage::Format_ARGB32);
    white.fill(Qt::white);
    const QByteArray encoded = png(white);
    scene.root()->setProperty("picture",
                              QVariant::fromValue(ImageData(ImageBytes{{encoded.begin(), encoded.end()}})));
    scene.processEvents();
    const QImage grab = scene.grab();
    EXPECT_EQ(grab.pixelColor(20, 20), QColor(Qt::white));
    // About 25 from the centre at (20, 20), beyond the radius of 20; the next point is 19 away and
    // so inside.
    EXPECT_EQ(grab.pixelColor(2, 2), QColor(Qt::black)); // outside the circle
    EXPECT_EQ(grab.pixelColor(20, 1), QColor(Qt::white));
    // The translation of 20 makes the picture start at row 20, so row 10 is empty.
    EXPECT_EQ(grab.pixelColor(80, 10), QColor(Qt::black)); // moved down by half
    EXPECT_EQ(grab.pixelColor(80, 30), QColor(Qt::white));
    // The moved picture would reach down to row 60, but its box ends at row 40.
    EXPECT_EQ(grab.pixelColor(80, 45), QColor(Qt::black)); // cut at the box
    // The corner's arc is centred at (12, 72); this pixel is about 15 away, more than the radius
    // of 12.
    EXPECT_EQ(grab.pixelColor(1, 61), QColor(Qt::black));  // outside the rounded corner
    // Between the corners, columns 12 to 28 of the top edge stay straight.
    EXPECT_EQ(grab.pixelColor(20, 61), QColor(Qt::white)); // the straight edges
    EXPECT_EQ(grab.pixelColor(1, 80), QColor(Qt::white));
}

} // namespace
} // namespace tanvex::common::images
