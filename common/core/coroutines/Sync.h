#pragma once

#include "common/core/coroutines/Task.h"

#include <deque>
#include <memory>

namespace tanvex::common::coroutines {

// A coroutine mutex: waiters get the lock in the order they asked (FIFO). Not re-entrant.
class Mutex {
    struct Waiter {
        std::coroutine_handle<> h;
        bool granted = false;
        bool resumed = false;
    };
    struct State {
        bool locked = false;
        std::deque<std::shared_ptr<Waiter>> waiters;
        void unlock()
        {
            while (!waiters.empty()) {
                auto next = waiters.front();
                waiters.pop_front();
                if (next->resumed) {
                    continue;
                }
                next->granted = true;
                next->resumed = true;
                dispatch(next->h);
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
        void await_suspend(std::coroutine_handle<> h, const Context& ctx)
        {
            waiter = std::make_shared<Waiter>();
            waiter->h = h;
            state->waiters.push_back(waiter);
            ctx.job->setSuspendHook([w = waiter, h]() {
                if (!w->resumed) {
                    w->resumed = true;
                    dispatch(h);
                }
            });
        }
        // Resumed by a cancellation: leave the queue, or hand on a lock granted just before.
        void await_cancelled()
        {
            if (waiter && waiter->granted) {
                state->unlock();
            }
            std::erase(state->waiters, waiter);
        }
        Guard await_resume() { return Guard(state); }
    };

    // `auto guard = co_await mutex.lock();` — the lock is held until the guard goes.
    [[nodiscard]] LockAwaiter lock() const { return LockAwaiter{m_state, nullptr}; }
    [[nodiscard]] bool isLocked() const { return m_state->locked; }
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
class CompletableSignal {
    struct State {
        bool completed = false;
        std::vector<std::pair<std::coroutine_handle<>, std::shared_ptr<bool>>> waiters;
    };

public:
    void complete() const
    {
        if (m_state->completed) {
            return;
        }
        m_state->completed = true;
        DispatchRegion region;
        auto waiters = std::exchange(m_state->waiters, {});
        for (auto& [h, resumed] : waiters) {
            if (!*resumed) {
                *resumed = true;
                dispatch(h);
            }
        }
    }
    [[nodiscard]] bool isCompleted() const { return m_state->completed; }

    struct WaitAwaiter {
        using is_kit_awaitable = void;
        std::shared_ptr<State> state;
        bool await_ready() const { return state->completed; }
        void await_suspend(std::coroutine_handle<> h, const Context& ctx) const
        {
            auto resumed = std::make_shared<bool>(false);
            state->waiters.emplace_back(h, resumed);
            ctx.job->setSuspendHook([h, resumed]() {
                if (!*resumed) {
                    *resumed = true;
                    dispatch(h);
                }
            });
        }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] WaitAwaiter wait() const { return WaitAwaiter{m_state}; }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tanvex::common::coroutines
