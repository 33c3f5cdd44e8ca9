/*
 * Checks on rendered pixels and delivered clicks how a pop-up layer covers a screen stack. The
 * tests load one QML scene and steer it through the properties of its root item; clicks come back
 * as counters on that item, and colours are read from a grabbed image. Animations follow a virtual
 * clock, so a test has to advance it and process events before it looks at a settled or
 * half-finished transition.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The scene text names its QML module only at run time, so no C++ code refers to it. These macros
// pull in the plugins of a static build.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_NavigationPlugin)

using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// A red screen under the covered stack; pop-ups are 100 x 60 blue boxes named after their child.
const char* const Scene = R"(
    import QtQuick
    import Tanvex.Presentation.Navigation
    Item {
        id: root
        property var popUp: null
        property bool dismissable: true
        property int stackClicks: 0
        property int popUpClicks: 0
        property int dismissals: 0
        PopUpCoveredStack {
            anchors.fill: parent
            covered: root.popUp !== null
            Rectangle {
                objectName: "screen"
                anchors.fill: parent
                color: "#ff0000"
                MouseArea { anchors.fill: parent; onClicked: root.stackClicks++ }
            }
        }
        PopUpLayer {
            objectName: "layer"
            anchors.fill: parent
            child: root.popUp
            outsideDismissable: root.dismissable
            onDismiss: { root.dismissals++; root.popUp = null }
            content: Component {
                Rectangle {
                    required property var child
                    objectName: "popUp_" + child
                    width: 100; height: 60
                    color: "#0000ff"
                    MouseArea { anchors.fill: parent; onClicked: root.popUpClicks++ }
                }
            }
        }
    })";

// The layer reports an outside tap through its dismiss signal; it is the scene's handler that sets
// popUp to null and so removes the pop-up.
class PopUpLayerTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a scene without
    // a root. The QML errors are printed with it.
    void SetUp() override { ASSERT_TRUE(scene.load(Scene)) << scene.errors().toStdString(); }
    // Sets dismissable first, so the layer already has the right rule when the pop-up appears,
    // then moves past the end of the entry animation.
    void show(const char* name, bool dismissable)
    {
        scene.root()->setProperty("dismissable", dismissable);
        scene.root()->setProperty("popUp", QString::fromLatin1(name));
        clock->advanceBy(400);
        scene.processEvents();
    }
    // A misspelt property gives an invalid QVariant, which reads as 0, so a check for 0 would pass
    // by mistake.
    int count(const char* property) const { return scene.root()->property(property).toInt(); }
    QPointF corner() const { return {10, 10}; }

    // Declared before the scene so that the virtual clock is in place when the scene is built and
    // outlives it.
    ScopedVirtualClock clock;
    // In 300 x 200 the centred 100 x 60 box spans x from 100 to 200 and y from 70 to 130, so (150,
    // 100) is inside and (10, 10) outside.
    QmlTestScene scene{{300, 200}};
};

TEST_F(PopUpLayerTest, WithoutAPopUpTheStackTakesClicks)
{
    scene.click(scene.root(), corner());
    EXPECT_EQ(count("stackClicks"), 1);
    EXPECT_EQ(scene.grab().pixelColor(10, 10), QColor("#ff0000"));
}

TEST_F(PopUpLayerTest, APopUpIsDrawnCentredOverADimmedStack)
{
    show("rate", true);
    const QImage image = scene.grab();
    scene.save(image, "popup_shown.png");
    EXPECT_EQ(image.pixelColor(150, 100), QColor("#0000ff"));
    // #ff0000 under #101010 at 0.8: red 0.2 * 255 + 0.8 * 16 = 63.8
    const QColor dimmed = image.pixelColor(10, 10);
    // Green and blue start at 0, so the scrim alone gives 0.8 * 16 = 12.8. The tolerance of 2
    // absorbs rounding in the blending.
    EXPECT_NEAR(dimmed.red(), 64, 2);
    EXPECT_NEAR(dimmed.green(), 13, 2);
    EXPECT_NEAR(dimmed.blue(), 13, 2);
}

TEST_F(PopUpLayerTest, TheScrimBlocksTheStackAndAnOutsideTapDismissesADismissablePopUp)
{
    show("rate", true);
    scene.click(scene.root(), {150, 100}); // inside the pop-up
    EXPECT_EQ(count("popUpClicks"), 1);
    EXPECT_EQ(count("dismissals"), 0);
    scene.click(scene.root(), corner());
    EXPECT_EQ(count("stackClicks"), 0);
    EXPECT_EQ(count("dismissals"), 1);
    // Lets the scrim fade out. The pure red and the counted click then show that nothing invisible
    // still lies over the stack.
    clock->advanceBy(400);
    scene.processEvents();
    EXPECT_EQ(scene.grab().pixelColor(10, 10), QColor("#ff0000"));
    scene.click(scene.root(), corner());
    EXPECT_EQ(count("stackClicks"), 1);
}

TEST_F(PopUpLayerTest, AnOutsideTapLeavesANonDismissablePopUp)
{
    show("noInternet", false);
    scene.click(scene.root(), corner());
    // A second tap 5 pixels left of the box, to show that the blocked area reaches right up to its
    // edge.
    scene.click(scene.root(), {95, 100}); // just beside the pop-up (it spans 100 to 200)
    EXPECT_EQ(count("dismissals"), 0);
    EXPECT_EQ(count("stackClicks"), 0);
    EXPECT_NE(scene.find("popUp_noInternet"), nullptr);
    scene.click(scene.root(), {150, 100});
    EXPECT_EQ(count("popUpClicks"), 1);
}

TEST_F(PopUpLayerTest, AReplacedPopUpCrossFades)
{
    show("rate", true);
    // Set directly, because show would advance the clock by 400 and skip the middle of the fade.
    scene.root()->setProperty("popUp", QStringLiteral("logout"));
    clock->advanceBy(150);
    scene.processEvents();
    EXPECT_NE(scene.find("popUp_rate"), nullptr);
    EXPECT_NE(scene.find("popUp_logout"), nullptr);
    scene.save(scene.grab(), "popup_crossfade.png");
    // Now 450 after the change. The old box must be gone from the scene, not merely transparent,
    // or it would pile up with each replacement.
    clock->advanceBy(300);
    scene.processEvents();
    EXPECT_EQ(scene.find("popUp_rate"), nullptr);
    EXPECT_NE(scene.find("popUp_logout"), nullptr);
}

} // namespace
