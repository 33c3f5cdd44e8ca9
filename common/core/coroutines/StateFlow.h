#pragma once

#include "common/core/coroutines/Flow.h"

#include <map>
#include <vector>

namespace tanvex::common::coroutines {

namespace detail {
// Waiters for the next change of a versioned value. A waiter that is cancelled leaves at once.
class ChangeWaiters {
public:
    struct Awaiter {
        using is_kit_awaitable = void;
        ChangeWaiters* waiters;
        quint64 id = 0;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Resumer resume, const Context&)
        {
            id = waiters->m_nextId++;
            waiters->m_entries.emplace(id, std::move(resume));
        }
        void await_cancelled() { waiters->m_entries.erase(id); }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] Awaiter wait() { return Awaiter{this}; }
    void wakeAll()
    {
        DispatchRegion region;
        auto entries = std::exchange(m_entries, {});
        for (auto& [id, resume] : entries) {
            resume();
        }
    }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

private:
    std::map<quint64, Resumer> m_entries;
    quint64 m_nextId = 1;
};
} // namespace detail

// A value that always has a current value; collectors get the current value at once and then
// every change. Equal consecutive values are not re-delivered; a slow collector skips to the
// newest value (conflation).
template <class T>
class StateFlow {
protected:
    struct State {
        explicit State(T v) : value(std::move(v)) {}
        T value;
        quint64 version = 0;
        int subscribers = 0;
        detail::ChangeWaiters waiters;
    };

public:
    using value_type = T;

    [[nodiscard]] const T& value() const { return m_state->value; }
    [[nodiscard]] int subscriptionCount() const { return m_state->subscribers; }
    // Coroutines suspended until the next change (diagnostics and tests).
    [[nodiscard]] std::size_t waiterCount() const { return m_state->waiters.size(); }

    template <class F>
    Task<void> collect(F&& fn) const
    {
        return collectImpl(m_state, detail::toCollector<T>(std::forward<F>(fn)));
    }

    [[nodiscard]] Flow<T> asFlow() const
    {
        return Flow<T>([state = m_state](Collector<T> c) { return collectImpl(state, std::move(c)); });
    }
    operator Flow<T>() const { return asFlow(); } // NOLINT(google-explicit-constructor)

    // Suspends until the value satisfies `pred` (at once when it already does); returns it.
    template <class P>
    Task<T> waitUntil(P pred) const
    {
        return waitImpl(m_state, std::function<bool(const T&)>(std::move(pred)));
    }

protected:
    explicit StateFlow(std::shared_ptr<State> s) : m_state(std::move(s)) {}

    static Task<void> collectImpl(std::shared_ptr<State> state, Collector<T> collector)
    {
        struct Subscription {
            State* s;
            explicit Subscription(State* st) : s(st) { ++s->subscribers; }
            ~Subscription() { --s->subscribers; }
        } subscription(state.get());
        std::optional<T> last;
        quint64 seen = 0;
        bool first = true;
        while (true) {
            if (first || state->version != seen) {
                first = false;
                seen = state->version;
                if (!last || !(*last == state->value)) {
                    last = state->value;
                    T copy = *last;
                    co_await collector(std::move(copy));
                }
                continue;
            }
            co_await state->waiters.wait();
        }
    }

    static Task<T> waitImpl(std::shared_ptr<State> state, std::function<bool(const T&)> pred)
    {
        while (!pred(state->value)) {
            co_await state->waiters.wait();
        }
        co_return state->value;
    }

    std::shared_ptr<State> m_state;
};

template <class T>
class MutableStateFlow : public StateFlow<T> {
    using Base = StateFlow<T>;

public:
    explicit MutableStateFlow(T initial = T{}) : Base(std::make_shared<typename Base::State>(std::move(initial))) {}

    // Sets the value; a value equal to the current one changes nothing and wakes no one.
    void setValue(T v) const
    {
        auto& s = *this->m_state;
        if (s.value == v) {
            return;
        }
        s.value = std::move(v);
        ++s.version;
        s.waiters.wakeAll();
    }
    template <class F>
    void update(F&& fn) const
    {
        setValue(fn(this->m_state->value));
    }
    bool compareAndSet(const T& expected, T v) const
    {
        if (!(this->m_state->value == expected)) {
            return false;
        }
        setValue(std::move(v));
        return true;
    }
    [[nodiscard]] StateFlow<T> asStateFlow() const { return *this; }
};

// Collects `upstream` in `scope` into a state flow whose value is `initial` until the first value.
template <class T>
StateFlow<T> stateIn(Flow<T> upstream, const CoroutineScope& scope, T initial)
{
    MutableStateFlow<T> state(std::move(initial));
    scope.launch(upstream.collect([state](T v) { state.setValue(std::move(v)); }));
    return state.asStateFlow();
}

} // namespace tanvex::common::coroutines
