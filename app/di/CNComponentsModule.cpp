#include "app/di/CNComponentsModule.h"

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/presentation/component/ComponentContext.h"

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

const std::shared_ptr<const Module>& cnComponentsModule()
{
    static const auto module = Module::create([](Module& m) {
        // 1: VPNVMImpl, also bound as VPNVM
        // 2: MenuVMImpl, also bound as MenuVM
        // 3: EmailSupportVMImpl, also bound as EmailSupportVM
        // 4: SupportNewMessageVMImpl, also bound as SupportNewMessageVM
        // 5: AccountVMImpl, also bound as AccountVM
        // 6: ChangeLanguageVMImpl, also bound as ChangeLanguageVM
        // 7: DevicesVMImpl, also bound as DevicesVM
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
        // 9: LogoutVMImpl, also bound as LogoutVM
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
