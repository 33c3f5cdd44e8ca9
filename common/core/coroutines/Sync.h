/*
 * Lets coroutines wait for one another without blocking a thread, through a lock passed from
 * holder to waiter and a gate that opens once. Both keep their state behind a shared pointer, so
 * guards and pending waits can outlive the object they came from. Under CheckedAwaiter a wait asks
 * await_ready first, then await_suspend stores a Resumer, and await_resume or await_cancelled ends
 * it. The state has neither lock nor atomic, so calls on one object must not overlap across
 * threads.
 */
#pragma once

#include "common/core/coroutines/Task.h"

#include <deque>
#include <map>
#include <memory>

namespace tanvex::common::coroutines {

// A coroutine mutex: waiters get the lock in the order they asked (FIFO). Not re-entrant.
class Mutex {
    struct Waiter {
        Resumer resume;
        bool granted = false;
    };
    struct State {
        bool locked = false;
        std::deque<std::shared_ptr<Waiter>> waiters;
        // Hands the lock straight to the first waiter whose wait is still open and leaves locked
        // true, so no tryLock() can slip in between. With B cancelled and C behind it, tryClaim()
        // fails for B and C is granted; locked turns false once the queue runs empty.
        void unlock()
        {
            DispatchRegion region;
            while (!waiters.empty()) {
                auto next = waiters.front();
                waiters.pop_front();
                if (!next->resume.tryClaim()) {
                    continue; // cancelled meanwhile
                }
                // Set before resume(), since a cancellation can still arrive before the waiter
                // runs; await_cancelled() reads it to pass the lock on.
                next->granted = true;
                next->resume.resume();
                return;
            }
            locked = false;
        }
    };

public:
    class Guard {
    public:
        Guard() = default;
        explicit Guard(std::shared_ptr<State> s) : m_state(std::move(s)) {}
        Guard(Guard&& o) noexcept : m_state(std::move(o.m_state)) {}
        Guard& operator=(Guard&& o) noexcept
        {
            if (this != &o) {
                unlock();
                m_state = std::move(o.m_state);
            }
            return *this;
        }
        ~Guard() { unlock(); }
        void unlock()
        {
            // Emptying m_state first makes a second unlock() do nothing, and s keeps the state
            // alive during the hand-over.
            if (auto s = std::exchange(m_state, nullptr)) {
                s->unlock();
            }
        }

    private:
        std::shared_ptr<State> m_state;
    };

    struct LockAwaiter {
        using is_kit_awaitable = void;
        std::shared_ptr<State> state;
        std::shared_ptr<Waiter> waiter;

        bool await_ready()
        {
            if (!state->locked) {
                state->locked = true;
                return true;
            }
            return false;
        }
        void await_suspend(Resumer resume, const Context&)
        {
            waiter = std::make_shared<Waiter>();
            waiter->resume = std::move(resume);
            state->waiters.push_back(waiter);
        }
        // Cancelled (or the frame went): leave the queue, or hand on a lock granted just before.
        void await_cancelled()
        {
            std::erase(state->waiters, waiter);
            // A granted waiter has already left the queue, so the erase finds nothing and the lock
            // must move on, or it would stay locked with no holder.
            if (waiter && waiter->granted) {
                state->unlock();
            }
        }
        Guard await_resume() { return Guard(state); }
    };

    // `auto guard = co_await mutex.lock();` — the lock is held until the guard goes.
    [[nodiscard]] LockAwaiter lock() const { return LockAwaiter{m_state, nullptr}; }
    [[nodiscard]] bool isLocked() const { return m_state->locked; }
    // Success gives no Guard, so the caller must pair it with unlock().
    [[nodiscard]] bool tryLock() const
    {
        if (m_state->locked) {
            return false;
        }
        m_state->locked = true;
        return true;
    }
    void unlock() const { m_state->unlock(); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// A one-shot gate: waiters suspend until complete() is called; later waiters pass at once.
// A waiter that is cancelled leaves at once.
class CompletableSignal {
    struct State {
        bool completed = false;
        std::map<quint64, Resumer> waiters;
        quint64 nextId = 1;
    };

public:
    void complete() const
    {
        if (m_state->completed) {
            return;
        }
        m_state->completed = true;
        DispatchRegion region;
        // Taken out of the state first, so an await_cancelled() that erases its id cannot disturb
        // the loop. Ids rise, so waiters are resumed in the order they registered.
        auto waiters = std::exchange(m_state->waiters, {});
        for (auto& [id, resume] : waiters) {
            resume();
        }
    }
    [[nodiscard]] bool isCompleted() const { return m_state->completed; }
    // Coroutines waiting for complete() (diagnostics and tests).
    [[nodiscard]] std::size_t waiterCount() const { return m_state->waiters.size(); }

    struct WaitAwaiter {
        using is_kit_awaitable = void;
        std::shared_ptr<State> state;
        quint64 id = 0;
        bool await_ready() const { return state->completed; }
        void await_suspend(Resumer resume, const Context&)
        {
            id = state->nextId++;
            state->waiters.emplace(id, std::move(resume));
        }
        void await_cancelled() { state->waiters.erase(id); }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] WaitAwaiter wait() const { return WaitAwaiter{m_state}; }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tanvex::common::coroutines
