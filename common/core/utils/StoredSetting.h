#pragma once

#include "common/core/coroutines/Flow.h"

namespace tanvex::common::utils {

// One stored setting as the settings store hands it out: a change stream that first delivers
// the current value and then every change, an asynchronous read and an asynchronous write.
// The services of this folder take their settings through it; the wiring adapts the settings
// store's properties to it.
template <class T>
class StoredSetting {
public:
    virtual ~StoredSetting() = default;
    [[nodiscard]] virtual coroutines::Flow<T> flow() const = 0;
    virtual coroutines::Task<T> get() const = 0;
    virtual coroutines::Task<void> set(T value) const = 0;
};

} // namespace tanvex::common::utils
