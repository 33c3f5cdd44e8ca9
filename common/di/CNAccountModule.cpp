#include "common/di/CNAccountModule.h"

#include "common/core/app/App.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/domains/DomainsManager.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/tracking/conversions/FBCore.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/di/Adapters.h"
#include "common/features/account/AccountApiHelper.h"
#include "common/features/account/AccountMetricHelper.h"
#include "common/features/account/AccountRepositoryImpl.h"
#include "common/features/account/ConfigStoreAccountConfig.h"
#include "common/features/account/RestoreFlowManagerImpl.h"
#include "common/features/account/TokenDeeplinkHandlingUseCase.h"
#include "platform/keychain/Keychain.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnAccountModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace account;
        m.single<AccountRepositoryImpl>([](Registry& r) {
             auto preference = r.get<settings::SettingsStore>();
             auto api = r.get<AccountApiHelper>();
             auto appInfo = r.get<utils::AppInfoProvider>();
             auto configStore = r.get<remote_config::ConfigStore>();
             auto configLoader = r.get<remote_config::ConfigLoader::Lazy>();
             auto fbCore = r.get<tracking::FBCore>();
             auto metricHelper = r.get<AccountMetricHelper::Lazy>();
             auto identity = r.get<utils::AppIdentity>();
             auto keychain = r.get<platform::Keychain>();
             return std::make_shared<AccountRepositoryImpl>(preference, api, appInfo,
                                                            std::make_shared<ConfigStoreAccountConfig>(configStore,
                                                                                                       configLoader),
                                                            conversionTrackerOf(fbCore), metricHelper, identity,
                                                            keychain);
         })
            .bind<AccountRepository>()
            .bind<utils::StartUpTask>();
        m.single<RestoreFlowManagerImpl>([](Registry& r) {
             return std::make_shared<RestoreFlowManagerImpl>(r.get<AccountRepository>());
         }).bind<RestoreFlowManager>();
        m.factory<AccountMetricHelper>([](Registry& r) {
            auto metric = r.get<tracking::AnalyticsManager>();
            auto account = r.get<AccountRepository>();
            auto appInfo = r.get<utils::AppInfoProvider>();
            return std::make_shared<AccountMetricHelper>(metric, account, appInfo);
        });
        m.factory<AccountMetricHelper::Lazy>([] {
            return std::make_shared<AccountMetricHelper::Lazy>([] { return app::koin().get<AccountMetricHelper>(); });
        });
        m.single<AccountApiHelper>([](Registry& r) {
            auto connectivity = r.get<network::ConnectivityManager>();
            auto domainsManager = r.get<network::DomainsManager>();
            return std::make_shared<AccountApiHelper>(connectivity, domainsManager);
        });
        m.factory<TokenDeeplinkHandlingUseCase>([](Registry& r) {
            auto account = r.get<AccountRepository>();
            auto loading = r.get<utils::LoadingIndicationManager>();
            return std::make_shared<TokenDeeplinkHandlingUseCase>(account, loading);
        });
    });
    return module;
}

} // namespace tanvex::common::di
