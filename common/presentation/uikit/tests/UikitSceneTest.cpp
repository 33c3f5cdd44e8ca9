/*
 * Loads small inline QML scenes and checks what they draw or expose: sampled pixels against
 * blended colours, whole images against stored baselines, and item geometry and opacity during
 * animations. The animated content tests build their scene in contentScene, load it through the
 * fixture, change `page`, then advance a virtual clock. What they find is compared with fixed end
 * values or with the same spring or tween evaluated in C++ for that moment.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/animation/Spring.h"
#include "common/presentation/cupertino/CupertinoTokens.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/theme/AppColors.h"
#include "tests/support/CaseText.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

using tanvex::common::animation::Spring;
using tanvex::common::animation::springStateAt;
using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::presentation::AppColors;
using tanvex::common::presentation::testing::pixelsDifferingFromBaseline;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// Blends each channel as top * alpha + bottom * (1 - alpha), ignoring the alpha stored in either
// colour; the result is opaque. Blue at 0.5 over white gives about (128, 128, 255).
QColor over(QColor top, double alpha, QColor bottom)
{
    return QColor::fromRgbF(static_cast<float>(top.redF() * alpha + bottom.redF() * (1 - alpha)),
                            static_cast<float>(top.greenF() * alpha + bottom.greenF() * (1 - alpha)),
                            static_cast<float>(top.blueF() * alpha + bottom.blueF() * (1 - alpha)));
}

// Compares the channels on the 0 to 255 scale and leaves alpha out; a tolerance of 0 asks for an
// exact match. A failure in one channel prints the whole actual colour.
void expectNear(QColor actual, QColor expected, int tolerance = 3)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name().toStdString();
}

const QColor Accent1 = AppColors::Default.accent1.toQColor();
const QColor Bg1 = AppColors::Default.bg1.toQColor();
const QColor Bg2 = AppColors::Default.bg2.toQColor();
// The white of the scenes' root rectangles: the backdrop for blends and the colour of a pixel
// nothing has covered.
const QColor Page("#ffffff");

TEST(AppShadowTest, ABlurredAccentShadowLiesUnderTheCard)
{
    QmlTestScene scene({220, 160});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Uikit
        Rectangle {
            color: "#ffffff"
            Rectangle {
                objectName: "card"
                x: 60; y: 50; width: 100; height: 60; radius: 16
                color: "#1d1f28"
                AppShadow {}
            }
        })"))
        << scene.errors().toStdString();
    const QImage image = scene.grab();
    scene.save(image, "app_shadow.png");
    expectNear(image.pixelColor(110, 80), Bg1); // the card hides the shadow's core
    // Just outside the card's bottom edge the shadow is about half of 0.4; 24 below it is gone.
    const QColor edge = image.pixelColor(110, 111);
    // The card ends at y = 110, so row 111 shows shadow over page. The expected share of accent is
    // 0.4 * 0.47 = 0.188.
    expectNear(edge, over(Accent1, 0.4 * 0.47, Page), 8);
    expectNear(image.pixelColor(110, 136), Page, 2);
    expectNear(image.pixelColor(5, 5), Page, 0);
    // Fewer than 176 of the 35200 pixels, half a percent, may differ from the baseline.
    EXPECT_LT(pixelsDifferingFromBaseline(image, "common/presentation/uikit/tests/baselines/app_shadow.png"),
              220 * 160 / 200);
}

TEST(AppShadowTest, AlphaReplacesTheColoursOwnAlpha)
{
    QmlTestScene scene({200, 120});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Uikit
        Rectangle {
            color: "#ffffff"
            Item {
                x: 50; y: 30; width: 100; height: 60
                AppShadow { color: "#200000ff"; alpha: 1; blurRadius: 4 }
            }
        })"))
        << scene.errors().toStdString();
    // "#200000ff" is ARGB, so its own alpha is 0x20. With that alpha the centre would keep a red
    // of about 223 over white; pure blue there shows that `alpha: 1` took its place.
    expectNear(scene.grab().pixelColor(100, 60), QColor("#0000ff"), 2);
}

struct PanelCase {
    const char* name;
    QSize window;
    // The expected widths fit the window less 48, at most 360: 400 gives 352, 300 gives 252, and
    // 1200 would give 1152 and so stops at 360.
    int width;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in PanelCase's namespace;
// otherwise a failing parameter is printed as raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << "window " << c.window.width() << "x" << c.window.height();
}

class PopUpBgTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PopUpBgTest, PanelWidthFollowsTheContentRule)
{
    const PanelCase& c = GetParam();
    QmlTestScene scene(c.window);
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Uikit
        Item { PopUpBg { objectName: "panel"; anchors.centerIn: parent; height: 120 } })"))
        << scene.errors().toStdString();
    EXPECT_EQ(scene.find("panel")->width(), c.width);
}

// The names the lambda returns must be unique and hold only letters, digits and underscores, or
// GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Windows, PopUpBgTest,
                         ::testing::Values(PanelCase{"MacWindow", {400, 800}, 352},
                                           PanelCase{"Narrow", {300, 500}, 252}, PanelCase{"Wide", {1200, 800}, 360}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the fixture's name because the parameterised suite is registered as
// Windows/PopUpBgTest.
TEST(PopUpBgTest, ARoundedBg1PanelWithABg2Outline)
{
    QmlTestScene scene({300, 200});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Uikit
        Rectangle {
            color: "#ffffff"
            PopUpBg { objectName: "panel"; x: 24; y: 40; height: 120
                Rectangle { x: 100; y: 40; width: 40; height: 40; color: "#ff0000" } }
        })"))
        << scene.errors().toStdString();
    const QImage image = scene.grab();
    scene.save(image, "pop_up_bg.png");
    expectNear(image.pixelColor(60, 100), Bg1, 1);
    // The centre of the red child: 24 + 100 + 20 = 144 across and 40 + 40 + 20 = 100 down, so
    // children are placed from the panel's own corner without padding.
    expectNear(image.pixelColor(144, 100), QColor("#ff0000"), 0);
    expectNear(image.pixelColor(150, 40), Bg2, 30); // the 1-wide outline on the top edge
    expectNear(image.pixelColor(25, 41), Page, 2); // outside the 24 corner
    EXPECT_LT(pixelsDifferingFromBaseline(image, "common/presentation/uikit/tests/baselines/pop_up_bg.png"),
              300 * 200 / 200);
}

TEST(HazeTest, TheTintReplacesOrKeepsTheColoursAlpha)
{
    QmlTestScene scene({100, 50});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Uikit
        Rectangle {
            color: "#ffffff"
            HazeEffect { x: 0; width: 50; height: 50; tint: "#400000ff"; alpha: 0.5 }
            ThickHazeEffect { x: 50; width: 50; height: 50; tint: "#400000ff" }
        })"))
        << scene.errors().toStdString();
    const QImage image = scene.grab();
    // The tint's own alpha is 0x40. The first item's `alpha: 0.5` replaces it, so red and green
    // fall to about 128; the second item sets none, so 0x40 / 255, about 0.25, applies and they
    // stay near 191.
    expectNear(image.pixelColor(25, 25), over(QColor("#0000ff"), 0.5, Page), 2);
    expectNear(image.pixelColor(75, 25), over(QColor("#0000ff"), 0x40 / 255.0, Page), 2);
}

TEST(DensityTest, ConversionsFollowTheWindow)
{
    QmlTestScene scene({320, 240});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Uikit
        Item {
            property real px: Density.px(16)
            property real sp: Density.sp(16)
            property size screen: Density.screenSize
            property real zero: Graphics.orZero(undefined)
            property real three: Graphics.orZero(3)
            property bool blur: Graphics.appBlurEnabled
        })"))
        << scene.errors().toStdString();
    auto* root = scene.root();
    // The ratio is read from the window because it depends on where the test runs: px(16) is 16 at
    // a ratio of 1 and 32 at 2, while sp(16) stays 16.
    EXPECT_EQ(root->property("px").toDouble(), 16 * scene.window().effectiveDevicePixelRatio());
    EXPECT_EQ(root->property("sp").toDouble(), 16);
    EXPECT_EQ(root->property("screen").toSizeF(), QSizeF(320, 240));
    EXPECT_EQ(root->property("zero").toDouble(), 0);
    EXPECT_EQ(root->property("three").toDouble(), 3);
    EXPECT_FALSE(root->property("blur").toBool());
}

// --- animated content -------------------------------------------------------------------------

QByteArray contentScene(const char* transform, int width, int height, const char* key = "null")
{
    // `transform` and `key` are pasted in as QML expressions, so they can use the imports at the
    // top of the scene. Each delegate is named after its state, such as "page0", which lets the
    // fixture find the old and the new content separately while both exist.
    return QByteArray(R"(import QtQuick
        import Tanvex.Presentation.Cupertino
        import Tanvex.Presentation.Uikit
        Item {
            property int page: 0
            AnimatedContent {
                objectName: "content"
                contentKey: )") +
           key + R"(
                width: )" +
           QByteArray::number(width) + "; height: " + QByteArray::number(height) + R"(
                targetState: parent.page
                contentTransform: )" +
           transform + R"(
                delegate: Component { Rectangle { required property var contentState
                    objectName: "page" + contentState; anchors.fill: parent; color: "#808080" } }
            }
        })";
}

class AnimatedContentTest : public ::testing::Test {
public:
    // The size is the content's; the window stays 400 by 900. The function returns void because
    // ASSERT_TRUE needs that.
    void load(const char* transform, int width, int height, const char* key = "null")
    {
        ASSERT_TRUE(scene.load(contentScene(transform, width, height, key))) << scene.errors().toStdString();
    }
    // Handles pending events but does not advance the clock, so a transition started here is still
    // at its first values on return.
    void show(int page)
    {
        scene.root()->setProperty("page", page);
        scene.processEvents();
    }
    // The delegate fills its parent, and that parent is the item the transition moves, scales and
    // fades, so it is what the tests look at. Null means the page does not exist, which is how
    // they see that the old content has been removed.
    QQuickItem* slot(int page) const
    {
        QQuickItem* p = scene.find("page" + QString::number(page));
        return p ? p->parentItem() : nullptr;
    }
    // The slot's top left corner in the content's coordinates. The page must exist, since slot's
    // result is not checked here.
    QPointF shift(int page) const { return slot(page)->mapToItem(scene.find("content"), QPointF(0, 0)); }
    // The shift of the content's centre (a scale about the centre leaves it in place).
    QPointF centreShift(int page) const
    {
        // At scale 0.85 the corner of a 300 wide slot moves in by 300 * 0.15 / 2 = 22.5, which
        // shift would count as movement; the centre shows the slide alone.
        const QPointF centre(slot(page)->width() / 2, slot(page)->height() / 2);
        return slot(page)->mapToItem(scene.find("content"), centre) - centre;
    }
    void next()
    {
        scene.root()->setProperty("page", scene.root()->property("page").toInt() + 1);
        scene.processEvents();
    }

    // Declared before the scene, so the virtual clock is in place when the scene is built and
    // outlives it.
    ScopedVirtualClock clock;
    QmlTestScene scene{{400, 900}};
};

TEST_F(AnimatedContentTest, UpDownSlidesBothContentsDownByAQuarter)
{
    load("Transitions.upDownTransition()", 300, 803);
    next();
    ASSERT_NE(slot(0), nullptr);
    ASSERT_NE(slot(1), nullptr);
    // A quarter of 803 is 200.75, and the offset is cut to the whole pixel 200, not rounded to
    // 201.
    EXPECT_EQ(shift(1), QPointF(0, -200));
    EXPECT_EQ(shift(0), QPointF(0, 0));
    EXPECT_EQ(slot(1)->opacity(), 0);
    clock->advanceBy(48);
    const Spring slide(1, 1500, 1);
    const Spring fade(1, 400);
    // The new content runs from -200 to 0 and the old one from 0 to 200 on the same spring, so
    // they keep their distance. The clock counts milliseconds and springStateAt seconds, hence 48
    // and 0.048.
    EXPECT_NEAR(shift(1).y(), springStateAt(slide, -200, 0, 0, 0.048).value, 1.0);
    EXPECT_NEAR(shift(0).y(), springStateAt(slide, 0, 0, 200, 0.048).value, 1.0);
    EXPECT_NEAR(slot(1)->opacity(), springStateAt(fade, 0, 0, 1, 0.048).value, 0.01);
    EXPECT_NEAR(slot(0)->opacity(), springStateAt(fade, 1, 0, 0, 0.048).value, 0.01);
    clock->advanceBy(2000);
    scene.processEvents();
    EXPECT_EQ(slot(0), nullptr);
    EXPECT_EQ(shift(1), QPointF(0, 0));
    EXPECT_EQ(slot(1)->opacity(), 1);
}

TEST_F(AnimatedContentTest, LeftRightMovesRightByTheFraction)
{
    load("Transitions.leftRightTransition(0.04)", 300, 100);
    next();
    // 300 * 0.04 = 12, so the new content starts 12 to the left of its place.
    EXPECT_EQ(shift(1), QPointF(-12, 0));
    clock->advanceBy(2000);
    scene.processEvents();
    EXPECT_EQ(shift(1), QPointF(0, 0));
    EXPECT_EQ(slot(0), nullptr);
}

TEST_F(AnimatedContentTest, CrossFadeKeepsTheOldContentThenFadesItOut)
{
    load("Transitions.crossFadeTransition(300)", 300, 100);
    next();
    // Frames come every 16 ms: look at whole frames.
    clock->advanceBy(80);
    EXPECT_NEAR(slot(1)->opacity(), 80.0 / 150, 0.01); // linear, 150 ms
    EXPECT_EQ(slot(0)->opacity(), 1);
    clock->advanceBy(48); // 128: the old one waits 136 ms
    EXPECT_EQ(slot(0)->opacity(), 1);
    EXPECT_NEAR(slot(1)->opacity(), 128.0 / 150, 0.01);
    EXPECT_EQ(shift(1), QPointF(0, 0));
    clock->advanceBy(48); // 176: 40 of its 100 ms fade out
    EXPECT_NEAR(slot(0)->opacity(), 0.6, 0.01);
    EXPECT_EQ(slot(1)->opacity(), 1);
    // 240 ms in all, past the end of the fade out at 136 + 100 = 236.
    clock->advanceBy(64);
    scene.processEvents();
    EXPECT_EQ(slot(0), nullptr);
}

// Both contents move and fade on the transform's tween: the new one from a fifth of the width
// on the right (rounded), the old one towards a fifth on the left.
TEST_F(AnimatedContentTest, ATimedSlideMovesAndFadesOnItsTween)
{
    load("Transitions.timedRightLeftTransition(0.2, CupertinoTokens.iosTweenSpec(450))", 402, 100);
    next();
    EXPECT_EQ(shift(1), QPointF(80, 0)); // 80.4 rounded
    EXPECT_EQ(slot(1)->opacity(), 0);
    // The same tween as in the QML above, so the expected positions and opacities follow its
    // curve.
    const auto tween = tanvex::common::cupertino::CupertinoTokens::iosTweenSpec(450);
    clock->advanceBy(48);
    const double f = tween.fractionAt(48);
    EXPECT_NEAR(shift(1).x(), 80 * (1 - f), 1.0);
    EXPECT_NEAR(shift(0).x(), -80 * f, 1.0);
    EXPECT_NEAR(slot(1)->opacity(), f, 0.02);
    EXPECT_NEAR(slot(0)->opacity(), 1 - f, 0.02);
    clock->advanceBy(400); // 448: one frame before the end
    EXPECT_NE(slot(0), nullptr);
    // 480 ms in all, past the tween's 450.
    clock->advanceBy(32);
    scene.processEvents();
    EXPECT_EQ(slot(0), nullptr);
    EXPECT_EQ(shift(1), QPointF(0, 0));
    EXPECT_EQ(slot(1)->opacity(), 1);
}

// With a key, a state of the shown key replaces the content's state where it is; a new key
// plays the transition.
TEST_F(AnimatedContentTest, ANewStateOfTheSameKeyIsShownInPlace)
{
    // The key of 0 and 3 is [0], that of 12 is [1]. The function returns a new array on each call,
    // so keys have to be compared by their contents, not by identity.
    load("Transitions.leftRightTransition(0.2)", 300, 100, "(s) => [Math.floor(s / 10)]");
    QQuickItem* first = slot(0);
    show(3);
    EXPECT_EQ(scene.find("page0"), nullptr);
    // The same slot pointer under a new page name shows that the state was swapped inside the
    // existing item.
    EXPECT_EQ(slot(3), first);
    EXPECT_EQ(shift(3), QPointF(0, 0));
    show(12);
    ASSERT_NE(slot(12), nullptr);
    EXPECT_NE(slot(12), first);
    EXPECT_EQ(shift(12), QPointF(-60, 0));
    EXPECT_EQ(slot(3), first); // leaving
}

// The tab switch: both contents slide a full width the way `direction` says (-1 left, +1 right)
// while they scale and dim between 0.85 / 0.3 and 1 on one spring, on one layer.
void checkTabSwitch(AnimatedContentTest& t, double direction)
{
    // Callers must have loaded a content 300 wide, since the distances below are written for that
    // width.
    t.next();
    EXPECT_EQ(t.centreShift(1), QPointF(-direction * 300, 0));
    EXPECT_DOUBLE_EQ(t.slot(1)->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(t.slot(1)->scale(), 0.85);
    EXPECT_EQ(t.slot(1)->z(), t.slot(0)->z());
    t.clock->advanceBy(96);
    // One fraction from 0 to 1 gives the slide and the scale alike, so a single spring value is
    // enough for the checks below.
    const double progress = springStateAt(Spring(1, 200), 0, 0, 1, 0.096).value;
    // While it runs both are drawn, between their two ends.
    EXPECT_NEAR(t.centreShift(1).x(), -direction * 300 * (1 - progress), 1.0);
    EXPECT_NEAR(t.centreShift(0).x(), direction * 300 * progress, 1.0);
    for (int page : {0, 1}) {
        EXPECT_GT(t.slot(page)->opacity(), 0.3);
        EXPECT_LT(t.slot(page)->opacity(), 1.0);
        EXPECT_GT(t.slot(page)->scale(), 0.85);
        EXPECT_LT(t.slot(page)->scale(), 1.0);
    }
    EXPECT_NEAR(t.slot(1)->scale(), 0.85 + 0.15 * progress, 0.01);
    t.clock->advanceBy(3000);
    t.scene.processEvents();
    EXPECT_EQ(t.slot(0), nullptr);
    EXPECT_EQ(t.centreShift(1), QPointF(0, 0));
    EXPECT_EQ(t.slot(1)->scale(), 1);
    EXPECT_EQ(t.slot(1)->opacity(), 1);
}

TEST_F(AnimatedContentTest, TheForwardTabSwitchMovesBothContentsLeft)
{
    load("Transitions.tabContentTransform(true)", 300, 100);
    checkTabSwitch(*this, -1);
}

TEST_F(AnimatedContentTest, TheBackwardTabSwitchMovesBothContentsRight)
{
    load("Transitions.tabContentTransform(false)", 300, 100);
    checkTabSwitch(*this, 1);
}

TEST_F(AnimatedContentTest, AnEqualStateChangesNothing)
{
    load("Transitions.crossFadeTransition(300)", 300, 100);
    // The page is already 0, so no transition may start and the first content stays fully opaque.
    scene.root()->setProperty("page", 0);
    scene.processEvents();
    EXPECT_NE(slot(0), nullptr);
    EXPECT_EQ(slot(0)->opacity(), 1);
}

} // namespace

namespace {

TEST(ScrollingGradientEdgeTest, BandsShowWhileTheListCanScrollThatWay)
{
    ScopedVirtualClock clock;
    QmlTestScene scene({200, 200});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.Presentation.Uikit
        Rectangle {
            color: "#ffffff"
            Flickable {
                id: list
                objectName: "list"
                anchors.fill: parent
                contentHeight: 1000
                Rectangle { width: 200; height: 1000; color: "#ffffff" }
            }
            ScrollingGradientEdge { objectName: "top"; anchors.fill: list; flickable: list; color: "#0000ff" }
            ScrollingGradientEdge { objectName: "bottom"; anchors.fill: list; flickable: list; color: "#0000ff"
                edge: Qt.BottomEdge }
        })"))
        << scene.errors().toStdString();
    // Reads the band's current strength, 0 for hidden and 1 for fully shown, without going through
    // pixels.
    auto alpha = [&](const char* name) { return scene.find(name)->property("bandAlpha").toDouble(); };
    EXPECT_EQ(alpha("top"), 0);
    EXPECT_EQ(alpha("bottom"), 1);
    QImage image = scene.grab();
    EXPECT_EQ(image.pixelColor(100, 199).blue(), 255); // the bottom band's outer edge
    // Blue is 255 in both the white page and the blue band, so it is the low red that proves the
    // band is drawn.
    EXPECT_LT(image.pixelColor(100, 199).red(), 12);
    EXPECT_EQ(image.pixelColor(100, 0), QColor("#ffffff"));
    // A content of 1000 in a view of 200 scrolls by at most 800, so only the way up is left and
    // the bands swap.
    scene.find("list")->setProperty("contentY", 800); // the end
    clock->advanceBy(48);
    EXPECT_NEAR(alpha("top"), springStateAt(Spring(1, 1500), 0, 0, 1, 0.048).value, 0.002);
    // After 548 ms the fades have settled, so the strengths are compared exactly.
    clock->advanceBy(500);
    EXPECT_EQ(alpha("top"), 1);
    EXPECT_EQ(alpha("bottom"), 0);
    image = scene.grab();
    EXPECT_LT(image.pixelColor(100, 0).red(), 12);
    EXPECT_EQ(image.pixelColor(100, 199), QColor("#ffffff"));
}

} // namespace
