/*
 * Drives a single value on a spring. A target change saves the current state as the release point
 * and starts the frames; each frame recomputes the state from there, and the last one snaps to the
 * target with zero velocity. Both the jumps and the frames go through setState, which notifies
 * QML.
 */
#include "common/presentation/animation/SpringNumber.h"

namespace tanvex::common::animation {

SpringNumber::SpringNumber(QObject* parent) : QObject(parent), m_follow([this]() { onFrame(); })
{
}

// The initial value counts as the first target, so the first different setTarget animates instead
// of jumping.
SpringNumber::SpringNumber(double initial, Spring spec, QObject* parent)
    : QObject(parent), m_target(initial), m_state{initial, 0.0}, m_spec(spec), m_follow([this]() { onFrame(); }, true)
{
}

void SpringNumber::classBegin()
{
    m_follow.classBegin();
}

void SpringNumber::componentComplete()
{
    m_follow.componentComplete();
    // Places the number at rest on the target its bindings produced, without animating from the
    // default 0.
    setState({m_target, 0.0});
}

void SpringNumber::setTarget(double target)
{
    const auto change = m_follow.onNewTarget(target == m_target);
    if (change == TargetFollower::Change::Same) {
        return;
    }
    m_target = target;
    Q_EMIT targetChanged();
    if (change == TargetFollower::Change::Jump) {
        setState({target, 0.0});
        return;
    }
    // Retargeting in mid-flight keeps the velocity, so the motion has no kink.
    m_released = m_state;
    if (m_follow.start()) {
        Q_EMIT runningChanged();
    }
}

void SpringNumber::setSpec(const Spring& spec)
{
    if (spec == m_spec) {
        return;
    }
    m_spec = spec;
    Q_EMIT specChanged();
}

void SpringNumber::onFrame()
{
    const double seconds = static_cast<double>(m_follow.elapsedMs()) / 1000.0;
    const SpringState s = springStateAt(m_spec, m_released.value, m_released.velocity, m_target, seconds);
    if (springIsAtRest(m_spec, s, m_target)) {
        m_follow.stop();
        setState({m_target, 0.0});
        Q_EMIT runningChanged();
        return;
    }
    setState(s);
}

void SpringNumber::setState(SpringState s)
{
    // Velocity is compared too, because its property shares valueChanged; at the peak of a bounce
    // the value alone could look still.
    if (s.value == m_state.value && s.velocity == m_state.velocity) {
        return;
    }
    m_state = s;
    Q_EMIT valueChanged();
}

} // namespace tanvex::common::animation
