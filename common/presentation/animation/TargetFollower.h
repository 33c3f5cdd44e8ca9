#pragma once

#include "common/presentation/animation/FrameTimer.h"
#include "common/presentation/animation/Tween.h"

#include <functional>
#include <optional>

namespace tanvex::common::animation {

// What every value that follows a QML `target` shares: a target set before its component is
// complete, or the very first one, is taken at once; every later change animates from where the
// value is. The owner keeps the target and the value and asks what a change means.
class TargetFollower {
public:
    enum class Change { Same, Jump, Animate };

    explicit TargetFollower(std::function<void()> onFrame, bool hasTarget = false)
        : m_hasTarget(hasTarget), m_frames(std::move(onFrame))
    {
    }

    void classBegin() { m_live = false; }
    void componentComplete()
    {
        m_live = true;
        m_hasTarget = true;
    }

    // What a new target means; `same` tells whether it equals the current target.
    [[nodiscard]] Change onNewTarget(bool same)
    {
        if (m_hasTarget && same) {
            return Change::Same;
        }
        if (!m_live || !m_hasTarget) {
            m_hasTarget = m_live;
            return Change::Jump;
        }
        return Change::Animate;
    }

    // Starts (or restarts) the animation clock; true when it was not running before.
    bool start()
    {
        m_startMs = FrameTimer::now();
        const bool wasRunning = m_frames.isRunning();
        m_frames.start();
        return !wasRunning;
    }

    // Stops the frames; true when they were running.
    bool stop()
    {
        const bool wasRunning = m_frames.isRunning();
        m_frames.stop();
        return wasRunning;
    }

    // A value put in place from outside counts as the target.
    void takeTarget() { m_hasTarget = true; }

    [[nodiscard]] bool running() const { return m_frames.isRunning(); }
    [[nodiscard]] qint64 elapsedMs() const { return FrameTimer::now() - m_startMs; }

    // For a timed animation, called from a frame: the fraction of the way, or none once the
    // animation has ended (the frames are stopped then).
    [[nodiscard]] std::optional<double> tweenFraction(const Tween& spec)
    {
        const qint64 elapsed = elapsedMs();
        if (elapsed >= spec.totalMs()) {
            m_frames.stop();
            return std::nullopt;
        }
        m_frames.nextFrameIn(spec.totalMs() - elapsed);
        return spec.fractionAt(elapsed);
    }

private:
    bool m_live = true;
    bool m_hasTarget = false;
    qint64 m_startMs = 0;
    FrameTimer m_frames;
};

} // namespace tanvex::common::animation
