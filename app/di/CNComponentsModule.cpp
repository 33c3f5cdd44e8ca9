#include "app/di/CNComponentsModule.h"

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/ui/account/account/viewmodels/AccountVMImpl.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVMImpl.h"
#include "app/ui/account/devices/viewmodels/DevicesVMImpl.h"
#include "app/ui/account/logout/viewmodels/LogoutVMImpl.h"
#include "common/core/di/Registry.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/snackbar/SnackBarManager.h"

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

const std::shared_ptr<const Module>& cnComponentsModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace common;
        namespace screens = ui::account;
        // 1: VPNVMImpl, also bound as VPNVM
        // 2: MenuVMImpl, also bound as MenuVM
        // 3: EmailSupportVMImpl, also bound as EmailSupportVM
        // 4: SupportNewMessageVMImpl, also bound as SupportNewMessageVM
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
        // 8: DeviceSignOutVMImpl, also bound as DeviceSignOutVM
        m.factory<screens::LogoutVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto navigator = r.get<navigation::TanvexNavigator>();
             auto accounts = r.get<common::account::AccountRepository>();
             auto loading = r.get<utils::LoadingIndicationManager>();
             auto analytics = r.get<tracking::UserActionAnalytics>();
             auto snackBars = r.get<presentation::SnackBarManager>();
             return presentation::makeViewModel<screens::LogoutVMImpl>(context, navigator, accounts, loading,
                                                                       analytics, snackBars);
         }).bind<screens::LogoutVM>();
        // 10: OtherPlatformsVMImpl, also bound as OtherPlatformsVM
        // 11: ShareVMImpl, also bound as ShareVM
        // 12: ShareInstructionsVMImpl, also bound as ShareInstructionsVM
        // 13: ServerCountriesVMImpl, also bound as ServerCountriesVM
        // 14: CountryServersVMImpl, also bound as CountryServersVM
        // 15: FaqVMImpl, also bound as FaqVM
        // 16: UpdateVMImpl, also bound as UpdateVM
        // 17: PersonalServersVMImpl, also bound as PersonalServersVM
        // 18: WebsitesVMImpl, also bound as WebsitesVM
        // 19: SettingsVMImpl, also bound as SettingsVM
        // 20: SupportQuestionnaireVMImpl, also bound as SupportQuestionnaireVM
        // 21: NoInternetVM
        // 22: SplashVM
    });
    return module;
}

} // namespace tanvex::app::di
