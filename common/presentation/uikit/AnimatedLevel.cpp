/*
 * Moves a value to its target along a spring. Each frame works out the state afresh from the
 * release state and the time since then, so uneven frames add up no error.
 */
#include "common/presentation/uikit/AnimatedLevel.h"

namespace tanvex::common::uikit {

AnimatedLevel::AnimatedLevel(QObject* parent) : QObject(parent), m_frames([this]() { onFrame(); })
{
}

void AnimatedLevel::snapTo(double value)
{
    stop();
    setTarget(value);
    setState({value, 0.0});
}

void AnimatedLevel::animateTo(double target, const animation::Spring& spec)
{
    setTarget(target);
    m_spec = spec;
    // Releasing from the current state keeps the velocity, so a new target in mid-flight causes no
    // jump.
    m_released = m_state;
    m_startMs = animation::FrameTimer::now();
    // A timer that is already running is kept, and runningChanged is not sent again.
    if (!m_frames.isRunning()) {
        m_frames.start();
        Q_EMIT runningChanged();
    }
}

void AnimatedLevel::onFrame()
{
    const double seconds = static_cast<double>(animation::FrameTimer::now() - m_startMs) / 1000.0;
    const animation::SpringState s =
        animation::springStateAt(m_spec, m_released.value, m_released.velocity, m_target, seconds);
    if (animation::springIsAtRest(m_spec, s, m_target)) {
        stop();
        // Ends on the exact target with no velocity, leaving no remainder from the spring.
        setState({m_target, 0.0});
        return;
    }
    setState(s);
}

void AnimatedLevel::stop()
{
    if (m_frames.isRunning()) {
        m_frames.stop();
        Q_EMIT runningChanged();
    }
}

void AnimatedLevel::setTarget(double target)
{
    if (target != m_target) {
        m_target = target;
        Q_EMIT targetChanged();
    }
}

void AnimatedLevel::setState(animation::SpringState state)
{
    if (state.value == m_state.value && state.velocity == m_state.velocity) {
        return;
    }
    m_state = state;
    Q_EMIT valueChanged();
}

} // namespace tanvex::common::uikit
