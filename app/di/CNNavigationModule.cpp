#include "app/di/CNNavigationModule.h"

#include "app/navigation/HelperActivation.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/root/CNSetupNavigatorImpl.h"
#include "app/root/ww/WWRoot.h"
#include "app/ui/auth/AuthFlowDependenciesImpl.h"
#include "app/ui/support/SupportNavigationCoreImpl.h"
#include "app/ui/main/pop_ups/NoInternetLaunchCheck.h"
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/ui/main/pop_ups/PopUpManager.h"
#include "common/core/app/App.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/di/Registry.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/remote_config/store/Links.h"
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
        // The manager takes the eight collaborators it uses, the navigator from the request.
        m.factory<PopUpManager>([](Registry& r) {
            auto navigator = r.get<navigation::TanvexNavigator>();
            auto settingsStore = r.get<settings::SettingsStore>();
            auto vpnManager = r.get<vpn::VPNManager>();
            auto configStore = r.get<remote_config::ConfigStore>();
            auto updateManager = r.get<remote_config::AppUpdateManager>();
            auto connectivity = r.get<network::ConnectivityManager>();
            auto tracker = r.get<NoInternetTracker>();
            auto launchCheck = r.get<NoInternetLaunchCheck>();
            return std::make_shared<PopUpManager>(navigator, settingsStore, vpnManager, configStore, updateManager,
                                                  connectivity, tracker, launchCheck);
        });
        m.single<NoInternetTracker>([](Registry& r) {
            auto analytics = r.get<tracking::UserActionAnalytics>();
            auto connectivity = r.get<network::ConnectivityManager>();
            auto vpnManager = r.get<vpn::VPNManager>();
            return std::make_shared<NoInternetTracker>(analytics, connectivity, vpnManager);
        });
        m.single<NoInternetLaunchCheck>([] { return std::make_shared<NoInternetLaunchCheck>(); });
        // The extension pop-up's action on this desktop: the tunnel helper started.
        m.single<navigation::HelperActivation>([](Registry& r) {
            navigation::HelperActivation::Collaborators c;
            c.starter = r.get<platform::sysext::HelperStarter>();
            c.permissionManager = r.get<utils::PlatformPermissionManager>();
            c.vpnManager = r.get<vpn::VPNManager>();
            c.appUtils = r.get<utils::AppUtils>();
            c.snackBars = r.get<presentation::SnackBarManager>();
            return std::make_shared<navigation::HelperActivation>(std::move(c), common::app::applicationScope());
        });
        // 8: SettingsReconnectReminder, factory: (VPNManager, TanvexNavigator from the request,
        //    SettingsStore)
        m.factory<utils::AppWebLauncher>([](Registry& r) {
            auto account = r.get<account::AccountRepository>();
            auto configs = r.get<remote_config::ConfigStore>();
            auto browser = r.get<presentation::ExternalBrowser>();
            auto settings = r.get<settings::ObservableSettings>();
            return std::make_shared<utils::AppWebLauncher>(common::di::accountTokenOf(account),
                                                           common::di::webSignInLinkOf(configs),
                                                           common::di::openUrlOf(browser),
                                                           remote_config::serviceWebSite(*settings));
        });
        m.factory<ui::support::SupportNavigationCoreImpl>([](Registry& r) {
             return std::make_shared<ui::support::SupportNavigationCoreImpl>(r.get<navigation::TanvexNavigator>());
         }).bind<support::SupportNavigatorCore>();
        m.single<root::CNSetupNavigatorImpl>([](Registry& r) {
             auto mainArgsProvider = r.get<navigation::MainArgsProvider>();
             auto wwInitialSetUp = r.get<root::WWInitialSetUp>();
             return std::make_shared<root::CNSetupNavigatorImpl>(mainArgsProvider, wwInitialSetUp);
         }).bind<presentation::CNSetupNavigator>();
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
