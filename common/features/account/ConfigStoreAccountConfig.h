#pragma once

#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/features/account/AccountRemoteConfig.h"

#include <memory>

namespace tanvex::common::account {

// The account repository's view of the configuration store and the lazily made loader; the
// loader is not touched before the cascade first waits for it.
class ConfigStoreAccountConfig final : public AccountRemoteConfig {
public:
    ConfigStoreAccountConfig(std::shared_ptr<remote_config::ConfigStore> configStore,
                             std::shared_ptr<remote_config::ConfigLoader::Lazy> configLoader)
        : m_store(std::move(configStore)), m_loader(std::move(configLoader))
    {
    }

    coroutines::Task<bool> isWhite() override;
    coroutines::Task<bool> isAutoRegistrationEnabled() override;
    coroutines::Task<void> awaitInitialSetup() override;

private:
    std::shared_ptr<remote_config::ConfigStore> m_store;
    std::shared_ptr<remote_config::ConfigLoader::Lazy> m_loader;
};

} // namespace tanvex::common::account
