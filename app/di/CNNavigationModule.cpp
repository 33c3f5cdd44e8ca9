#include "app/di/CNNavigationModule.h"

#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/ui/auth/AuthFlowDependenciesImpl.h"
#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/di/Adapters.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/repository/ServersListHolder.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/platform/ExternalBrowser.h"

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

const std::shared_ptr<const Module>& cnNavigationModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace common;
        m.factory<navigation::PersonalServersArgsProvider>([](Registry& r) {
            auto serversRepository = r.get<servers::ServersRepository>();
            auto accountRepository = r.get<account::AccountRepository>();
            return std::make_shared<navigation::PersonalServersArgsProvider>(serversRepository, accountRepository);
        });
        m.factory<navigation::MainArgsProvider>([](Registry& r) {
            navigation::MainArgsProvider::Collaborators c;
            c.configStore = r.get<remote_config::ConfigStore>();
            c.serversRepository = r.get<servers::ServersRepository>();
            c.vpnManager = r.get<vpn::VPNManager>();
            c.localeManager = r.get<utils::LocaleManager>();
            c.accountRepository = r.get<account::AccountRepository>();
            c.appUtils = r.get<utils::AppUtils>();
            c.permissionManager = r.get<utils::PlatformPermissionManager>();
            return std::make_shared<navigation::MainArgsProvider>(std::move(c));
        });
        m.factory<navigation::SignUpArgsProvider>([](Registry& r) {
            auto accountRepository = r.get<account::AccountRepository>();
            auto configStore = r.get<remote_config::ConfigStore>();
            return std::make_shared<navigation::SignUpArgsProvider>(accountRepository, configStore);
        });
        m.single<navigation::ServersModalArgsProvider>(
            [](Registry& r) {
                navigation::ServersModalArgsProvider::Collaborators c;
                c.serversListHolder = r.get<servers::ServersListHolder>();
                c.serversRepository = r.get<servers::ServersRepository>();
                c.localeManager = r.get<utils::LocaleManager>();
                c.appUtils = r.get<utils::AppUtils>();
                c.accountRepository = r.get<account::AccountRepository>();
                return std::make_shared<navigation::ServersModalArgsProvider>(std::move(c),
                                                                              common::app::applicationScope());
            },
            {.createdAtStart = true});
        // 5: PopUpManager, factory: (TanvexNavigator from the request, SettingsStore, VPNManager,
        //    AccountRepository, ConfigStore, AppUpdateManager, AppInfoProvider, AppLifecycle,
        //    ConnectivityManager, NoInternetTracker, NoInternetLaunchCheck)
        // 6: NoInternetTracker, singleton: (UserActionAnalytics, ConnectivityManager, VPNManager)
        // 7: NoInternetLaunchCheck, singleton
        // 8: SettingsReconnectReminder, factory: (VPNManager, TanvexNavigator from the request,
        //    SettingsStore)
        m.factory<utils::AppWebLauncher>([](Registry& r) {
            auto account = r.get<account::AccountRepository>();
            auto configs = r.get<remote_config::ConfigStore>();
            auto browser = r.get<presentation::ExternalBrowser>();
            return std::make_shared<utils::AppWebLauncher>(common::di::accountTokenOf(account),
                                                           common::di::webSignInLinkOf(configs),
                                                           common::di::openUrlOf(browser));
        });
        // 10: SupportNavigationCoreImpl, factory, also bound as SupportNavigatorCore:
        //     (TanvexNavigator from the request)
        // 11: CNSetupNavigatorImpl, singleton, also bound as CNSetupNavigator: (a new
        //     MainArgsProvider, WWInitialSetUp)
        m.factory<ui::auth::AuthFlowDependenciesImpl>([](Registry& r) {
             auto navigator = r.get<navigation::TanvexNavigator>(); // from the request
             auto support = r.get<support::SupportNavigator>();
             auto mainArgs = r.get<navigation::MainArgsProvider>();
             auto signUpArgs = r.get<navigation::SignUpArgsProvider>();
             auto webLauncher = r.get<utils::AppWebLauncher>();
             return std::make_shared<ui::auth::AuthFlowDependenciesImpl>(navigator, support, mainArgs, signUpArgs,
                                                                         webLauncher);
         }).bind<auth::AuthFlowDependencies>();
    });
    return module;
}

} // namespace tanvex::app::di
