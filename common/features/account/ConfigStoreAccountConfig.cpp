#include "common/features/account/ConfigStoreAccountConfig.h"

namespace tanvex::common::account {

coroutines::Task<bool> ConfigStoreAccountConfig::isWhite()
{
    const auto white = m_store->white();
    co_return co_await white->get();
}

coroutines::Task<bool> ConfigStoreAccountConfig::isAutoRegistrationEnabled()
{
    co_return co_await m_store->isAutoRegistrationEnabled();
}

coroutines::Task<void> ConfigStoreAccountConfig::awaitInitialSetup()
{
    const std::shared_ptr<remote_config::ConfigLoader> loader = m_loader->value();
    co_await loader->awaitInitialSetup();
}

} // namespace tanvex::common::account
