#pragma once

#include "common/core/coroutines/Flow.h"

#include <memory>

namespace tanvex::common::settings {

// A readable settings value: a change stream that delivers the current value at once and then
// every later change (cold: each collection starts afresh), and an asynchronous read.
template <class T>
class ReadSettingsProperty {
public:
    using Value = T;
    virtual ~ReadSettingsProperty() = default;

    [[nodiscard]] virtual coroutines::Flow<T> flow() const = 0;
    [[nodiscard]] virtual coroutines::Task<T> get() const = 0;
};

// A ReadSettingsProperty that can also be written.
template <class T>
class ReadWriteSettingsProperty : public ReadSettingsProperty<T> {
public:
    [[nodiscard]] virtual coroutines::Task<void> set(T value) const = 0;
};

template <class T>
using ReadSettingsPropertyPtr = std::shared_ptr<const ReadSettingsProperty<T>>;
template <class T>
using ReadWriteSettingsPropertyPtr = std::shared_ptr<const ReadWriteSettingsProperty<T>>;

namespace detail {
template <class T, class F>
coroutines::Task<void> updateWith(ReadWriteSettingsPropertyPtr<T> property, F block)
{
    T current = co_await property->get();
    co_await property->set(block(std::move(current)));
}
} // namespace detail

// Reads the value, then writes `block` of it. Not atomic: a write by another task in between is
// overwritten.
template <class P, class F>
coroutines::Task<void> update(std::shared_ptr<P> property, F block)
{
    using T = typename P::Value;
    return detail::updateWith<T, F>(ReadWriteSettingsPropertyPtr<T>(std::move(property)), std::move(block));
}

} // namespace tanvex::common::settings
