#include "common/di/CNRemoteConfigModule.h"

#include "common/core/app/App.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "common/core/network/domains/DomainsManager.h"
#include "common/core/network/ip/IpDataLoader.h"
#include "common/core/remote_config/condition/ConditionParser.h"
#include "common/core/remote_config/loader/ConfigLoaderImpl.h"
#include "common/core/remote_config/store/ConfigStoreImpl.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/StartUpTask.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnRemoteConfigModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace remote_config;
        m.single<ConfigLoaderImpl>([](Registry& r) {
             auto store = r.get<ConfigStore>();
             auto settingsStore = r.get<settings::SettingsStore>();
             auto ipDataLoader = r.get<network::IpDataLoader>();
             auto appInfo = r.get<utils::AppInfoProvider>();
             auto domains = r.get<network::DomainsManager>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto identity = r.get<utils::AppIdentity>();
             return std::make_shared<ConfigLoaderImpl>(store, settingsStore, ipDataLoader, appInfo, domains, analytics,
                                                       identity);
         })
            .bind<ConfigLoader>()
            .bind<utils::StartUpTask>();
        m.single<ConfigStoreImpl>([](Registry& r) {
             auto settingsStore = r.get<settings::SettingsStore>();
             auto conditionParser = r.get<ConditionParser>();
             auto appIdentity = r.get<utils::AppIdentity>();
             return std::make_shared<ConfigStoreImpl>(settingsStore, *conditionParser, appIdentity);
         }).bind<ConfigStore>();
        m.factory<ConfigLoader::Lazy>(
            [] { return std::make_shared<ConfigLoader::Lazy>([] { return app::koin().get<ConfigLoader>(); }); });
    });
    return module;
}

} // namespace tanvex::common::di
