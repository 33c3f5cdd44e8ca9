#pragma once

// Builders that assemble a settings property from a change stream, a getter and a setter, and
// the operations that derive one property from another. Nothing here touches stored settings:
// everything works on the functions and streams it is given, and nothing catches a failure.

#include "common/core/app/App.h"
#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tanvex::common::settings {

template <class T>
using FlowFactory = std::function<coroutines::Flow<T>()>;
template <class T>
using Getter = std::function<coroutines::Task<T>()>;
template <class T>
using Setter = std::function<coroutines::Task<void>(T)>;

namespace detail {

// The functions are copied into the frame of the call, so a coroutine lambda among them outlives
// the task it starts even when the property is dropped meanwhile.
template <class T>
coroutines::Task<T> callGetter(Getter<T> get)
{
    co_return co_await get();
}

template <class T>
coroutines::Task<void> callSetter(Setter<T> set, T value)
{
    co_await set(std::move(value));
}

template <class T>
class ReadEntry final : public ReadSettingsProperty<T> {
public:
    ReadEntry(FlowFactory<T> flow, Getter<T> get) : m_flow(std::move(flow)), m_get(std::move(get)) {}
    coroutines::Flow<T> flow() const override { return m_flow(); }
    coroutines::Task<T> get() const override { return callGetter<T>(m_get); }

private:
    FlowFactory<T> m_flow;
    Getter<T> m_get;
};

template <class T>
class ReadWriteEntry final : public ReadWriteSettingsProperty<T> {
public:
    ReadWriteEntry(FlowFactory<T> flow, Getter<T> get, Setter<T> set)
        : m_flow(std::move(flow)), m_get(std::move(get)), m_set(std::move(set))
    {
    }
    coroutines::Flow<T> flow() const override { return m_flow(); }
    coroutines::Task<T> get() const override { return callGetter<T>(m_get); }
    coroutines::Task<void> set(T value) const override { return callSetter<T>(m_set, std::move(value)); }

private:
    FlowFactory<T> m_flow;
    Getter<T> m_get;
    Setter<T> m_set;
};

template <class T, class R>
coroutines::Flow<R> mapAsync(coroutines::Flow<T> upstream, std::function<coroutines::Task<R>(T)> fn)
{
    return coroutines::Flow<R>([upstream = std::move(upstream), fn = std::move(fn)](coroutines::Collector<R> down) {
        return upstream.collect([fn, down = std::move(down)](T v) -> coroutines::Task<void> {
            R mapped = co_await fn(std::move(v));
            co_await down(std::move(mapped));
        });
    });
}

template <class X>
struct TaskValue {
    using type = X;
    static constexpr bool isTask = false;
};
template <class X>
struct TaskValue<coroutines::Task<X>> {
    using type = X;
    static constexpr bool isTask = true;
};

// Runs `task` to its end now, on the calling thread; fails when it would have to wait.
template <class T>
T runInline(coroutines::Task<T> task)
{
    auto scope = coroutines::CoroutineScope::create(false);
    auto deferred = scope.async(std::move(task));
    if (!deferred.isCompleted()) {
        scope.cancel();
        throw std::logic_error("The settings operation did not complete at once; await it instead");
    }
    return deferred.takeCompleted();
}

} // namespace detail

// A read-only property: `flow` is called each time the property's flow is read, `get` runs on
// each get.
template <class T>
[[nodiscard]] ReadSettingsPropertyPtr<T> rSettingsEntry(FlowFactory<T> flow, Getter<T> get)
{
    return std::make_shared<const detail::ReadEntry<T>>(std::move(flow), std::move(get));
}

template <class T>
[[nodiscard]] ReadWriteSettingsPropertyPtr<T> rwSettingsEntry(FlowFactory<T> flow, Getter<T> get, Setter<T> set)
{
    return std::make_shared<const detail::ReadWriteEntry<T>>(std::move(flow), std::move(get), std::move(set));
}

// A property over the stored name `key`: its flow is `flowGetter(key)` with every absent item
// replaced by `defaultValue`, get gives `getter(key)` or `defaultValue`, set calls `setter`.
template <class T>
[[nodiscard]] ReadWriteSettingsPropertyPtr<T> settingsEntry(
    QString key, T defaultValue, std::function<coroutines::Flow<std::optional<T>>(QString)> flowGetter,
    std::function<coroutines::Task<std::optional<T>>(QString)> getter,
    std::function<coroutines::Task<void>(QString, T)> setter)
{
    return rwSettingsEntry<T>(
        [key, defaultValue, flowGetter = std::move(flowGetter)]() {
            return coroutines::map(flowGetter(key),
                                   [defaultValue](std::optional<T> v) { return v ? std::move(*v) : defaultValue; });
        },
        [key, defaultValue, getter = std::move(getter)]() -> coroutines::Task<T> {
            std::optional<T> v = co_await getter(key);
            co_return v ? std::move(*v) : defaultValue;
        },
        [key, setter = std::move(setter)](T value) -> coroutines::Task<void> {
            co_await setter(key, std::move(value));
        });
}

// A read-only property whose values are `block` of the source's (block: T -> Task<R>, or a plain
// T -> R). Its flow leaves out an item equal to the one delivered just before.
template <class P, class F>
[[nodiscard]] auto map(std::shared_ptr<P> source, F block)
    -> ReadSettingsPropertyPtr<typename detail::TaskValue<std::invoke_result_t<F&, typename P::Value>>::type>
{
    using T = typename P::Value;
    using Result = std::invoke_result_t<F&, T>;
    using R = typename detail::TaskValue<Result>::type;
    std::function<coroutines::Task<R>(T)> fn;
    if constexpr (detail::TaskValue<Result>::isTask) {
        fn = std::move(block);
    } else {
        fn = [block = std::move(block)](T v) mutable -> coroutines::Task<R> { co_return block(std::move(v)); };
    }
    ReadSettingsPropertyPtr<T> src = std::move(source);
    return rSettingsEntry<R>(
        [src, fn]() { return coroutines::distinctUntilChanged(detail::mapAsync<T, R>(src->flow(), fn)); },
        [src, fn]() -> coroutines::Task<R> {
            T v = co_await src->get();
            co_return co_await fn(std::move(v));
        });
}

// A read-write property seen through `to` (T -> R); set writes `from(current, new)` (T, R -> T)
// after reading the current value. Not atomic: a write by another task in between is overwritten.
template <class P, class To, class From>
[[nodiscard]] auto map(std::shared_ptr<P> source, To to, From from)
    -> ReadWriteSettingsPropertyPtr<std::invoke_result_t<To&, typename P::Value>>
{
    using T = typename P::Value;
    using R = std::invoke_result_t<To&, T>;
    ReadWriteSettingsPropertyPtr<T> src = std::move(source);
    std::function<R(T)> toFn = std::move(to);
    std::function<T(T, R)> fromFn = std::move(from);
    return rwSettingsEntry<R>([src,
                               toFn]() { return coroutines::distinctUntilChanged(coroutines::map(src->flow(), toFn)); },
                              [src, toFn]() -> coroutines::Task<R> {
                                  T v = co_await src->get();
                                  co_return toFn(std::move(v));
                              },
                              [src, fromFn](R value) -> coroutines::Task<void> {
                                  T current = co_await src->get();
                                  co_await src->set(fromFn(std::move(current), std::move(value)));
                              });
}

// The property's values as a state stream held by `scope`, collecting at once and never stopping
// while the scope lives: `defaultValue` until the first item, then always the latest.
template <class P>
[[nodiscard]] coroutines::StateFlow<typename P::Value> stateFlow(const std::shared_ptr<P>& property,
                                                                 const coroutines::CoroutineScope& scope,
                                                                 typename P::Value defaultValue)
{
    return coroutines::stateIn(property->flow(), scope, std::move(defaultValue));
}

// The same with none until the first item.
template <class P>
[[nodiscard]] coroutines::StateFlow<std::optional<typename P::Value>> stateFlow(const std::shared_ptr<P>& property,
                                                                                const coroutines::CoroutineScope& scope)
{
    using T = typename P::Value;
    return coroutines::stateIn(coroutines::map(property->flow(), [](T v) { return std::optional<T>(std::move(v)); }),
                               scope, std::optional<T>{});
}

// The same in the application scope: the state stream lives as long as the process.
template <class P>
[[nodiscard]] coroutines::StateFlow<typename P::Value> stateFlow(const std::shared_ptr<P>& property,
                                                                 typename P::Value defaultValue)
{
    return stateFlow(property, app::applicationScope(), std::move(defaultValue));
}

template <class P>
[[nodiscard]] coroutines::StateFlow<std::optional<typename P::Value>> stateFlow(const std::shared_ptr<P>& property)
{
    return stateFlow(property, app::applicationScope());
}

// Synchronous access for code that cannot wait (the store's own properties complete at once).
// Throws std::logic_error when the operation would have to wait.
template <class P>
[[nodiscard]] typename P::Value getValue(const std::shared_ptr<P>& property)
{
    return detail::runInline(property->get());
}

template <class P>
void setValue(const std::shared_ptr<P>& property, typename P::Value value)
{
    detail::runInline(property->set(std::move(value)));
}

} // namespace tanvex::common::settings
