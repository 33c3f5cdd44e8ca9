/*
 * Checks the loading indicator and the switch by their pixels and by the properties they expose to
 * QML. `load` wraps a test's widgets in a black rectangle, and `drawn` reduces a grabbed image to
 * the box of what was painted there, which the tests compare with expected bounds. The clamping of
 * progress values is also tested on its own, without a scene.
 */
#include "app/widgets/WidgetValues.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;

TEST(LoadingIndicatorProgress, StaysWithinTheRangeTheKitAccepts)
{
    EXPECT_EQ(WidgetValues::clampedProgress(0.0), 0.0);
    EXPECT_EQ(WidgetValues::clampedProgress(0.25), 0.25);
    EXPECT_EQ(WidgetValues::clampedProgress(1.0), 1.0);
    EXPECT_EQ(WidgetValues::clampedProgress(1.7), 1.0);
    EXPECT_EQ(WidgetValues::clampedProgress(-0.3), 0.0);
    // NaN compares false with everything, so a plain min/max clamp could let it through; it has to
    // come out as 0.
    EXPECT_EQ(WidgetValues::clampedProgress(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(WidgetValues::clampedProgress(std::numeric_limits<double>::infinity()), 1.0);
}

class IndicatorAndSwitchTest : public ::testing::Test {
protected:
    IndicatorAndSwitchTest() { testing::useIdentity(false); }
    ~IndicatorAndSwitchTest() override
    {
        // Deletes the scene and runs its deferred deletions while the virtual clock, declared
        // before it, still exists.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool load(const QByteArray& body)
    {
        const bool ok = scene.load(QByteArray(R"(import QtQuick
            import Tanvex.App.Widgets as Widgets
            Rectangle { color: "black"
                )") + body + "\n}");
        EXPECT_TRUE(ok) << scene.errors().toStdString();
        return ok;
    }
    // The box of the white pixels inside `area`.
    static QRect drawn(const QImage& image, QRect area)
    {
        // Starts as a null rectangle; uniting that with a pixel gives the pixel, so an area with
        // nothing drawn stays empty. Pixels at (13, 20) and (30, 14) would give left 13, top 14,
        // right 30 and bottom 20.
        QRect box;
        // QRect's right() and bottom() are the last pixels inside, 43 for a 44-wide area at 0,
        // hence <=.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // Lightness runs from 0 to 255, so a limit of 60 also takes in dim, half-faded
                // parts.
                if (image.pixelColor(x, y).lightness() > 60) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    }

    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(200, 120));
    QmlTestScene& scene = *holder;
};

TEST_F(IndicatorAndSwitchTest, TheIndicatorDrawsInTheMiddle40PercentOfItsBox)
{
    ASSERT_TRUE(load(R"(Widgets.LoadingIndicator { objectName: "spinner"; width: 44; height: 44 }
        Widgets.LoadingIndicator { objectName: "empty"; x: 60; width: 44; height: 44; progress: 0 }
        Widgets.LoadingIndicator { objectName: "full"; x: 120; width: 44; height: 44; progress: 1 })"));
    EXPECT_EQ(scene.find("spinner")->width(), 44);
    const QImage image = scene.grab();
    scene.save(image, "loading_indicator.png");
    const QRect spinner = drawn(image, {0, 0, 44, 44});
    ASSERT_FALSE(spinner.isEmpty());
    // 40 percent of 44 is 17.6, which leaves 13.2 on each side. The drawing spans 13.2 to 30.8,
    // and these bounds are that span rounded outwards.
    EXPECT_GE(spinner.left(), 13);
    EXPECT_LE(spinner.right(), 31);
    EXPECT_GE(spinner.top(), 13);
    EXPECT_LE(spinner.bottom(), 31);
    EXPECT_FALSE(drawn(image, {120, 0, 44, 44}).isEmpty()); // a full circle of petals at 1
}

TEST_F(IndicatorAndSwitchTest, BadProgressDrawsAsTheNearestEnd)
{
    ASSERT_TRUE(load(R"(Widgets.LoadingIndicator { objectName: "nan"; width: 44; height: 44; progress: NaN }
        Widgets.LoadingIndicator { objectName: "over"; x: 60; width: 44; height: 44; progress: 3 })"));
    EXPECT_EQ(scene.find("nan")->property("shownProgress").toDouble(), 0.0);
    EXPECT_EQ(scene.find("over")->property("shownProgress").toDouble(), 1.0);
    for (const char* name : {"nan", "over"}) {
        auto* kit = scene.find(name)->findChild<QQuickItem*>("progressIndicator");
        ASSERT_TRUE(kit);
        // The inner item must have accepted the value it was handed, not just the wrapper.
        EXPECT_TRUE(kit->property("errorString").toString().isEmpty()) << name;
    }
    const QImage image = scene.grab();
    EXPECT_FALSE(drawn(image, {60, 0, 44, 44}).isEmpty());
}

TEST_F(IndicatorAndSwitchTest, TheSwitchShowsItsTrackColoursAndAsksForTheOtherValue)
{
    ASSERT_TRUE(load(R"(property var asked: []
        Widgets.Switch { objectName: "on"; checked: true; onCheckedChange: (v) => parent.asked = parent.asked.concat([v]) }
        Widgets.Switch { objectName: "off"; x: 100 })"));
    clock->advanceBy(1000);
    const QImage image = scene.grab();
    scene.save(image, "switch.png");
    EXPECT_EQ(image.pixelColor(8, 15), QColor(0x00, 0x96, 0x1C)); // the track's left end when on
    // The second switch sits at x = 100, so 43 counts from its own left edge.
    EXPECT_EQ(image.pixelColor(100 + 43, 15), QColor(0x2E, 0x30, 0x38)); // the right end when off
    EXPECT_EQ(image.pixelColor(100 + 15, 15), QColor(Qt::white)); // the thumb on the left
    // The click reports the wanted value, false, but leaves `checked` as it was, because the
    // handler records the request without applying it.
    scene.click(scene.find("on"));
    EXPECT_EQ(scene.root()->property("asked").toList(), QVariantList{QVariant(false)});
    EXPECT_TRUE(scene.find("on")->property("checked").toBool()); // the owner decides
}

} // namespace
} // namespace tanvex::app
