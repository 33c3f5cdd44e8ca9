#include "common/di/CNSupportModule.h"

#include "common/core/cache/database/MainDatabase.h"
#include "common/core/di/Registry.h"
#include "common/features/support/dao/SupportMessagesDao_Impl.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnSupportModule()
{
    static const auto module = Module::create([](Module& m) {
        m.factory<support::SupportMessagesDao>(
            [](Registry& r) { return database::supportMessages(*r.get<database::MainDatabase>()); });
        // 2: SupportRepositoryImpl, factory, also bound as SupportRepository: (SupportMessagesDao)
        // 3: SupportQuestionnaireRepositoryImpl, singleton, also bound as
        //    SupportQuestionnaireRepository, StartUpTask
        // 4: SupportReadiness, singleton
        // 5: SupportNavigator, factory: (SupportNavigatorCore, SupportQuestionnaireRepository,
        //    LocaleManager, SupportCore, AccountRepository, AppInfoProvider, ExternalBrowser,
        //    ConfigStore, LoadingIndicationManager, SettingsStore, AppIdentity, SnackBarManager,
        //    VPNConnectionTracker, SupportReadiness)
    });
    return module;
}

} // namespace tanvex::common::di
