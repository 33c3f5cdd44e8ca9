/*
 * Drives the TvFocus attached properties through a real window: QML scenes are loaded under a TV
 * or desktop identity, key events are sent to the window, and the tests look at which item has the
 * focus, what was consumed and how far a list scrolled. A virtual clock stands in for time, so the
 * 80 ms scroll delay can be checked to the millisecond. The desktop runs use like scenes to show
 * that the identity alone switches the behaviour off.
 */
#include "app/layout/TvFocus.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;

class TvFocusTest : public ::testing::Test {
protected:
    ~TvFocusTest() override
    {
        // The scene must be gone before the clock it ran under; the posted deferred deletes are
        // then carried out so that none outlives the test.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool load(bool tv, const QByteArray& body)
    {
        // Must precede the load: isTv is a CONSTANT property, so bindings would not notice a later
        // change of identity.
        testing::useIdentity(tv);
        const bool ok = scene.load(QByteArray(R"(import QtQuick
            import Tanvex.App.Layout
            import Tanvex.Presentation.Navigation
            Item { )") + body + "\n}");
        EXPECT_TRUE(ok) << scene.errors().toStdString();
        // Lets pending coroutine work finish, so that focus changes started by loading have
        // happened before the test looks.
        settle();
        return ok;
    }
    void settle() { common::coroutines::settle(*clock); }
    // Sends a key to the window; true when something took it.
    bool send(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        // A new event starts out accepted, so without this an untouched key would count as
        // consumed.
        event.setAccepted(false);
        QCoreApplication::sendEvent(&scene.window(), &event);
        return event.isAccepted();
    }
    QQuickItem* focused() { return scene.window().activeFocusItem(); }

    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(200, 200));
    QmlTestScene& scene = *holder;
};

// The focused item counts the keys that reach it, so a consumed key is one it never sees.
const char* confirmScene = R"(
    property int confirms: 0
    property int seen: 0
    property alias confirmEnabled: target.confirmEnabled
    Item { id: target; objectName: "target"; focus: true; width: 50; height: 50
        property bool confirmEnabled: true
        TvFocus.tvOnConfirm: confirmEnabled
        TvFocus.onConfirmed: parent.confirms++
        Keys.onPressed: (event) => parent.seen++
        Keys.onReleased: (event) => parent.seen++ })";

TEST_F(TvFocusTest, OnATvEnterIsConsumedAndConfirmsOnceOnTheRelease)
{
    ASSERT_TRUE(load(true, confirmScene));
    QQuickItem* root = scene.root();
    ASSERT_EQ(focused(), scene.find("target"));
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Return));
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Return, true)); // held: repeated presses and releases
    EXPECT_TRUE(send(QEvent::KeyRelease, Qt::Key_Return, true));
    // The auto-repeated release was consumed too, yet it must not confirm, or holding the key
    // would submit repeatedly.
    EXPECT_EQ(root->property("confirms").toInt(), 0);
    EXPECT_TRUE(send(QEvent::KeyRelease, Qt::Key_Return));
    EXPECT_EQ(root->property("confirms").toInt(), 1);
    // Enter and Select confirm once each, taking the count from 1 to 3, while the item itself has
    // still seen no key.
    for (int key : {Qt::Key_Enter, Qt::Key_Select}) {
        EXPECT_TRUE(send(QEvent::KeyPress, key));
        EXPECT_TRUE(send(QEvent::KeyRelease, key));
    }
    EXPECT_EQ(root->property("confirms").toInt(), 3);
    EXPECT_EQ(root->property("seen").toInt(), 0);
    send(QEvent::KeyPress, Qt::Key_Space); // other keys go on
    EXPECT_EQ(root->property("seen").toInt(), 1);

    // With the property off, Return reaches the item again: its press and release add 2 to the 1
    // from Space, and the confirms stay at 3.
    root->setProperty("confirmEnabled", false);
    send(QEvent::KeyPress, Qt::Key_Return);
    send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(root->property("confirms").toInt(), 3);
    EXPECT_EQ(root->property("seen").toInt(), 3);
}

TEST_F(TvFocusTest, OnTheDesktopNothingIsConsumed)
{
    ASSERT_TRUE(load(false, confirmScene));
    send(QEvent::KeyPress, Qt::Key_Return);
    send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(scene.root()->property("confirms").toInt(), 0);
    // Both the press and the release got through to the item.
    EXPECT_EQ(scene.root()->property("seen").toInt(), 2);
    EXPECT_FALSE(scene.find("target")->property("isTv").toBool());
}

TEST_F(TvFocusTest, ArrowsMoveTheFocusOnlyWhereADirectionIsNamed)
{
    ASSERT_TRUE(load(true, R"(
        Item { id: a; objectName: "a"; focus: true; width: 50; height: 50
            TvFocus.tvFocusOrder: true; TvFocus.right: b }
        Item { id: b; objectName: "b"; x: 60; width: 50; height: 50
            TvFocus.tvFocusOrder: true; TvFocus.left: a
            Keys.onReleased: (event) => { event.accepted = false } })"));
    ASSERT_EQ(focused(), scene.find("a"));
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_Left)); // no left of a
    EXPECT_EQ(focused(), scene.find("a"));
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Right));
    EXPECT_EQ(focused(), scene.find("b"));
    EXPECT_FALSE(send(QEvent::KeyRelease, Qt::Key_Right)); // releases go on
    // b names directions but does not set tvOnConfirm, so Return is left alone.
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_Return));
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Left));
    EXPECT_EQ(focused(), scene.find("a"));
}

TEST_F(TvFocusTest, InitialFocusWaitsWhileAPopUpCoversTheScreen)
{
    ASSERT_TRUE(load(true, R"(
        property alias covered: stack.covered
        Item { objectName: "other"; focus: true }
        PopUpCoveredStack { id: stack; objectName: "stack"; anchors.fill: parent; covered: true
            Item { objectName: "first"; width: 50; height: 50; TvFocus.tvInitialFocus: true } })"));
    EXPECT_TRUE(scene.find("stack")->property("tvFocusBlocked").toBool());
    EXPECT_EQ(focused(), scene.find("other"));
    // No one asks for the focus again here: the end of the covering alone must make the waiting
    // item take it from the one that holds it.
    scene.root()->setProperty("covered", false);
    settle();
    EXPECT_FALSE(scene.find("stack")->property("tvFocusBlocked").toBool());
    EXPECT_EQ(focused(), scene.find("first"));
}

TEST_F(TvFocusTest, TheDesktopNeverBlocksOrTakesTheInitialFocus)
{
    ASSERT_TRUE(load(false, R"(
        Item { objectName: "other"; focus: true }
        PopUpCoveredStack { objectName: "stack"; anchors.fill: parent; covered: true
            Item { objectName: "first"; width: 50; height: 50; TvFocus.tvInitialFocus: true } })"));
    // The stack is covered but does not report itself blocked, so it is not blocking that keeps
    // the focus on the other item.
    EXPECT_FALSE(scene.find("stack")->property("tvFocusBlocked").toBool());
    EXPECT_EQ(focused(), scene.find("other"));
}

// The far item spans 300 to 340 in a view 100 high, so it starts out of sight and the smallest
// scroll that shows it whole is 340 - 100 = 240.
const char* scrollScene = R"(
    Item { objectName: "top"; focus: true; width: 10; height: 10 }
    Flickable { objectName: "list"; y: 20; width: 200; height: 100; contentHeight: 400
        Item { objectName: "far"; y: 300; width: 200; height: 40; TvFocus.tvBringIntoViewOnFocus: true } })";

TEST_F(TvFocusTest, AnItemThatKeepsTheFocusIsBroughtIntoView80MsLater)
{
    ASSERT_TRUE(load(true, scrollScene));
    auto* list = scene.find("list");
    scene.find("far")->forceActiveFocus();
    // One step short of the delay, then the last millisecond, which pins it at exactly 80.
    clock->advanceBy(79);
    EXPECT_EQ(list->property("contentY").toDouble(), 0);
    clock->advanceBy(1);
    EXPECT_EQ(list->property("contentY").toDouble(), 240); // its bottom at the view's bottom
}

TEST_F(TvFocusTest, FocusLostWithin80MsScrollsNothing)
{
    ASSERT_TRUE(load(true, scrollScene));
    auto* list = scene.find("list");
    scene.find("far")->forceActiveFocus();
    clock->advanceBy(40);
    scene.find("top")->forceActiveFocus();
    // Runs well past the 80 ms mark, at which a scroll that was not cancelled would have shown up.
    clock->advanceBy(200);
    EXPECT_EQ(list->property("contentY").toDouble(), 0);
}

} // namespace
} // namespace tanvex::app
