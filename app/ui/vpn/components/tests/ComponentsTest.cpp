/*
 * Tests the halo, the round flag and the message bubble. The halo and the bubble run on a virtual
 * clock that a test moves on by hand, mostly in frames of 16 ms, so values can be checked at known
 * times. The halo is used directly as an object, with a life cycle driven through a registry. The
 * bubble is loaded as QML into a scene and gets its content through the root's `value` property.
 */
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/components/HaloPulse.h"
#include "app/ui/vpn/components/RoundFlag.h"
#include "app/ui/vpn/model/VPNUIState.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/animation/SpringNumber.h"
#include "common/presentation/component/Lifecycle.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/lifecycle/AppLifecycle.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Vpn_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_BottomPanelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::vpn {
namespace {

using common::coroutines::ScopedVirtualClock;
using Bubble = VPNUIState::Bubble;

// --- the halo ---

class HaloPulseTest : public ::testing::Test {
protected:
    // The life cycle is attached before the registry is created and started, so that it follows
    // both steps and the halo begins in the foreground.
    HaloPulseTest()
    {
        lifecycle->provide(registry);
        registry->onCreate();
        registry->onStart();
        halo.setLifecycle(lifecycle);
    }
    // The lowest and highest opacity over `ms`, sampled every frame.
    std::pair<double, double> rangeOver(qint64 ms)
    {
        // Both start at the far end of the opacity range, so the first sample replaces them. The
        // value before the first advance is not sampled.
        double low = 1;
        double high = 0;
        for (qint64 t = 0; t < ms; t += 16) {
            clock->advanceBy(16);
            low = std::min(low, halo.value());
            high = std::max(high, halo.value());
        }
        return {low, high};
    }

    // Declared first, so the virtual time is in place before the halo exists and outlasts it.
    ScopedVirtualClock clock;
    std::shared_ptr<common::component::LifecycleRegistry> registry =
        std::make_shared<common::component::LifecycleRegistry>();
    std::shared_ptr<common::lifecycle::AppLifecycle> lifecycle = std::make_shared<common::lifecycle::AppLifecycle>();
    HaloPulse halo;
};

TEST_F(HaloPulseTest, RisesThenPulsesBetweenThePointThreeAndPointSevenWhileConnecting)
{
    EXPECT_EQ(halo.value(), 0);
    halo.setConnecting(true);
    // The rise: it never goes below where it was and reaches 0.7 before turning.
    double previous = 0;
    bool turned = false;
    double highest = 0;
    for (int t = 0; t < 1500 && !turned; t += 16) {
        clock->advanceBy(16);
        // The small margin keeps a rounding difference from passing for a turn; the loop ends at
        // the first real fall.
        turned = halo.value() < previous - 1e-9;
        highest = std::max(highest, halo.value());
        previous = halo.value();
    }
    EXPECT_TRUE(turned);
    EXPECT_NEAR(highest, 0.7, 0.01);
    // Sampled after the rise, so the low end is that of the pulse and not the 0 it started from.
    const auto [low, high] = rangeOver(6000);
    EXPECT_NEAR(low, 0.3, 0.02);
    EXPECT_NEAR(high, 0.7, 0.02);
}

TEST_F(HaloPulseTest, InTheBackgroundTheCycleEndsAtPointSevenAndWaits)
{
    halo.setConnecting(true);
    clock->advanceBy(1000);
    registry->onStop();
    rangeOver(3000); // the cycle under way ends
    // Lowest and highest value are both 0.7, which shows that the halo stands still rather than
    // passing through.
    const auto [low, high] = rangeOver(3000);
    EXPECT_NEAR(low, 0.7, 0.01);
    EXPECT_NEAR(high, 0.7, 0.01);
    registry->onStart();
    // The lowest value is back near 0.3, so the waiting pulse goes on by itself after the return
    // to the foreground.
    EXPECT_NEAR(rangeOver(3000).first, 0.3, 0.02);
}

TEST_F(HaloPulseTest, LeavingConnectingStopsThePulseAndFadesOutQuickly)
{
    halo.setConnecting(true);
    clock->advanceBy(1700);
    halo.setConnecting(false);
    clock->advanceBy(400); // stiffness 1500: well within half a second
    EXPECT_NEAR(halo.value(), 0, 0.01);
    // The highest value over two more seconds stays near 0: no pulse is left running behind the
    // fade.
    EXPECT_NEAR(rangeOver(2000).second, 0, 0.01);
}

// Every new value of the halo redraws the window: while connecting it changes a few times a
// second, not at every frame, and still passes through the middle of each leg.
TEST_F(HaloPulseTest, PulsesInAFewStepsASecondThroughTheMiddleOfEachLeg)
{
    int changes = 0;
    QObject::connect(&halo, &HaloPulse::valueChanged, [&] { ++changes; });
    halo.setConnecting(true);
    clock->advanceBy(1000);
    // Drops the changes of the rise and the first second, so that only the steady pulse is
    // counted.
    changes = 0;
    int legsThroughTheMiddle = 0;
    bool middle = false;
    for (qint64 t = 0; t < 10'000; t += 16) {
        clock->advanceBy(16);
        const double v = halo.value();
        // Remembers a value near 0.5, half way between 0.3 and 0.7, until the next end of a leg.
        middle = middle || (v > 0.45 && v < 0.55);
        // An exact comparison works because the last step of a leg sets the target itself.
        if (v == HaloPulse::Low || v == HaloPulse::High) {
            if (middle) {
                ++legsThroughTheMiddle;
            }
            middle = false;
        }
    }
    // Legs of about 0.4 s in two steps: some 50 changes in 10 s, where every frame made 600.
    EXPECT_GE(changes, 35);
    // 10'000 / 200 + 10 = 60 changes at most, far below one for each frame.
    EXPECT_LE(changes, 10'000 / HaloPulse::PulseStepMs + 10);
    // Ten seconds hold about 25 legs of 0.4 s; 20 leaves room for the ends.
    EXPECT_GE(legsThroughTheMiddle, 20);
}

// The steps keep the springs' rhythm: a cycle takes as long as that of a spring looked at every
// frame, which turns round as soon as it comes to rest.
TEST_F(HaloPulseTest, ACycleTakesAsLongAsThatOfASpringLookedAtEveryFrame)
{
    // The reference: a spring number between the same two values, turned round at rest.
    common::animation::SpringNumber reference(HaloPulse::High, HaloPulse::PulseSpring);
    // Each stop sets the other end as the target at once, so the reference swings for as long as
    // the clock moves.
    QObject::connect(&reference, &common::animation::SpringNumber::runningChanged, [&] {
        if (!reference.running()) {
            reference.setTarget(reference.target() == HaloPulse::High ? HaloPulse::Low : HaloPulse::High);
        }
    });
    reference.setTarget(HaloPulse::Low);
    // The halo first rises from 0 while the reference already falls from 0.7. The two are out of
    // phase, which is why their periods are compared and not their times.
    halo.setConnecting(true);
    // The times at which each reaches 0.3, over 8 s.
    std::vector<qint64> haloLows;
    std::vector<qint64> referenceLows;
    double lastHalo = halo.value();
    double lastReference = reference.value();
    for (qint64 t = 16; t <= 8000; t += 16) {
        clock->advanceBy(16);
        // Counts the arrival at 0.3 only, not the further samples while the value stays there.
        if (halo.value() == HaloPulse::Low && lastHalo != HaloPulse::Low) {
            haloLows.push_back(t);
        }
        if (reference.value() == HaloPulse::Low && lastReference != HaloPulse::Low) {
            referenceLows.push_back(t);
        }
        lastHalo = halo.value();
        lastReference = reference.value();
    }
    ASSERT_GE(haloLows.size(), 5U);
    ASSERT_GE(referenceLows.size(), 5U);
    const auto period = [](const std::vector<qint64>& times) {
        // n arrivals enclose n - 1 cycles: arrivals at 800, 1600 and 2400 give 1600 / 2 = 800. At
        // least two are needed, which the size checks ensure.
        return static_cast<double>(times.back() - times.front()) / static_cast<double>(times.size() - 1);
    };
    // Makes sure that the reference really swings at a slow pace before the halo is measured
    // against it.
    EXPECT_GT(period(referenceLows), 600);
    // The tolerance is one frame, the finest the sampling can tell.
    EXPECT_NEAR(period(haloLows), period(referenceLows), 16.0);
}

TEST_F(HaloPulseTest, TheFallToZeroStillMovesEveryFrame)
{
    halo.setConnecting(true);
    clock->advanceBy(1000);
    // At the end of a leg, at rest at 0.7.
    for (int t = 0; t < 2000 && halo.value() != HaloPulse::High; t += 16) {
        clock->advanceBy(16);
    }
    // The fall has to start at rest from the top; from a moving halo the first values could depend
    // on its speed.
    ASSERT_EQ(halo.value(), HaloPulse::High);
    halo.setConnecting(false);
    std::vector<double> seen;
    for (int frame = 0; frame < 8; ++frame) {
        clock->advanceBy(16);
        seen.push_back(halo.value());
    }
    // Eight frames, eight lower values on the way down (stiffness 1500: under 0.2 s in all).
    for (size_t i = 1; i < seen.size(); ++i) {
        // Strictly lower each time, so a frame without a new value fails.
        EXPECT_LT(seen[i], seen[i - 1]) << "frame " << i;
    }
    // After 8 * 16 = 128 ms the fall is still under way, so all eight values belong to the motion.
    EXPECT_GT(seen.back(), 0.0);
}

// --- the round flag ---

TEST(RoundFlagTest, KnowsWhetherTheLookupHasTheFlag)
{
    RoundFlag flag;
    flag.setCountryCode(QStringLiteral("DE"));
    EXPECT_TRUE(flag.hasFlag());
    // A code of the usual form without a flag and, below, a null string both count as having none.
    flag.setCountryCode(QStringLiteral("XX"));
    EXPECT_FALSE(flag.hasFlag());
    flag.setCountryCode(QString());
    EXPECT_FALSE(flag.hasFlag());
}

// --- the bubble ---

class BubbleTest : public ::testing::Test {
protected:
    BubbleTest()
    {
        // Identity, texts and image services are all set up before the scene is loaded, as the QML
        // may read them while it is created.
        app::testing::useIdentity(false);
        app::testing::useEnglishTexts(scene.engine());
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &scene.engine(), common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources),
                                                               nullptr, nullptr});
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.Ui.Vpn.Components
            Rectangle { color: "#FF1D1F28"; property var value: null
                Bubble { objectName: "bubble"; width: parent.width; bubble: parent.value } })"))
            << scene.errors().toStdString();
    }
    ~BubbleTest() override
    {
        // The scene is taken down while the virtual clock still exists, and objects that it left
        // to deleteLater are removed right after. `scene` refers into the holder and must not be
        // used from here on.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void show(const std::optional<Bubble>& bubble)
    {
        // No bubble is passed as an invalid QVariant, which QML sees as undefined.
        scene.root()->setProperty("value", bubble ? QVariant::fromValue(*bubble) : QVariant());
        // Longer than the cross fade of 300 ms, so the earlier content has faded out when the
        // picture is taken.
        clock->advanceBy(400);
        (void)scene.grab();
    }
    // The body of the bubble shown now (the newest content).
    QQuickItem* body()
    {
        const auto bodies = scene.root()->findChildren<QQuickItem*>(QStringLiteral("bubbleBody"));
        return bodies.isEmpty() ? nullptr : bodies.last();
    }

    ScopedVirtualClock clock;
    // Declared after the clock, so that the scene is built on virtual time, and before `scene`,
    // which is bound to what it points to.
    std::unique_ptr<common::presentation::testing::QmlTestScene> holder =
        std::make_unique<common::presentation::testing::QmlTestScene>(QSize(400, 140));
    common::presentation::testing::QmlTestScene& scene = *holder;
};

TEST_F(BubbleTest, KeepsItsHundredPointsAndSitsAtTheirBottomAboveItsTail)
{
    QQuickItem* bubble = scene.find(QStringLiteral("bubble"));
    EXPECT_EQ(bubble->height(), 100);
    show(Bubble(Bubble::Message{common::text::TextString{QStringLiteral("Hi")}}));
    EXPECT_EQ(bubble->height(), 100);
    ASSERT_NE(body(), nullptr);
    // The body's own coordinates say nothing about its place, so its box is mapped into the bubble
    // item.
    const QRectF b = body()->mapRectToItem(bubble, QRectF(0, 0, body()->width(), body()->height()));
    // The body ends at 93 of 100; the 7 below it are left for the tail.
    EXPECT_NEAR(b.bottom(), 100 - 7, 0.5);
    // At most 100 wide: centred (no inset).
    EXPECT_LE(b.width(), 100);
    // The scene is 400 wide, so its middle is at 200.
    EXPECT_NEAR(b.center().x(), 200, 0.5);
    // The height is kept with nothing to show, so what lies around the bubble does not jump.
    show(std::nullopt);
    EXPECT_EQ(bubble->height(), 100);
}

TEST_F(BubbleTest, AWideBodyGivesHalfItsExtraWidthAtItsEndAndALongTextWrapsAt260)
{
    show(Bubble(Bubble::Message{textData(AppString::main_message_state_error), Bubble::Message::Style::Error}));
    const QImage image = scene.grab();
    scene.save(image, QStringLiteral("bubble_error.png"));
    QQuickItem* bubble = scene.find(QStringLiteral("bubble"));
    const QRectF b = body()->mapRectToItem(bubble, QRectF(0, 0, body()->width(), body()->height()));
    EXPECT_EQ(b.width(), 260);
    // A body 260 wide has an end inset of 80: its box (340) is centred, the body at the box's start.
    EXPECT_NEAR(b.left(), (400 - 340) / 2.0, 0.5);
    // Taken close to the left edge and 20 below the top, clear of the corner.
    EXPECT_EQ(image.pixelColor(b.toRect().topLeft() + QPoint(6, 20)), QColor(0x94, 0x13, 0x00));
}

TEST_F(BubbleTest, ANewBubbleCrossFadesInOverThreeHundredMilliseconds)
{
    show(Bubble(Bubble::Message{common::text::TextString{QStringLiteral("One")}}));
    scene.root()->setProperty("value", QVariant::fromValue(
                                           Bubble(Bubble::Message{common::text::TextString{QStringLiteral("Two")}})));
    // One frame into the fade, when the old body has not gone yet and the new one is already
    // there.
    clock->advanceBy(16);
    (void)scene.grab();
    EXPECT_EQ(scene.root()->findChildren<QQuickItem*>(QStringLiteral("bubbleBody")).size(), 2); // both drawn
    clock->advanceBy(400);
    (void)scene.grab();
    scene.processEvents();
    // A body removed with deleteLater is still found as a child until its deferred delete is
    // delivered, so that is done before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(scene.root()->findChildren<QQuickItem*>(QStringLiteral("bubbleBody")).size(), 1);
}

} // namespace
} // namespace tanvex::app::ui::vpn
