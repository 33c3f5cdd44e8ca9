/*
 * Moves the halo's opacity along springs in coroutines, with one job at a time. setConnecting and
 * setLifecycle end in restart, which cancels the running job and launches either the endless pulse
 * or a single fade to 0. Both rest on moveTo, which gets its wake-up frames from stepFrames and
 * writes each value through setState. The value and speed kept in m_state are where the next
 * motion begins.
 */
#include "app/ui/vpn/components/HaloPulse.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/di/Registry.h"
#include "common/presentation/lifecycle/AppLifecycle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tanvex::app::ui::vpn {

namespace co = common::coroutines;
using common::animation::FrameTimer;
using common::animation::Spring;
using common::animation::SpringState;

HaloPulse::HaloPulse(QObject* parent) : QObject(parent)
{
    try {
        m_lifecycle = common::app::koin().get<common::lifecycle::AppLifecycle>();
    } catch (const std::exception&) {
        // No registry (previews, tests): always in the foreground.
    }
}

HaloPulse::~HaloPulse()
{
    // The coroutines write to this object's members, so none may resume once it is gone.
    m_job.cancel();
}

void HaloPulse::setConnecting(bool connecting)
{
    // Setting the same value again must not restart a running pulse, which would begin with the
    // rise once more.
    if (m_connecting == connecting) {
        return;
    }
    m_connecting = connecting;
    Q_EMIT connectingChanged();
    restart();
}

void HaloPulse::setLifecycle(std::shared_ptr<const common::lifecycle::AppLifecycle> lifecycle)
{
    // A waiting pulse holds on to the former life cycle, so the motion is started anew with this
    // one.
    m_lifecycle = std::move(lifecycle);
    restart();
}

void HaloPulse::restart()
{
    m_job.cancel();
    if (m_connecting) {
        m_job = m_scope->launch(pulse());
    } else {
        m_job = m_scope->launch(moveTo(0.0, FadeSpring, FrameTimer::FrameMs));
    }
}

void HaloPulse::setState(SpringState state)
{
    // The speed is stored in any case, but the signal, and with it a redraw, comes only with a new
    // value.
    const bool moved = state.value != m_state.value;
    m_state = state;
    if (moved) {
        Q_EMIT valueChanged();
    }
}

qint64 HaloPulse::restingMs(const Spring& spec, const SpringState& from, double to)
{
    constexpr qint64 longest = 10'000;
    // Starts at the first frame and not at 0, so the result is at least one frame long and
    // stepFrames never returns an empty list.
    for (qint64 ms = FrameTimer::FrameMs; ms < longest; ms += FrameTimer::FrameMs) {
        if (common::animation::springIsAtRest(spec,
                                              common::animation::springStateAt(spec, from.value, from.velocity, to,
                                                                               static_cast<double>(ms) / 1000.0),
                                              to)) {
            return ms;
        }
    }
    return longest;
}

std::vector<qint64> HaloPulse::stepFrames(const Spring& spec, const SpringState& from, double to, qint64 stepMs)
{
    const qint64 frames = restingMs(spec, from, to) / FrameTimer::FrameMs;
    // With frames of 16 ms a step of 200 ms is 12 frames; a step shorter than a frame counts as
    // one.
    const qint64 framesPerStep = std::max<qint64>(1, stepMs / FrameTimer::FrameMs);
    const double way = to - from.value;
    std::vector<qint64> out;
    if (framesPerStep == 1) {
        for (qint64 frame = 1; frame <= frames; ++frame) {
            out.push_back(frame);
        }
        return out;
    }
    // Below, the way is a divisor, so a motion that ends where it began is handled here.
    if (std::abs(way) < 1e-9) {
        // Released at its target with some speed: it comes back there.
        return {frames};
    }
    // Step i of n at the first frame that has covered i / n of the way, the last one at rest.
    const qint64 steps =
        std::max<qint64>(1, std::llround(static_cast<double>(frames) / static_cast<double>(framesPerStep)));
    // Kept across the steps, so the frames only ascend. For example, a motion of 25 frames at 12 a
    // step has round(25 / 12) = 2 steps: the frame that passes one half, then frame 25.
    qint64 frame = 1;
    for (qint64 step = 1; step < steps; ++step) {
        const double share = static_cast<double>(step) / static_cast<double>(steps);
        for (; frame < frames; ++frame) {
            const double at =
                common::animation::springStateAt(spec, from.value, from.velocity, to,
                                                 static_cast<double>(frame * FrameTimer::FrameMs) / 1000.0)
                    .value;
            // Dividing by the signed way serves both directions: from 0.7 to 0.3, a value of 0.5
            // gives -0.2 / -0.4 = 0.5.
            if ((at - from.value) / way >= share) {
                break;
            }
        }
        // Two shares can fall on one frame, which is listed once; the last frame is added after
        // the loop.
        if (frame < frames && (out.empty() || out.back() != frame)) {
            out.push_back(frame);
        }
    }
    out.push_back(frames);
    return out;
}

co::Task<void> HaloPulse::moveTo(double target, Spring spec, qint64 stepMs)
{
    if (common::animation::springIsAtRest(spec, m_state, target)) {
        setState({target, 0.0});
        co_return;
    }
    // A copy, because setState changes m_state on the way while the path is computed from its
    // start.
    const SpringState from = m_state;
    const std::vector<qint64> frames = stepFrames(spec, from, target, stepMs);
    const qint64 started = FrameTimer::now();
    for (const qint64 frame : frames) {
        // Each wait is measured from the start of the motion, so delays do not add up.
        co_await co::delay(frame * FrameTimer::FrameMs - (FrameTimer::now() - started));
        if (frame == frames.back()) {
            // Sets the exact target, since a spring at rest is only close to it.
            setState({target, 0.0});
        } else {
            const double seconds = static_cast<double>(FrameTimer::now() - started) / 1000.0;
            setState(common::animation::springStateAt(spec, from.value, from.velocity, target, seconds));
        }
    }
}

co::Task<void> HaloPulse::pulse()
{
    co_await moveTo(High, PulseSpring, PulseStepMs);
    while (true) {
        // Only the start of a cycle waits: a cycle under way when the application leaves the
        // foreground still ends at 0.7.
        if (m_lifecycle) {
            co_await m_lifecycle->suspendWhileBackground();
        }
        co_await moveTo(Low, PulseSpring, PulseStepMs);
        co_await moveTo(High, PulseSpring, PulseStepMs);
    }
}

} // namespace tanvex::app::ui::vpn
