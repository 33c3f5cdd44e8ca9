/*
 * Loads small QML snippets with primary, secondary and tertiary buttons into a 400 by 300 scene
 * and checks their geometry, colours, opacity, taps and label swaps. The fixture wraps each
 * snippet in a root item that counts clicks, and tests reach inner items by object name.
 * Animations are stepped with a virtual clock, so a test changes a property or presses, advances
 * the clock and then reads the result. The same clock must outlive the scene, which fixes the
 * order of the fixture's members and its teardown.
 */
#include "app/widgets/buttons/AppButtonsDefaults.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/CaseText.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The snippets name these modules only in QML import lines, which the linker does not see. The
// macros reference the static plugins from C++ so that they are linked in and the imports resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;

const QColor accent(0xFA, 0x3B, 0x1E);
const QColor disabledFill(0x66, 0x32, 0x2C);

class ButtonsTest : public ::testing::Test {
protected:
    // Destroying the scene can queue `deleteLater` calls. They are flushed here, while the virtual
    // clock still exists, so nothing left from one test is destroyed during the next.
    ~ButtonsTest() override
    {
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The snippet becomes a child of the root rectangle, which is why handlers in the tests can
    // write `parent.clicks++` and sizes can use `parent.width`. A failed load is reported with the
    // QML errors, and the returned flag lets the caller stop through ASSERT_TRUE.
    bool load(const QByteArray& body)
    {
        const bool ok = scene.load(QByteArray(R"(import QtQuick
            import Tanvex.App.Widgets.Buttons
            Rectangle { color: "black"
                property int clicks: 0
                )") + body + "\n}");
        EXPECT_TRUE(ok) << scene.errors().toStdString();
        return ok;
    }
    // The body is the part inside the modifier's padding, so its size differs from that of the
    // button item. The button must exist, as the result of `find` is dereferenced at once; a
    // missing body gives null.
    QQuickItem* body(const char* button) { return scene.find(button)->findChild<QQuickItem*>("buttonBody"); }
    int clicks() { return scene.root()->property("clicks").toInt(); }

    // Members are built in this order and destroyed in reverse: the clock is in place before the
    // scene is made. `scene` refers to the object `holder` owns, so it must not be used once
    // `holder` is reset.
    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 300));
    QmlTestScene& scene = *holder;
};

// The expected corner is the height times `CornerFraction`: 48 gives 9.6 and 52 gives 10.4.
struct SizeCase {
    const char* name;
    const char* button;
    const char* modifier; // "" keeps the default modifier
    double height;
    double corner;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ButtonSizes : public ButtonsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ButtonSizes, TheDefaultModifierFixes48DpAnotherGivesTheButtonsOwnHeight)
{
    const SizeCase& c = GetParam();
    // The modifier text is spliced in after the last semicolon, so an empty one leaves valid QML
    // in which the property is never assigned.
    ASSERT_TRUE(load(QByteArray(c.button) + R"( { objectName: "button"; width: parent.width; text: "Go"; )" +
                     c.modifier + " }"));
    auto* b = body("button");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->height(), c.height);
    EXPECT_NEAR(scene.find("button")->property("cornerRadius").toDouble(), c.corner, 1e-9);
    // The radius is checked on the background too, since that item has a property of its own which
    // must follow the button's.
    auto* background = scene.find("button")->findChild<QQuickItem*>("buttonBackground");
    EXPECT_NEAR(background->property("cornerRadius").toDouble(), c.corner, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonSizes,
    ::testing::Values(SizeCase{"primaryDefault", "PrimaryButton", "", 48, 9.6},
                      SizeCase{"primaryOwn", "PrimaryButton", "modifier: AppButtonsDefaults.emptyModifier", 52, 10.4},
                      SizeCase{"secondaryDefault", "SecondaryButton", "", 48, 9.6},
                      SizeCase{"secondaryOwn", "SecondaryButton", "modifier: AppButtonsDefaults.emptyModifier", 52,
                               10.4},
                      SizeCase{"tertiaryDefault", "TertiaryButton", "", 48, 9.6}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is 400 wide, so the body is 400 - 16 - 16 = 368. The button item is 64 high: the
// fixed 48 plus 16 below, with no top padding.
TEST_F(ButtonsTest, TheDefaultModifierKeeps16DpFromTheSidesAndTheBottomOnANarrowWindow)
{
    ASSERT_TRUE(load(R"(PrimaryButton { objectName: "button"; width: parent.width; text: "Go" })"));
    auto* button = scene.find("button");
    auto* b = body("button");
    EXPECT_EQ(b->x(), 16);
    EXPECT_EQ(b->width(), 400 - 32);
    EXPECT_EQ(button->height(), 48 + 16);
}

TEST_F(ButtonsTest, ADisabledPrimaryButtonIsDimAndIgnoresTapsThenSpringsBackWhenEnabled)
{
    ASSERT_TRUE(load(R"(PrimaryButton { objectName: "button"; width: parent.width; text: "Go"; enabled: false
        withShadow: true; onClicked: parent.clicks++ })"));
    auto* button = scene.find("button");
    EXPECT_EQ(button->property("fillColor").value<QColor>(), disabledFill);
    EXPECT_EQ(button->property("contentOpacity").toDouble(), 0.5);
    EXPECT_FALSE(button->findChild<QQuickItem*>("buttonShadow")->isVisible());
    const QImage image = scene.grab();
    scene.save(image, "primary_disabled.png");
    // The body starts at x = 16, so this point lies 14 inside its left edge; at y = 10 it is also
    // below the 9.6 corner curve.
    EXPECT_EQ(image.pixelColor(30, 10), disabledFill); // the fill, left of the label
    scene.click(body("button"));
    EXPECT_EQ(clicks(), 0);

    button->setProperty("enabled", true);
    EXPECT_TRUE(button->findChild<QQuickItem*>("buttonShadow")->isVisible()); // at once, no fade of its own
    // After 48 ms the spring must be under way but not finished, hence the strict bounds: red lies
    // between 0x66 and 0xFA. An immediate jump to either end would fail.
    clock->advanceBy(48);
    const QColor midway = button->property("fillColor").value<QColor>();
    EXPECT_GT(midway.red(), disabledFill.red());
    EXPECT_LT(midway.red(), accent.red());
    const double opacity = button->property("contentOpacity").toDouble();
    EXPECT_GT(opacity, 0.5);
    EXPECT_LT(opacity, 1.0);
    clock->advanceBy(1000);
    EXPECT_EQ(button->property("fillColor").value<QColor>(), accent);
    EXPECT_EQ(button->property("contentOpacity").toDouble(), 1.0);
    // The same tap that was ignored before now counts, which shows that the earlier zero came from
    // the disabled state and not from a missed click.
    scene.click(body("button"));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonsTest, ADisabledSecondaryButtonFadesWhollyTo30Percent)
{
    ASSERT_TRUE(load(R"(SecondaryButton { objectName: "button"; width: parent.width; text: "Go"; enabled: false
        onClicked: parent.clicks++ })"));
    auto* button = scene.find("button");
    EXPECT_EQ(button->property("buttonOpacity").toDouble(), 0.3);
    // The opacity is read on the layer item as well, to show that the button's value reaches the
    // item that is drawn.
    EXPECT_EQ(button->findChild<QQuickItem*>("buttonLayer")->opacity(), 0.3);
    scene.click(body("button"));
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ButtonsTest, PressingATertiaryButtonFadesInTheHighlightAndTurnsTheLabelToTheAccent)
{
    ASSERT_TRUE(load(R"(TertiaryButton { objectName: "button"; width: parent.width; text: "Later"
        onClicked: parent.clicks++ })"));
    auto* button = scene.find("button");
    auto* background = button->findChild<QQuickItem*>("buttonBackground");
    EXPECT_EQ(background->property("fillColor").value<QColor>(), QColor(0x29, 0x28, 0x2D));
    EXPECT_EQ(button->property("highlight").toDouble(), 0);
    EXPECT_EQ(button->property("labelColor").value<QColor>(), QColor(Qt::white));
    scene.press(body("button"));
    // The press is held while the clock runs, so the highlight reaches its end value before the
    // fill and label are read.
    clock->advanceBy(1000);
    EXPECT_NEAR(background->property("fillAlpha").toDouble(), 0.7, 1e-9);
    EXPECT_EQ(button->property("labelColor").value<QColor>(), accent);
    scene.save(scene.grab(), "tertiary_pressed.png");
    scene.release(body("button"));
    EXPECT_EQ(clicks(), 1);
    // The click counts on release at once, but the highlight needs time to fade, so the clock
    // advances again before checking the resting colours.
    clock->advanceBy(1000);
    EXPECT_EQ(button->property("highlight").toDouble(), 0);
    EXPECT_EQ(button->property("labelColor").value<QColor>(), QColor(Qt::white));
}

TEST_F(ButtonsTest, ADisabledTertiaryButtonHasABg3LabelAndNoPress)
{
    ASSERT_TRUE(load(R"(TertiaryButton { objectName: "button"; width: parent.width; text: "Later"; enabled: false
        onClicked: parent.clicks++ })"));
    auto* button = scene.find("button");
    EXPECT_EQ(button->property("labelColor").value<QColor>(), QColor(0x45, 0x48, 0x51));
    EXPECT_EQ(button->property("buttonOpacity").toDouble(), 0.3);
    scene.press(body("button"));
    // Time passes with the press held, so a highlight that merely started late would show up here.
    clock->advanceBy(500);
    EXPECT_EQ(button->property("highlight").toDouble(), 0);
    EXPECT_EQ(button->property("labelColor").value<QColor>(), QColor(0x45, 0x48, 0x51));
    scene.release(body("button"));
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ButtonsTest, ATertiaryButtonWithoutAFixedHeightIsAsTallAsItsLabel)
{
    ASSERT_TRUE(load(R"(TertiaryButton { objectName: "button"; width: parent.width; text: "Later"
        modifier: AppButtonsDefaults.emptyModifier })"));
    auto* label = scene.find("button")->findChild<QQuickItem*>("buttonLabel");
    ASSERT_TRUE(label);
    // `emptyModifier` has a fixed height of -1, so `bodyHeight` returns the button's own height.
    // The corner tolerance follows from this one: 0.2 times 0.5 is 0.1.
    EXPECT_NEAR(body("button")->height(), label->height(), 0.5);
    EXPECT_NEAR(scene.find("button")->property("cornerRadius").toDouble(), 0.2 * label->height(), 0.1);
}

TEST_F(ButtonsTest, CustomContentStartsAtTheStartInTheSecondaryButtonAndIsCentredInThePrimary)
{
    ASSERT_TRUE(load(R"(
        PrimaryButton { objectName: "primary"; width: parent.width
            Rectangle { objectName: "primaryContent"; width: 40; height: 20 } }
        SecondaryButton { objectName: "secondary"; y: 100; width: parent.width
            Rectangle { objectName: "secondaryContent"; width: 40; height: 20 } })"));
    // Centred in a body of 368 by 48, the 40 by 20 content sits at (368 - 40) / 2 = 164 and (48 -
    // 20) / 2 = 14. The secondary button shares the vertical offset but starts at 0.
    EXPECT_EQ(scene.find("primaryContent")->mapToItem(body("primary"), {0, 0}), QPointF(164, 14));
    EXPECT_EQ(scene.find("secondaryContent")->mapToItem(body("secondary"), {0, 0}), QPointF(0, 14));
    EXPECT_FALSE(scene.find("primary")->property("labelled").toBool());
}

TEST_F(ButtonsTest, ANewLabelSwapsInAndTheFillDoesNotReact)
{
    ASSERT_TRUE(load(R"(PrimaryButton { objectName: "button"; width: parent.width; text: "Connect" })"));
    auto* button = scene.find("button");
    button->setProperty("text", "Disconnect");
    // One short step starts the swap without ending it, so the old and the new label exist
    // together under the same object name.
    clock->advanceBy(16);
    EXPECT_EQ(button->findChildren<QQuickItem*>("buttonLabel").size(), 2); // both while swapping
    EXPECT_EQ(button->property("fillColor").value<QColor>(), accent);
    clock->advanceBy(1500);
    // Events are processed before counting, so that the outgoing label has had its chance to be
    // removed once the swap is over.
    scene.processEvents();
    const auto labels = button->findChildren<QQuickItem*>("buttonLabel");
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->property("text").toString(), QStringLiteral("Disconnect"));
}

} // namespace
} // namespace tanvex::app
