#pragma once

#include "common/core/coroutines/Clock.h"

#include <functional>
#include <memory>

namespace tanvex::common::animation {

// Calls its callback once per animation frame while started. Frames come from the coroutine
// kit's clock, so a test that installs the virtual clock steps animations by advancing it.
class FrameTimer {
public:
    static constexpr qint64 FrameMs = 16;

    explicit FrameTimer(std::function<void()> onFrame);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    void start();
    void stop();
    // The next frame comes after `ms` instead of a whole frame (to land on an animation's end).
    void nextFrameIn(qint64 ms) { m_nextDelay = ms; }
    [[nodiscard]] bool isRunning() const { return m_clock != nullptr; }

    // Milliseconds of the kit's monotonic clock.
    [[nodiscard]] static qint64 now();

private:
    void schedule();

    std::function<void()> m_onFrame;
    std::shared_ptr<coroutines::Clock> m_clock;
    coroutines::Clock::TimerId m_timer = 0;
    qint64 m_nextDelay = FrameMs;
    bool m_inFrame = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tanvex::common::animation
