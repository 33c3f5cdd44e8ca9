#include "common/presentation/animation/AnimatedColor.h"

namespace tanvex::common::animation {

AnimatedColor::AnimatedColor(QObject* parent) : QObject(parent), m_frames([this]() { onFrame(); }) {}

void AnimatedColor::classBegin()
{
    m_live = false;
}

void AnimatedColor::componentComplete()
{
    m_live = true;
    m_hasTarget = true;
    setValue(m_target);
}

void AnimatedColor::setTarget(const QColor& target)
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

void AnimatedColor::setSpec(const TweenSpec& spec)
{
    if (spec == m_spec) {
        return;
    }
    m_spec = spec;
    Q_EMIT specChanged();
}

QColor AnimatedColor::mix(const QColor& a, const QColor& b, double f)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return QColor::fromRgbF(static_cast<float>(x.redF() + (y.redF() - x.redF()) * f),
                            static_cast<float>(x.greenF() + (y.greenF() - x.greenF()) * f),
                            static_cast<float>(x.blueF() + (y.blueF() - x.blueF()) * f),
                            static_cast<float>(x.alphaF() + (y.alphaF() - x.alphaF()) * f));
}

void AnimatedColor::onFrame()
{
    const qint64 elapsed = FrameTimer::now() - m_startMs;
    if (elapsed >= m_spec.totalMs()) {
        m_frames.stop();
        setValue(m_target);
        Q_EMIT runningChanged();
        return;
    }
    setValue(mix(m_from, m_target, m_spec.fractionAt(elapsed)));
    m_frames.nextFrameIn(m_spec.totalMs() - elapsed);
}

void AnimatedColor::setValue(const QColor& v)
{
    if (v == m_value) {
        return;
    }
    m_value = v;
    Q_EMIT valueChanged();
}

} // namespace tanvex::common::animation
