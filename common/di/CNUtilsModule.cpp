/*
 * Wires the application-wide services: settings, locale, texts, images, first set-up, support
 * initialisation and the start-up task manager. Most objects rest on SettingsStore and
 * ConfigStore, directly or through LocaleManager and StringsManager, and the singletons make their
 * users share state. Interfaces with several implementations are gathered with getAll, so another
 * module joins in by binding its class to StartUpTask, ImmediateStartUpTask, TextResolver or
 * ImageBytesProvider. Some definitions are created at start and need types from other modules,
 * such as ServersDao, so those modules must be registered by then. No-op defaults are declared
 * first and replaced by later definitions.
 */
#include "common/di/CNUtilsModule.h"

#include "common/core/app/App.h"
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/di/Registry.h"
#include "common/core/network/connectivity/Connectivity.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/remote_config/condition/ConditionParser.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/DeeplinkHandlingUseCase.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManagerImpl.h"
#include "common/core/utils/OverrideImagesUseCaseImpl.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/di/Adapters.h"
#include "common/di/CNUtilsModule_apple.h"
#include "common/di/SettingPropertyAdapter.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/repository/ServersListHolderImpl.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/support/navigator/SupportNavigatorCore.h"
#include "common/features/support/navigator/SupportReadiness.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/features/websites/dao/WebsitesDao_Impl.h"
#include "common/features/websites/repository/WebSitesRepositoryImpl.h"
#include "common/features/websites/repository/WebsiteParser.h"
#include "common/presentation/accent/AccentManager.h"
#include "common/presentation/images/ImageBytesProvider.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/Prefetcher.h"
#include "common/presentation/images/RequestBuilderProvider.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "common/presentation/lifecycle/AppLifecycle.h"
#include "common/presentation/setup/CNInitialSetUp.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/presentation/text/CommonTextResolver.h"
#include "common/presentation/text/StringsManager.h"
#include "common/ui/support/SupportInitializer.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnUtilsModule()
{
    // The lambda runs while the static is being initialised, so it must not call cnUtilsModule()
    // itself: re-entering the initialisation of a local static is undefined behaviour.
    static const auto module = Module::create([](Module& m) {
        // The default lets SupportNavigatorImpl be built in a registry where no navigation module
        // has supplied a real core.
        m.factory<support::SupportNavigatorCore>([] { return support::SupportNavigatorCore::Stub::instance(); });
        m.single<lifecycle::AppLifecycle>([] { return std::make_shared<lifecycle::AppLifecycle>(); });
        // Shared on purpose: SupportNavigatorImpl and TokenDeeplinkHandlingUseCase come from
        // factories, yet each new instance must reach the same loading state.
        m.single<utils::LoadingIndicationManager>([] { return std::make_shared<utils::LoadingIndicationManager>(); });
        m.factory<utils::DeeplinkHandlingUseCase>([] { return utils::DeeplinkHandlingUseCase::Stub(); });
        // Created at start, which pulls ServersDao, and through it MainDatabase, into the start of
        // the registry; both must already be registered then.
        m.single<servers::ServersListHolderImpl>(
             [](Registry& r) {
                 auto dao = r.get<servers::ServersDao>();
                 auto settings = r.get<settings::SettingsStore>();
                 return std::make_shared<servers::ServersListHolderImpl>(dao, settings);
             },
             {.createdAtStart = true})
            .bind<servers::ServersListHolder>();
        // The singleton serves as repository and as start-up task, so what the task does at
        // start-up happens on the object that users of WebsitesRepository hold.
        m.single<websites::WebSitesRepositoryImpl>([](Registry& r) {
             auto dao = r.get<websites::WebsitesDao>();
             auto parser = r.get<websites::WebsiteParser>();
             auto settings = r.get<settings::SettingsStore>();
             return std::make_shared<websites::WebSitesRepositoryImpl>(dao, parser, settings);
         })
            .bind<websites::WebsitesRepository>()
            .bind<utils::StartUpTask>();
        m.single<presentation::SnackBarManager>([](Registry& r) {
            auto locale = r.get<utils::LocaleManager>();
            auto texts = r.get<presentation::StringsManager>();
            return std::make_shared<presentation::SnackBarManager>(locale, texts);
        });
        // Stands in until the single<StartUpTaskManager> further down replaces it; keep this one
        // first, since the later definition is the one meant to win.
        m.factory<utils::StartUpTaskManager>([] { return utils::StartUpTaskManager::Stub(); });
        // One store wraps the platform's ObservableSettings. Classes that ask for SettingsStore
        // therefore work on the same object, including those that factories create anew.
        m.single<settings::SettingsStoreImpl>([](Registry& r) {
             return std::make_shared<settings::SettingsStoreImpl>(r.get<settings::ObservableSettings>());
         }).bind<settings::SettingsStore>();
        m.factory<websites::WebsiteParser>([] { return std::make_shared<websites::WebsiteParser>(); });
        m.factory<websites::WebsitesDao>(
            [](Registry& r) { return database::websites(*r.get<database::MainDatabase>()); });
        // Cheap to create on each request because the values live in the shared SettingsStore;
        // VPNManagerImpl's provider uses one just to read switchCountriesAllowed().
        m.factory<servers::AppSettings>(
            [](Registry& r) { return std::make_shared<servers::AppSettings>(r.get<settings::SettingsStore>()); });
        // Takes TextCipher and AppUtils but not StringsManager. StringsManager collects the
        // TextResolvers while it is being built, so a resolver that asked for it in its provider
        // would close a loop.
        m.single<presentation::CommonTextResolver>([](Registry& r) {
             auto crypto = r.get<presentation::TextCipher>();
             auto utils = r.get<utils::AppUtils>();
             return std::make_shared<presentation::CommonTextResolver>(crypto, utils);
         }).bind<presentation::TextResolver>();
        m.single<presentation::StringsManager>([](Registry& r) {
            auto localeManager = r.get<utils::LocaleManager>();
            auto appUtils = r.get<utils::AppUtils>();
            auto store = r.get<remote_config::ConfigStore>();
            // Resolves each class bound to TextResolver, CommonTextResolver among them. The list
            // is taken once, when this singleton is built.
            auto providers = r.getAll<presentation::TextResolver>();
            // ConfigStoreTextOverrides adapts the config store to the override source that
            // StringsManager expects, so StringsManager is not handed the ConfigStore itself.
            return std::make_shared<presentation::StringsManager>(localeManager, appUtils,
                                                                  std::make_shared<ConfigStoreTextOverrides>(store),
                                                                  std::move(providers));
        });
        m.single<images::CommonImageBytesProvider>([] {
             return std::make_shared<images::CommonImageBytesProvider>();
         }).bind<images::ImageBytesProvider>();
        m.single<presentation::CNInitialSetUp>([](Registry& r) {
             auto strings = r.get<presentation::StringsManager>();
             auto configs = r.get<remote_config::ConfigStore>();
             auto configsLoader = r.get<remote_config::ConfigLoader>();
             auto navigator = r.get<presentation::CNSetupNavigator>();
             auto prefetcher = r.get<images::Prefetcher>();
             auto account = r.get<account::AccountRepository>();
             auto permission = r.get<utils::PlatformPermissionManager>();
             auto connectivity = r.get<network::Connectivity>();
             auto identity = r.get<utils::AppIdentity>();
             // The config store, config loader, prefetcher, account and connectivity are each
             // wrapped in a small adapter, while the strings, navigator, permission and identity
             // objects go in directly. The adapters are created here and no other definition sees
             // them.
             return std::make_shared<presentation::CNInitialSetUp>(strings, std::make_shared<ConfigStoreSetup>(configs),
                                                                   std::make_shared<ConfigLoaderSetup>(configsLoader),
                                                                   navigator,
                                                                   std::make_shared<PrefetcherSetup>(prefetcher),
                                                                   std::make_shared<AccountSetup>(account), permission,
                                                                   std::make_shared<ConnectivitySetup>(connectivity),
                                                                   identity);
         }).bind<presentation::InitialSetup>();
        m.single<utils::LocaleManagerImpl>([](Registry& r) {
             // The helper receives a reference to the store, not a share in its ownership. The
             // store stays alive because it is registered as a singleton, not because of the
             // temporary pointer in this expression.
             return std::make_shared<utils::LocaleManagerImpl>(appLocaleSetting(*r.get<settings::SettingsStore>()));
         }).bind<utils::LocaleManager>();
        m.factory<utils::AuthFormsChecker>([] { return std::make_shared<utils::AuthFormsChecker>(); });
        m.single<accent::AccentManager>([] { return std::make_shared<accent::AccentManager>(); });
        // Created at start, so LocaleManager and ConfigStore are resolved then too, even if nobody
        // has asked for OverrideImagesUseCase yet.
        m.single<utils::OverrideImagesUseCaseImpl>(
             [](Registry& r) {
                 auto locale = r.get<utils::LocaleManager>();
                 auto store = r.get<remote_config::ConfigStore>();
                 // Hands over the flow of the override images instead of the store, so the use
                 // case can follow later values without knowing ConfigStore.
                 return std::make_shared<utils::OverrideImagesUseCaseImpl>(locale, store->overrideImages()->flow());
             },
             {.createdAtStart = true})
            .bind<utils::OverrideImagesUseCase>();
        m.factory<remote_config::ConditionParser>([] { return std::make_shared<remote_config::ConditionParser>(); });
        m.single<images::ImageLoader>([](Registry& r) {
            // The builder comes from platformCNUtilsModule with the platform's settings and extra
            // authorities already applied; here it only gains the resource loader before build().
            auto builder = r.get<images::ImageLoaderBuilder>();
            // The resource loader covers each registered ImageBytesProvider. Such a provider must
            // not ask for ImageLoader while it is being built, because the loader is still waiting
            // for it here.
            auto resources =
                std::make_shared<images::ResourceImageLoader>(images::ResourceImageLoader::IgnoredBytesCount,
                                                              r.getAll<images::ImageBytesProvider>());
            return builder->resources(std::move(resources)).build();
        });
        // Asking for the Prefetcher also builds the ImageLoader, so prefetched pictures go through
        // the same loader object that other users get.
        m.single<images::PrefetcherImpl>([](Registry& r) {
             auto imageLoader = r.get<images::ImageLoader>();
             auto provider = r.get<images::RequestBuilderProvider>();
             auto connectivity = r.get<network::ConnectivityManager>();
             return std::make_shared<images::PrefetcherImpl>(imageLoader, provider, connectivity);
         }).bind<images::Prefetcher>();
        m.single<utils::StartUpTaskManager>([](Registry& r) {
            // Resolving the list builds each class bound to StartUpTask, for example
            // WebSitesRepositoryImpl, SupportInitializer, ServersRepositoryImpl and
            // VPNManagerImpl. None of them may ask for StartUpTaskManager in its provider, or the
            // two would wait for each other.
            auto tasks = r.getAll<utils::StartUpTask>();
            // Immediate tasks are a separate list, so the interface a class is bound to decides
            // which group it joins; FBCoreInitializer is bound to this one.
            auto immediateTasks = r.getAll<utils::ImmediateStartUpTask>();
            auto connectivity = r.get<network::ConnectivityManager>();
            return std::make_shared<utils::StartUpTaskManager>(std::move(tasks), std::move(immediateTasks),
                                                               connectivity);
        });
        // Being bound to StartUpTask is what gets this object created: the task manager's getAll
        // finds it without any class naming SupportInitializer.
        m.single<support::SupportInitializer>([](Registry& r) {
             auto zendesk = r.get<support::SupportCore>();
             auto account = r.get<account::AccountRepository>();
             auto configs = r.get<remote_config::ConfigStore>();
             auto configLoader = r.get<remote_config::ConfigLoader>();
             // SupportRepository comes from a factory, so this is the initializer's own instance,
             // kept for as long as the singleton lives.
             auto support = r.get<support::SupportRepository>();
             auto appInfo = r.get<utils::AppInfoProvider>();
             auto lifecycle = r.get<lifecycle::AppLifecycle>();
             // The same object the support navigators receive, which is how they can learn of the
             // initializer's progress.
             auto readiness = r.get<support::SupportReadiness>();
             return std::make_shared<support::SupportInitializer>(zendesk, account, configs, configLoader, support,
                                                                  appInfo, lifecycle, readiness);
         }).bind<utils::StartUpTask>();
        // Created at start, ahead of any VPNManagerImpl that needs it. It is given the application
        // scope, so its work is not tied to a screen.
        m.single<vpn::VPNLogger>(
            [](Registry& r) {
                auto settings = r.get<settings::SettingsStore>();
                auto analytics = r.get<tracking::UserActionAnalytics>();
                auto tracking = r.get<tracking::AnalyticsManager>();
                return std::make_shared<vpn::VPNLogger>(settings, analytics, tracking, app::applicationScope());
            },
            {.createdAtStart = true});
        // Brings in the platform definitions that the providers above depend on, among them
        // ObservableSettings, Connectivity and AppUtils. It also supplies the
        // DeeplinkHandlingUseCase that takes the place of the stub.
        m.includes(platformCNUtilsModule());
    });
    return module;
}

} // namespace tanvex::common::di
