#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/StoredSetting.h"

namespace tanvex::common::utils {

// A setting kept in memory; its stream delivers the current value and every change.
template <class T>
class FakeStoredSetting final : public StoredSetting<T> {
public:
    explicit FakeStoredSetting(T initial = T{}) : m_value(std::move(initial)) {}

    [[nodiscard]] coroutines::Flow<T> flow() const override { return m_value.asFlow(); }
    coroutines::Task<T> get() const override { co_return m_value.value(); }
    coroutines::Task<void> set(T value) const override
    {
        ++m_writes;
        m_value.setValue(std::move(value));
        co_return;
    }

    [[nodiscard]] const T& value() const { return m_value.value(); }
    void store(T value) const { m_value.setValue(std::move(value)); }
    [[nodiscard]] int writes() const { return m_writes; }

private:
    coroutines::MutableStateFlow<T> m_value;
    mutable int m_writes = 0;
};

} // namespace tanvex::common::utils
