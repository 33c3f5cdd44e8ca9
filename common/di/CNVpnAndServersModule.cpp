/*
 * Wires the path of a connection: SelectServerUseCase picks through ServersRepository and drives
 * VPNManager, which works through VPNConnectionManager. ServersRepositoryImpl and VPNManagerImpl
 * are singletons that also run as start-up tasks, so start-up and later requests act on the same
 * state. VPNManagerImpl and VPNConnectionTracker need each other, and VPNConnectionTracker::Lazy
 * breaks that circle by putting off the tracker until it is first read.
 */
#include "common/di/CNVpnAndServersModule.h"

#include "common/core/app/App.h"
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/domains/DomainsManager.h"
#include "common/core/network/ip/IpDataLoader.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/di/Adapters.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/repository/CryptoProvider.h"
#include "common/features/servers/repository/ServersRepositoryImpl.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/features/servers/selection/SelectServerUseCase.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/features/vpn/manager/VPNManagerImpl.h"
#include "common/features/vpn/manager/VPNNetworkGate.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnVpnAndServersModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace vpn;
        // ServersListHolderImpl in cnUtilsModule is created at start and asks for this dao, so
        // this module must be registered before the start singletons are built.
        m.factory<servers::ServersDao>([](Registry& r) { return database::servers(*r.get<database::MainDatabase>()); });
        m.factory<servers::SelectServerUseCase>([](Registry& r) {
            auto serverRepository = r.get<ServersRepository>();
            auto vpn = r.get<VPNManager>();
            // VPNManagerControl narrows the manager to what the use case needs. The use case is
            // new on each request, but the VPNManager behind the adapter is the shared one.
            return std::make_shared<servers::SelectServerUseCase>(serverRepository,
                                                                  std::make_shared<VPNManagerControl>(vpn));
        });
        // One instance serves the use case, the VPN manager and the tracker, so they agree on the
        // servers; a factory would give each its own copy of any state held in the repository.
        m.single<servers::ServersRepositoryImpl>([](Registry& r) {
             auto dao = r.get<servers::ServersDao>();
             auto domainsManager = r.get<network::DomainsManager>();
             auto preference = r.get<settings::SettingsStore>();
             auto utils = r.get<utils::AppUtils>();
             auto account = r.get<AccountRepository>();
             auto crypto = r.get<servers::CryptoProvider>();
             return std::make_shared<servers::ServersRepositoryImpl>(dao, domainsManager, preference, utils, account,
                                                                     crypto);
         })
            .bind<ServersRepository>()
            .bind<utils::StartUpTask>();
        m.single<VPNConnectionManagerImpl>([](Registry& r) {
             // The dereference passes the Providers object itself, which must be registered as its
             // own type. The application scope keeps connection work independent of whoever asked
             // for the manager.
             return std::make_shared<VPNConnectionManagerImpl>(*r.get<VPNConnectionManagerImpl::Providers>(),
                                                               app::applicationScope());
         }).bind<VPNConnectionManager>();
        m.single<VPNManagerImpl>([](Registry& r) {
             auto ip = r.get<network::IpDataLoader>();
             auto connectivity = r.get<network::ConnectivityManager>();
             auto account = r.get<AccountRepository>();
             auto serversRepository = r.get<ServersRepository>();
             auto vpnConnection = r.get<VPNConnectionManager>();
             // Asks for the Lazy wrapper because VPNConnectionTracker's provider asks for
             // VPNManager. Requesting the tracker directly would start building a second manager,
             // or never finish, while this one is still incomplete.
             auto cMetrics = r.get<VPNConnectionTracker::Lazy>();
             auto settings = r.get<settings::SettingsStore>();
             auto logger = r.get<VPNLogger>();
             auto appSettings = r.get<servers::AppSettings>();
             auto permission = r.get<utils::PlatformPermissionManager>();
             // Just the result of switchCountriesAllowed() is passed on, and VPNNetworkGate::over
             // wraps the connectivity manager in the gate the manager expects.
             return std::make_shared<VPNManagerImpl>(ip, VPNNetworkGate::over(connectivity), account, serversRepository,
                                                     vpnConnection, cMetrics, settings, logger,
                                                     appSettings->switchCountriesAllowed(), permission,
                                                     app::applicationScope());
         })
            .bind<VPNManager>()
            .bind<utils::StartUpTask>();
        m.single<VPNConnectionTracker>([](Registry& r) {
            auto settingsStore = r.get<settings::SettingsStore>();
            auto connection = r.get<VPNManager>();
            auto metric = r.get<tracking::AnalyticsManager>();
            auto servers = r.get<ServersRepository>();
            // The manager goes in as a reference, so this argument gives the tracker no ownership;
            // the VPNManagerImpl singleton has to outlive its use here.
            return std::make_shared<VPNConnectionTracker>(settingsStore, *connection, metric, servers,
                                                          app::applicationScope());
        });
        m.single<VPNConnectionTracker::Lazy>([] {
            // The inner lambda captures nothing and asks app::koin() when it runs, so that
            // registry must be available by then. In order: VPNManagerImpl is built with this
            // wrapper, the first read builds the tracker, and the tracker's get<VPNManager>()
            // finds the finished manager. Reading the wrapper while VPNManagerImpl is still being
            // constructed would bring the circle back.
            return std::make_shared<VPNConnectionTracker::Lazy>([] { return app::koin().get<VPNConnectionTracker>(); });
        });
    });
    return module;
}

} // namespace tanvex::common::di
