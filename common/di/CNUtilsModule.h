#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The application-wide utilities and the start-up machinery. Declares, in order:
//   1. SupportNavigatorCore, factory: the no-op SupportNavigatorCore::Stub (replaced by the app's
//      navigation module)
//   2. AppLifecycle, singleton
//   3. LoadingIndicationManager, singleton
//   4. DeeplinkHandlingUseCase, factory: the no-op Stub (replaced by platformCNUtilsModule)
//   5. ServersListHolderImpl, singleton created at start, also bound as ServersListHolder:
//      (ServersDao, SettingsStore)
//   6. WebSitesRepositoryImpl, singleton, also bound as WebsitesRepository, StartUpTask:
//      (WebsitesDao, WebsiteParser, SettingsStore)
//   7. SnackBarManager, singleton: (LocaleManager, StringsManager as the text reader)
//   8. StartUpTaskManager, factory: the Stub without tasks (replaced by 24)
//   9. SettingsStoreImpl, singleton, also bound as SettingsStore: (ObservableSettings)
//   10. WebsiteParser, factory
//   11. WebsitesDao, factory: the websites accessor of MainDatabase
//   12. AppSettings, factory: (SettingsStore)
//   13. CommonTextResolver, singleton, also bound as TextResolver: (TextCipher, AppUtils)
//   14. StringsManager, singleton: (LocaleManager, AppUtils, the override texts of
//       ConfigStore, every TextResolver)
//   15. CommonImageBytesProvider, singleton, also bound as ImageBytesProvider
//   16. CNInitialSetUp, singleton, also bound as InitialSetup: (StringsManager, ConfigStore,
//       ConfigLoader, CNSetupNavigator, Prefetcher, AccountRepository,
//       PlatformPermissionManager, Connectivity, AppIdentity)
//   17. LocaleManagerImpl, singleton, also bound as LocaleManager: ("locale" of SettingsStore)
//   18. AuthFormsChecker, factory
//   19. AccentManager, singleton
//   20. OverrideImagesUseCaseImpl, singleton created at start, also bound as
//       OverrideImagesUseCase: (LocaleManager, the override images of ConfigStore)
//   21. ConditionParser, factory
//   22. ImageLoader, singleton: the ImageLoaderBuilder with the resource loader over every
//       ImageBytesProvider (30 ignored bytes)
//   23. PrefetcherImpl, singleton, also bound as Prefetcher: (ImageLoader, RequestBuilderProvider,
//       ConnectivityManager)
//   24. StartUpTaskManager, singleton: (every StartUpTask, every ImmediateStartUpTask,
//       ConnectivityManager)
//   25. SupportInitializer, singleton, also bound as StartUpTask: (SupportCore,
//       AccountRepository, ConfigStore, ConfigLoader, SupportRepository, AppInfoProvider,
//       AppLifecycle, SupportReadiness)
//   26. VPNLogger, singleton created at start: (SettingsStore, UserActionAnalytics,
//       AnalyticsManager; the application scope)
// then includes platformCNUtilsModule.
[[nodiscard]] const std::shared_ptr<const Module>& cnUtilsModule();

} // namespace tanvex::common::di
