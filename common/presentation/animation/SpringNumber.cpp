#include "common/presentation/animation/SpringNumber.h"

namespace tanvex::common::animation {

SpringNumber::SpringNumber(QObject* parent) : QObject(parent), m_frames([this]() { onFrame(); }) {}

SpringNumber::SpringNumber(double initial, SpringSpec spec, QObject* parent)
    : QObject(parent), m_target(initial), m_state{initial, 0.0}, m_spec(spec), m_hasTarget(true),
      m_frames([this]() { onFrame(); })
{
}

void SpringNumber::classBegin()
{
    m_live = false;
}

void SpringNumber::componentComplete()
{
    m_live = true;
    m_hasTarget = true;
    setState({m_target, 0.0});
}

void SpringNumber::setTarget(double target)
{
    if (m_hasTarget && target == m_target) {
        return;
    }
    m_target = target;
    Q_EMIT targetChanged();
    if (!m_live || !m_hasTarget) {
        m_hasTarget = m_live;
        setState({target, 0.0});
        return;
    }
    m_released = m_state;
    m_startMs = FrameTimer::now();
    const bool wasRunning = running();
    m_frames.start();
    if (!wasRunning) {
        Q_EMIT runningChanged();
    }
}

void SpringNumber::setSpec(const SpringSpec& spec)
{
    if (spec == m_spec) {
        return;
    }
    m_spec = spec;
    Q_EMIT specChanged();
}

void SpringNumber::onFrame()
{
    const double seconds = static_cast<double>(FrameTimer::now() - m_startMs) / 1000.0;
    const SpringState s = springStateAt(m_spec, m_released.value, m_released.velocity, m_target, seconds);
    if (springIsAtRest(m_spec, s, m_target)) {
        m_frames.stop();
        setState({m_target, 0.0});
        Q_EMIT runningChanged();
        return;
    }
    setState(s);
}

void SpringNumber::setState(SpringState s)
{
    if (s.value == m_state.value && s.velocity == m_state.velocity) {
        return;
    }
    m_state = s;
    Q_EMIT valueChanged();
}

} // namespace tanvex::common::animation
