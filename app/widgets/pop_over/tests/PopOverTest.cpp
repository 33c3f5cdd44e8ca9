/*
 * Tests the pop-over from the placement arithmetic up to whole QML scenes. The scene tests load a
 * container with a marked anchor, change properties or move a virtual clock, and then read back
 * the anchor bounds, the panel's geometry and the flags. Anchor bounds travel with a rendered
 * frame, so a grab comes between moving or marking an anchor and checking the result. The last
 * tests drive the e-mail container by setting its text and tapping a row.
 */
#include "app/widgets/pop_over/PopOverScope.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML modules are found by `import` only if their plugins are pulled in like
// this. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_PopOverPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;

// `at` is the expected top-left corner of a 50 x 30 panel.
struct PlacementCase {
    const char* name;
    AnchoringAngle angle;
    QPointF at;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, PutsThePanelAtTheCornerOfTheRoundedAnchor)
{
    // Edges 10.5, 20.4, 110.5, 60.5 round (half up) to 11, 20, 111, 61.
    const QRectF anchor(QPointF(10.5, 20.4), QPointF(110.5, 60.5));
    EXPECT_EQ(popOverPlacement(GetParam().angle, anchor, {50, 30}), GetParam().at);
}

// For topRight, x is 111 - 50 = 61 and y is 20 - 30 = -10; the negative y shows that the panel is
// not pushed back into the window.
INSTANTIATE_TEST_SUITE_P(Angles, Placement,
                         ::testing::Values(PlacementCase{"topLeft", AnchoringAngle::TopLeft, {11, -10}},
                                           PlacementCase{"topRight", AnchoringAngle::TopRight, {61, -10}},
                                           PlacementCase{"bottomLeft", AnchoringAngle::BottomLeft, {11, 61}},
                                           PlacementCase{"bottomRight", AnchoringAngle::BottomRight, {61, 61}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads a scene of 400 x 600 under a virtual clock, so animations advance only by what a test asks
// for.
class PopOverTest : public ::testing::Test {
protected:
    PopOverTest() { testing::useIdentity(false); }
    ~PopOverTest() override
    {
        // The scene goes first, while the clock still exists. No event loop runs here, so objects
        // given to deleteLater() are deleted by sending those events by hand.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // `body` lands inside the root Rectangle, so properties declared at its top level are
    // reachable through scene.root(). The grab renders a first frame, which lets an anchor report
    // its bounds before the test goes on.
    bool load(const QByteArray& body)
    {
        const bool ok = scene.load(QByteArray(R"(import QtQuick
            import Tanvex.App.Widgets.PopOver
            Rectangle { color: "black"
                )") + body + "\n}");
        EXPECT_TRUE(ok) << scene.errors().toStdString();
        (void)scene.grab();
        return ok;
    }
    QPointF panelAt() { return scene.find("popOverPanel")->position(); }

    // The order matters: the clock is built before the scene and destroyed after it, and `scene`
    // can be bound only once `holder` exists. After holder.reset() the reference must not be used.
    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 600));
    QmlTestScene& scene = *holder;
};

TEST_F(PopOverTest, ThePanelOpensUnderItsAnchorAndWithoutOneAtTheCorner)
{
    ASSERT_TRUE(load(R"(
        property alias shown: container.popoverVisible
        property alias marked: field.marked
        PopOverContainer { id: container; objectName: "container"; anchors.fill: parent; popoverVisible: true
            popoverContent: Component { Rectangle { width: 120; height: 80; color: "white" } }
            Rectangle { id: field; objectName: "field"; x: 40; y: 100; width: 200; height: 40; color: "gray"
                property bool marked: false
                PopOverScope.popoverAnchor: marked } })"));
    // Long enough for the opening animation to end, so the position read next is the settled one.
    clock->advanceBy(1000);
    (void)scene.grab();
    EXPECT_EQ(panelAt(), QPointF(0, 0)); // nothing marked: all-zero anchor
    // Marking only hooks the window's signals; the bounds arrive with the frame that the next grab
    // renders.
    scene.root()->setProperty("marked", true);
    (void)scene.grab();
    EXPECT_EQ(scene.find("container")->property("anchorBounds").toRectF(), QRectF(40, 100, 200, 40));
    EXPECT_EQ(panelAt(), QPointF(40, 140));
    EXPECT_EQ(scene.find("popOverPanel")->height(), 80);
    // The enum is passed as a plain int, the form PopOverHost::placement takes. The panel then
    // ends at the anchor's right edge, 40 + 200 = 240, and stands on its top edge at 100.
    scene.find("container")->setProperty("anchoringAngle", static_cast<int>(AnchoringAngle::TopRight));
    (void)scene.grab();
    EXPECT_EQ(panelAt(), QPointF(240 - 120, 100 - 80));
}

TEST_F(PopOverTest, ItGrowsDownFromItsTopAndShrinksBackBeforeItGoes)
{
    ASSERT_TRUE(load(R"(
        PopOverContainer { id: container; objectName: "container"; anchors.fill: parent; popoverVisible: false
            popoverContent: Component { Rectangle { objectName: "popContent"; width: 120; height: 80; color: "white" } } })"));
    auto* container = scene.find("container");
    EXPECT_FALSE(container->property("panelShown").toBool());
    container->setProperty("popoverVisible", true);
    // 48 ms lands inside the opening, hence the strict bounds on the height. `y` staying 0 is what
    // proves that the panel grows downwards and not from its middle.
    clock->advanceBy(48);
    auto* panel = scene.find("popOverPanel");
    EXPECT_GT(panel->height(), 0);
    EXPECT_LT(panel->height(), 80);
    EXPECT_GT(panel->opacity(), 0);
    EXPECT_EQ(panel->y(), 0);
    clock->advanceBy(1000);
    EXPECT_EQ(panel->height(), 80);
    container->setProperty("popoverVisible", false);
    clock->advanceBy(48);
    EXPECT_TRUE(container->property("panelShown").toBool()); // still there while it leaves
    clock->advanceBy(1000);
    EXPECT_FALSE(container->property("panelShown").toBool());
}

TEST_F(PopOverTest, AnAnchorScrolledOutOfViewReportsTheEmptyRectangle)
{
    ASSERT_TRUE(load(R"(
        PopOverContainer { id: container; objectName: "container"; anchors.fill: parent; popoverVisible: true
            popoverContent: Component { Rectangle { width: 120; height: 80 } }
            Flickable { objectName: "list"; width: 400; height: 200; contentHeight: 1000; clip: true
                Rectangle { y: 100; width: 200; height: 40; PopOverScope.popoverAnchor: true } } })"));
    EXPECT_EQ(scene.find("container")->property("anchorBounds").toRectF(), QRectF(0, 100, 200, 40));
    // The anchor now spans -20 to 20 in the window, and the clipping list cuts it to 0 to 20.
    scene.find("list")->setProperty("contentY", 120); // half of it above the view
    (void)scene.grab();
    EXPECT_EQ(scene.find("container")->property("anchorBounds").toRectF(), QRectF(0, 0, 200, 20));
    // At -400 to -360 nothing of the anchor is left. The empty rectangle is still reported, so the
    // host does not keep the bounds from before.
    scene.find("list")->setProperty("contentY", 500);
    (void)scene.grab();
    EXPECT_EQ(scene.find("container")->property("anchorBounds").toRectF(), QRectF());
}

// The aliases let a test type a text and withdraw the permission through the root. Each selected
// address is appended to `chosen`, so a second, unwanted signal would show as an extra entry.
const char* emailScene = R"(
    property var chosen: []
    property alias email: container.email
    property alias canShow: container.canShowSuggestions
    PopOverCNEmailContainer { id: container; objectName: "container"; anchors.fill: parent
        canShowSuggestions: true
        onSuggestionSelected: (address) => parent.chosen = parent.chosen.concat([address])
        Rectangle { y: 60; x: 0; width: 400; height: 44; color: "gray"; PopOverScope.popoverAnchor: true } })";

TEST_F(PopOverTest, TypingShowsCompletionsAndATapHandsBackTheWholeAddress)
{
    ASSERT_TRUE(load(emailScene));
    auto* container = scene.find("container");
    scene.root()->setProperty("email", "li");
    clock->advanceBy(1000);
    (void)scene.grab();
    EXPECT_TRUE(container->property("popoverVisible").toBool());
    auto* list = scene.find("suggestionsList");
    ASSERT_TRUE(list);
    // "li" has no "@" yet, so no domain is ruled out and all ten are offered.
    EXPECT_EQ(list->property("count").toInt(), 10);
    auto* card = scene.find("suggestionsCard");
    // The rows need 440 together, so the list is longer than its card and has to scroll.
    EXPECT_EQ(card->height(), 300); // ten rows of 44 dp, held at 300
    EXPECT_EQ(card->width(), 400 - 32);
    // The lower edge of the anchor: 60 + 44.
    EXPECT_EQ(scene.find("popOverPanel")->y(), 104);
    const QImage image = scene.grab();
    scene.save(image, "email_suggestions.png");
    QQuickItem* first = nullptr;
    // A list view creates items only around its visible part and returns null for other rows. Row
    // 0 is in view because the list has not been scrolled.
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
    ASSERT_TRUE(first);
    scene.click(first);
    EXPECT_EQ(scene.root()->property("chosen").toStringList(), QStringList({"li@qq.com"}));
}

TEST_F(PopOverTest, NoCompletionsOrNoPermissionShowsNoPanel)
{
    ASSERT_TRUE(load(emailScene));
    auto* container = scene.find("container");
    // `popoverVisible` is read without moving the clock: it tells whether the panel is wanted, not
    // how far its animation has come.
    for (const char* text : {"", "a b", ".abc", "abc@gmail.com"}) {
        scene.root()->setProperty("email", QString::fromLatin1(text));
        EXPECT_FALSE(container->property("popoverVisible").toBool()) << text;
    }
    // Shows first that "abc" does open the panel, so that its closing below can be due only to the
    // permission.
    scene.root()->setProperty("email", "abc");
    EXPECT_TRUE(container->property("popoverVisible").toBool());
    scene.root()->setProperty("canShow", false);
    EXPECT_FALSE(container->property("popoverVisible").toBool());
}

} // namespace
} // namespace tanvex::app
