#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Task.h"
#include "common/core/utils/json/JsonValue.h"

#include <QString>

#include <optional>

namespace tanvex::common::network {

// The public address and country of the device, from a public IP-geolocation service.
class IpDataLoader {
public:
    virtual ~IpDataLoader() = default;

    // The last country code obtained (setting "ip_country"), the empty text when none.
    [[nodiscard]] virtual QString countryCode() const = 0;
    [[nodiscard]] virtual coroutines::StateFlow<QString> countryCodeFlow() const = 0;
    // Returns once a fetchCountry has finished (successfully or not).
    [[nodiscard]] virtual coroutines::Task<void> awaitInitialization() = 0;
    // Obtains the country code and stores it; on failure the stored code stays.
    [[nodiscard]] virtual coroutines::Task<void> fetchCountry() = 0;
    // The public address, or none. Fails only with the caller's cancellation.
    [[nodiscard]] virtual coroutines::Task<std::optional<QString>> ip() = 0;
    // The service's JSON object describing the public address, or none. Fails only with the
    // caller's cancellation.
    [[nodiscard]] virtual coroutines::Task<std::optional<json::JsonValue>> ipInfo() = 0;
};

} // namespace tanvex::common::network
