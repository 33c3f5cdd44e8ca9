/*
 * Covers the switch from its parts up to the live QML control. Colour tests check scheme defaults
 * and overrides, a table feeds horizontal deltas to SwitchDragTracker, and scene tests click,
 * press and drag a loaded CupertinoSwitch. The control only asks for a value: the fixture's scene
 * records each request in a list and leaves theme.on alone until a test sets it. Animations are
 * stepped with a virtual clock, and the last test counts haptic calls through a recording stub.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/cupertino/CupertinoHapticFeedback.h"
#include "common/presentation/cupertino/CupertinoSwitchColors.h"
#include "common/presentation/cupertino/CupertinoTheme.h"
#include "common/presentation/cupertino/SwitchDragTracker.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/CaseText.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QStyleHints>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace tanvex::common::cupertino;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

TEST(SwitchColorsTest, DefaultsForLightAndDarkSchemes)
{
    const auto light = CupertinoSwitchDefaults::colors(lightColorScheme());
    // The arguments are enabled, then checked.
    EXPECT_EQ(light.trackColor(true, true).rgba(), 0xFF34C759u);
    EXPECT_EQ(light.trackColor(true, false).rgba(), 0x547F7F7Fu); // #7F7F7F at alpha 0.33
    // Disabled but checked keeps the green and drops alpha to 0x54, 84 of 255 or about 0.33.
    EXPECT_EQ(light.trackColor(false, true).rgba(), 0x5434C759u);
    EXPECT_EQ(light.trackColor(false, false), light.trackColor(true, false));
    EXPECT_EQ(light.thumbColor(true).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(light.thumbColor(false), light.thumbColor(true));
    EXPECT_EQ(light.iconColor(true, true), lightColorScheme().opaqueSeparator);
    EXPECT_EQ(light.iconColor(false, false), lightColorScheme().opaqueSeparator);

    const auto dark = CupertinoSwitchDefaults::colors(darkColorScheme());
    EXPECT_EQ(dark.trackColor(true, true).rgba(), 0xFF30D158u);
    EXPECT_EQ(dark.iconColor(true, false), darkColorScheme().opaqueSeparator);
}

TEST(SwitchColorsTest, GivenColoursFeedTheDefaultsThatDependOnThem)
{
    // Fields left unset are filled in by colors(): the disabled checked track takes the given
    // checked colour at alpha 0x54, while the disabled unchecked track takes the given one as it
    // is, still opaque.
    SwitchColorArgs args;
    args.checkedTrackColor = QColor::fromRgba(0xFFFA3B1E);
    args.uncheckedTrackColor = QColor::fromRgba(0xFF545761);
    const auto c = CupertinoSwitchDefaults::colors(lightColorScheme(), args);
    EXPECT_EQ(c.trackColor(false, true).rgba(), 0x54FA3B1Eu);
    EXPECT_EQ(c.trackColor(false, false).rgba(), 0xFF545761u);
    // The QML route passes a map in which a colour may be a string or a QColor; both must give the
    // same result as the struct.
    const auto fromQml =
        CupertinoSwitchDefaults::colors(QVariantMap{{QStringLiteral("checkedTrackColor"), QStringLiteral("#fffa3b1e")},
                                                    {QStringLiteral("uncheckedTrackColor"),
                                                     QColor::fromRgba(0xFF545761)}},
                                        lightColorScheme());
    EXPECT_EQ(fromQml, c);
    EXPECT_EQ(CupertinoSwitchDefaults::DragSpan, 16.0);
}

// One drag: moves are successive deltas, not positions, and requests are the values expected in
// order.
struct DragCase {
    const char* name;
    bool checked;
    std::vector<double> moves;
    std::vector<bool> requests;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << (c.checked ? "on" : "off") << ", moves";
    for (const double move : c.moves)
        *os << " " << move;
}

class SwitchDragTest : public ::testing::TestWithParam<DragCase> {};

// Deltas add up from 0. From off, a sum above 16 asks for true and one below 0 for false; from on,
// a sum below -16 asks for false and one above 0 for true. Reaching the span exactly asks for
// nothing. Staying beyond it does not repeat the request, but coming back re-arms it: 17, -9, 9
// gives sums of 17, 8, 17 and two requests.
TEST_P(SwitchDragTest, RequestsOncePerCrossing)
{
    const auto& c = GetParam();
    SwitchDragTracker tracker;
    tracker.setDragSpan(16.0);
    std::vector<bool> seen;
    QObject::connect(&tracker, &SwitchDragTracker::requested, [&](bool v) { seen.push_back(v); });
    tracker.start(c.checked);
    for (double dx : c.moves) {
        tracker.moveBy(dx);
    }
    EXPECT_EQ(seen, c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SwitchDragTest,
    ::testing::Values(DragCase{"offUpToSpanRequestsNothing", false, {8, 8}, {}},
                      DragCase{"offPastSpanRequestsTrueOnce", false, {10, 7, 20, 30}, {true}},
                      DragCase{"offToTheLeftRequestsFalse", false, {-3}, {false}},
                      DragCase{"onToTheLeftPastSpanRequestsFalseOnce", true, {-10, -7, -30}, {false}},
                      DragCase{"onUpToSpanLeftRequestsNothing", true, {-16}, {}},
                      DragCase{"onToTheRightRequestsTrue", true, {1}, {true}},
                      DragCase{"pastBackAndPastAgainRequestsTwice", false, {17, -9, 9}, {true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes the place of the platform haptics and keeps the types in call order.
class RecordingHaptics : public HapticFeedback {
public:
    void performHapticFeedback(int type) override { performed.push_back(type); }
    std::vector<int> performed;
};

class SwitchSceneTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running with null items.
    void SetUp() override
    {
        ASSERT_TRUE(scene.load(R"(
            import QtQuick
            import Tanvex.Presentation.Cupertino
            CupertinoTheme {
                id: theme
                colorScheme: CupertinoTokens.lightColorScheme()
                property bool on: false
                property var requests: []
                CupertinoSwitch {
                    objectName: "switch"
                    width: 80; height: 50
                    checked: theme.on
                    onCheckedChange: (value) => theme.requests = theme.requests.concat([value])
                }
            }
        )")) << scene.errors().toStdString();
        sw = scene.find(QStringLiteral("switch"));
        ASSERT_NE(sw, nullptr);
        track = sw->findChild<QQuickItem*>(QStringLiteral("track"));
        thumb = sw->findChild<QQuickItem*>(QStringLiteral("thumb"));
        ASSERT_TRUE(track && thumb);
    }
    QVariantList requests() { return scene.root()->property("requests").toList(); }

    // Built before the scene and destroyed after it, so the scene's animations run on virtual time
    // from the start.
    tanvex::common::coroutines::ScopedVirtualClock clock;
    QmlTestScene scene{{120, 80}};
    QQuickItem* sw = nullptr;
    QQuickItem* track = nullptr;
    QQuickItem* thumb = nullptr;
};

TEST_F(SwitchSceneTest, ClickRequestsTheOtherValueButTheSwitchWaitsForItsOwner)
{
    scene.click(sw, {5, 5}); // anywhere in the larger area
    ASSERT_EQ(requests().size(), 1);
    EXPECT_TRUE(requests()[0].toBool());
    clock->advanceBy(300);
    // -1 is the off end and 1 the on end.
    EXPECT_DOUBLE_EQ(sw->property("thumbPosition").toDouble(), -1.0); // the owner ignored it
    scene.root()->setProperty("on", true);
    clock->advanceBy(300);
    EXPECT_DOUBLE_EQ(sw->property("thumbPosition").toDouble(), 1.0);
    scene.key(Qt::Key_Space);
}

TEST_F(SwitchSceneTest, DisabledSwitchIgnoresClicks)
{
    sw->setEnabled(false);
    scene.click(sw);
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(SwitchSceneTest, KeepsItsTrackCentredAtFullSizeInALargerArea)
{
    EXPECT_EQ(track->width(), 51);
    EXPECT_EQ(track->height(), 31);
    // centred (on whole pixels)
    const QPointF origin = track->mapToItem(sw, QPointF(0, 0));
    // (80 - 51) / 2 is 14.5 and (50 - 31) / 2 is 9.5; the tolerance accepts either neighbouring
    // whole pixel.
    EXPECT_NEAR(origin.x(), (80 - 51) / 2.0, 0.5);
    EXPECT_NEAR(origin.y(), (50 - 31) / 2.0, 0.5);
    EXPECT_EQ(thumb->height(), 27);
    EXPECT_EQ(thumb->width(), 27);
}

TEST_F(SwitchSceneTest, PressWidensTheThumbOver300Ms)
{
    scene.press(sw);
    // 144 ms is partway through; 156 more make 300, when the width reaches 27 * 1.25 = 33.75.
    clock->advanceBy(144);
    const double mid = thumb->width();
    EXPECT_GT(mid, 27.0);
    EXPECT_LT(mid, 33.75);
    clock->advanceBy(156);
    EXPECT_DOUBLE_EQ(thumb->width(), 27.0 * 1.25);
    scene.release(sw);
    clock->advanceBy(300);
    // the pointer still hovers the switch
    EXPECT_DOUBLE_EQ(thumb->width(), 27.0 * 1.25);
}

TEST_F(SwitchSceneTest, DragOfTheThumbPastItsSpanRequestsOnceAndNoClickFollows)
{
    const double slop = QGuiApplication::styleHints()->startDragDistance();
    const QPointF start = thumb->mapToItem(sw, QPointF(thumb->width() / 2, thumb->height() / 2));
    scene.press(sw, start);
    // Moves in small steps: the platform's start distance has to be passed before the drag counts,
    // and the remaining 30 leave well over the span of 16.
    for (double dx = 2; dx <= slop + 30; dx += 2) {
        scene.move(sw, start + QPointF(dx, 0));
    }
    scene.release(sw, start + QPointF(slop + 30, 0));
    // Exactly one request: the release must not add a click on top of the drag.
    ASSERT_EQ(requests().size(), 1);
    EXPECT_TRUE(requests()[0].toBool());
}

TEST_F(SwitchSceneTest, DragStartingBesideTheThumbIsNoDrag)
{
    const QPointF start(sw->width() / 2 + 18, sw->height() / 2); // on the track, right of the thumb
    scene.press(sw, start);
    // Ends at x = 40 + 18 - 30 = 28 of 80, so the release is still inside the switch.
    scene.move(sw, start + QPointF(-30, 0));
    scene.release(sw, start + QPointF(-30, 0));
    // no drag requests; the release inside still makes a click
    ASSERT_EQ(requests().size(), 1);
    EXPECT_TRUE(requests()[0].toBool());
}

TEST(SwitchHapticsTest, EveryChangeAfterTheFirstCompositionIsAnnounced)
{
    // Declared before the scene, which is given a plain pointer to it, so it is destroyed last.
    RecordingHaptics haptics;
    QmlTestScene scene({100, 60});
    // Has to be set before load, since the QML binds hapticFeedback to this name.
    scene.engine().rootContext()->setContextProperty(QStringLiteral("recordingHaptics"), &haptics);
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        CupertinoTheme {
            hapticFeedback: recordingHaptics
            property bool on: true
            CupertinoSwitch { checked: parent.on }
        }
    )")) << scene.errors().toStdString();
    EXPECT_TRUE(haptics.performed.empty());
    scene.root()->setProperty("on", false);
    scene.root()->setProperty("on", true);
    EXPECT_EQ(haptics.performed,
              (std::vector<int>{CupertinoHapticFeedback::ImpactLight, CupertinoHapticFeedback::ImpactLight}));
    EXPECT_EQ(CupertinoHapticFeedback::ImpactLight, 3001);
}

} // namespace
