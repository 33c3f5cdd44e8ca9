#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The support side. Declares, in order:
//   1. SupportMessagesDao, factory: the supportMessages accessor of MainDatabase
//   2. SupportRepositoryImpl, factory, also bound as SupportRepository: (SupportMessagesDao)
//   3. SupportQuestionnaireRepositoryImpl, singleton, also bound as
//      SupportQuestionnaireRepository, StartUpTask
//   4. SupportReadiness, singleton
//   5. SupportNavigator, factory, a SupportNavigatorImpl: (SupportNavigatorCore,
//      SupportQuestionnaireRepository, LocaleManager, SupportCore, AccountRepository,
//      AppInfoProvider, ExternalBrowser, ConfigStore, LoadingIndicationManager, SettingsStore,
//      AppIdentity, SnackBarManager, VPNConnectionTracker, SupportReadiness)
[[nodiscard]] const std::shared_ptr<const Module>& cnSupportModule();

} // namespace tanvex::common::di
