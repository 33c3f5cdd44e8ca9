/*
 * Supplies the platform half of the utilities: connectivity, device and application information,
 * the settings backend and the image builder. cnUtilsModule includes this module, and dependencies
 * run both ways: SettingsStoreImpl there wraps the ObservableSettings from here, while providers
 * here ask for the resulting SettingsStore.
 */
#include "common/di/CNUtilsModule_apple.h"

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/di/Registry.h"
#include "common/core/network/connectivity/ConnectivityImpl.h"
#include "common/core/network/connectivity/InternetProbeImpl.h"
#include "common/core/network/connectivity/SystemPathMonitor.h"
#include "common/core/tracking/conversions/FBCoreInitializer.h"
#include "common/core/utils/AppInfoProviderImpl.h"
#include "common/core/utils/AppUtilsImpl.h"
#include "common/di/ExtraTrust.h"
#include "common/di/SettingPropertyAdapter.h"
#include "common/features/account/TokenDeeplinkHandlingUseCase.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/RequestBuilderProvider.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& platformCNUtilsModule()
{
    static const auto module = Module::create([](Module& m) {
        // Bound to ImmediateStartUpTask, not StartUpTask, so StartUpTaskManager receives it in its
        // immediate list.
        m.single<tracking::FBCoreInitializer>([](Registry& r) {
             return std::make_shared<tracking::FBCoreInitializer>(r.get<tracking::FBCore>(),
                                                                  r.get<settings::SettingsStore>());
         }).bind<utils::ImmediateStartUpTask>();
        // A new handler is made per request, but its account repository and loading manager are
        // resolved from the registry, and the loading manager is the shared one.
        m.factory<account::TokenDeeplinkHandlingUseCase>([](Registry& r) {
             return std::make_shared<account::TokenDeeplinkHandlingUseCase>(r.get<account::AccountRepository>(),
                                                                            r.get<utils::LoadingIndicationManager>());
         }).bind<utils::DeeplinkHandlingUseCase>();
        // Created at start, so the connection state has a source before CNInitialSetUp asks for
        // it. The unique_ptr makes ConnectivityImpl the sole owner of its path monitor.
        m.single<network::Connectivity>(
            [] { return std::make_shared<network::ConnectivityImpl>(std::make_unique<network::SystemPathMonitor>()); },
            {.createdAtStart = true});
        m.single<network::InternetProbe>([] { return std::make_shared<network::InternetProbeImpl>(); });
        m.single<images::RequestBuilderProvider>(
            [] { return std::make_shared<images::PlatformRequestBuilderProvider>(); });
        m.factory<utils::AppUtilsImpl>([](Registry& r) {
             return std::make_shared<utils::AppUtilsImpl>(r.get<utils::DeviceUtils>());
         }).bind<utils::AppUtils>();
        m.factory<utils::AppInfoProviderImpl>([](Registry& r) {
             // The device id is passed as a settings property, so instances from this factory
             // refer to the same stored entry.
             return std::make_shared<utils::AppInfoProviderImpl>(deviceIdSetting(*r.get<settings::SettingsStore>()),
                                                                 r.get<utils::DeviceUtils>(),
                                                                 r.get<utils::NativeAppleUtils>());
         }).bind<utils::AppInfoProvider>();
        m.single<settings::ObservableSettings>([] { return settings::ObservableSettings::standard(); });
        // The picture hosts of a local test service present its authority's certificates.
        m.single<images::ImageLoaderBuilder>([] {
            // The builder is left unfinished because the resource loader is added in the
            // ImageLoader definition. Without extra authorities the list is empty.
            return std::make_shared<images::ImageLoaderBuilder>(
                images::ImageLoaderBuilder::forPlatform().extraAuthorities(extraCaCertificates()));
        });
    });
    return module;
}

} // namespace tanvex::common::di
