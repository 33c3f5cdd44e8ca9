#pragma once

#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/Task.h"

#include <deque>
#include <memory>
#include <mutex>

namespace tanvex::common::settings::detail {

// A bounded queue between the threads that change settings and one observer on the main
// thread. Offering never waits: when the queue is full the oldest item goes, never the newest,
// so the observer always ends on the latest value.
template <class T>
class SettingsChannel {
    struct State {
        std::mutex mutex;
        std::deque<T> items;
        std::size_t capacity = 1;
        coroutines::Resumer waiter;
    };

public:
    explicit SettingsChannel(std::size_t capacity) { m_state->capacity = std::max<std::size_t>(1, capacity); }

    // Any thread.
    void offer(T value) const
    {
        coroutines::Resumer waiter;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->items.size() >= m_state->capacity) {
                m_state->items.pop_front();
            }
            m_state->items.push_back(std::move(value));
            waiter = std::exchange(m_state->waiter, {});
        }
        if (waiter) {
            waiter(); // resumes the receiver on its own thread
        }
    }

    struct Awaiter {
        using is_kit_awaitable = void;
        std::shared_ptr<State> state;

        bool await_ready() const
        {
            std::lock_guard lock(state->mutex);
            return !state->items.empty();
        }
        bool await_suspend(coroutines::Resumer resume, const coroutines::Context&) const
        {
            std::lock_guard lock(state->mutex);
            if (!state->items.empty()) {
                return false;
            }
            state->waiter = std::move(resume);
            return true;
        }
        void await_cancelled() const
        {
            std::lock_guard lock(state->mutex);
            state->waiter = {};
        }
        T await_resume() const
        {
            std::lock_guard lock(state->mutex);
            T value = std::move(state->items.front());
            state->items.pop_front();
            return value;
        }
    };

    // Main thread, one receiver: the oldest item, waiting for one when none is queued.
    [[nodiscard]] Awaiter receive() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tanvex::common::settings::detail
