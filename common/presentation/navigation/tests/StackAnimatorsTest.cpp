/*
 * Checks the StackAnimators functions in two ways. The first fixture loads a scene with one plain
 * item, applies a function at a fixed factor and reads back the item's position, scrim and
 * opacity. The second runs a real stack host under a virtual clock, stops partway through a push
 * and compares both screens with the progress worked out from the front one. It then runs the
 * change to its end, so a test there calls pushAndRun first and finish last.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/CaseText.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Qt registers a statically linked QML plugin only when the program names it like this; otherwise
// the modules these plugins provide would not be available to the scenes below.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_StackHostPlugin)

using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// A 101 x 50 stand-in screen with the host's `scrim`; `helper(name, value)` calls one StackAnimators function on it.
const char* const Scene = R"(import QtQuick
    import Tanvex.Presentation.Navigation
    Item {
        Item { id: screen; objectName: "screen"; width: 101; height: 50; property real scrim: 0 }
        function reset() { screen.x = 0; screen.y = 0; screen.scrim = 0; screen.opacity = 1 }
        function helper(name, value) { reset(); StackAnimators[name](screen, value) }
        function animate(animator, factor) { reset(); animator(screen, factor, true) }
        function slide(vertical, maxFactor, factor) {
            animate(StackAnimators.slide(vertical ? Qt.Vertical : Qt.Horizontal, maxFactor), factor)
        }
        function defaultAt(factor) { animate(StackAnimators.defaultStackAnimator(), factor) }
        function twoDefaultsDiffer() {
            return StackAnimators.defaultStackAnimator() !== StackAnimators.defaultStackAnimator()
        }
        FadeVeil { objectName: "veil"; factor: 0 }
    })";

class StackAnimatorsTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test goes on to use `screen`
    // from a scene that did not load.
    void SetUp() override
    {
        ASSERT_TRUE(scene.load(Scene)) << scene.errors().toStdString();
        screen = scene.find("screen");
    }
    // Calls a function of the scene's root with one to three arguments. The first invalid QVariant
    // marks the end of the list, so `c` may be given only together with `b`. The arguments go as
    // QVariant because that is how untyped QML function parameters appear to invokeMethod.
    void call(const char* method, QVariant a, QVariant b = {}, QVariant c = {})
    {
        QList<QVariant> args{a};
        if (b.isValid()) {
            args.push_back(b);
        }
        if (c.isValid()) {
            args.push_back(c);
        }
        bool ok = false;
        // The number of Q_ARGs is fixed at compile time, so each argument count needs its own
        // call.
        switch (args.size()) {
        case 1: ok = QMetaObject::invokeMethod(scene.root(), method, Q_ARG(QVariant, args[0])); break;
        case 2:
            ok = QMetaObject::invokeMethod(scene.root(), method, Q_ARG(QVariant, args[0]), Q_ARG(QVariant, args[1]));
            break;
        default:
            ok = QMetaObject::invokeMethod(scene.root(), method, Q_ARG(QVariant, args[0]), Q_ARG(QVariant, args[1]),
                                           Q_ARG(QVariant, args[2]));
        }
        ASSERT_TRUE(ok) << method;
    }
    double scrim() const { return screen->property("scrim").toDouble(); }

    QmlTestScene scene{{200, 100}};
    QQuickItem* screen = nullptr;
};

// One row of the table: the function to call, the factor given to it, and the place and scrim
// expected afterwards. `name` becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct HelperCase {
    const char* name;
    const char* helper;
    double value;
    double x;
    double y;
    double scrim;
};

void PrintTo(const HelperCase& c, std::ostream* os)
{
    *os << c.helper << "(" << c.value << ")";
}

class StackAnimatorHelperTest : public StackAnimatorsTest, public ::testing::WithParamInterface<HelperCase> {};

TEST_P(StackAnimatorHelperTest, PlacesTheScreen)
{
    const HelperCase& c = GetParam();
    call("helper", QString::fromLatin1(c.helper), c.value);
    // Positions are compared exactly because the expected offsets are whole pixels. The scene
    // resets the item before the call, so an axis the function leaves alone reads 0.
    EXPECT_EQ(screen->x(), c.x);
    EXPECT_EQ(screen->y(), c.y);
    EXPECT_DOUBLE_EQ(scrim(), c.scrim);
}

// The odd width shows the rounding: 101 x 0.5 = 50.5 gives 50, and -50.5 gives -50, where rounding
// down would give -51. The height of 50 halves evenly to 25. At factor 0, slideEnter puts the
// screen half a width to the left, again cut to -50, with a scrim of 0.5.
INSTANTIATE_TEST_SUITE_P(Helpers, StackAnimatorHelperTest,
                         ::testing::Values(HelperCase{"OffsetZeroStays", "offsetXFactor", 0, 0, 0, 0},
                                           HelperCase{"OffsetTruncatesRight", "offsetXFactor", 0.5, 50, 0, 0},
                                           HelperCase{"OffsetTruncatesLeft", "offsetXFactor", -0.5, -50, 0, 0},
                                           HelperCase{"OffsetFullWidthLeft", "offsetXFactor", -1, -101, 0, 0},
                                           HelperCase{"OffsetVertical", "offsetYFactor", 0.5, 0, 25, 0},
                                           HelperCase{"FadeRestingHasNoVeil", "fade", 1, 0, 0, 0},
                                           HelperCase{"FadeHiddenIsHalfDark", "fade", 0, 0, 0, 0.5},
                                           HelperCase{"GestureRevealStart", "slideEnter", 0, -50, 0, 0.5},
                                           HelperCase{"GestureRevealEnd", "slideEnter", 1, 0, 0, 0},
                                           HelperCase{"GestureRemoveEnd", "slideExit", 1, 101, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackAnimatorsTest, SlideMovesAlongItsOrientationOnly)
{
    // 50 x 0.3 x -1 = -15 down the height, then 101 x 1.0 x 0.5 = 50.5, cut to 50, along the
    // width. The second call resets the item first, so the -15 is gone from y.
    call("slide", true, 0.3, -1.0);
    EXPECT_EQ(screen->x(), 0);
    EXPECT_EQ(screen->y(), -15);
    call("slide", false, 1.0, 0.5);
    EXPECT_EQ(screen->x(), 50);
    EXPECT_EQ(screen->y(), 0);
}

TEST_F(StackAnimatorsTest, TheDefaultAnimatorSlidesThreeTenthsAndFadesOut)
{
    call("defaultAt", 0.5);
    EXPECT_EQ(screen->x(), 15); // 101 x 0.15 truncated
    EXPECT_DOUBLE_EQ(screen->opacity(), 0.5);
    // 101 x 0.3 x -1 = -30.3, cut to -30. The opacity falls with the distance from 0 on either
    // side: 0.5 at factor 0.5 and 0 at factor -1.
    call("defaultAt", -1.0);
    EXPECT_EQ(screen->x(), -30);
    EXPECT_DOUBLE_EQ(screen->opacity(), 0);
    QVariant differ;
    // The scene compares by identity, so this holds only if each call makes a new animator object.
    ASSERT_TRUE(QMetaObject::invokeMethod(scene.root(), "twoDefaultsDiffer", Q_RETURN_ARG(QVariant, differ)));
    EXPECT_TRUE(differ.toBool());
}

TEST_F(StackAnimatorsTest, TheVeilIsHalfDarkAtZero)
{
    EXPECT_DOUBLE_EQ(scene.find("veil")->opacity(), 0.5);
    scene.find("veil")->setProperty("factor", 1.0);
    EXPECT_DOUBLE_EQ(scene.find("veil")->opacity(), 0);
}

} // namespace

namespace {

// The stack host with an animator from StackAnimators; screens are named after their child.
QByteArray hostScene(const char* animator)
{
    // `animator` is pasted in as QML source, so it must be an expression that is valid inside the
    // host, such as a call on StackAnimators. The host's stack is bound to the root's `screens`,
    // which lets a test push a screen by setting that property.
    return QByteArray(R"(import QtQuick
        import Tanvex.Presentation.Navigation
        import Tanvex.Presentation.StackHost
        Item {
            property var screens: ["a"]
            PlatformStackHost {
                objectName: "host"
                anchors.fill: parent
                stack: parent.screens
                animator: )") +
           animator + R"(
                content: Component { Rectangle { required property var child; objectName: "screen_" + child
                    color: "#808080" } }
            }
        })";
}

class StackHostAnimatorTest : public ::testing::Test {
protected:
    // Pushes "b" over "a" and lets a third of the host's 300 ms change run; gives the change's
    // progress t (from the pushed screen's place, its factor being 1 - t) or -1.
    double pushAndRun(const char* animator, double frontTravel)
    {
        // ASSERT_TRUE returns without a value, which is allowed only in a void function, hence the
        // lambda.
        [&] { ASSERT_TRUE(scene.load(hostScene(animator))) << scene.errors().toStdString(); }();
        scene.root()->setProperty("screens", QStringList{"a", "b"});
        clock->advanceBy(96);
        // The animator moves and fades the item around each screen's rectangle, so the parents are
        // kept rather than the named items.
        front = scene.find("screen_b")->parentItem();
        behind = scene.find("screen_a")->parentItem();
        // Solves x = (1 - t) x 200 x frontTravel for t, 200 being the scene's width. With a travel
        // of 0.3 and the front screen at x = 30, t = 1 - 30 / 60 = 0.5.
        return 1 - front->x() / (200 * frontTravel);
    }
    void finish()
    {
        // With the 96 ms already run this makes 496 ms, well past the 300 ms change, so the
        // covered screen must be gone and the front one at rest.
        clock->advanceBy(400);
        scene.processEvents();
        EXPECT_EQ(scene.find("screen_a"), nullptr);
        EXPECT_EQ(scene.find("screen_b")->parentItem()->x(), 0);
        EXPECT_EQ(scene.find("screen_b")->parentItem()->opacity(), 1);
    }

    // Declared before the scene, so the virtual clock is in place while the scene is built and is
    // still there when the scene is destroyed.
    ScopedVirtualClock clock;
    QmlTestScene scene{{200, 100}};
    QQuickItem* front = nullptr;
    QQuickItem* behind = nullptr;
};

TEST_F(StackHostAnimatorTest, TheDefaultAnimatorSlidesBothScreensThreeTenthsAndCrossFades)
{
    const double t = pushAndRun("StackAnimators.defaultStackAnimator()", 0.3);
    // The bounds make sure the change was caught in the middle; near either end the comparisons
    // below would say little about the motion.
    ASSERT_GT(t, 0.2);
    ASSERT_LT(t, 0.95);
    // The front screen's x is cut to whole pixels, so t can be off by up to 1/60, about 0.017; the
    // tolerance of 0.02 covers that. At t = 0.5 the covered screen would be near x = -30 with
    // opacity 0.5.
    EXPECT_NEAR(front->opacity(), t, 0.02);
    EXPECT_NEAR(behind->x(), -t * 0.3 * 200, 1);
    EXPECT_NEAR(behind->opacity(), 1 - t, 0.02);
    EXPECT_EQ(behind->property("scrim").toDouble(), 0);
    finish();
}

TEST_F(StackHostAnimatorTest, TheBackGestureMotionMovesTheCoveredScreenHalfAWidthUnderAVeil)
{
    // The front screen travels the full width here. At t = 0.4 it is at x = 120, while the covered
    // one is near x = -40 with a scrim of 0.2.
    const double t = pushAndRun("StackAnimators.predictiveBackAnimator()", 1.0);
    ASSERT_GT(t, 0.2);
    ASSERT_LT(t, 0.95);
    EXPECT_NEAR(behind->x(), -t * 0.5 * 200, 1);
    EXPECT_NEAR(behind->property("scrim").toDouble(), t * 0.5, 0.01);
    EXPECT_EQ(front->property("scrim").toDouble(), 0);
    finish();
}

} // namespace
