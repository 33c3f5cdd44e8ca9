#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/remote_config/model/DomainModels.h"
#include "common/core/result/Error.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tanvex::common::remote_config {

// Loads the remote configuration and stores the chosen cohort.
class ConfigLoader {
public:
    class Lazy;

    virtual ~ConfigLoader() = default;

    // Returns once the first configuration has been handled (at once when a cohort was stored at
    // launch); no time-out.
    [[nodiscard]] virtual coroutines::Task<void> awaitInitialSetup() = 0;
    // Loads the configuration again and stores it; a time-out becomes a failure result.
    [[nodiscard]] virtual coroutines::Task<Result<void>> updateConfigData(std::optional<ConfigRequest> request) = 0;
    [[nodiscard]] virtual coroutines::Task<Result<void>> updateMainConfigData(
        std::optional<ConfigRequest> request = std::nullopt) = 0;
};

// The loader made on first use, once, under a lock.
class ConfigLoader::Lazy {
public:
    using Init = std::function<std::shared_ptr<ConfigLoader>()>;
    explicit Lazy(Init init) : m_init(std::move(init)) {}

    [[nodiscard]] std::shared_ptr<ConfigLoader> value() const
    {
        std::lock_guard lock(m_mutex);
        if (!m_value) {
            m_value = m_init();
        }
        return m_value;
    }
    [[nodiscard]] bool isInitialized() const
    {
        std::lock_guard lock(m_mutex);
        return m_value != nullptr;
    }

private:
    Init m_init;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<ConfigLoader> m_value;
};

} // namespace tanvex::common::remote_config
