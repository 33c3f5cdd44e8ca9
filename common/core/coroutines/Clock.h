#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tanvex::common::coroutines {

// The one time source of the coroutine kit. Every delay, time limit and periodic loop goes
// through the current clock, so tests can install a VirtualClock and advance time by hand.
class Clock {
public:
    using TimerId = quint64;

    virtual ~Clock() = default;

    // Monotonic milliseconds (arbitrary origin).
    [[nodiscard]] virtual qint64 monotonicMs() const = 0;
    // Milliseconds since 1970-01-01T00:00:00Z.
    [[nodiscard]] virtual qint64 wallMs() const = 0;
    // Runs `fn` once on the main thread after `ms` milliseconds (0 or less: on the next turn).
    virtual TimerId startTimer(qint64 ms, std::function<void()> fn) = 0;
    // Cancels a pending timer; unknown or fired ids are ignored.
    virtual void cancelTimer(TimerId id) = 0;
};

// The clock in use; a real clock over Qt timers unless a test installed another.
[[nodiscard]] Clock& clock();
// The same, shared: timers are cancelled on the clock that started them.
[[nodiscard]] std::shared_ptr<Clock> clockPtr();
// Installs `c` as the current clock (nullptr restores the real clock).
void setClock(std::shared_ptr<Clock> c);

// Real time: QElapsedTimer for monotonic time, QDateTime for wall time, QTimer for timers.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    [[nodiscard]] qint64 monotonicMs() const override;
    [[nodiscard]] qint64 wallMs() const override;
    TimerId startTimer(qint64 ms, std::function<void()> fn) override;
    void cancelTimer(TimerId id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Virtual time for tests: nothing fires until the test advances the clock. Due timers fire in
// order of due time, then of start order, each on the calling (main) thread. The time itself may
// be read on any thread (a blocking wait of a worker measures its patience by it).
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(qint64 wallStartMs = 1'700'000'000'000);
    [[nodiscard]] qint64 monotonicMs() const override { return m_now.load(); }
    [[nodiscard]] qint64 wallMs() const override { return m_wallStart + m_now.load(); }
    TimerId startTimer(qint64 ms, std::function<void()> fn) override;
    void cancelTimer(TimerId id) override;

    // Moves time forward by `ms`, firing every timer that falls due on the way (also timers
    // started by fired timers, when they fall within the window).
    void advanceBy(qint64 ms);
    // Fires the timers due now (started with 0 ms, or exactly at the current time).
    void runCurrent() { advanceBy(0); }
    // Advances to the next pending timer and fires it; false when none is pending.
    bool advanceToNext();
    // Fires timers until none is left (bounded, to survive endless loops).
    void advanceUntilIdle(int maxTimers = 100000);
    [[nodiscard]] std::size_t pendingTimers() const { return m_timers.size(); }
    [[nodiscard]] std::optional<qint64> nextDue() const;
    void setWallMs(qint64 wall) { m_wallStart = wall - m_now; }

private:
    struct Key {
        qint64 due;
        TimerId id;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : id < o.id; }
    };
    std::atomic<qint64> m_now{0};
    qint64 m_wallStart;
    TimerId m_nextId = 1;
    std::map<Key, std::function<void()>> m_timers;
    std::map<TimerId, qint64> m_dueById;
};

// Installs a VirtualClock for the lifetime of the object (tests).
class ScopedVirtualClock {
public:
    ScopedVirtualClock();
    ~ScopedVirtualClock();
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
    VirtualClock& operator*() const { return *m_clock; }
    VirtualClock* operator->() const { return m_clock.get(); }

private:
    std::shared_ptr<VirtualClock> m_clock;
};

} // namespace tanvex::common::coroutines
