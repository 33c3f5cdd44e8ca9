#include "app/di/CNRootModule.h"

#include "app/di/CNComponentsModule.h"
#include "app/di/CNNavigationModule.h"
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/images/MainArtPrefetch.h"
#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/texts/CommonXplTextResolver.h"
#include "common/core/di/Registry.h"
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
#include "common/presentation/text/TextCipher.h"
#include "common/presentation/text/TextResolver.h"

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

const std::shared_ptr<const Module>& cnRootModule()
{
    static const auto module = Module::create([](Module& m) {
        // 1: CNChildResolver, factory: (TanvexNavigator from the request, MainArgsProvider,
        //    MenuController::Lazy from the request, RemoteActionNavigator, ExternalBrowser,
        //    SnackBarManager, AppUtils, ConfigStore)
        // 2: CNChildUIProvider, factory: (WWRootUIProvider)
        // 3: CNRootVM, factory: (component context from the request, AppLifecycle,
        //    MainArgsProvider, AccountRepository, ConfigStore, SupportRepository,
        //    ObservableSettings, AccentManager, SnackBarManager, LoadingIndicationManager,
        //    VPNConnectionTracker)
        // 4: CNRootUIProvider, factory, also bound as RootUIProvider: (a new CNChildUIProvider)
        // 5: WWRootVM::Default, factory, also bound as WWRootVM
        // 6: WWRootUIProvider::Default, factory, also bound as WWRootUIProvider
        // 7: WWInitialSetUp::Default, factory, also bound as WWInitialSetUp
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
        // 12: WWChildResolver, factory: (TanvexNavigator from the request)
        m.includes(common::di::ondravaCommonMultiplatform(), cnComponentsModule(), cnNavigationModule(),
                   common::di::cnPlatformModule());
        // platformModule, the macOS module, is its fifth include.
    });
    return module;
}

} // namespace tanvex::app::di
