#include "app/di/CNComponentsModule.h"

#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/ui/vpn/viewmodels/VPNVMImpl.h"
#include "app/ui/websites/viewmodels/WebsitesVMImpl.h"
#include "common/core/di/Registry.h"
#include "common/presentation/component/ComponentContext.h"

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

const std::shared_ptr<const Module>& cnComponentsModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace common;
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
             return std::make_shared<ui::vpn::VPNVMImpl>(std::move(args), std::move(context), std::move(c));
         }).bind<ui::vpn::VPNVM>();
        // 2: MenuVMImpl, also bound as MenuVM
        // 3: EmailSupportVMImpl, also bound as EmailSupportVM
        // 4: SupportNewMessageVMImpl, also bound as SupportNewMessageVM
        // 5: AccountVMImpl, also bound as AccountVM
        // 6: ChangeLanguageVMImpl, also bound as ChangeLanguageVM
        // 7: DevicesVMImpl, also bound as DevicesVM
        // 8: DeviceSignOutVMImpl, also bound as DeviceSignOutVM
        // 9: LogoutVMImpl, also bound as LogoutVM
        // 10: OtherPlatformsVMImpl, also bound as OtherPlatformsVM
        // 11: ShareVMImpl, also bound as ShareVM
        // 12: ShareInstructionsVMImpl, also bound as ShareInstructionsVM
        // 13: ServerCountriesVMImpl, also bound as ServerCountriesVM
        // 14: CountryServersVMImpl, also bound as CountryServersVM
        // 15: FaqVMImpl, also bound as FaqVM
        // 16: UpdateVMImpl, also bound as UpdateVM
        // 17: PersonalServersVMImpl, also bound as PersonalServersVM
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
        // 19: SettingsVMImpl, also bound as SettingsVM
        // 20: SupportQuestionnaireVMImpl, also bound as SupportQuestionnaireVM
        // 21: NoInternetVM
        // 22: SplashVM
    });
    return module;
}

} // namespace tanvex::app::di
