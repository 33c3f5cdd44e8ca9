#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/network/domains/DomainsManager.h"
#include "common/core/network/ip/IpDataLoader.h"
#include "common/core/remote_config/cohorts/Cohorts.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/ConfigScheme.h"
#include "common/core/utils/StartUpTask.h"
#include "common/core/utils/SystemLocaleInfo.h"

#include <functional>
#include <memory>

namespace tanvex::common::remote_config {

inline constexpr const char* kConfigPath = "rest/applicationConfigs/config";
inline constexpr const char* kConfigDataPath = "rest/applicationConfigs/configData";
inline constexpr const char* kPassedCheckAction = "passedCheckFromAppBackend";

// The cohort keys of an identity: its apiKey and the override keys of its platform, devices and
// build.
[[nodiscard]] CohortKeys cohortKeysFor(const utils::AppIdentity& identity);

// Expands the document, chooses the cohort (the stored id sticks) and decodes its item.
[[nodiscard]] Result<MainCohort> pickCohort(const JsonObject& document, const CohortKeys& keys,
                                            const std::optional<QString>& currentId, const RandomBelow& random);

// One attempt of the configuration request on one API domain: GET "rest/applicationConfigs/config"
// without a body, POST ".../configData" with one; the query "appName", "appVersion", "countryCode"
// = "CN", "timestamp"; the header "Authorization". A status outside 2xx fails with "Http: N".
[[nodiscard]] coroutines::Task<JsonObject> loadConfig(network::HttpClient& client, QString baseUrl,
                                                      std::optional<ConfigRequest> body,
                                                      utils::ConfigCoordinates coordinates, QString authorizationKey);

// Injected sources of the loader.
struct ConfigLoaderOptions {
    RandomBelow random = defaultRandomBelow();
    std::function<utils::SystemLocaleInfo()> locale = [] { return utils::systemLocaleInfo(); };
};

// Loads the main remote configuration, chooses a cohort and stores it; the start-up task.
class ConfigLoaderImpl final : public ConfigLoader, public utils::StartUpTask {
public:
    using Options = ConfigLoaderOptions;

    ConfigLoaderImpl(std::shared_ptr<ConfigStore> configStore,
                     std::shared_ptr<const settings::SettingsStore> settingsStore,
                     std::shared_ptr<network::IpDataLoader> ipDataLoader,
                     std::shared_ptr<const utils::AppInfoProvider> appInfo,
                     std::shared_ptr<network::DomainsManager> domains,
                     std::shared_ptr<const tracking::UserActionAnalytics> analytics,
                     std::shared_ptr<const utils::AppIdentity> identity, Options options = {});

    coroutines::Task<void> awaitInitialSetup() override;
    coroutines::Task<Result<void>> updateConfigData(std::optional<ConfigRequest> request) override;
    coroutines::Task<Result<void>> updateMainConfigData(std::optional<ConfigRequest> request = std::nullopt) override;

    // StartUpTask: the first update of the launch; opens the initial set-up gate when it ends.
    coroutines::Task<void> execute() override;

    [[nodiscard]] coroutines::Task<ConfigRequest> prepareConfigRequest();
    [[nodiscard]] const coroutines::StateFlow<bool>& initialSetupDone() const { return m_initialSetupDone; }

private:
    coroutines::Task<void> updateConfigDataImpl(std::optional<ConfigRequest> request);
    coroutines::Task<void> updateMainConfigDataImpl(std::optional<ConfigRequest> request);
    coroutines::Task<void> fetchDefaultConfigs();
    coroutines::Task<JsonObject> loadRemoteMainConfig(std::optional<ConfigRequest> request);
    coroutines::Task<void> handleMainConfigJson(JsonObject document);

    std::shared_ptr<ConfigStore> m_configStore;
    std::shared_ptr<const settings::SettingsStore> m_settingsStore;
    std::shared_ptr<network::IpDataLoader> m_ipDataLoader;
    std::shared_ptr<const utils::AppInfoProvider> m_appInfo;
    std::shared_ptr<network::DomainsManager> m_domains;
    std::shared_ptr<const utils::AppIdentity> m_identity;
    Options m_options;
    tracking::UserActionAnalytics::Grouped m_configAnalytics;
    settings::ReadWriteSettingsPropertyPtr<bool> m_passedCNCheckProperty;
    coroutines::MutableStateFlow<bool> m_initialSetupDone{false};
};

} // namespace tanvex::common::remote_config
