/*
 * Checks curves, timed animations and springs against independent calculations, on a virtual clock
 * that moves only when a test advances it. Frames come every 16 ms, so tests read values at
 * multiples of 16 or at the exact end of an animation. Curve and spring formulas are tested with
 * parameter tables, and the last test goes through a real QML engine.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/animation/AnimatedColor.h"
#include "common/presentation/animation/AnimatedNumber.h"
#include "common/presentation/animation/SpringColor.h"
#include "common/presentation/animation/SpringNumber.h"
#include "common/presentation/animation/TweenAnimation.h"
#include "tests/support/CaseText.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// With a static plugin, nothing else refers to its code; this import links it in so that the
// engine can resolve the module.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)

using namespace tanvex::common::animation;
using namespace tanvex::common::coroutines;

namespace {

// Point of the curve at parameter t (one coordinate), for checking the inverse solve.
double bezierAt(double t, double p1, double p2)
{
    const double u = 1.0 - t;
    // The end points are 0 and 1, so the first Bezier term vanishes and the last has no factor.
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The name becomes the suffix of the generated test, so it must be unique and a valid identifier
// part.
struct CurveCase {
    const char* name;
    CubicBezierEasing curve;
};

void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << "(" << c.curve.x1() << ", " << c.curve.y1() << ", " << c.curve.x2() << ", " << c.curve.y2() << ")";
}

class CubicBezierTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CubicBezierTest, FollowsTheCurveAndKeepsItsEnds)
{
    const auto& c = GetParam().curve;
    EXPECT_EQ(c.transform(0.0), 0.0);
    EXPECT_EQ(c.transform(1.0), 1.0);
    // Input outside 0 to 1 must give the end values, not an extrapolated curve.
    EXPECT_EQ(c.transform(-0.5), 0.0);
    EXPECT_EQ(c.transform(1.5), 1.0);
    for (double t = 0.05; t < 1.0; t += 0.05) {
        // x and y come from the same parameter t, so transform(x) must find that t again and
        // return its y.
        const double x = bezierAt(t, c.x1(), c.x2());
        EXPECT_NEAR(c.transform(x), bezierAt(t, c.y1(), c.y2()), 1e-6) << "t=" << t;
    }
}

// The last curve has y control points outside 0 to 1, while its x control points stay inside, so
// each x still has just one y.
INSTANTIATE_TEST_SUITE_P(Curves, CubicBezierTest,
                         ::testing::Values(CurveCase{"linear", LinearEasing},
                                           CurveCase{"fastOutSlowIn", FastOutSlowInEasing},
                                           CurveCase{"ios", CubicBezierEasing(0.2833, 0.99, 0.31833, 0.99)},
                                           CurveCase{"overshootingY", CubicBezierEasing(0.3, 1.6, 0.6, -0.4)}),
                         [](const auto& info) { return std::string(info.param.name); });

class TimedAnimationTest : public ::testing::Test {
protected:
    // Locals of a test body are destroyed before this member, so animated objects go away while
    // the virtual clock still exists.
    ScopedVirtualClock clock;
};

TEST_F(TimedAnimationTest, NumberStartsAtItsTargetThenEasesToEachNewTargetInTime)
{
    const Tween spec(300, FastOutSlowInEasing);
    AnimatedNumber n(-1.0, spec);
    EXPECT_EQ(n.value(), -1.0);
    EXPECT_FALSE(n.running());

    n.setTarget(1.0);
    EXPECT_TRUE(n.running());
    // Ten whole frames, so the last frame falls exactly on the moment being checked.
    clock->advanceBy(160);
    EXPECT_NEAR(n.value(), -1.0 + 2.0 * FastOutSlowInEasing.transform(160.0 / 300.0), 1e-9);
    // Eighteen frames reach 288 ms; ending at 300 takes a shortened frame of 12 ms. At 299 the
    // number must still be running.
    clock->advanceBy(139);
    EXPECT_TRUE(n.running());
    clock->advanceBy(1);
    EXPECT_EQ(n.value(), 1.0);
    EXPECT_FALSE(n.running());
}

TEST_F(TimedAnimationTest, RetargetingMidwayStartsFromTheCurrentValueWithTheWholeDuration)
{
    AnimatedNumber n(0.0, Tween(100, LinearEasing));
    n.setTarget(10.0);
    clock->advanceBy(48);
    const double midway = n.value();
    // Three frames are 48 of 100 ms, so the value is 10 * 0.48.
    EXPECT_NEAR(midway, 4.8, 1e-9);
    n.setTarget(0.0);
    clock->advanceBy(48); // frames come every 16 ms: this one is 48 ms into the new animation
    // The new run is 48% done, leaving 52% of the way from 4.8 to 0, about 2.5.
    EXPECT_NEAR(n.value(), midway * 0.52, 1e-9);
    clock->advanceBy(52);
    EXPECT_EQ(n.value(), 0.0);
}

TEST_F(TimedAnimationTest, DelayHoldsTheStartValue)
{
    AnimatedNumber n(0.0, Tween(100, LinearEasing, 50));
    n.setTarget(1.0);
    // 48 ms is the last whole frame inside the 50 ms delay; delay and duration end together at
    // 150.
    clock->advanceBy(48);
    EXPECT_EQ(n.value(), 0.0);
    clock->advanceBy(102);
    EXPECT_EQ(n.value(), 1.0);
}

TEST_F(TimedAnimationTest, ColorMovesAllChannelsTogether)
{
    AnimatedColor c;
    c.setSpec(Tween(200, LinearEasing));
    // The first target is taken at once, which gives the fade below a known start of opaque black.
    c.setTarget(QColor::fromRgba(0xFF000000));
    EXPECT_EQ(c.value(), QColor::fromRgba(0xFF000000));
    c.setTarget(QColor::fromRgba(0x00FFFFFF));
    clock->advanceBy(96);
    // 96 of 200 ms is 0.48, so alpha falls from 1 to 0.52 while red rises from 0 to 0.48. The
    // tolerance allows for rounding in QColor.
    EXPECT_NEAR(c.value().alphaF(), 0.52, 0.01);
    EXPECT_NEAR(c.value().redF(), 0.48, 0.01);
    clock->advanceBy(104);
    EXPECT_EQ(c.value(), QColor::fromRgba(0x00FFFFFF));
}

TEST_F(TimedAnimationTest, AnimateTweenEndsExactlyAtTheTargetAfterItsDuration)
{
    OwnedScope scope;
    std::vector<double> frames;
    bool done = false;
    scope->launch([&]() -> Task<void> {
        co_await animateTween(0.0, 1.0, Tween(100, LinearEasing), [&](double v) { frames.push_back(v); });
        done = true;
    });
    // The frame at 96 ms is followed by a wait of 4 ms, so at 99 the coroutine is still suspended.
    clock->advanceBy(99);
    EXPECT_FALSE(done);
    clock->advanceBy(1);
    ASSERT_TRUE(done);
    EXPECT_EQ(frames.back(), 1.0);
    EXPECT_EQ(frames.front(), 0.0);
    // Linear easing towards a larger value must never step back, including at the shortened last
    // frame.
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
}

TEST_F(TimedAnimationTest, CancelledTweenStopsWhereItIs)
{
    OwnedScope scope;
    double last = -1;
    auto job = scope->launch([&]() -> Task<void> {
        co_await animateTween(0.0, 1.0, Tween(100, LinearEasing), [&](double v) { last = v; });
    });
    clock->advanceBy(48);
    job.cancel();
    const double stopped = last;
    // Long enough for the tween to have reached 1.0 if the cancellation had not taken effect.
    clock->advanceBy(200);
    EXPECT_EQ(last, stopped);
    EXPECT_LT(stopped, 1.0);
}

// Reference motion by small fourth-order Runge-Kutta steps of x'' = -k x - 2 zeta sqrt(k) x'.
SpringState integrate(const Spring& s, double x, double v, double to, double seconds)
{
    const double k = s.stiffness();
    // With unit mass, this is the friction factor for the given damping ratio: 0.5 and 400 give
    // 20.
    const double c = 2.0 * s.dampingRatio() * std::sqrt(k);
    auto acc = [&](double px, double pv) { return -k * (px - to) - c * pv; };
    // The longest time tested, 0.3 s, gives steps of 15 microseconds, small enough to serve as a
    // reference for the tolerances used.
    const int steps = 20000;
    const double h = seconds / steps;
    for (int i = 0; i < steps; ++i) {
        // Each stage derives both slopes from one intermediate state. x and v must stay unchanged
        // until all four stages are done.
        const double k1x = v, k1v = acc(x, v);
        const double k2x = v + h / 2 * k1v, k2v = acc(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = acc(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = acc(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return {x, v};
}

struct SpringCase {
    const char* name;
    double dampingRatio;
    double stiffness;
    double velocity;
};

void PrintTo(const SpringCase& c, std::ostream* os)
{
    *os << "damping " << c.dampingRatio << ", stiffness " << c.stiffness << ", velocity " << c.velocity;
}

class SpringMotionTest : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SpringMotionTest, ClosedFormMatchesTheIntegratedMotion)
{
    const auto& p = GetParam();
    const Spring spec(p.dampingRatio, p.stiffness);
    // The times reach from just after release to well into the motion, so a wrong start condition
    // and a wrong decay both show up.
    for (double t : {0.01, 0.05, 0.12, 0.3}) {
        const auto exact = springStateAt(spec, 0.0, p.velocity, 1.0, t);
        const auto ref = integrate(spec, 0.0, p.velocity, 1.0, t);
        EXPECT_NEAR(exact.value, ref.value, 1e-6) << "t=" << t;
        // Velocity gets a looser tolerance than position.
        EXPECT_NEAR(exact.velocity, ref.velocity, 1e-4) << "t=" << t;
    }
}

// The cases reach all three damping branches of springStateAt. The critical one needs exactly 1.0,
// because the code compares for equality. Non-zero velocities in both directions test the release
// terms.
INSTANTIATE_TEST_SUITE_P(Springs, SpringMotionTest,
                         ::testing::Values(SpringCase{"bouncy", 0.5, 400, 0}, SpringCase{"critical", 1.0, 1500, 3},
                                           SpringCase{"overdamped", 1.8, 200, -2},
                                           SpringCase{"lowBouncyFast", 0.75, 10000, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedAnimationTest, CriticalSpringSettlesWithoutOvershootAndBouncySpringOvershoots)
{
    SpringNumber critical(0.0, Spring(1.0, 400));
    SpringNumber bouncy(0.0, Spring(0.3, 400));
    critical.setTarget(1.0);
    bouncy.setTarget(1.0);
    double maxCritical = 0;
    double maxBouncy = 0;
    // The limit of 200 frames, 3.2 s, turns a spring that never settles into a failed expectation
    // instead of an endless loop.
    for (int i = 0; i < 200 && (critical.running() || bouncy.running()); ++i) {
        clock->advanceBy(FrameTimer::FrameMs);
        maxCritical = std::max(maxCritical, critical.value());
        maxBouncy = std::max(maxBouncy, bouncy.value());
    }
    EXPECT_FALSE(critical.running());
    EXPECT_FALSE(bouncy.running());
    EXPECT_LE(maxCritical, 1.0);
    // With damping 0.3 the first peak lies about 37% past the target, so 1.2 is passed clearly
    // even when sampled only once per frame.
    EXPECT_GT(maxBouncy, 1.2);
    // Exact equality holds because the last frame snaps to the target instead of keeping the
    // computed value.
    EXPECT_EQ(critical.value(), 1.0);
    EXPECT_EQ(bouncy.velocity(), 0.0);
}

TEST_F(TimedAnimationTest, RetargetedSpringKeepsItsVelocity)
{
    SpringNumber s(0.0, Spring(1.0, 400));
    s.setTarget(1.0);
    clock->advanceBy(48);
    // After 48 ms the value is about 0.25 and the velocity about 7.4 per second.
    const double v = s.velocity();
    ASSERT_GT(v, 0.0);
    s.setTarget(0.0);
    clock->advanceBy(FrameTimer::FrameMs);
    // Still moving up for a moment: the released velocity carries on.
    EXPECT_GT(s.velocity(), -v);
    // One frame after turning back, the number has still risen, to about 0.32, and its velocity
    // has dropped to about 2.5.
    EXPECT_GT(s.value(), 0.0);
}

TEST_F(TimedAnimationTest, SpringColorSettlesOnEachChannelAndTurnsSmoothlyWhenRetargeted)
{
    SpringColor c;
    c.setSpec(Spring(1.0, 400));
    c.setTarget(QColor::fromRgba(0xFFFA3B1E)); // taken at once: the first target
    EXPECT_EQ(c.value(), QColor::fromRgba(0xFFFA3B1E));
    EXPECT_FALSE(c.running());

    const QColor disabled = QColor::fromRgba(0xFF66322C);
    c.setTarget(disabled);
    clock->advanceBy(48);
    const QColor midway = c.value();
    // Critically damped, so each channel lies between its ends on the way.
    EXPECT_LT(midway.red(), 0xFA);
    // Red has covered about a quarter of the way from 250 to 102 and stands near 213.
    EXPECT_GT(midway.red(), 0x66);
    EXPECT_LT(midway.green(), 0x3B);
    EXPECT_GT(midway.green(), 0x32);
    // Back towards the start before arriving: the red channel keeps falling for a moment.
    c.setTarget(QColor::fromRgba(0xFFFA3B1E));
    clock->advanceBy(FrameTimer::FrameMs);
    // The kept velocity carries red on to about 202 before it turns.
    EXPECT_LT(c.value().red(), midway.red());
    clock->advanceBy(2000);
    // Two seconds are enough for all channels to rest, and the final snap makes the colour exact.
    EXPECT_EQ(c.value(), QColor::fromRgba(0xFFFA3B1E));
    EXPECT_FALSE(c.running());
}

TEST_F(TimedAnimationTest, QmlNumberStartsAtItsFirstBoundTarget)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tanvex.Presentation.Animation
        QtObject {
            property bool on: true
            property AnimatedNumber n: AnimatedNumber { target: on ? 1 : -1; spec: Easings.tween(300, Easings.linear) }
        }
    )",
                      QUrl(QStringLiteral("qrc:/AnimatedNumberTest.qml")));
    // Creation runs classBegin, the bindings and componentComplete, so the first target is a jump.
    // The root is declared after the engine and is therefore destroyed before it.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* n = root->property("n").value<AnimatedNumber*>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value(), 1.0);
    EXPECT_EQ(n->spec().durationMs(), 300);
    // Re-evaluates the binding, which sets the target to -1; the component is complete now, so
    // this change animates.
    root->setProperty("on", false);
    clock->advanceBy(144);
    // Nine frames are 144 of 300 ms, or 0.48 of the distance of 2, which leaves 0.04.
    EXPECT_NEAR(n->value(), 1.0 - 2.0 * 0.48, 1e-9);
    clock->advanceBy(156);
    EXPECT_EQ(n->value(), -1.0);
}

} // namespace
