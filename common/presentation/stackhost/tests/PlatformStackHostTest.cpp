/*
 * Drives the stack host through a real QML scene on a virtual clock, then checks stackChange() on
 * its own with a table of stacks. The scene's root owns the stack in `screens`, and the host is
 * bound to it. A test changes that list or sends a drag or a key, steps the clock, and reads the
 * position, stacking order and scrim of the items that wrap the screens. The host's `back` signal
 * returns to the root, which counts it and drops the top screen, so a back request comes round
 * again as an ordinary stack change.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/animation/CubicBezierEasing.h"
#include "common/presentation/component/BackHandler.h"
#include "common/presentation/stackhost/StackHost.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML modules are linked in as static plugins. Without these references the linker may drop
// them, and the imports in the scene would then fail when it loads.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_StackHostPlugin)

using tanvex::common::animation::FastOutSlowInEasing;
using tanvex::common::component::BackCallback;
using tanvex::common::component::BackHandler;
using tanvex::common::presentation::BackHandlerRef;
using tanvex::common::presentation::StackChange;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// Screens are coloured rectangles named after their child; `clicks` counts clicks on them.
const char* const Scene = R"(
    import QtQuick
    import Tanvex.Presentation.StackHost
    Item {
        id: root
        property var screens: ["a"]
        property int clicks: 0
        property int backs: 0
        PlatformStackHost {
            id: host
            objectName: "host"
            anchors.fill: parent
            stack: root.screens
            onBack: { root.backs++; if (root.popOnBack) root.screens = root.screens.slice(0, -1) }
            content: Component {
                Rectangle {
                    required property var child
                    objectName: "screen_" + child
                    color: child === "a" ? "#ff0000" : child === "b" ? "#00ff00" : "#0000ff"
                    MouseArea { anchors.fill: parent; onClicked: root.clicks++ }
                }
            }
        }
        property bool popOnBack: true
    }
)";

// `clock` is declared before `scene`, so virtual time is in place before the engine and its items
// exist, and it outlives them, as members are destroyed in reverse order.
class PlatformStackHostTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scene.load(Scene)) << scene.errors().toStdString(); }
    // Moving the clock is not enough: the event pass after it lets queued work run and deletes the
    // items QML has let go of, which the checks for a null screen rely on.
    void advance(qint64 ms)
    {
        clock->advanceBy(ms);
        scene.processEvents();
    }
    QQuickItem* screen(const char* child) { return scene.find(QStringLiteral("screen_") + QString::fromLatin1(child)); }
    // The screen's wrapper (the moving item).
    QQuickItem* moving(const char* child) { return screen(child) ? screen(child)->parentItem() : nullptr; }
    // Only for a child that is drawn at the moment, since moving() answers null for the others.
    double scrimOf(const char* child) { return moving(child)->property("scrim").toDouble(); }
    // Writes the root's property and not the host's own `stack`, which would break the binding
    // that later pops go through.
    void setStack(QStringList screens) { scene.root()->setProperty("screens", screens); }
    int backs() const { return scene.root()->property("backs").toInt(); }
    // A drag from the left edge to `toX`, then released there.
    void dragFromTheEdge(int toX)
    {
        // The scene is 400 wide, so a `toX` of 320 ends at 0.8 of the width, past the half way
        // mark that asks for back. The moves run 20, 40 and so on up to 320, and the release
        // repeats the last point.
        scene.press(scene.root(), {5, 150});
        for (int x = 20; x <= toX; x += 20) {
            scene.move(scene.root(), {static_cast<double>(x), 150});
        }
        scene.release(scene.root(), {static_cast<double>(toX), 150});
    }
    // Tests that skip this call run the host without a handler, and there a finished gesture still
    // reaches `back`.
    void useBackHandler(const std::shared_ptr<BackHandler>& handler)
    {
        scene.find(QStringLiteral("host"))->setProperty("backHandler", QVariant::fromValue(BackHandlerRef(handler)));
    }

    tanvex::common::coroutines::ScopedVirtualClock clock;
    QmlTestScene scene{{400, 300}};
};

TEST_F(PlatformStackHostTest, AStackOfOneShowsItsScreenAtRest)
{
    // No time is advanced here: going from an empty stack to the first screen is a step without
    // motion, so the screen is in place once the scene has loaded.
    ASSERT_NE(screen("a"), nullptr);
    EXPECT_EQ(moving("a")->x(), 0);
    EXPECT_EQ(scrimOf("a"), 0);
    EXPECT_FALSE(scene.find(QStringLiteral("host"))->property("animating").toBool());
}

TEST_F(PlatformStackHostTest, PushSlidesTheNewScreenInWhileTheOldOneMovesHalfAsFarAndDarkens)
{
    setStack({QStringLiteral("a"), QStringLiteral("b")});
    advance(144);
    // The expected values come from the same easing curve, taken at 144 of 300 ms. If it gave
    // 0.75, the new screen would be at x 100, the old one at -150 and the scrim at 0.375.
    const double eased = FastOutSlowInEasing.transform(144.0 / 300.0);
    EXPECT_NEAR(moving("b")->x(), (1 - eased) * 400, 0.5);
    EXPECT_NEAR(moving("a")->x(), -eased * 0.5 * 400, 0.5);
    EXPECT_NEAR(scrimOf("a"), eased * 0.5, 1e-6);
    EXPECT_GT(moving("b")->z(), moving("a")->z());
    const QImage midway = scene.grab();
    scene.save(midway, QStringLiteral("stack_push_midway.png"));
    // 144 + 156 makes exactly the 300 ms of a change, so the progress has ended and the row of the
    // old screen is gone.
    advance(156);
    EXPECT_EQ(moving("b")->x(), 0);
    EXPECT_EQ(screen("a"), nullptr); // only the top exists at rest
    const QImage done = scene.grab();
    // Green is the colour of `b`; the pixel in the middle shows that the picture, and not just the
    // item's position, has arrived.
    EXPECT_EQ(done.pixelColor(200, 150), QColor(0, 255, 0));
}

TEST_F(PlatformStackHostTest, PopPlaysTheMotionBackwards)
{
    setStack({QStringLiteral("a"), QStringLiteral("b")});
    // Lets the push finish, so that the pop starts from rest and its timing can be checked from
    // zero.
    advance(300);
    setStack({QStringLiteral("a")});
    advance(144);
    const double eased = FastOutSlowInEasing.transform(144.0 / 300.0);
    // The screen that leaves is still the front one. With an eased value of 0.75 it would be at x
    // 300, while the one below would have come back to -50 with a scrim of 0.125.
    EXPECT_NEAR(moving("b")->x(), eased * 400, 0.5);
    EXPECT_NEAR(moving("a")->x(), (eased - 1) * 0.5 * 400, 0.5);
    EXPECT_NEAR(scrimOf("a"), (1 - eased) * 0.5, 1e-6);
    advance(156);
    EXPECT_EQ(screen("b"), nullptr);
    EXPECT_EQ(moving("a")->x(), 0);
}

TEST_F(PlatformStackHostTest, ClicksDuringAChangeHaveNoEffect)
{
    setStack({QStringLiteral("a"), QStringLiteral("b")});
    advance(100);
    scene.click(scene.root(), {300, 150});
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 0);
    advance(200);
    // The same point counts once the change is over, which proves that the zero above comes from
    // the running change and not from a click that misses the screens.
    scene.click(scene.root(), {300, 150});
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1);
}

TEST_F(PlatformStackHostTest, ABackGestureReleasedEarlySettlesBackWithoutBack)
{
    setStack({QStringLiteral("a"), QStringLiteral("b")});
    advance(300);
    scene.press(scene.root(), {5, 150});
    // Ends at 120 of 400, or 0.3 of the width, which is short of half way.
    for (int x = 10; x <= 120; x += 10) {
        scene.move(scene.root(), {static_cast<double>(x), 150});
    }
    EXPECT_GT(moving("b")->x(), 50);
    ASSERT_NE(screen("a"), nullptr); // the screen below follows the gesture
    scene.release(scene.root(), {120, 150});
    advance(300);
    // The gesture never reached the owner of the stack, so `b` returns to its place and `a`, drawn
    // only for the drag, is dropped again.
    EXPECT_EQ(scene.root()->property("backs").toInt(), 0);
    EXPECT_EQ(moving("b")->x(), 0);
    EXPECT_EQ(screen("a"), nullptr);
}

TEST_F(PlatformStackHostTest, ABackGesturePastHalfWayCallsBackAndFinishesThePop)
{
    setStack({QStringLiteral("a"), QStringLiteral("b")});
    advance(300);
    scene.press(scene.root(), {5, 150});
    for (int x = 20; x <= 320; x += 20) {
        scene.move(scene.root(), {static_cast<double>(x), 150});
    }
    scene.release(scene.root(), {320, 150});
    // Checked before the clock moves: the request goes out during the release itself. The root has
    // by then cut the stack to `a`, and the time that follows only finishes the motion from where
    // the drag left it.
    EXPECT_EQ(scene.root()->property("backs").toInt(), 1);
    advance(300);
    EXPECT_EQ(screen("b"), nullptr);
    EXPECT_EQ(moving("a")->x(), 0);
}

// Replacing the top (the splash by the main screen) is a step forward, not a pop: the new screen
// comes in from the right over the old one.
TEST_F(PlatformStackHostTest, ReplacingTheTopMovesForward)
{
    setStack({QStringLiteral("b")});
    advance(144);
    ASSERT_NE(screen("a"), nullptr);
    // Both screens must exist before their positions are read. The old one gives way to the left
    // under a scrim, as it does in a push, although it is no longer in the stack.
    ASSERT_NE(screen("b"), nullptr);
    EXPECT_GT(moving("b")->x(), 0);
    EXPECT_LT(moving("a")->x(), 0);
    EXPECT_GT(moving("b")->z(), moving("a")->z());
    EXPECT_GT(scrimOf("a"), 0);
    advance(156);
    EXPECT_EQ(screen("a"), nullptr);
    EXPECT_EQ(moving("b")->x(), 0);
}

// The back gesture and the back key go to the back handler: a screen's callback chosen there
// takes them (nothing pops and the gesture settles back); without one, the host's own callback
// asks for back and the pop runs.
TEST_F(PlatformStackHostTest, TheBackGestureAndTheBackKeyGoThroughTheBackHandler)
{
    auto handler = std::make_shared<BackHandler>();
    useBackHandler(handler);
    setStack({QStringLiteral("a"), QStringLiteral("b")});
    advance(300);
    int screenBacks = 0;
    // This callback only counts and leaves the stack alone, so as long as it is the one chosen,
    // `b` has to stay on top.
    auto screenCallback = std::make_shared<BackCallback>([&] { ++screenBacks; }, true, BackCallback::PriorityDefault);
    handler->registerCallback(screenCallback);

    dragFromTheEdge(320);
    advance(300);
    EXPECT_EQ(screenBacks, 1);
    EXPECT_EQ(backs(), 0);
    EXPECT_EQ(screen("a"), nullptr);
    EXPECT_EQ(moving("b")->x(), 0);

    // The key needs no clock step, because the handler is asked while the key event is being
    // delivered.
    scene.key(Qt::Key_Back);
    EXPECT_EQ(screenBacks, 2);
    EXPECT_EQ(backs(), 0);

    // The callback stays registered but is passed over from here on, so the same drag now falls to
    // the host's own callback and `screenBacks` remains at 2.
    screenCallback->setEnabled(false);
    dragFromTheEdge(320);
    EXPECT_EQ(backs(), 1);
    advance(300);
    EXPECT_EQ(screen("b"), nullptr);
    EXPECT_EQ(moving("a")->x(), 0);
    EXPECT_EQ(screenBacks, 2);

    // At the bottom the host's callback is off: the back key finds no taker.
    EXPECT_FALSE(handler->isEnabled());
    // With a screen below the top again, the host's callback turns itself on, and it is the only
    // enabled one the handler has.
    setStack({QStringLiteral("a"), QStringLiteral("c")});
    advance(300);
    EXPECT_TRUE(handler->isEnabled());
    scene.key(Qt::Key_Back);
    // The count runs on through the test: one from the drag and one from this key.
    EXPECT_EQ(backs(), 2);
    advance(144);
    EXPECT_GT(moving("c")->x(), 0); // leaving to the right: a pop
    advance(156);
    EXPECT_EQ(screen("c"), nullptr);
}

// A callback of a higher priority than the host's is asked first, whenever it was registered.
TEST_F(PlatformStackHostTest, AHigherPriorityCallbackRegisteredFirstStillTakesTheGesture)
{
    auto handler = std::make_shared<BackHandler>();
    int rootBacks = 0;
    // Registered before the host ever sees the handler, so the order of registration cannot be
    // what makes it win.
    handler->registerCallback(std::make_shared<BackCallback>([&] { ++rootBacks; }, true, BackCallback::PriorityMax));
    useBackHandler(handler);
    setStack({QStringLiteral("a"), QStringLiteral("b")});
    advance(300);
    dragFromTheEdge(320);
    advance(300);
    EXPECT_EQ(rootBacks, 1);
    EXPECT_EQ(backs(), 0);
    EXPECT_EQ(moving("b")->x(), 0);
}

struct ChangeCase {
    const char* name;
    QStringList before;
    QStringList after;
    StackChange change;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// stackChange() takes variants. The table relies on equal strings in two separately built lists
// counting as the same child.
QVariantList variants(const QStringList& list)
{
    QVariantList out;
    for (const QString& s : list) {
        out.append(s);
    }
    return out;
}

class StackChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StackChangeTest, MovesTheTopThisWay)
{
    EXPECT_EQ(tanvex::common::presentation::stackChange(variants(GetParam().before), variants(GetParam().after)),
              GetParam().change);
}

// Two rows mark the limits of the rule. Bringing `a` up from below is Forward, because the old top
// `b` is still in the stack and Back needs it to have left. Removing `a` from under `b` is None,
// as the top is the same. The names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, StackChangeTest,
    ::testing::Values(ChangeCase{"Push", {"a"}, {"a", "b"}, StackChange::Forward},
                      ChangeCase{"Pop", {"a", "b"}, {"a"}, StackChange::Back},
                      ChangeCase{"ReplaceTheOnlyScreen", {"splash"}, {"main"}, StackChange::Forward},
                      ChangeCase{"ReplaceTheTop", {"a", "b"}, {"a", "c"}, StackChange::Forward},
                      ChangeCase{"PopToTheBottom", {"a", "b", "c"}, {"a"}, StackChange::Back},
                      ChangeCase{"ClearAndPush", {"a", "b"}, {"c"}, StackChange::Forward},
                      ChangeCase{"BringABelowScreenToTheTop", {"a", "b"}, {"b", "a"}, StackChange::Forward},
                      ChangeCase{"TheTopStays", {"a", "b"}, {"b"}, StackChange::None},
                      ChangeCase{"FromEmpty", {}, {"a"}, StackChange::Snap},
                      ChangeCase{"ToEmpty", {"a"}, {}, StackChange::Snap},
                      ChangeCase{"EmptyStays", {}, {}, StackChange::None}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
