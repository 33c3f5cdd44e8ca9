/*
 * Builds a frame loop from one-shot clock timers: each firing runs the callback, then schedules
 * the next one while the timer is still started. The callback may itself call start() or stop().
 */
#include "common/presentation/animation/FrameTimer.h"

#include <algorithm>

namespace tanvex::common::animation {

FrameTimer::FrameTimer(std::function<void()> onFrame) : m_onFrame(std::move(onFrame))
{
}

FrameTimer::~FrameTimer()
{
    *m_alive = false;
    stop();
}

void FrameTimer::start()
{
    if (m_clock) {
        return;
    }
    m_clock = coroutines::clockPtr();
    // During a frame the timer lambda schedules the next one itself, so scheduling here too would
    // leave two timers running.
    if (!m_inFrame) {
        schedule();
    }
}

void FrameTimer::stop()
{
    if (!m_clock) {
        return;
    }
    if (m_timer != 0) {
        m_clock->cancelTimer(m_timer);
        m_timer = 0;
    }
    m_clock.reset();
    m_nextDelay = FrameMs;
}

qint64 FrameTimer::now()
{
    return coroutines::clock().monotonicMs();
}

void FrameTimer::schedule()
{
    // A shorter request, say 12 ms, holds for one frame, as the next line restores 16.
    const qint64 delay = std::clamp<qint64>(m_nextDelay, 1, FrameMs);
    m_nextDelay = FrameMs;
    m_timer = m_clock->startTimer(delay, [this, alive = m_alive]() {
        if (!*alive) {
            return;
        }
        m_timer = 0;
        if (!m_clock) {
            return;
        }
        m_inFrame = true;
        m_onFrame();
        // The callback may have destroyed this object; the captured flag outlives it, so it is
        // checked before any member.
        if (!*alive) {
            return;
        }
        m_inFrame = false;
        if (m_clock && m_timer == 0) {
            schedule();
        }
    });
}

} // namespace tanvex::common::animation
