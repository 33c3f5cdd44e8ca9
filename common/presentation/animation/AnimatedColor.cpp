/*
 * Moves a colour towards its target, with TargetFollower deciding whether a new target is ignored,
 * taken at once or animated. While an animation runs, onFrame() mixes the start colour and the
 * target by the tween's fraction.
 */
#include "common/presentation/animation/AnimatedColor.h"

namespace tanvex::common::animation {

AnimatedColor::AnimatedColor(QObject* parent) : QObject(parent), m_follow([this]() { onFrame(); })
{
}

void AnimatedColor::classBegin()
{
    m_follow.classBegin();
}

void AnimatedColor::componentComplete()
{
    m_follow.componentComplete();
    setValue(m_target);
}

void AnimatedColor::setTarget(const QColor& target)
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
    // Starting from the colour now shown avoids a jump when the target changes mid-animation.
    m_from = m_value;
    if (m_follow.start()) {
        Q_EMIT runningChanged();
    }
}

void AnimatedColor::setSpec(const Tween& spec)
{
    if (spec == m_spec) {
        return;
    }
    m_spec = spec;
    Q_EMIT specChanged();
}

QColor AnimatedColor::mix(const QColor& a, const QColor& b, double f)
{
    // Both colours are brought to RGB first, as either may be held in another model such as HSV.
    // Red to blue at 0.25 gives red 0.75 and blue 0.25.
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return QColor::fromRgbF(static_cast<float>(x.redF() + (y.redF() - x.redF()) * f),
                            static_cast<float>(x.greenF() + (y.greenF() - x.greenF()) * f),
                            static_cast<float>(x.blueF() + (y.blueF() - x.blueF()) * f),
                            static_cast<float>(x.alphaF() + (y.alphaF() - x.alphaF()) * f));
}

void AnimatedColor::onFrame()
{
    if (const auto fraction = m_follow.tweenFraction(m_spec)) {
        setValue(mix(m_from, m_target, *fraction));
        return;
    }
    // Ends on the exact target, before listeners hear that running changed.
    setValue(m_target);
    Q_EMIT runningChanged();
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
