/*
 * Checks the way of a flag from a country code to pixels, first through the painter, then through
 * the image provider, and last through a QML scene that loads the provider's URL. The expected
 * pictures come from renderFlagImage() on the same flag data, so these tests compare routes and do
 * not judge how the flag itself looks.
 */
#include "common/flags/FlagVectors.h"
#include "common/flags/image/FlagRenderer.h"
#include "common/presentation/icons/FlagImageProvider.h"
#include "common/presentation/icons/FlagPainter.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QPainter>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A plugin linked statically has to be imported by name, or the QML import of
// Tanvex.Presentation.Icons below would not find it.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_IconsPlugin)

using namespace tanvex::common;
using namespace tanvex::common::icons;

namespace {

TEST(FlagPainterTest, ACodeWithoutAFlagGivesNoPainter)
{
    // The lookup takes the text as it is: " de" is not trimmed, and "UK" is no alias of the flag
    // that has the code gb.
    for (const char* code : {"zz", "", "UK", " de"}) {
        EXPECT_FALSE(flagPainterFromCountryCode(QString::fromLatin1(code))) << code;
        EXPECT_EQ(Flags::source(QString::fromLatin1(code)), QString()) << code;
    }
}

TEST(FlagPainterTest, PaintsTheLookedUpImageItself)
{
    const auto painter = flagPainterFromCountryCode(QStringLiteral("de"));
    ASSERT_TRUE(painter);
    // Compares addresses: the painter must refer to the shared flag data and not hold a copy.
    EXPECT_EQ(&painter->image(), &flags::flagVectorDe());
    EXPECT_EQ(painter->intrinsicSize(), QSizeF(21, 15));
    EXPECT_EQ(painter->render(QSize(63, 45)), flags::renderFlagImage(flags::flagVectorDe(), QSize(63, 45)));
    EXPECT_EQ(Flags::source(QStringLiteral("de")), QStringLiteral("image://flags/de"));
}

TEST(FlagImageProviderTest, DrawsAtTheRequestedSizeInDevicePixels)
{
    FlagImageProvider provider;
    struct Case {
        QSize requested;
        QSize expected;
    };
    // The flag is 21x15. A width of 42 alone doubles it to 42x30, a height of 60 alone gives
    // 84x60, and an invalid size gives the default. With both sides set the flag is stretched to
    // them, so 40x40 stays 40x40.
    for (const Case& c : {Case{{42, 30}, {42, 30}}, Case{{42, 0}, {42, 30}}, Case{{0, 60}, {84, 60}},
                          Case{{-1, -1}, {21, 15}}, Case{{40, 40}, {40, 40}}}) {
        QSize size;
        // The upper-case code must find the same flag as "de".
        const QImage image = provider.requestImage(QStringLiteral("DE"), &size, c.requested);
        EXPECT_EQ(image.size(), c.expected) << c.requested.width() << "x" << c.requested.height();
        EXPECT_EQ(size, c.expected);
        EXPECT_EQ(image, flags::renderFlagImage(flags::flagVectorDe(), c.expected));
    }
    // A marker value that shows whether a failed request writes to the size.
    QSize untouched(-1, -1);
    EXPECT_TRUE(provider.requestImage(QStringLiteral("zz"), &untouched, QSize(42, 30)).isNull());
    EXPECT_EQ(untouched, QSize(-1, -1));
}

TEST(FlagImageProviderTest, QmlImageShowsTheFlagOfItsCode)
{
    presentation::testing::QmlTestScene scene({42, 60});
    // The engine takes ownership of the provider, which must be registered before the scene loads
    // its first source.
    scene.engine().addImageProvider(FlagImageProvider::Id, new FlagImageProvider);
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Icons
        Item { Rectangle { anchors.fill: parent; color: "#0000ff" }
               Image { objectName: "de"; cache: false; y: 0; width: 42; height: 30
                       sourceSize: Qt.size(42, 30); source: Flags.source("de") }
               Image { objectName: "zz"; cache: false; y: 30; width: 42; height: 30
                       sourceSize: Qt.size(42, 30); source: Flags.source("zz") } })"))
        << scene.errors().toStdString();
    // Both pictures are brought to one format without alpha, so that equality compares colours
    // only.
    const QImage image = scene.grab().convertToFormat(QImage::Format_RGB32);
    scene.save(image, QStringLiteral("flag_image_de.png"));
    EXPECT_EQ(scene.find(QStringLiteral("zz"))->property("source").toString(), QString());
    scene.find(QStringLiteral("de"))->setProperty("source", QString());
    (void)scene.grab();

    const QImage de =
        flags::renderFlagImage(flags::flagVectorDe(), QSize(42, 30)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.copy(0, 0, 42, 30), de);
    // The middle of the lower image, which covers y from 30 to 60; the blue of the background must
    // show through.
    EXPECT_EQ(image.pixelColor(21, 45), QColor(0, 0, 255)) << "no flag and no placeholder for zz";
}

} // namespace
