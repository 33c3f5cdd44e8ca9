#include "common/di/CNAnalyticsModule.h"

#include "common/core/app/App.h"
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "common/core/network/NetworkClients.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/AnalyticsManagerImpl.h"
#include "common/core/tracking/analytics/TrackingConfig.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/crash/CrashReporter.h"
#include "common/core/tracking/dao/MetricDao_Impl.h"
#include "common/core/tracking/install/InstallTracker.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/StartUpTask.h"
#include "common/di/Adapters.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnAnalyticsModule()
{
    static const auto module = Module::create([](Module& m) {
        m.single<tracking::AnalyticsManagerImpl>([](Registry& r) {
             auto settingsStore = r.get<settings::SettingsStore>();
             auto connectivity = r.get<network::ConnectivityManager>();
             auto configs = r.get<remote_config::ConfigStore>();
             auto client = r.get<network::HttpClient>(named(network::kNoAnalyticsClient));
             auto appInfo = r.get<utils::AppInfoProvider>();
             auto metrics = r.get<tracking::MetricDao>();
             auto identity = r.get<utils::AppIdentity>();
             auto lifecycle = r.get<lifecycle::AppLifecycle>();
             return std::make_shared<tracking::AnalyticsManagerImpl>(settingsStore, client, connectivity,
                                                                     tracking::trackingConfigOf(configs), appInfo,
                                                                     metrics, identity, foregroundOf(*lifecycle),
                                                                     app::applicationScope());
         })
            .bind<tracking::AnalyticsManager>()
            .bind<utils::StartUpTask>();
        m.single<tracking::InstallTracker>([](Registry& r) {
             auto settings = r.get<settings::SettingsStore>();
             auto analyticsManager = r.get<tracking::AnalyticsManager>();
             return std::make_shared<tracking::InstallTracker>(settings, analyticsManager);
         }).bind<utils::ImmediateStartUpTask>();
        m.single<tracking::CrashReporter>([](Registry& r) {
             return std::make_shared<tracking::CrashReporter>(*r.get<tracking::UserActionAnalytics>());
         }).bind<utils::StartUpTask>();
        m.factory<tracking::MetricDao>([](Registry& r) { return database::metrics(*r.get<database::MainDatabase>()); });
        m.factory<tracking::AnalyticsManager::Lazy>([] {
            return std::make_shared<tracking::AnalyticsManager::Lazy>(
                [] { return app::koin().get<tracking::AnalyticsManager>(); });
        });
        m.factory<tracking::UserActionAnalytics>([](Registry& r) {
            auto analytics = r.get<tracking::AnalyticsManager>();
            auto identity = r.get<utils::AppIdentity>();
            return std::make_shared<tracking::UserActionAnalytics>(analytics, identity);
        });
    });
    return module;
}

} // namespace tanvex::common::di
