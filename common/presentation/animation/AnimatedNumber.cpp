/*
 * Moves a number towards its target: TargetFollower handles the timing and calls onFrame(), which
 * works out each value. Setters signal only real changes, so equal values cause no QML updates.
 */
#include "common/presentation/animation/AnimatedNumber.h"

namespace tanvex::common::animation {

AnimatedNumber::AnimatedNumber(QObject* parent) : QObject(parent), m_follow([this]() { onFrame(); })
{
}

AnimatedNumber::AnimatedNumber(double initial, Tween spec, QObject* parent)
    : QObject(parent), m_target(initial), m_value(initial), m_spec(spec), m_follow([this]() { onFrame(); }, true)
{
}

void AnimatedNumber::classBegin()
{
    m_follow.classBegin();
}

void AnimatedNumber::componentComplete()
{
    m_follow.componentComplete();
    setValue(m_target);
}

void AnimatedNumber::setTarget(double target)
{
    const auto change = m_follow.onNewTarget(target == m_target);
    if (change == TargetFollower::Change::Same) {
        return;
    }
    m_target = target;
    Q_EMIT targetChanged();
    if (change == TargetFollower::Change::Jump) {
        setValue(target);
        return;
    }
    // The interpolation base must be reset here, since onFrame() measures from it to the new
    // target.
    m_from = m_value;
    if (m_follow.start()) {
        Q_EMIT runningChanged();
    }
}

void AnimatedNumber::setSpec(const Tween& spec)
{
    if (spec == m_spec) {
        return;
    }
    m_spec = spec;
    Q_EMIT specChanged();
}

void AnimatedNumber::snapTo(double value)
{
    // Stopped before the value is set, so no later frame overwrites it; the old state is kept to
    // decide on the signal below.
    const bool wasRunning = m_follow.stop();
    m_follow.takeTarget();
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
    if (const auto fraction = m_follow.tweenFraction(m_spec)) {
        // From 10 to 20 at fraction 0.25 this gives 12.5.
        setValue(m_from + (m_target - m_from) * *fraction);
        return;
    }
    // No fraction means the tween is over.
    setValue(m_target);
    Q_EMIT runningChanged();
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
