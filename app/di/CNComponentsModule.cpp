#include "app/di/CNComponentsModule.h"

#include "app/navigation/RemoteActionNavigator.h"
#include "app/snackbar/OpenFailureSnackBar.h"
#include "app/snackbar/ProtocolNoticeSnackBar.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/ui/account/account/viewmodels/AccountVMImpl.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVMImpl.h"
#include "app/ui/account/devices/viewmodels/DevicesVMImpl.h"
#include "app/ui/account/logout/viewmodels/LogoutVMImpl.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "app/ui/faq/viewmodels/FaqVMImpl.h"
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"
#include "app/ui/main/pop_ups/update/UpdateVMImpl.h"
#include "app/ui/menu/email_support/EmailSupportVMImpl.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/ui/servers/countries/ServerCountriesVMImpl.h"
#include "app/ui/servers/country_servers/CountryServersVMImpl.h"
#include "app/ui/servers/personal_servers/PersonalServersVMImpl.h"
#include "app/ui/share/instructions/ShareInstructionsVM.h"
#include "app/ui/share/viewmodels/ShareVMImpl.h"
#include "app/ui/splash/SplashVM.h"
#include "app/ui/support/new_message/SupportNewMessageVM.h"
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVMImpl.h"
#include "app/ui/menu/viewmodels/MenuVMImpl.h"
#include "app/ui/other_platforms/OtherPlatformsVMImpl.h"
#include "app/ui/settings/SettingsReconnectReminder.h"
#include "app/ui/settings/SettingsVMImpl.h"
#include "app/ui/vpn/viewmodels/VPNVMImpl.h"
#include "app/ui/websites/viewmodels/WebsitesVMImpl.h"
#include "app/widgets/NoInternetVM.h"
#include "common/core/app/App.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepository.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/presentation/accent/AccentManager.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/setup/InitialSetup.h"
#include "common/presentation/viewmodel/BaseVM.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/presentation/text/StringsManager.h"

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

namespace {

// This desktop's hand-over of a verified update, when the native side registered one.
std::shared_ptr<DownloadedUpdateOpener> downloadedUpdateOpener(Registry& r)
{
    auto openers = r.getAll<DownloadedUpdateOpener>();
    return openers.empty() ? nullptr : openers.front();
}

} // namespace

const std::shared_ptr<const Module>& cnComponentsModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace common;
        namespace screens = ui::account;
        // What could not be opened on the desktop is told in a snackbar.
        m.single<OpenFailureSnackBar>([](Registry& r) {
             return std::make_shared<OpenFailureSnackBar>(r.get<presentation::SnackBarManager>());
         }).bind<presentation::OpenFailureNotice>();
        // A protocol the tunnel helper cannot use on this computer is told in a snackbar, until
        // the VPN state moves on. The registry holds its singletons, so it outlives the notice.
        m.single<ProtocolNoticeSnackBar>([](Registry& r) {
             return std::make_shared<ProtocolNoticeSnackBar>(
                 [registry = &r] { return registry->get<presentation::SnackBarManager>(); },
                 [registry = &r] { return registry->get<vpn::VPNManager>()->state(); },
                 common::app::applicationScope());
         }).bind<vpn::ProtocolNotice>();
        // The component context, the configuration (as VPNArgs), the root navigator, the menu
        // controller and the root's RemoteActionNavigator come with the request.
        m.factory<ui::vpn::VPNVMImpl>([](Registry& r) {
             auto args = r.get<navigation::VPNArgs>();
             ui::vpn::VPNVMImpl::Collaborators c;
             c.configStore = r.get<remote_config::ConfigStore>();
             auto context = r.get<component::ComponentContext>();
             c.menuController = r.get<ui::menu::MenuController::Lazy>();
             c.analytics = r.get<tracking::UserActionAnalytics>();
             c.localeManager = r.get<utils::LocaleManager>();
             c.navigator = r.get<navigation::TanvexNavigator>();
             c.accountRepository = r.get<account::AccountRepository>();
             c.serversModalArgsProvider = r.get<navigation::ServersModalArgsProvider>();
             c.serversRepository = r.get<servers::ServersRepository>();
             c.vpnManager = r.get<vpn::VPNManager>();
             c.remoteActionNavigator = r.get<navigation::RemoteActionNavigator>();
             c.connectionTracker = r.get<vpn::VPNConnectionTracker::Lazy>();
             c.appUtils = r.get<utils::AppUtils>();
             c.signUpArgsProvider = r.get<navigation::SignUpArgsProvider>();
             c.chatSupportNavigator = r.get<support::SupportNavigator>();
             c.websitesRepository = r.get<websites::WebsitesRepository>();
             c.appInfoProvider = r.get<utils::AppInfoProvider>();
             c.appSettings = r.get<servers::AppSettings>();
             // A second, separate instance: the e-mail support.
             c.emailSupportNavigator = r.get<support::SupportNavigator>();
             c.permissionManager = r.get<utils::PlatformPermissionManager>();
             c.identity = r.get<utils::AppIdentity>();
             c.snackBarManager = r.get<presentation::SnackBarManager>();
             return std::make_shared<ui::vpn::VPNVMImpl>(std::move(args), std::move(context), std::move(c));
         }).bind<ui::vpn::VPNVM>();
        // The component context and the root navigator come with the request.
        m.factory<ui::menu::MenuVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto accountRepository = r.get<account::AccountRepository>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto browser = r.get<presentation::ExternalBrowser>();
             auto localeManager = r.get<utils::LocaleManager>();
             auto configStore = r.get<remote_config::ConfigStore>();
             auto configLoader = r.get<remote_config::ConfigLoader>();
             auto supportNavigator = r.get<support::SupportNavigator>();
             auto remoteActionNavigator = r.get<navigation::RemoteActionNavigator>();
             auto supportRepository = r.get<support::SupportRepository>();
             auto appInfoProvider = r.get<utils::AppInfoProvider>();
             auto mainArgsProvider = r.get<navigation::MainArgsProvider>();
             auto appSettings = r.get<servers::AppSettings>();
             auto loading = r.get<utils::LoadingIndicationManager>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             auto updateManager = r.get<remote_config::AppUpdateManager>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto vpnManager = r.get<vpn::VPNManager>();
             auto opener = downloadedUpdateOpener(r);
             return presentation::makeViewModel<ui::menu::MenuVMImpl>(context, accountRepository, navigator, browser,
                                                                      localeManager, configStore, configLoader,
                                                                      supportNavigator, remoteActionNavigator,
                                                                      supportRepository, appInfoProvider,
                                                                      mainArgsProvider, appSettings, loading, snackBars,
                                                                      updateManager, analytics, vpnManager, opener);
         }).bind<ui::menu::MenuVM>();
        // The component context, the configuration and the root navigator come with the request.
        m.factory<ui::menu::EmailSupportVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::EmailSupportArgs>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto appUtils = r.get<utils::AppUtils>();
             auto supportNavigator = r.get<support::SupportNavigator>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             return presentation::makeViewModel<ui::menu::EmailSupportVMImpl>(context, args, navigator, appUtils,
                                                                              supportNavigator, snackBars);
         }).bind<ui::menu::EmailSupportVM>();
        m.factory<ui::support::SupportNewMessageVMImpl>([](Registry& r) {
             auto context = r.get<common::component::ComponentContext>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto supportNavigator = r.get<common::support::SupportNavigator>();
             return std::make_shared<ui::support::SupportNewMessageVMImpl>(context, navigator, supportNavigator);
         }).bind<ui::support::SupportNewMessageVM>();
        // The requests of the account screens carry the component context, the navigator and the
        // screen's or pop-up's configuration (a copy, addValue); the language switcher's comes
        // from its host (BaseVM::getChild) or from the child resolver.
        m.factory<screens::AccountVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::AccountArgs>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto accounts = r.get<common::account::AccountRepository>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto locale = r.get<utils::LocaleManager>();
             auto appInfo = r.get<utils::AppInfoProvider>();
             auto appUtils = r.get<utils::AppUtils>();
             auto signUpArgs = r.get<navigation::SignUpArgsProvider>();
             auto vpnLogger = r.get<vpn::VPNLogger>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             return presentation::makeViewModel<screens::AccountVMImpl>(context, args, analytics, accounts, navigator,
                                                                        locale, appInfo, appUtils, signUpArgs,
                                                                        vpnLogger, snackBars);
         }).bind<screens::AccountVM>();
        m.factory<screens::ChangeLanguageVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::ChangeLanguageArgs>();
             auto locale = r.get<utils::LocaleManager>();
             return presentation::makeViewModel<screens::ChangeLanguageVMImpl>(context, args, locale);
         }).bind<screens::ChangeLanguageVM>();
        m.factory<screens::DevicesVMImpl>([](Registry& r) {
             auto args = r.get<navigation::DevicesArgs>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto context = r.get<component::ComponentContext>();
             auto loading = r.get<utils::LoadingIndicationManager>();
             auto accounts = r.get<common::account::AccountRepository>();
             auto appInfo = r.get<utils::AppInfoProvider>();
             auto support = r.get<support::SupportNavigator>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             return presentation::makeViewModel<screens::DevicesVMImpl>(args, navigator, context, loading, accounts,
                                                                        appInfo, support, snackBars);
         }).bind<screens::DevicesVM>();
        // The request carries the pop-up's DeviceSignOutArgs (a copy, addValue), its component
        // context and the app's navigator.
        m.factory<ui::auth::DeviceSignOutVMImpl>([](Registry& r) {
             auto args = r.get<navigation::DeviceSignOutArgs>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto context = r.get<common::component::ComponentContext>();
             auto loading = r.get<common::utils::LoadingIndicationManager>();
             auto account = r.get<common::account::AccountRepository>();
             return common::presentation::makeViewModel<ui::auth::DeviceSignOutVMImpl>(*args, navigator, context,
                                                                                       loading, account);
         }).bind<ui::auth::DeviceSignOutVM>();
        m.factory<screens::LogoutVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto accounts = r.get<common::account::AccountRepository>();
             auto loading = r.get<utils::LoadingIndicationManager>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             return presentation::makeViewModel<screens::LogoutVMImpl>(context, navigator, accounts, loading, analytics,
                                                                       snackBars);
         }).bind<screens::LogoutVM>();
        // The component context comes with the request; the new view model starts its link check.
        m.factory<ui::other_platforms::OtherPlatformsVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto configStore = r.get<remote_config::ConfigStore>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto appUtils = r.get<utils::AppUtils>();
             auto browser = r.get<presentation::ExternalBrowser>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             auto vm =
                 presentation::makeViewModel<ui::other_platforms::OtherPlatformsVMImpl>(context, configStore, navigator,
                                                                                        appUtils, browser, snackBars);
             vm->checkLinks();
             return vm;
         }).bind<ui::other_platforms::OtherPlatformsVM>();
        // The share screen's request carries the component context, its configuration and the
        // root navigator; the share-instructions pop-up's the component context, its
        // configuration (a copy, addValue) and the navigator.
        m.factory<ui::share::ShareVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::ShareArgs>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto accounts = r.get<account::AccountRepository>();
             auto configStore = r.get<remote_config::ConfigStore>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto appUtils = r.get<utils::AppUtils>();
             auto support = r.get<support::SupportNavigator>();
             auto accents = r.get<accent::AccentManager>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             auto identity = r.get<utils::AppIdentity>();
             return presentation::makeViewModel<ui::share::ShareVMImpl>(context, args, navigator, accounts, configStore,
                                                                        analytics, appUtils, support, accents,
                                                                        snackBars, identity);
         }).bind<ui::share::ShareVM>();
        m.factory<ui::share::ShareInstructionsVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::ShareInstructionsArgs>();
             auto browser = r.get<presentation::ExternalBrowser>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto appUtils = r.get<utils::AppUtils>();
             auto strings = r.get<presentation::StringsManager>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             return presentation::makeViewModel<ui::share::ShareInstructionsVMImpl>(context, args, browser, navigator,
                                                                                    analytics, appUtils, strings,
                                                                                    snackBars);
         }).bind<ui::share::ShareInstructionsVM>();
        // The component context, the configuration and the root navigator come with the request.
        m.factory<ui::servers::ServerCountriesVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::ServerCountriesArgs>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto serversRepository = r.get<servers::ServersRepository>();
             auto serversListHolder = r.get<servers::ServersListHolder>();
             auto accountRepository = r.get<account::AccountRepository>();
             auto selectServer = r.get<servers::SelectServerUseCase>();
             auto personalServersArgs = r.get<navigation::PersonalServersArgsProvider>();
             auto localeManager = r.get<utils::LocaleManager>();
             auto appUtils = r.get<utils::AppUtils>();
             return presentation::makeViewModel<ui::servers::ServerCountriesVMImpl>(std::move(context), std::move(args),
                                                                                    std::move(analytics),
                                                                                    std::move(navigator),
                                                                                    std::move(serversRepository),
                                                                                    std::move(serversListHolder),
                                                                                    std::move(accountRepository),
                                                                                    std::move(selectServer),
                                                                                    std::move(personalServersArgs),
                                                                                    std::move(localeManager),
                                                                                    std::move(appUtils));
         }).bind<ui::servers::ServerCountriesVM>();
        m.factory<ui::servers::CountryServersVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto args = r.get<navigation::CountryServersArgs>();
             auto serversListHolder = r.get<servers::ServersListHolder>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto selectServer = r.get<servers::SelectServerUseCase>();
             return presentation::makeViewModel<ui::servers::CountryServersVMImpl>(std::move(context),
                                                                                   std::move(analytics),
                                                                                   std::move(args),
                                                                                   std::move(serversListHolder),
                                                                                   std::move(navigator),
                                                                                   std::move(selectServer));
         }).bind<ui::servers::CountryServersVM>();
        // The component context, the configuration and the root navigator come with the request.
        m.factory<ui::faq::FaqVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::FaqArgs>();
             auto browser = r.get<presentation::ExternalBrowser>();
             auto supportNavigator = r.get<support::SupportNavigator>();
             auto configStore = r.get<remote_config::ConfigStore>();
             auto appUtils = r.get<utils::AppUtils>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             return presentation::makeViewModel<ui::faq::FaqVMImpl>(context, args, browser, supportNavigator,
                                                                    configStore, appUtils, navigator, snackBars);
         }).bind<ui::faq::FaqVM>();
        // The component context, the root navigator and the configuration come with the request.
        m.factory<UpdateVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto supportNavigator = r.get<support::SupportNavigator>();
             auto questionnaire = r.get<questionnaire::SupportQuestionnaireRepository>();
             auto supportRepository = r.get<support::SupportRepository>();
             auto configStore = r.get<remote_config::ConfigStore>();
             auto loading = r.get<utils::LoadingIndicationManager>();
             auto args = r.get<navigation::InAppUpdateArgs>();
             auto appUtils = r.get<utils::AppUtils>();
             auto identity = r.get<utils::AppIdentity>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             auto updateManager = r.get<remote_config::AppUpdateManager>();
             auto opener = downloadedUpdateOpener(r);
             return presentation::makeViewModel<UpdateVMImpl>(context, navigator, supportNavigator, questionnaire,
                                                              supportRepository, configStore, loading, args, appUtils,
                                                              identity, snackBars, updateManager, opener);
         }).bind<UpdateVM>();
        m.factory<ui::servers::PersonalServersVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::PersonalServersArgs>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto selectServer = r.get<servers::SelectServerUseCase>();
             auto serversRepository = r.get<servers::ServersRepository>();
             auto accountRepository = r.get<account::AccountRepository>();
             auto loading = r.get<utils::LoadingIndicationManager>();
             return presentation::makeViewModel<ui::servers::PersonalServersVMImpl>(std::move(context), std::move(args),
                                                                                    std::move(analytics),
                                                                                    std::move(navigator),
                                                                                    std::move(selectServer),
                                                                                    std::move(serversRepository),
                                                                                    std::move(accountRepository),
                                                                                    std::move(loading));
         }).bind<ui::servers::PersonalServersVM>();
        // The component context, the configuration and the root navigator come with the request.
        m.factory<ui::websites::WebsitesVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::WebsitesArgs>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto repository = r.get<websites::WebsitesRepository>();
             auto snackBar = r.get<presentation::SnackBarManager>();
             auto browser = r.get<presentation::ExternalBrowser>();
             return presentation::makeViewModel<ui::websites::WebsitesVMImpl>(std::move(context), std::move(args),
                                                                              std::move(navigator),
                                                                              std::move(repository),
                                                                              std::move(snackBar), std::move(browser));
         }).bind<ui::websites::WebsitesVM>();
        // The component context and the configuration come with the request.
        m.factory<ui::settings::SettingsVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::SettingsArgs>();
             auto appSettings = r.get<servers::AppSettings>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto reminder = r.get<ui::settings::SettingsReconnectReminder>();
             return presentation::makeViewModel<ui::settings::SettingsVMImpl>(context, args, appSettings, navigator,
                                                                              reminder);
         }).bind<ui::settings::SettingsVM>();
        m.factory<ui::settings::SettingsReconnectReminder>([](Registry& r) {
            auto vpnManager = r.get<vpn::VPNManager>();
            auto navigator = r.get<navigation::TanvexNavigator>();
            auto settingsStore = r.get<settings::SettingsStore>();
            return std::make_shared<ui::settings::SettingsReconnectReminder>(vpnManager, navigator, settingsStore);
        });
        // The component context, the configuration and the root navigator come with the request;
        // the level makes its language switcher through the registry as its child "change_language".
        m.factory<ui::support::SupportQuestionnaireVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto args = r.get<navigation::SupportQuestionnaireArgs>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto supportNavigator = r.get<support::SupportNavigator>();
             auto loading = r.get<utils::LoadingIndicationManager>();
             auto locale = r.get<utils::LocaleManager>();
             return presentation::makeViewModel<ui::support::SupportQuestionnaireVMImpl>(context, args, navigator,
                                                                                         supportNavigator, loading,
                                                                                         locale);
         }).bind<ui::support::SupportQuestionnaireVM>();
        m.factory<NoInternetVM>([](Registry& r) {
            auto context = r.get<component::ComponentContext>();
            auto supportNavigator = r.get<support::SupportNavigator>();
            auto connectivity = r.get<network::ConnectivityManager>();
            auto loading = r.get<utils::LoadingIndicationManager>();
            auto tracker = r.get<NoInternetTracker>();
            return presentation::makeViewModel<NoInternetVM>(context, supportNavigator, connectivity, loading, tracker);
        });
        m.factory<ui::splash::SplashVM>([](Registry& r) {
            auto args = r.get<const navigation::SplashArgs>();
            auto context = r.get<component::ComponentContext>();
            auto initialSetup = r.get<presentation::InitialSetup>();
            auto navigator = r.get<navigation::TanvexNavigator>();
            auto remoteActionNavigator = r.get<navigation::RemoteActionNavigator>();
            auto mainArgsProvider = r.get<navigation::MainArgsProvider>();
            return presentation::makeViewModel<ui::splash::SplashVM>(args, context, initialSetup, navigator,
                                                                     remoteActionNavigator, mainArgsProvider);
        });
    });
    return module;
}

} // namespace tanvex::app::di
