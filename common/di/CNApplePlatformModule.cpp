#include "common/di/CNApplePlatformModule.h"

#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/core/remote_config/update/MacOSAppUpdateManager.h"
#include "common/presentation/platform/ExternalBrowserImpl.h"
#include "common/presentation/platform/MacOSPermissionManager.h"
#include "common/presentation/platform/MacOSPlatformUtils.h"
#include "common/ui/support/SupportCoreImpl.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnApplePlatformModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace platform::browser;
        m.single<presentation::MacOSPlatformUtils>([](Registry& r) {
             return std::make_shared<presentation::MacOSPlatformUtils>(r.get<SavePanel>());
         }).bind<utils::DeviceUtils>();
        m.single<presentation::ExternalBrowserImpl>([](Registry& r) {
             // The app's way of telling the user what could not be opened, where it gives one.
             const auto notices = r.getAll<presentation::OpenFailureNotice>();
             return std::make_shared<presentation::ExternalBrowserImpl>(r.get<DesktopOpener>(), r.get<SharePicker>(),
                                                                        notices.empty() ? nullptr : notices.front());
         }).bind<presentation::ExternalBrowser>();
        m.factory<support::SupportCoreImpl>([](Registry& r) {
             auto browser = r.get<presentation::ExternalBrowser>();
             auto configStore = r.get<remote_config::ConfigStore>();
             auto info = r.get<utils::AppInfoProvider>();
             auto identity = r.get<utils::AppIdentity>();
             auto account = r.get<account::AccountRepository>();
             const auto notices = r.getAll<presentation::OpenFailureNotice>();
             return std::make_shared<support::SupportCoreImpl>(browser, configStore, info, identity, account,
                                                               std::nullopt, app::applicationScope(),
                                                               notices.empty() ? nullptr : notices.front());
         }).bind<support::SupportCore>();
        m.factory<presentation::MacOSPermissionManager>([](Registry& r) {
             return std::make_shared<presentation::MacOSPermissionManager>(
                 r.get<platform::sysext::SystemExtensionManager>(), r.get<platform::sysext::NotificationCenter>());
         }).bind<utils::PlatformPermissionManager>();
        m.single<remote_config::MacOSAppUpdateManager>([](Registry& r) {
             return std::make_shared<remote_config::MacOSAppUpdateManager>(r.get<remote_config::MacAppUpdateHelper>(),
                                                                           r.get<remote_config::ConfigStore>(),
                                                                           r.get<remote_config::ConfigLoader>(),
                                                                           r.get<utils::AppIdentity>(),
                                                                           app::applicationScope());
         }).bind<remote_config::AppUpdateManager>();
    });
    return module;
}

} // namespace tanvex::common::di
