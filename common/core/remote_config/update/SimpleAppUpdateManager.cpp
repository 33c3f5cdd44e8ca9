#include "common/core/remote_config/update/SimpleAppUpdateManager.h"

#include "common/core/utils/AppInfoProvider.h"

namespace tanvex::common::remote_config {

bool isNewerThanRunning(const utils::AppIdentity& identity, const InAppUpdateModel& offer)
{
    return utils::compareVersionWith(identity.applicationVersion(), offer.version) < 0;
}

SimpleAppUpdateManager::SimpleAppUpdateManager(OpenUrl browser, std::shared_ptr<const ConfigStore> configStore,
                                               std::shared_ptr<const utils::AppIdentity> identity,
                                               coroutines::CoroutineScope scope)
    : m_browser(std::move(browser)),
      m_configStore(std::move(configStore)),
      m_scope(std::move(scope)),
      m_inAppUpdate(coroutines::stateIn(coroutines::map(m_configStore->inAppUpdate()->flow(),
                                                        [identity](std::optional<InAppUpdateModel> offer)
                                                            -> std::optional<InAppUpdateModel> {
                                                            if (offer && isNewerThanRunning(*identity, *offer)) {
                                                                return offer;
                                                            }
                                                            return std::nullopt;
                                                        }),
                                        m_scope, std::optional<InAppUpdateModel>()))
{
}

void SimpleAppUpdateManager::handleUpdate()
{
    m_scope.launch([store = m_configStore, browser = m_browser]() -> coroutines::Task<void> {
        const std::optional<InAppUpdateModel> offer = co_await store->inAppUpdate()->get();
        if (offer) {
            browser(offer->link);
        }
    });
}

} // namespace tanvex::common::remote_config
