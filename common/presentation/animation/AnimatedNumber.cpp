#include "common/presentation/animation/AnimatedNumber.h"

namespace tanvex::common::animation {

AnimatedNumber::AnimatedNumber(QObject* parent) : QObject(parent), m_frames([this]() { onFrame(); }) {}

AnimatedNumber::AnimatedNumber(double initial, TweenSpec spec, QObject* parent)
    : QObject(parent), m_target(initial), m_value(initial), m_spec(spec), m_hasTarget(true),
      m_frames([this]() { onFrame(); })
{
}

void AnimatedNumber::classBegin()
{
    m_live = false;
}

void AnimatedNumber::componentComplete()
{
    m_live = true;
    m_hasTarget = true;
    setValue(m_target);
}

void AnimatedNumber::setTarget(double target)
{
    if (m_hasTarget && target == m_target) {
        return;
    }
    m_target = target;
    Q_EMIT targetChanged();
    if (!m_live || !m_hasTarget) {
        m_hasTarget = m_live;
        setValue(target);
        return;
    }
    m_from = m_value;
    m_startMs = FrameTimer::now();
    const bool wasRunning = running();
    m_frames.start();
    if (!wasRunning) {
        Q_EMIT runningChanged();
    }
}

void AnimatedNumber::setSpec(const TweenSpec& spec)
{
    if (spec == m_spec) {
        return;
    }
    m_spec = spec;
    Q_EMIT specChanged();
}

void AnimatedNumber::snapTo(double value)
{
    const bool wasRunning = running();
    m_frames.stop();
    m_hasTarget = true;
    if (m_target != value) {
        m_target = value;
        Q_EMIT targetChanged();
    }
    setValue(value);
    if (wasRunning) {
        Q_EMIT runningChanged();
    }
}

void AnimatedNumber::onFrame()
{
    const qint64 elapsed = FrameTimer::now() - m_startMs;
    if (elapsed >= m_spec.totalMs()) {
        m_frames.stop();
        setValue(m_target);
        Q_EMIT runningChanged();
        return;
    }
    setValue(m_from + (m_target - m_from) * m_spec.fractionAt(elapsed));
    m_frames.nextFrameIn(m_spec.totalMs() - elapsed);
}

void AnimatedNumber::setValue(double v)
{
    if (v == m_value) {
        return;
    }
    m_value = v;
    Q_EMIT valueChanged();
}

} // namespace tanvex::common::animation
