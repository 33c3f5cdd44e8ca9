#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/remote_config/update/MacAppUpdateHelper.h"
#include "common/core/utils/AppIdentity.h"

#include <memory>

namespace tanvex::common::remote_config {

// Works with the native updater: asks it to download a newer offer, publishes the offer once the
// update is ready, and installs on request. Never goes back to no offer within a run.
class MacOSAppUpdateManager final : public AppUpdateManager {
public:
    MacOSAppUpdateManager(std::shared_ptr<MacAppUpdateHelper> macAppUpdateHelper,
                          std::shared_ptr<const ConfigStore> configStore, std::shared_ptr<ConfigLoader> configLoader,
                          std::shared_ptr<const utils::AppIdentity> identity, coroutines::CoroutineScope scope);

    coroutines::StateFlow<std::optional<InAppUpdateModel>> inAppUpdate() const override { return m_inAppUpdate; }
    void handleUpdate() override;

private:
    std::shared_ptr<MacAppUpdateHelper> m_helper;
    coroutines::MutableStateFlow<std::optional<InAppUpdateModel>> m_inAppUpdate{std::nullopt};
};

} // namespace tanvex::common::remote_config
