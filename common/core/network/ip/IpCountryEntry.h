#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/Task.h"

#include <QString>

#include <optional>

namespace tanvex::common::network {

inline constexpr const char* kIpCountryKey = "ip_country";

// The nullable text setting "ip_country" as a read-write settings property.
class IpCountryEntry {
public:
    virtual ~IpCountryEntry() = default;
    // The current value first, then every change.
    [[nodiscard]] virtual coroutines::Flow<std::optional<QString>> flow() const = 0;
    [[nodiscard]] virtual coroutines::Task<void> set(std::optional<QString> value) = 0;
};

} // namespace tanvex::common::network
