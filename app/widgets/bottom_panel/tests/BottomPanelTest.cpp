/*
 * Drives a real QML scene with a panel in a 400 by 600 window and checks what is drawn and how the
 * sheet reacts to the pointer. Pointer events go in through the scene, the panel turns them into
 * sheet movements, and the tests read the result from the sheet's offset and state, from item
 * geometry or from grabbed pixels. Time is virtual: settle lets started work run, and advancing
 * the clock plays the animations.
 */
#include "app/widgets/bottom_panel/BottomSheetState.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML plugin has to be imported by name, or the scene's import of the module
// finds no types.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_BottomPanelPlugin)

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;
using State = BottomSheetState::State;

class BottomPanelTest : public ::testing::Test {
protected:
    BottomPanelTest()
    {
        // The sizes here feed the numbers in the tests: a header of 60, content of 200 and a
        // button 100 by 40 inside the content. Clicks are counted on the root, so a test can tell
        // a click from a drag.
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.App.Widgets.BottomPanel
            Rectangle { color: "black"
                property int buttonClicks: 0
                property alias sheet: sheet
                BottomSheetState { id: sheet }
                BottomPanel { objectName: "panel"; anchors.bottom: parent.bottom; width: parent.width
                    sheetState: sheet; peekHeight: 60; backgroundColor: "#2E3038"
                    header: [ Rectangle { objectName: "header"; width: 400; height: 60; color: "#FA3B1E" } ]
                    Rectangle { objectName: "content"; width: 300; height: 200; color: "white"
                        MouseArea { objectName: "button"; x: 100; y: 50; width: 100; height: 40
                            onClicked: parent.parent.parent.parent.parent.parent.buttonClicks++ } } } })"))
            << scene.errors().toStdString();
        sheet = scene.root()->property("sheet").value<BottomSheetState*>();
        panel = scene.find("panel");
    }
    ~BottomPanelTest() override
    {
        // The scene goes first, while the virtual clock still exists. Objects it handed to
        // deleteLater are then deleted here, since no event loop runs after the test to do it.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void settle() { common::coroutines::settle(*clock); }
    // The panel's top edge as drawn.
    double shownTop() { return panel->mapToScene({0, 0}).y(); }

    common::coroutines::ScopedVirtualClock clock;
    // Declared before the reference to its content and after the clock, because members are built
    // in this order and destroyed in reverse.
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 600));
    QmlTestScene& scene = *holder;
    BottomSheetState* sheet = nullptr;
    QQuickItem* panel = nullptr;
};

TEST_F(BottomPanelTest, ClosedItShowsExactlyTheHeaderAndTheHiddenBodyIsTransparent)
{
    ASSERT_TRUE(sheet && panel);
    // Header 60, content 200 and a filler of 48 give 308. The filler does not count towards the
    // limit, which is the content's 200.
    EXPECT_EQ(panel->height(), 60 + 200 + 48);
    EXPECT_EQ(sheet->heightLimit(), 200);
    EXPECT_EQ(shownTop(), 600 - 60);
    EXPECT_EQ(scene.find("bottomPanelContent")->opacity(), 0);
    const QImage image = scene.grab();
    // The closed panel begins at 540, so y 570 is in the header and y 530 is the root's black
    // above it.
    EXPECT_EQ(image.pixelColor(200, 570), QColor(0xFA, 0x3B, 0x1E));
    EXPECT_EQ(image.pixelColor(200, 530), QColor(Qt::black));
}

TEST_F(BottomPanelTest, FullyOpenItLeavesTheFillerBelowTheBottomEdge)
{
    sheet->requestSnapTo(State::Expanded);
    settle();
    EXPECT_EQ(sheet->offset(), 200);
    // 600 - 308 + 48 = 340, so the header covers 340 to 400 and the pixel read below, at y 460,
    // lies in the white content.
    EXPECT_EQ(shownTop(), 600 - 308 + 48);
    EXPECT_EQ(scene.find("bottomPanelContent")->opacity(), 1);
    const QImage image = scene.grab();
    scene.save(image, "bottom_panel_open.png");
    EXPECT_EQ(image.pixelColor(200, 300 + 60 + 100), QColor(Qt::white));
}

TEST_F(BottomPanelTest, ADragUpMovesByAllButTheFirstMovementAndStaysWithinTheLimit)
{
    // Positions in the window (the panel moves under the pointer).
    QQuickItem* window = scene.root();
    scene.press(window, {200, 570}); // on the header
    EXPECT_EQ(sheet->state(), State::Scrolling);
    EXPECT_TRUE(sheet->isScrollInProgress());
    scene.move(window, {200, 560}); // the first movement: left alone
    // Ten movements of 10, the first from 560 to 550, add up to an offset of 100. The step from
    // 570 to 560 is missing from the sum.
    for (int y = 550; y >= 460; y -= 10) {
        clock->advanceBy(8);
        scene.move(window, {200, static_cast<double>(y)});
    }
    settle();
    EXPECT_EQ(sheet->offset(), 100);
    // From 460 to 200 is another 260, which would make 360; the offset stops at the limit of 200.
    for (int y = 440; y >= 200; y -= 20) {
        clock->advanceBy(8);
        scene.move(window, {200, static_cast<double>(y)});
    }
    settle();
    EXPECT_EQ(sheet->offset(), 200);
    scene.release(window, {200, 200});
    settle();
    EXPECT_FALSE(sheet->isScrollInProgress());
    clock->advanceBy(3000);
    EXPECT_EQ(sheet->state(), State::Expanded);
}

TEST_F(BottomPanelTest, ATapSettlesByPositionAndAButtonInsideStillStartsTheGesture)
{
    // A press and release without movement still runs the whole gesture. At offset 0 the sheet is
    // not more than half open, so it settles shut.
    scene.click(scene.find("header"));
    settle();
    EXPECT_EQ(sheet->state(), State::Closed);
    EXPECT_FALSE(sheet->isScrollInProgress());

    sheet->requestSnapTo(State::Expanded);
    settle();
    auto* button = scene.find("button");
    scene.press(button);
    EXPECT_EQ(sheet->state(), State::Scrolling); // the panel saw the press too
    scene.release(button);
    settle();
    EXPECT_EQ(scene.root()->property("buttonClicks").toInt(), 1); // a tap is still the button's click
    clock->advanceBy(3000);
    EXPECT_EQ(sheet->state(), State::Expanded); // more than half open: settles open
    EXPECT_EQ(sheet->offset(), 200);
}

TEST_F(BottomPanelTest, ADragThatStartsOnAButtonIsNoClick)
{
    sheet->requestSnapTo(State::Expanded);
    settle();
    auto* button = scene.find("button");
    // Taken once in root coordinates, because the button moves with the panel during the drag.
    const QPointF start = button->mapToItem(scene.root(), {50, 20});
    scene.press(scene.root(), start);
    scene.move(scene.root(), start + QPointF(0, 5)); // left alone
    // The two counted steps are 35 and 40, so the offset goes from 200 to 125, still more than
    // half. With the panel 75 lower, the pointer is at 25 within the button's height of 40, so a
    // release there would click if the panel had not taken the grab.
    scene.move(scene.root(), start + QPointF(0, 40));
    scene.move(scene.root(), start + QPointF(0, 80));
    scene.release(scene.root(), start + QPointF(0, 80));
    settle();
    EXPECT_EQ(scene.root()->property("buttonClicks").toInt(), 0);
    clock->advanceBy(3000);
    EXPECT_EQ(sheet->offset(), 200); // 75 down of 200: settles open again
}

} // namespace
} // namespace tanvex::app
