#include "common/core/remote_config/update/MacOSAppUpdateManager.h"

#include "common/core/remote_config/update/SimpleAppUpdateManager.h"

namespace tanvex::common::remote_config {

namespace {

using Offer = std::optional<InAppUpdateModel>;

coroutines::Task<void> produce(std::shared_ptr<MacAppUpdateHelper> helper, std::shared_ptr<const ConfigStore> store,
                               std::shared_ptr<ConfigLoader> loader, std::shared_ptr<const utils::AppIdentity> identity,
                               coroutines::MutableStateFlow<Offer> state)
{
    co_await loader->awaitInitialSetup();
    const auto pairs =
        coroutines::combine(store->inAppUpdate()->flow(), helper->updateReady().asFlow(),
                            [](Offer offer, bool ready) { return std::pair<Offer, bool>(offer, ready); });
    co_await pairs.collect([helper, identity, state](std::pair<Offer, bool> pair) {
        const auto& [offer, ready] = pair;
        if (!offer) {
            return;
        }
        if (isNewerThanRunning(*identity, *offer)) {
            helper->startDownloadingIfNotInProgress();
        }
        if (isNewerThanRunning(*identity, *offer) && ready) {
            state.setValue(offer);
        }
    });
}

} // namespace

MacOSAppUpdateManager::MacOSAppUpdateManager(std::shared_ptr<MacAppUpdateHelper> macAppUpdateHelper,
                                             std::shared_ptr<const ConfigStore> configStore,
                                             std::shared_ptr<ConfigLoader> configLoader,
                                             std::shared_ptr<const utils::AppIdentity> identity,
                                             coroutines::CoroutineScope scope)
    : m_helper(std::move(macAppUpdateHelper))
{
    scope.launch(
        produce(m_helper, std::move(configStore), std::move(configLoader), std::move(identity), m_inAppUpdate));
}

void MacOSAppUpdateManager::handleUpdate()
{
    m_helper->update();
}

} // namespace tanvex::common::remote_config
