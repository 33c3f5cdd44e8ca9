/*
 * Stands in for the settings property in tests: set replaces the value in a state flow, flow hands
 * out that same state, and both fields are public for direct checks.
 */
#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/network/ip/IpCountryEntry.h"

namespace tanvex::common::network::testing {

// "ip_country" kept in memory.
class FakeIpCountryEntry final : public IpCountryEntry {
public:
    explicit FakeIpCountryEntry(std::optional<QString> initial = std::nullopt) : stored(std::move(initial)) {}
    [[nodiscard]] coroutines::Flow<std::optional<QString>> flow() const override { return stored.asFlow(); }
    [[nodiscard]] coroutines::Task<void> set(std::optional<QString> value) override
    {
        // Counts calls, so rewriting an equal value still shows.
        ++writes;
        stored.setValue(std::move(value));
        co_return;
    }

    coroutines::MutableStateFlow<std::optional<QString>> stored;
    int writes = 0;
};

} // namespace tanvex::common::network::testing
