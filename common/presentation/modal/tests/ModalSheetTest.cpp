/*
 * Tests the sheet as drawn and touched: a QML scene puts a ModalSheet over a red page, and the
 * tests click, drag and grab pixels while a virtual clock steps the animations. The page counts
 * its clicks and the closes, which shows where input went and how often a close was reported. A
 * small test of the drag speed tracker follows at the end. Events are processed after a request so
 * that bindings and layout settle before anything is measured.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/modal/DragVelocityTracker.h"
#include "common/presentation/modal/ModalSheetState.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/theme/AppColors.h"
#include "tests/support/CaseText.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML plugins have to be named in the program, or the linker may drop them and
// the scene's imports fail.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ModalPlugin)

using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::modal::DragVelocityTracker;
using tanvex::common::modal::ModalSheetState;
using tanvex::common::presentation::AppColors;
using tanvex::common::presentation::testing::pixelsDifferingFromBaseline;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// A red page under the sheet; the content is a `contentHeight` high block with a green square.
QByteArray sheetScene(int contentHeight)
{
    // The tests reach into the scene by its names: the counters are properties of the root, and
    // the state and the green square are found by objectName. The number spliced in is the
    // content's implicit height, from which the panel takes its own.
    return QByteArray(R"(import QtQuick
        import Tanvex.Presentation.Modal
        Item {
            id: root
            property int pageClicks: 0
            property int hides: 0
            Rectangle {
                anchors.fill: parent
                color: "#ff0000"
                MouseArea { anchors.fill: parent; onClicked: parent.parent.pageClicks++ }
            }
            ModalSheetState { id: sheetState; objectName: "sheetState"; onHidden: root.hides++ }
            ModalSheet {
                anchors.fill: parent
                sheetState: sheetState
                content: Component { Item { implicitHeight: )") +
           QByteArray::number(contentHeight) + R"(
                    Rectangle { objectName: "sheetBody"; anchors.centerIn: parent; width: 40; height: 40; color: "#00ff00" } } }
            }
        })";
}

class ModalSheetTest : public ::testing::Test {
protected:
    void load(QSize window, int contentHeight)
    {
        // Built here and not in the fixture's constructor because each test picks its own window
        // size.
        holder = std::make_unique<QmlTestScene>(window);
        ASSERT_TRUE(scene().load(sheetScene(contentHeight))) << scene().errors().toStdString();
        state = qobject_cast<ModalSheetState*>(scene().findObject("sheetState"));
        ASSERT_NE(state, nullptr);
    }
    void open()
    {
        state->requestShow();
        // Creates and lays out the panel, which supplies the height show() waits for; only then do
        // the 400 ms begin.
        scene().processEvents();
        clock->advanceBy(400);
        scene().processEvents();
        ASSERT_EQ(state->translation(), 0);
    }
    QmlTestScene& scene() { return *holder; }
    // Null while the sheet is hidden, so tests also use it to check that the panel is gone.
    QQuickItem* panel() { return scene().find("modalPanel"); }
    int count(const char* name) { return scene().root()->property(name).toInt(); }
    double scrim() { return scene().find("modalScrim")->opacity(); }
    void dragPanel(double dy, qint64 overMs, bool release)
    {
        QQuickItem* p = panel();
        // 30 below the panel's top edge, in the panel's own coordinates, as are the moves that
        // follow.
        const QPointF start(p->width() / 2, 30);
        scene().press(p, start);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            // Time passes before each move, so the positions are spaced evenly: 800 ms gives 100
            // ms a step, 32 ms gives 4 ms.
            clock->advanceBy(overMs / steps);
            // The panel slides with the finger, so the distance already covered is subtracted. For
            // 160 px the second step aims at 40; with the panel already 20 down, the local offset
            // is 20 again.
            scene().move(p, start + QPointF(0, dy * i / steps - (state->translation()))); // panel moves along
        }
        if (release) {
            // With the panel moved by the full distance, the starting point in its coordinates is
            // where the finger now is.
            scene().release(p, start);
        }
    }

    ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder;
    // Owned by the scene in `holder`.
    ModalSheetState* state = nullptr;
};

TEST_F(ModalSheetTest, AHiddenSheetDrawsNothingAndTakesNoInput)
{
    load({400, 800}, 300);
    EXPECT_EQ(scene().find("modalPanel"), nullptr);
    scene().click(scene().root(), {200, 100});
    // The hidden sheet covers the whole page, yet the click has to pass through it.
    EXPECT_EQ(count("pageClicks"), 1);
    EXPECT_EQ(scene().grab().pixelColor(200, 700), QColor("#ff0000"));
}

TEST_F(ModalSheetTest, ShowSlidesThePanelUpWhileTheScrimDarkens)
{
    load({400, 800}, 300);
    state->requestShow();
    scene().processEvents();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(state->height(), 320); // handle 20 + content
    // Stops part of the way; the 304 ms further down complete the 400.
    clock->advanceBy(96);
    const double t = state->translation();
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 320);
    // The scrim follows the translation: full strength 0.8 when open, falling in proportion to 0
    // when closed.
    EXPECT_NEAR(scrim(), 0.8 * (1 - t / 320), 1e-6);
    clock->advanceBy(304);
    EXPECT_EQ(state->translation(), 0);
    EXPECT_NEAR(scrim(), 0.8, 1e-6);
    const QImage image = scene().grab();
    // The panel's top is at 800 - 320 = 480, so the content spans 500 to 800 and the 40 px square
    // 630 to 670.
    EXPECT_EQ(image.pixelColor(200, 640), QColor("#00ff00")); // the content, centred in its block
    EXPECT_EQ(image.pixelColor(200, 490), AppColors::Default.bg4.toQColor()); // the handle 8 below the top
    // Near the left edge, away from handle and square, the sheet's own background shows.
    EXPECT_EQ(image.pixelColor(20, 700), AppColors::Default.bg2.toQColor());
}

struct SizeCase {
    const char* name;
    QSize window;
    double width;
    double maxHeight;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << "window " << c.window.width() << "x" << c.window.height();
}

class ModalSheetSizeTest : public ModalSheetTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ModalSheetSizeTest, PanelWidthAndHeightLimitFollowTheWindow)
{
    // Content far taller than any of the windows, so the panel's height is its limit and not its
    // content.
    load(GetParam().window, 5000);
    open();
    EXPECT_EQ(panel()->width(), GetParam().width);
    EXPECT_EQ(panel()->height(), GetParam().maxHeight);
    // The panel is centred: (1200 - 500) / 2 = 350 in the 1200 by 800 window.
    EXPECT_EQ(panel()->x(), (GetParam().window.width() - GetParam().width) / 2);
}

// The narrow window is filled across and leaves 56 px free at the top. The wide ones limit the
// height to three quarters, 600 of 800 and 750 of 1000, and with the same window width the panel's
// width differs too, so it depends on the window's height.
INSTANTIATE_TEST_SUITE_P(Windows, ModalSheetSizeTest,
                         ::testing::Values(SizeCase{"MacWindow", {400, 800}, 400, 744},
                                           SizeCase{"WideRaisedTo500", {1200, 800}, 500, 600},
                                           SizeCase{"Wide", {1200, 1000}, 600, 750}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalSheetTest, ATapAboveThePanelClosesItOnceAndReportsIt)
{
    load({400, 800}, 300);
    open();
    scene().click(scene().root(), {200, 100});
    // The tap is taken by the sheet and must not fall through to the page below.
    EXPECT_EQ(count("pageClicks"), 0);
    // Half of the closing slide, so the sheet is still there to take the second tap.
    clock->advanceBy(200);
    scene().click(scene().root(), {200, 100}); // while closing: ignored
    clock->advanceBy(400);
    scene().processEvents();
    EXPECT_EQ(count("hides"), 1);
    EXPECT_FALSE(state->visible());
    EXPECT_EQ(panel(), nullptr);
    scene().click(scene().root(), {200, 100});
    // One click in total: neither of the two earlier taps reached the page, and this one does
    // because the sheet is gone.
    EXPECT_EQ(count("pageClicks"), 1);
}

TEST_F(ModalSheetTest, OnAWideWindowTapsBesideThePanelDoNothing)
{
    load({1200, 800}, 300); // the panel spans 350 to 850
    open();
    // Both points are below the panel's top at 480 and outside its sides, where a tap is swallowed
    // without closing.
    scene().click(scene().root(), {100, 700});
    scene().click(scene().root(), {1100, 700});
    // Longer than the 400 ms slide, so a close started by mistake would have finished and be seen.
    clock->advanceBy(500);
    scene().processEvents();
    EXPECT_EQ(count("pageClicks"), 0);
    EXPECT_TRUE(state->visible());
    // What counts is the height of the tap: x = 100 is outside the panel's span, but y = 100 is
    // above its top.
    scene().click(scene().root(), {100, 100}); // above the panel, beside it
    clock->advanceBy(500);
    scene().processEvents();
    EXPECT_EQ(count("hides"), 1);
}

TEST_F(ModalSheetTest, HalfWayDownTheScrimIsAtHalf)
{
    load({400, 800}, 300);
    open();
    // 160 of 320 is a fraction of 0.5, so the scrim is at 0.8 * 0.5 = 0.4. Without a release
    // nothing settles and the sheet stays there for the picture.
    dragPanel(160, 800, false); // slow: held half-way
    EXPECT_NEAR(state->translation(), 160, 1);
    EXPECT_NEAR(scrim(), 0.4, 0.01);
    const QImage image = scene().grab();
    scene().save(image, "modal_half_open.png");
    // red page under bg1 at 0.4 above the panel; the panel's top is now at 480 + 160
    const QColor dimmed = image.pixelColor(200, 100);
    // 0.6 * 255 + 0.4 * 29 = 164.6, with 3 steps of tolerance for rounding and the drag's
    // position.
    EXPECT_NEAR(dimmed.red(), 0.6 * 255 + 0.4 * 0x1d, 3);
    EXPECT_EQ(image.pixelColor(200, 660), AppColors::Default.bg2.toQColor());
    // Up to 1600 pixels, half a percent of the picture, may differ from the stored image.
    EXPECT_LT(pixelsDifferingFromBaseline(image, "common/presentation/modal/tests/baselines/modal_half_open.png"),
              400 * 800 / 200);
}

struct ReleaseCase {
    const char* name;
    double dy;
    qint64 overMs;
    bool closes;
};

void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << "dy " << c.dy << " over " << c.overMs << " ms";
}

class ModalSheetReleaseTest : public ModalSheetTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ModalSheetReleaseTest, TheReleaseSettlesTheSheet)
{
    // The drag distances below are chosen around this limit.
    load({400, 800}, 300); // height 320: 60 % is 192
    open();
    dragPanel(GetParam().dy, GetParam().overMs, true);
    // Leaves time for the slide or the fling to end before the result is read.
    clock->advanceBy(1000);
    scene().processEvents();
    EXPECT_EQ(count("hides"), GetParam().closes ? 1 : 0);
    EXPECT_EQ(state->visible(), !GetParam().closes);
    if (!GetParam().closes) {
        EXPECT_EQ(state->translation(), 0);
        EXPECT_TRUE(state->canDrag());
    }
}

// 100 px in 800 ms is 125 px/s and short of 192, so the sheet returns. 220 px at 275 px/s is just
// as slow but past the limit. 100 px in 32 ms is 3125 px/s, above the 2000 of a fling, and closes
// although the distance is too short.
INSTANTIATE_TEST_SUITE_P(Releases, ModalSheetReleaseTest,
                         ::testing::Values(ReleaseCase{"SlowAndShortReturns", 100, 800, false},
                                           ReleaseCase{"SlowPastSixtyPercentCloses", 220, 800, true},
                                           ReleaseCase{"FastFlingCloses", 100, 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DragVelocityTrackerTest, SpeedOverTheLastTenthOfASecond)
{
    ScopedVirtualClock clock;
    DragVelocityTracker tracker;
    EXPECT_EQ(tracker.velocity(), 0);
    tracker.add(0);
    clock->advanceBy(200);
    tracker.add(10); // the first sample is older than the window
    // The next sample arrives at 250 ms and makes three, so the one from 0 ms is dropped and the
    // speed comes from 200 and 250 ms alone.
    clock->advanceBy(50);
    tracker.add(60);
    EXPECT_NEAR(tracker.velocity(), 1000.0, 1e-9); // 50 px in 50 ms
    // The newest sample is now 150 ms old, beyond the 100 ms window.
    clock->advanceBy(150);
    EXPECT_EQ(tracker.velocity(), 0); // held still before the release
}

} // namespace
