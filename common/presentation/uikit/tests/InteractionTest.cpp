/*
 * Drives small QML scenes with simulated mouse events and checks the clickable's press feedback
 * and two input helpers. The first fixture loads a fresh scene per case, steps a virtual clock by
 * hand and compares the level property, and in places what is drawn, with fixed levels or the
 * spring formula at that same time. The second sends button presses to a frame whose helpers lie
 * over a counting area. Counters live as properties on each scene's root, where the tests read
 * them by name.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/animation/Spring.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/CaseText.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QTest>

#include <gtest/gtest.h>

// Statically linked QML plugins have to be referenced like this, or the imports in the scenes
// below cannot be resolved.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

using tanvex::common::animation::Spring;
using tanvex::common::animation::springStateAt;
using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// A 100 x 50 clickable at (50, 50) with a red body; `colored` picks the overlay style.
QByteArray clickableScene(bool colored)
{
    // The press counter reacts only when pressed turns true, so a press with its release counts
    // once. The colour line is the sole difference between the two forms.
    return QByteArray(R"(import QtQuick
        import Tanvex.Presentation.Cupertino
        import Tanvex.Presentation.Uikit
        Item {
            property int clicks: 0
            property int presses: 0
            property int cancels: 0
            InteractionSource { id: source }
            Connections { target: source; function onPressedChanged() { if (source.pressed) presses++ } }
            AppClickable {
                objectName: "clickable"
                x: 50; y: 50; width: 100; height: 50
                interactionSource: source
                )") +
           (colored ? "color: \"#0000ff\"" : "") + R"(
                onClicked: parent.clicks++
                Rectangle { anchors.fill: parent; color: "#ff0000" }
            }
        })";
}

struct Style {
    const char* name;
    bool colored;
    double pressLevel;
};

void PrintTo(const Style& c, std::ostream* os)
{
    *os << (c.colored ? "colored" : "plain") << ", press level " << c.pressLevel;
}

class AppClickableTest : public ::testing::TestWithParam<Style> {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can use clickable
        // without a null check.
        ASSERT_TRUE(scene.load(clickableScene(GetParam().colored))) << scene.errors().toStdString();
        clickable = scene.find("clickable");
        ASSERT_NE(clickable, nullptr);
    }
    double level() const { return clickable->property("level").toDouble(); }
    int count(const char* name) const { return scene.root()->property(name).toInt(); }
    void away() { QTest::mouseMove(&scene.window(), {5, 5}); }
    // The pointer comes in from outside (it may rest anywhere when a test starts).
    void enter()
    {
        // Going out first guarantees a crossing into the element, even when the pointer already
        // rests over it.
        away();
        scene.hover(clickable);
    }
    // How the level shows: the element's opacity without a colour, the overlay's with one.
    double shownLevel() const
    {
        // A coloured clickable shows the level as the overlay's own opacity; a plain one dims its
        // layer instead, so level 0.1 is an opacity of 0.9.
        if (GetParam().colored) {
            return scene.find("appClickableOverlay")->opacity();
        }
        return 1.0 - scene.find("appClickableLayer")->opacity();
    }

    // Declared before the scene, the clock is constructed first and destroyed last, so the scene
    // lives on virtual time from load to teardown.
    ScopedVirtualClock clock;
    QmlTestScene scene{{200, 150}};
    QQuickItem* clickable = nullptr;
};

TEST_P(AppClickableTest, HoverPressAndReleaseGiveTheLevels)
{
    enter();
    // The clock has not moved yet: hover and press levels are expected at once, and only the way
    // back is animated.
    EXPECT_DOUBLE_EQ(level(), 0.1);
    EXPECT_NEAR(shownLevel(), 0.1, 1e-6);
    scene.press(clickable);
    EXPECT_DOUBLE_EQ(level(), GetParam().pressLevel);
    EXPECT_NEAR(shownLevel(), GetParam().pressLevel, 1e-6);
    scene.release(clickable);
    EXPECT_EQ(count("clicks"), 1);
    // Back to rest on the soft spring (damping 1, stiffness 200), although still hovered.
    clock->advanceBy(96);
    const double expected = springStateAt(Spring(1, 200), GetParam().pressLevel, 0, 0, 0.096).value;
    EXPECT_NEAR(level(), expected, 0.005);
    clock->advanceBy(1500);
    // The comparison is exact, so the animation has to end on its target and not merely come near
    // it.
    EXPECT_EQ(level(), 0);
    // Leaving springs (stiffly) to 0 and entering again shows the hover level.
    away();
    enter();
    EXPECT_DOUBLE_EQ(level(), 0.1);
    away();
    clock->advanceBy(48);
    EXPECT_NEAR(level(), springStateAt(Spring(1, 1500), 0.1, 0, 0, 0.048).value, 0.002);
    clock->advanceBy(500);
    EXPECT_EQ(level(), 0);
}

TEST_P(AppClickableTest, APressDraggedOutIsCancelledWithoutAClick)
{
    scene.press(clickable);
    // The point is relative to the clickable, 50 px beyond its width of 100. The press has already
    // been reported by then, so it is counted although no click follows.
    scene.move(clickable, {150, 25}); // outside on the right
    scene.release(clickable, {150, 25});
    EXPECT_EQ(count("presses"), 1);
    EXPECT_EQ(count("clicks"), 0);
    clock->advanceBy(2000);
    EXPECT_EQ(level(), 0);
}

TEST_P(AppClickableTest, ADisabledElementShowsHoverButTakesNoPress)
{
    clickable->setProperty("clickEnabled", false);
    enter();
    EXPECT_DOUBLE_EQ(level(), 0.1);
    scene.click(clickable);
    EXPECT_EQ(count("clicks"), 0);
    EXPECT_EQ(count("presses"), 0);
    EXPECT_DOUBLE_EQ(level(), 0.1);
    away();
    clock->advanceBy(500);
    EXPECT_EQ(level(), 0);
}

TEST_P(AppClickableTest, DisablingWhileHoveredSpringsBackToRest)
{
    enter();
    clickable->setProperty("clickEnabled", false);
    clock->advanceBy(96);
    // Disabling returns on the soft spring of a release, stiffness 200, not on the 1500 used when
    // the pointer leaves.
    EXPECT_NEAR(level(), springStateAt(Spring(1, 200), 0.1, 0, 0, 0.096).value, 0.002);
    clock->advanceBy(1500);
    EXPECT_EQ(level(), 0);
}

TEST_P(AppClickableTest, WithoutFeedbackItClicksAndNeverChangesItsLook)
{
    clickable->setProperty("showFeedback", false);
    enter();
    scene.press(clickable);
    EXPECT_EQ(level(), 0);
    scene.release(clickable);
    EXPECT_EQ(count("clicks"), 1);
    // Only the look is switched off: the interaction source still reports the press.
    EXPECT_EQ(count("presses"), 1);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(shownLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, AppClickableTest,
                         ::testing::Values(Style{"Dimmed", false, 0.5}, Style{"Overlaid", true, 0.4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A button counting its presses (any button) inside a frame with the helpers under test.
const char* const GateScene = R"(import QtQuick
    import Tanvex.Presentation.Uikit
    Item {
        property int leftPresses: 0
        property int rightPresses: 0
        property bool open: true
        Item {
            objectName: "frame"
            x: 20; y: 20; width: 100; height: 60
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onPressed: mouse => { if (mouse.button === Qt.RightButton) parent.parent.rightPresses++; else parent.parent.leftPresses++ }
            }
            ConsumeRightClick {}
            EnabledArea { inputEnabled: parent.parent.open }
        }
    })";

// Later siblings lie on top in Qt Quick, so both helpers see an event before the counting area,
// which is declared first.
class InputGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scene.load(GateScene)) << scene.errors().toStdString();
        frame = scene.find("frame");
    }
    void press(Qt::MouseButton button)
    {
        const QPoint at = frame->mapToScene({50, 30}).toPoint();
        QTest::mousePress(&scene.window(), button, Qt::NoModifier, at);
        QTest::mouseRelease(&scene.window(), button, Qt::NoModifier, at);
    }
    int count(const char* name) const { return scene.root()->property(name).toInt(); }

    QmlTestScene scene{{200, 120}};
    QQuickItem* frame = nullptr;
};

TEST_F(InputGateTest, ARightClickIsSwallowedAndALeftClickGoesThrough)
{
    press(Qt::RightButton);
    press(Qt::LeftButton);
    EXPECT_EQ(count("rightPresses"), 0);
    EXPECT_EQ(count("leftPresses"), 1);
}

TEST_F(InputGateTest, AClosedGateKeepsEveryPressFromTheContentUntilItOpens)
{
    scene.root()->setProperty("open", false);
    press(Qt::LeftButton);
    EXPECT_EQ(count("leftPresses"), 0);
    scene.root()->setProperty("open", true);
    press(Qt::LeftButton);
    // The count is 1 and not 2: the press made while closed is dropped, not delivered later.
    EXPECT_EQ(count("leftPresses"), 1);
}

} // namespace
