#include "common/core/cache/settings/SettingsStoreImpl.h"

namespace tanvex::common::settings {

coroutines::Task<void> SettingsStoreImpl::clear()
{
    return clearAll(m_settings);
}

coroutines::Task<void> SettingsStoreImpl::clearAll(std::shared_ptr<ObservableSettings> settings)
{
    settings->clear();
    co_return;
}

} // namespace tanvex::common::settings
