#include "app/di/CNRootModule.h"

#include "app/di/CNComponentsModule.h"
#include "app/di/CNNavigationModule.h"
#include "app/di/PlatformModule.h"
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/images/MainArtPrefetch.h"
#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/root/CNChildResolver.h"
#include "app/root/CNChildUIProvider.h"
#include "app/root/ww/WWRoot.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/root/CNRootUIProvider.h"
#include "app/root/CNRootVM.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"
#include "common/presentation/accent/AccentManager.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/lifecycle/AppLifecycle.h"
#include "common/presentation/viewmodel/BaseVM.h"
#include "app/texts/CommonXplTextResolver.h"
#include "common/core/di/Registry.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/di/CNDI_apple.h"
#include "common/di/OndravaCommonMultiplatform.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/images/ImageBytesProvider.h"
#include "common/presentation/images/Prefetcher.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/presentation/text/TextCipher.h"
#include "common/presentation/text/TextResolver.h"

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

const std::shared_ptr<const Module>& cnRootModule()
{
    static const auto module = Module::create([](Module& m) {
        m.factory<root::CNChildResolver>([](Registry& r) {
            root::CNChildResolver::Collaborators c;
            c.navigator = r.get<navigation::TanvexNavigator>();
            c.mainArgsProvider = r.get<navigation::MainArgsProvider>();
            c.menuController = r.get<ui::menu::MenuController::Lazy>();
            c.remoteActionNavigator = r.get<navigation::RemoteActionNavigator>();
            c.browser = r.get<common::presentation::ExternalBrowser>();
            c.snackBarManager = r.get<common::presentation::SnackBarManager>();
            c.appUtils = r.get<common::utils::AppUtils>();
            c.configStore = r.get<common::remote_config::ConfigStore>();
            c.helperActivation = r.get<navigation::HelperActivation>();
            return std::make_shared<root::CNChildResolver>(std::move(c));
        });
        m.factory<root::CNChildUIProvider>(
            [](Registry& r) { return std::make_shared<root::CNChildUIProvider>(r.get<root::WWRootUIProvider>()); });
        m.factory<root::CNRootVM>([](Registry& r) {
            auto context = r.get<common::component::ComponentContext>();
            root::CNRootVM::Collaborators c;
            c.appLifecycle = r.get<common::lifecycle::AppLifecycle>();
            c.mainArgsProvider = r.get<navigation::MainArgsProvider>();
            c.accountRepository = r.get<common::account::AccountRepository>();
            c.configStore = r.get<common::remote_config::ConfigStore>();
            c.supportRepository = r.get<common::support::SupportRepository>();
            c.settings = r.get<common::settings::ObservableSettings>();
            c.accentManager = r.get<common::accent::AccentManager>();
            c.snackBarManager = r.get<common::presentation::SnackBarManager>();
            c.loadingIndicationManager = r.get<common::utils::LoadingIndicationManager>();
            c.connectionTracker = r.get<common::vpn::VPNConnectionTracker>();
            return common::presentation::makeViewModel<root::CNRootVM>(std::move(context), std::move(c));
        });
        m.factory<root::CNRootUIProvider>([](Registry& r) {
             return std::make_shared<root::CNRootUIProvider>(r.get<root::CNChildUIProvider>());
         }).bind<root::RootUIProvider>();
        m.factory<root::WWRootVM::Default>([] { return root::WWRootVM::Default::instance(); }).bind<root::WWRootVM>();
        m.factory<root::WWRootUIProvider::Default>([] {
             return root::WWRootUIProvider::Default::instance();
         }).bind<root::WWRootUIProvider>();
        m.factory<root::WWInitialSetUp::Default>([] {
             return root::WWInitialSetUp::Default::instance();
         }).bind<root::WWInitialSetUp>();
        m.single<CommonXplTextResolver>([](Registry& r) {
             auto crypto = r.get<common::presentation::TextCipher>();
             auto utils = r.get<common::utils::AppUtils>();
             return std::make_shared<CommonXplTextResolver>(crypto, utils);
         }).bind<common::presentation::TextResolver>();
        m.single<CommonXplImageBytesProvider>([] {
             return std::make_shared<CommonXplImageBytesProvider>();
         }).bind<common::images::ImageBytesProvider>();
        m.single<MainArtPrefetch>([](Registry& r) {
             auto prefetcher = r.get<common::images::Prefetcher>();
             auto localeManager = r.get<common::utils::LocaleManager>();
             return std::make_shared<MainArtPrefetch>(prefetcher, localeManager);
         }).bind<common::utils::ImmediateStartUpTask>();
        m.factory<navigation::RemoteActionNavigator>([](Registry& r) {
            navigation::RemoteActionNavigator::Collaborators c;
            c.browser = r.get<common::presentation::ExternalBrowser>();
            c.accountRepository = r.get<common::account::AccountRepository>();
            c.supportNavigator = r.get<common::support::SupportNavigator>();
            c.navigator = r.get<navigation::TanvexNavigator>();
            c.mainArgsProvider = r.get<navigation::MainArgsProvider>();
            c.signUpArgsProvider = r.get<navigation::SignUpArgsProvider>();
            c.vpnManager = r.get<common::vpn::VPNManager>();
            c.permissionManager = r.get<common::utils::PlatformPermissionManager>();
            return std::make_shared<navigation::RemoteActionNavigator>(std::move(c));
        });
        m.factory<root::WWChildResolver>(
            [](Registry& r) { return std::make_shared<root::WWChildResolver>(r.get<navigation::TanvexNavigator>()); });
        m.includes(common::di::ondravaCommonMultiplatform(), cnComponentsModule(), cnNavigationModule(),
                   common::di::cnPlatformModule(), platformModule());
    });
    return module;
}

} // namespace tanvex::app::di
