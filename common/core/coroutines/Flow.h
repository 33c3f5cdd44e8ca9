#pragma once

#include "common/core/coroutines/CoroutineScope.h"

#include <functional>
#include <optional>
#include <vector>

namespace tanvex::common::coroutines {

template <class T>
using Collector = std::function<Task<void>(T)>;

template <class T>
class Flow;

namespace detail {
// Wraps a plain callback (void(T)) or a suspending one (Task<void>(T)) as a Collector.
template <class T, class F>
Collector<T> toCollector(F&& fn)
{
    using R = std::invoke_result_t<F&, T>;
    if constexpr (std::is_same_v<R, Task<void>>) {
        return Collector<T>(std::forward<F>(fn));
    } else {
        return [fn = std::forward<F>(fn)](T value) mutable -> Task<void> {
            fn(std::move(value));
            co_return;
        };
    }
}

// Thrown by a collector to stop collecting early (first, take); carries its owner's tag.
struct AbortFlow {
    const void* owner;
};

// A re-armable wake-up: notify() wakes the waiter, or lets the next wait() pass at once.
class Pulse {
    struct State {
        bool pending = false;
        Resumer waiter;
    };

public:
    void notify() const
    {
        m_state->pending = true;
        if (auto resume = std::exchange(m_state->waiter, {})) {
            resume();
        }
    }
    struct Awaiter {
        using is_kit_awaitable = void;
        std::shared_ptr<State> state;
        bool await_ready() const
        {
            if (state->pending) {
                state->pending = false;
                return true;
            }
            return false;
        }
        void await_suspend(Resumer resume, const Context&) const { state->waiter = std::move(resume); }
        void await_cancelled() const { state->waiter = {}; }
        void await_resume() const { state->pending = false; }
    };
    [[nodiscard]] Awaiter wait() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
} // namespace detail

// A cold stream of values: each collect runs the producer anew. The collector may suspend;
// the producer waits for it (back-pressure).
template <class T>
class Flow {
public:
    using value_type = T;
    using Source = std::function<Task<void>(Collector<T>)>;

    Flow() = default;
    explicit Flow(Source source) : m_source(std::move(source)) {}

    // Collects every value with `fn` (void(T) or Task<void>(T)) until the producer ends.
    template <class F>
    Task<void> collect(F&& fn) const
    {
        return run(m_source, detail::toCollector<T>(std::forward<F>(fn)));
    }

    [[nodiscard]] bool valid() const { return static_cast<bool>(m_source); }

private:
    static Task<void> run(Source source, Collector<T> collector) { co_await source(std::move(collector)); }
    Source m_source;
};

// A flow of the given values, then completion.
template <class T>
Flow<T> flowOf(std::vector<T> values)
{
    return Flow<T>([values = std::move(values)](Collector<T> c) -> Task<void> {
        return [](std::vector<T> vs, Collector<T> down) -> Task<void> {
            for (std::size_t i = 0; i < vs.size(); ++i) {
                T v = vs[i];
                co_await down(std::move(v));
            }
        }(values, std::move(c));
    });
}

template <class T, class F, class U = std::invoke_result_t<F&, T>>
Flow<U> map(Flow<T> upstream, F fn)
{
    return Flow<U>([upstream = std::move(upstream), fn = std::move(fn)](Collector<U> down) {
        return upstream.collect([fn, down = std::move(down)](T v) -> Task<void> { co_await down(fn(std::move(v))); });
    });
}

template <class T, class P>
Flow<T> filter(Flow<T> upstream, P pred)
{
    return Flow<T>([upstream = std::move(upstream), pred = std::move(pred)](Collector<T> down) {
        return upstream.collect([pred, down = std::move(down)](T v) -> Task<void> {
            if (pred(v)) {
                co_await down(std::move(v));
            }
        });
    });
}

template <class T, class F>
Flow<T> onEach(Flow<T> upstream, F fn)
{
    return Flow<T>([upstream = std::move(upstream), fn = std::move(fn)](Collector<T> down) {
        return upstream.collect([fn, down = std::move(down)](T v) -> Task<void> {
            fn(v);
            co_await down(std::move(v));
        });
    });
}

// Leaves out values equal to the one delivered just before.
template <class T>
Flow<T> distinctUntilChanged(Flow<T> upstream)
{
    return Flow<T>([upstream = std::move(upstream)](Collector<T> down) {
        auto last = std::make_shared<std::optional<T>>();
        return upstream.collect([last, down = std::move(down)](T v) -> Task<void> {
            if (*last && **last == v) {
                co_return;
            }
            *last = v;
            co_await down(std::move(v));
        });
    });
}

// Skips the first `count` values.
template <class T>
Flow<T> drop(Flow<T> upstream, int count)
{
    return Flow<T>([upstream = std::move(upstream), count](Collector<T> down) {
        auto seen = std::make_shared<int>(0);
        return upstream.collect([seen, count, down = std::move(down)](T v) -> Task<void> {
            if ((*seen)++ < count) {
                co_return;
            }
            co_await down(std::move(v));
        });
    });
}

namespace detail {
template <class T, class P>
Task<std::optional<T>> firstOrNone(Flow<T> flow, P pred)
{
    std::optional<T> found;
    const void* tag = &found;
    try {
        co_await flow.collect([&found, &pred, tag](T v) {
            if (pred(v)) {
                found.emplace(std::move(v));
                throw AbortFlow{tag};
            }
        });
    } catch (const AbortFlow& abort) {
        if (abort.owner != tag) {
            throw;
        }
    }
    co_return std::move(found);
}
} // namespace detail

// The first value (matching `pred`); stops collecting then. Fails with NoSuchElement when the
// flow ends first.
class NoSuchElementError : public std::runtime_error {
public:
    NoSuchElementError() : std::runtime_error("Expected at least one element matching the predicate") {}
};

template <class T, class P>
Task<T> first(Flow<T> flow, P pred)
{
    auto found = co_await detail::firstOrNone<T>(std::move(flow), std::move(pred));
    if (!found) {
        throw NoSuchElementError();
    }
    co_return std::move(*found);
}

template <class T>
Task<T> first(Flow<T> flow)
{
    return first<T>(std::move(flow), [](const T&) { return true; });
}

// For each value runs `fn`; a new value cancels the run for the previous one (and waits for its
// clean-up) before starting.
template <class T, class F>
Task<void> collectLatest(Flow<T> flow, F fn)
{
    Collector<T> collector = detail::toCollector<T>(std::move(fn));
    co_await coroutineScope([flow = std::move(flow), collector](CoroutineScope scope) -> Task<void> {
        Job current;
        co_await flow.collect([&current, &scope, &collector](T v) -> Task<void> {
            if (current) {
                current.cancel();
                co_await current.join();
            }
            current = scope.launch(collector(std::move(v)));
        });
    });
}

// Maps each value to a flow and forwards the values of the newest one; a new upstream value
// cancels the collection of the previous inner flow.
template <class T, class F, class FU = std::invoke_result_t<F&, T>, class U = typename FU::value_type>
Flow<U> flatMapLatest(Flow<T> upstream, F fn)
{
    return Flow<U>([upstream = std::move(upstream), fn = std::move(fn)](Collector<U> down) {
        return collectLatest(upstream, [fn, down](T v) -> Task<void> { co_await fn(std::move(v)).collect(down); });
    });
}

namespace detail {
template <class T>
Task<void> combineAll(std::vector<Flow<T>> flows, Collector<std::vector<T>> down)
{
    std::vector<std::optional<T>> latest(flows.size());
    std::size_t finished = 0;
    bool dirty = false;
    Pulse pulse;
    co_await coroutineScope([&](CoroutineScope scope) -> Task<void> {
        for (std::size_t i = 0; i < flows.size(); ++i) {
            scope.launch([&, i]() -> Task<void> {
                co_await flows[i].collect([&, i](T v) {
                    latest[i] = std::move(v);
                    dirty = true;
                    pulse.notify();
                });
                ++finished;
                pulse.notify();
            });
        }
        while (true) {
            if (dirty && std::all_of(latest.begin(), latest.end(), [](const auto& o) { return o.has_value(); })) {
                dirty = false;
                std::vector<T> values;
                values.reserve(latest.size());
                for (auto& v : latest) {
                    values.push_back(*v);
                }
                co_await down(std::move(values));
                continue;
            }
            if (finished == flows.size()) {
                break;
            }
            co_await pulse.wait();
        }
    });
}
} // namespace detail

// Emits the list of the latest values of all flows, first once every flow has a value, then on
// every change (a slow collector sees the newest values); ends when all flows have ended.
template <class T>
Flow<std::vector<T>> combine(std::vector<Flow<T>> flows)
{
    return Flow<std::vector<T>>([flows = std::move(flows)](Collector<std::vector<T>> down) {
        return detail::combineAll<T>(flows, std::move(down));
    });
}

// Two flows of different types combined with `fn`.
template <class A, class B, class F, class R = std::invoke_result_t<F&, A, B>>
Flow<R> combine(Flow<A> a, Flow<B> b, F fn)
{
    using Pair = std::pair<std::optional<A>, std::optional<B>>;
    auto left = map(std::move(a), [](A v) { return Pair{std::move(v), std::nullopt}; });
    auto right = map(std::move(b), [](B v) { return Pair{std::nullopt, std::move(v)}; });
    auto merged = combine<Pair>({left, right});
    return map(std::move(merged), [fn = std::move(fn)](std::vector<Pair> v) { return fn(*v[0].first, *v[1].second); });
}

// Three flows of different types combined with `fn`.
template <class A, class B, class C, class F, class R = std::invoke_result_t<F&, A, B, C>>
Flow<R> combine(Flow<A> a, Flow<B> b, Flow<C> c, F fn)
{
    auto ab = combine(std::move(a), std::move(b), [](A x, B y) { return std::pair<A, B>{std::move(x), std::move(y)}; });
    return combine(std::move(ab), std::move(c), [fn = std::move(fn)](std::pair<A, B> xy, C z) {
        return fn(std::move(xy.first), std::move(xy.second), std::move(z));
    });
}

} // namespace tanvex::common::coroutines
