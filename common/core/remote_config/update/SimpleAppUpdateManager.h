#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/utils/AppIdentity.h"

#include <functional>
#include <memory>

namespace tanvex::common::remote_config {

// True when `offer` is newer than the running version.
[[nodiscard]] bool isNewerThanRunning(const utils::AppIdentity& identity, const InAppUpdateModel& offer);

// Offers every configured update newer than the running version and opens its download page.
class SimpleAppUpdateManager final : public AppUpdateManager {
public:
    using OpenUrl = std::function<void(const QString&)>;

    SimpleAppUpdateManager(OpenUrl browser, std::shared_ptr<const ConfigStore> configStore,
                           std::shared_ptr<const utils::AppIdentity> identity, coroutines::CoroutineScope scope);

    coroutines::StateFlow<std::optional<InAppUpdateModel>> inAppUpdate() const override { return m_inAppUpdate; }
    // Opens the link of the configured offer (newer or not); nothing without one.
    void handleUpdate() override;

private:
    OpenUrl m_browser;
    std::shared_ptr<const ConfigStore> m_configStore;
    coroutines::CoroutineScope m_scope;
    coroutines::StateFlow<std::optional<InAppUpdateModel>> m_inAppUpdate;
};

} // namespace tanvex::common::remote_config
