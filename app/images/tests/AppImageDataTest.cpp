/*
 * Checks the image values and addresses made for app pictures, then draws one through the real
 * loader. The value tests need no scene: they compare the builders' results and let the image
 * provider parse each entry's address back. The item test registers the provider with a QML
 * engine, loads two AppImage items side by side and counts the pixels drawn in each half.
 */
#include "app/images/AppImageData.h"
#include "app/images/CommonXplImageBytesProvider.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/images/ImageProvider.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/CaseText.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML module's plugin is linked statically, and this reference keeps it in the program so that
// the scene below can import Tanvex.App.Images.
Q_IMPORT_QML_PLUGIN(Tanvex_App_ImagesPlugin)

namespace tanvex::app {
namespace {

using common::images::ImageFromWeb;
using common::images::ImageResource;
using common::presentation::testing::QmlTestScene;

struct AnyText {
    const char* name;
    QString text;
};

// googletest finds this by argument type, so a failed case shows its text and not the raw bytes of
// the struct.
void PrintTo(const AnyText& c, std::ostream* os)
{
    ::tanvex::test::printText(c.text, os);
}

class BuildersTakeAnyText : public ::testing::TestWithParam<AnyText> {};

// The builders make values only: no check, no language suffix, the text kept exactly.
TEST_P(BuildersTakeAnyText, KeepTheTextAsGiven)
{
    const QString text = GetParam().text;
    EXPECT_EQ(imageDataOfKey(text), (ImageResource{text, QStringLiteral("common_xpl")}));
    EXPECT_EQ(webImageData(text), ImageFromWeb{text});
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores; the odd characters belong in the text.
INSTANTIATE_TEST_SUITE_P(Texts, BuildersTakeAnyText,
                         ::testing::Values(AnyText{"empty", QString()}, AnyText{"key", QStringLiteral("splash")},
                                           AnyText{"chinese_key", QStringLiteral("splash_zh")},
                                           AnyText{"unknown_key", QStringLiteral("no_such_picture")},
                                           AnyText{"path", QStringLiteral("../files/x y")},
                                           AnyText{"web_address", QStringLiteral("https://example.com/a.png?b=1")},
                                           AnyText{"not_latin", QStringLiteral("图片 ✓")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppImageDataTest, EveryEntryIsItsKeyUnderTheAppResolver)
{
    for (const AppFiles entry : kAllAppFiles) {
        EXPECT_EQ(imageData(entry), (ImageResource{QString(key(entry)), CommonXplImageBytesProvider::ID}));
    }
    EXPECT_EQ(imageResourceUrl(AppFiles::ic_status_idle),
              QUrl(QStringLiteral("image://tanvex/resource/common_xpl/ic_status_idle")));
}

// The URL of an entry names the same value for the image provider.
TEST(AppImageDataTest, ImageProviderReadsTheEntryBack)
{
    for (const AppFiles entry : kAllAppFiles) {
        const QUrl url = imageResourceUrl(entry);
        ASSERT_EQ(url.scheme(), QStringLiteral("image"));
        ASSERT_EQ(url.host(), common::images::ImageProvider::Id);
        // The path starts with a slash that is not part of the provider's id:
        // "/resource/common_xpl/splash" is parsed as "resource/common_xpl/splash".
        const auto parsed = common::images::ImageProvider::parseId(url.path().mid(1));
        ASSERT_TRUE(parsed) << url.toString().toStdString();
        EXPECT_EQ(*parsed, common::images::ImageData(imageData(entry)));
    }
}

class AppImageItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        // The engine takes ownership of the provider, hence the plain new. It has to be registered
        // before a test loads a scene that asks for pictures.
        scene.engine().addImageProvider(common::images::ImageProvider::Id,
                                        new common::images::ImageProvider(
                                            std::make_shared<common::images::ImageLoader>(resources)));
    }

    // Declared before the scene, so it is destroyed after it and the virtual clock is still in
    // place while the scene goes down.
    common::coroutines::ScopedVirtualClock clock;
    QmlTestScene scene{{240, 120}};
};

TEST_F(AppImageItemTest, DrawsTheEntryThroughTheImageLoader)
{
    // The items cover x 10 to 110 and x 130 to 230, which leaves x = 120 as a clear border between
    // them for the pixel count below.
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.App.Images
        Item {
            Rectangle { anchors.fill: parent; color: "white" }
            AppImage { objectName: "status"; file: "ic_status_connected"; x: 10; y: 10; width: 100; height: 100 }
            AppImage { objectName: "unknown"; file: "no_such_picture"; x: 130; y: 10; width: 100; height: 100 }
        })"))
        << scene.errors().toStdString();
    QQuickItem* status = scene.find(QStringLiteral("status"));
    QQuickItem* unknown = scene.find(QStringLiteral("unknown"));
    ASSERT_TRUE(status && unknown);
    EXPECT_EQ(status->property("source").toUrl(), imageResourceUrl(AppFiles::ic_status_connected));
    EXPECT_TRUE(unknown->property("source").toUrl().isEmpty());

    // The picture is read on the I/O pool: wait in real time for the item to be ready.
    ASSERT_TRUE(common::coroutines::processEventsUntil([&] { return status->property("status").toInt() == 1; }))
        << "status " << status->property("status").toInt();
    // Status 1 is Image.Ready; grabbed any earlier, the shot could show the white background
    // alone.
    const QImage shot = scene.grab();
    scene.save(shot, QStringLiteral("app_image_ic_status_connected.png"));
    int drawn = 0;
    int drawnBesideIt = 0;
    // Pixels that are not white count for the half they lie in: one at x = 60 adds to drawn, one
    // at x = 180 to drawnBesideIt.
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const bool notWhite = shot.pixelColor(x, y) != QColor(Qt::white);
            (x < 120 ? drawn : drawnBesideIt) += notWhite ? 1 : 0;
        }
    }
    // The item covers 100 x 100 = 10000 pixels, so more than a tenth of it has to be painted.
    EXPECT_GT(drawn, 1000);
    // The unknown key leaves its half blank, with no placeholder or error picture.
    EXPECT_EQ(drawnBesideIt, 0);
    // The scene deletes its items before its window: one more frame releases the texture.
    status->setProperty("file", QString());
    (void)scene.grab();
}

} // namespace
} // namespace tanvex::app
