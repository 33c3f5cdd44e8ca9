/*
 * Runs one spring per colour channel, all with the same spec and release time. A new target either
 * places the channels at rest on it or saves their state as the release point; each frame then
 * computes all four from that point until they have settled together. Changes to the channels pass
 * through setChannels, which decides whether the visible colour changed.
 */
#include "common/presentation/animation/SpringColor.h"

#include <algorithm>

namespace tanvex::common::animation {

SpringColor::SpringColor(QObject* parent) : QObject(parent), m_follow([this]() { onFrame(); })
{
}

SpringColor::Channels SpringColor::restingAt(const QColor& color)
{
    const QColor c = color.toRgb();
    return {SpringState{c.redF(), 0.0}, SpringState{c.greenF(), 0.0}, SpringState{c.blueF(), 0.0},
            SpringState{c.alphaF(), 0.0}};
}

void SpringColor::classBegin()
{
    m_follow.classBegin();
}

void SpringColor::componentComplete()
{
    m_follow.componentComplete();
    setChannels(restingAt(m_target));
}

QColor SpringColor::value() const
{
    // A bouncy spring can leave 0 to 1, which QColor does not accept. Only the returned colour is
    // clamped; the stored channels keep their true motion.
    const auto channel = [this](int i) { return static_cast<float>(std::clamp(m_channels[i].value, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(0), channel(1), channel(2), channel(3));
}

void SpringColor::setTarget(const QColor& target)
{
    // Ask before m_target is overwritten, and once per change, because the answer also updates the
    // follower's state.
    const auto change = m_follow.onNewTarget(target == m_target);
    if (change == TargetFollower::Change::Same) {
        return;
    }
    m_target = target;
    Q_EMIT targetChanged();
    if (change == TargetFollower::Change::Jump) {
        setChannels(restingAt(target));
        return;
    }
    // Captures velocity as well as position; start() then resets the elapsed time to match this
    // release point.
    m_released = m_channels;
    if (m_follow.start()) {
        Q_EMIT runningChanged();
    }
}

void SpringColor::setSpec(const Spring& spec)
{
    if (spec == m_spec) {
        return;
    }
    m_spec = spec;
    Q_EMIT specChanged();
}

void SpringColor::onFrame()
{
    const double seconds = static_cast<double>(m_follow.elapsedMs()) / 1000.0;
    const Channels targets = restingAt(m_target);
    Channels next{};
    bool resting = true;
    for (size_t i = 0; i < next.size(); ++i) {
        next[i] = springStateAt(m_spec, m_released[i].value, m_released[i].velocity, targets[i].value, seconds);
        resting = resting && springIsAtRest(m_spec, next[i], targets[i].value);
    }
    if (resting) {
        // Stopping inside the frame keeps FrameTimer from scheduling another, and handlers of
        // valueChanged already see `running` as false.
        m_follow.stop();
        setChannels(targets);
        Q_EMIT runningChanged();
        return;
    }
    setChannels(next);
}

void SpringColor::setChannels(const Channels& channels)
{
    const QColor before = value();
    m_channels = channels;
    // The state is stored even when the colour looks the same, so slow motion is not lost.
    if (value() != before) {
        Q_EMIT valueChanged();
    }
}

} // namespace tanvex::common::animation
