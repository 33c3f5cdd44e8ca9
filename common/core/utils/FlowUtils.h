#pragma once

// State streams held by the application scope, and small stream helpers. Every state stream
// made here starts collecting at once and keeps collecting for the life of the process.

#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/StateFlow.h"

#include <chrono>
#include <optional>

namespace tanvex::common::utils {

// The stream held as a state stream: `initial` until the first value, then the latest value.
template <class T>
[[nodiscard]] coroutines::StateFlow<T> stateIn(coroutines::Flow<T> upstream, T initial)
{
    return coroutines::stateIn(std::move(upstream), app::applicationScope(), std::move(initial));
}

// The same with the initial value none.
template <class T>
[[nodiscard]] coroutines::StateFlow<std::optional<T>> stateIn(coroutines::Flow<T> upstream)
{
    auto optional = coroutines::map(std::move(upstream), [](T v) { return std::optional<T>(std::move(v)); });
    return coroutines::stateIn(std::move(optional), app::applicationScope(), std::optional<T>());
}

// What a stateFlow block sends through; it may launch more tasks in `scope` that send too.
template <class T>
struct StateProducer {
    coroutines::MutableStateFlow<std::optional<T>> state;
    coroutines::CoroutineScope scope;

    void send(T value) const { state.setValue(std::move(value)); }
};

// Runs `block` once in the application scope; the state is none until it sends a value. A
// failure of the block goes to the scope's handler and leaves the state as it was.
template <class T, class Block>
[[nodiscard]] coroutines::StateFlow<std::optional<T>> stateFlow(Block block)
{
    StateProducer<T> producer{coroutines::MutableStateFlow<std::optional<T>>(), app::applicationScope()};
    auto state = producer.state;
    app::applicationScope().launch(
        [block = std::move(block), producer]() -> coroutines::Task<void> { co_await block(producer); });
    return state.asStateFlow();
}

// For each upstream value: emit it, wait `intervalMs`, emit it again, without end; a new upstream
// value cancels the running cycle and starts its own.
template <class T>
[[nodiscard]] coroutines::Flow<T> resendAfter(coroutines::Flow<T> upstream, qint64 intervalMs)
{
    return coroutines::Flow<T>([upstream = std::move(upstream), intervalMs](coroutines::Collector<T> down) {
        return coroutines::collectLatest(upstream, [down, intervalMs](T value) -> coroutines::Task<void> {
            while (true) {
                co_await down(value);
                co_await coroutines::delay(intervalMs);
            }
        });
    });
}

template <class T>
[[nodiscard]] coroutines::Flow<T> resendAfter(coroutines::Flow<T> upstream, std::chrono::milliseconds interval)
{
    return resendAfter(std::move(upstream), qint64(interval.count()));
}

// The first non-none result of `mapping` over the upstream values; fails with NoSuchElementError
// when the stream ends before one arrives.
template <class T, class F, class R = typename std::invoke_result_t<F&, const T&>::value_type>
coroutines::Task<R> firstNotNull(coroutines::Flow<T> upstream, F mapping)
{
    auto mapped = coroutines::map(std::move(upstream), [mapping = std::move(mapping)](T v) { return mapping(v); });
    auto found = co_await coroutines::first(std::move(mapped), [](const std::optional<R>& v) { return v.has_value(); });
    co_return std::move(*found);
}

template <class T>
coroutines::Task<T> firstNotNull(coroutines::Flow<std::optional<T>> upstream)
{
    auto found =
        co_await coroutines::first(std::move(upstream), [](const std::optional<T>& v) { return v.has_value(); });
    co_return std::move(*found);
}

} // namespace tanvex::common::utils
