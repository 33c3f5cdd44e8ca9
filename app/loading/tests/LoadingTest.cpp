/*
 * Checks the loading overlay of LoadingBox over a coloured screen with a clickable area, a text
 * field and a pop-up. The fixture loads that one scene, tests set loadingInfo through show() and
 * then compare layout distances, pixels, click counts and focus. Fades run on a virtual clock, so
 * a test that needs the finished picture must advance it first, and one that does not is looking
 * at the very start of a fade.
 */
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/text/LoadingInfo.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML modules are linked statically and are registered only through these references, which
// have to stay at global scope.
Q_IMPORT_QML_PLUGIN(Tanvex_App_LoadingPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;
using common::text::LoadingInfo;
using common::text::TextString;

// The start time is part of a loading's equality, so the same text with another start is a
// different loading.
QVariant loading(std::optional<QString> message, qint64 startedAt)
{
    return QVariant::fromValue(LoadingInfo{message ? std::optional<common::text::TextData>(TextString{*message})
                                                   : std::nullopt,
                                           startedAt});
}

class LoadingTest : public ::testing::Test {
protected:
    LoadingTest()
    {
        testing::useIdentity(false);
        // The texts go to the engine before the scene is loaded.
        testing::useEnglishTexts(scene.engine());
        // The click handlers reach the root's counters by climbing three parents, so they depend
        // on LoadingBox putting exactly one item between itself and its children; changing that
        // breaks the counts, not the clicks. EXPECT is used because ASSERT cannot return from a
        // constructor.
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.App.Loading
            Rectangle { color: "#2060A0"
                property int screenClicks: 0
                property int popUpClicks: 0
                LoadingBox { objectName: "box"; anchors.fill: parent
                    popUps: MouseArea { objectName: "popUp"; x: 100; y: 20; width: 200; height: 60
                        onClicked: parent.parent.parent.popUpClicks++ }
                    MouseArea { objectName: "screen"; anchors.fill: parent; onClicked: parent.parent.parent.screenClicks++
                        TextInput { objectName: "field"; width: 100; height: 20; focus: true } } } })"))
            << scene.errors().toStdString();
        box = scene.find("box");
    }
    ~LoadingTest() override
    {
        // After this both `scene` and `box` dangle; the clock is still there while the scene is
        // torn down.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void show(QVariant info) { box->setProperty("loadingInfo", std::move(info)); }
    int count(const char* name) { return scene.root()->property(name).toInt(); }
    // More than one layer can exist while two loadings cross-fade; the last one found is taken.
    // Null means that no overlay content exists.
    QQuickItem* shownLayer()
    {
        const auto layers = box->findChildren<QQuickItem*>("loadingLayer");
        return layers.isEmpty() ? nullptr : layers.back();
    }
    // Gives the item's top in the layer's coordinates, whatever items lie between them; the named
    // item must exist.
    double topIn(const char* name, QQuickItem* layer)
    {
        auto* item = layer->findChild<QQuickItem*>(name);
        return item->mapToItem(layer, {0, 0}).y();
    }

    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 600));
    QmlTestScene& scene = *holder;
    QQuickItem* box = nullptr;
};

TEST_F(LoadingTest, WithoutALoadingNothingIsDrawnAndEverythingTakesClicks)
{
    EXPECT_FALSE(shownLayer());
    EXPECT_EQ(scene.grab().pixelColor(10, 300), QColor(0x20, 0x60, 0xA0));
    // This point lies outside both the field and the pop-up, so only the screen's area can count
    // it.
    scene.click(scene.find("screen"), {10, 300});
    scene.click(scene.find("popUp"));
    EXPECT_EQ(count("screenClicks"), 1);
    EXPECT_EQ(count("popUpClicks"), 1);
    EXPECT_TRUE(scene.find("field")->hasActiveFocus());
}

TEST_F(LoadingTest, ALoadingWithoutAMessageLeaves36DpFromThePictureToTheIndicator)
{
    show(loading(std::nullopt, 1));
    clock->advanceBy(400);
    auto* layer = shownLayer();
    ASSERT_TRUE(layer);
    const double pictureBottom = topIn("loadingPicture", layer) + 80;
    // The picture is 80 high. The hidden message takes up no room, otherwise its own gaps of 20
    // and 24 would push the indicator further down.
    EXPECT_EQ(topIn("loadingIndicator", layer) - pictureBottom, 36);
    EXPECT_FALSE(layer->findChild<QQuickItem*>("loadingMessage")->isVisible());
    const QImage image = scene.grab();
    scene.save(image, "loading_no_message.png");
    // Black at 80 % over the screens: 0.2 of the blue is left.
    const QColor dimmed = image.pixelColor(10, 300);
    // That makes 160 x 0.2 = 32 for blue and 32 x 0.2 = 6.4 for red; the tolerance of 2 takes up
    // the rounding.
    EXPECT_NEAR(dimmed.blue(), 0xA0 * 0.2, 2);
    EXPECT_NEAR(dimmed.red(), 0x20 * 0.2, 2);
}

TEST_F(LoadingTest, AMessageWrapsWithin200DpBetweenThePictureAndTheIndicatorAndTheGroupIsCentred)
{
    show(loading(QStringLiteral("Checking the connection to the server, please wait a moment"), 1));
    clock->advanceBy(400);
    auto* layer = shownLayer();
    ASSERT_TRUE(layer);
    auto* message = layer->findChild<QQuickItem*>("loadingMessage");
    EXPECT_LE(message->width(), 200);
    EXPECT_GE(message->property("lineCount").toInt(), 2);
    const double pictureBottom = topIn("loadingPicture", layer) + 80;
    EXPECT_EQ(topIn("loadingMessage", layer), pictureBottom + 20);
    EXPECT_EQ(topIn("loadingIndicator", layer), topIn("loadingMessage", layer) + message->height() + 24);
    auto* group = layer->findChild<QQuickItem*>("loadingGroup");
    // The middle of the 600-high scene; the tolerance allows for a group whose height is odd.
    EXPECT_NEAR(group->mapToItem(layer, {0, 0}).y() + group->height() / 2, 300, 1);
    scene.save(scene.grab(), "loading_message.png");
}

TEST_F(LoadingTest, UnderAPopUpTheOverlayBlocksTheScreensAndLeavesThePopUp)
{
    show(loading(std::nullopt, 1));
    // The clock has not moved since show(), so the overlay must block from its first moment and
    // not only once it has faded in.
    scene.click(scene.find("screen"), {10, 300});
    scene.click(scene.find("popUp"));
    EXPECT_EQ(count("screenClicks"), 0);
    EXPECT_EQ(count("popUpClicks"), 1);

    // Raises the overlay above the pop-up as well, so the next click is swallowed and the count
    // stays at 1.
    box->setProperty("isOnTop", true);
    scene.click(scene.find("popUp"));
    EXPECT_EQ(count("popUpClicks"), 1);

    // Once it ends, the fading overlay lets clicks through at once.
    show(QVariant());
    scene.click(scene.find("screen"), {10, 300});
    EXPECT_EQ(count("screenClicks"), 1);
}

TEST_F(LoadingTest, ANewLoadingTakesTheKeyboardFocus)
{
    ASSERT_TRUE(scene.find("field")->hasActiveFocus());
    show(loading(std::nullopt, 1));
    // Checked without advancing the clock: the field has to lose the focus as soon as the loading
    // is set.
    EXPECT_FALSE(scene.find("field")->hasActiveFocus());
}

TEST_F(LoadingTest, TwoLoadingsCrossFadeOnceAndAnEqualOneChangesNothing)
{
    auto* indication = scene.find("loadingIndication");
    show(loading(QStringLiteral("First"), 1));
    clock->advanceBy(400);
    scene.processEvents(); // the left content is deleted
    EXPECT_FALSE(indication->property("fading").toBool());
    // A new object with the same message and start; comparing by identity would start a needless
    // fade here.
    show(loading(QStringLiteral("First"), 1));
    EXPECT_FALSE(indication->property("fading").toBool());

    show(loading(QStringLiteral("Second"), 2));
    EXPECT_TRUE(indication->property("fading").toBool());
    clock->advanceBy(150);
    // Halfway the screens do not show through more than under one overlay.
    EXPECT_LT(scene.grab().pixelColor(10, 300).blue(), 0xA0 * 0.5);
    // Brings the fade to 400 ms in total, by which time it must be over.
    clock->advanceBy(250);
    scene.processEvents();
    EXPECT_FALSE(indication->property("fading").toBool());
}

} // namespace
} // namespace tanvex::app
