/*
 * Registers the support feature's storage, questionnaire, readiness object and navigator in one
 * module that is built on the first call and returned by reference from then on. Nothing here is
 * created at start, so a provider runs when its type is asked for. The providers lean on types
 * that other modules define, such as SettingsStore and SnackBarManager from cnUtilsModule and
 * VPNConnectionTracker from cnVpnAndServersModule, so the registry must hold those before a
 * SupportNavigator is resolved.
 */
#include "common/di/CNSupportModule.h"

#include "common/core/cache/database/MainDatabase.h"
#include "common/core/di/Registry.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepositoryImpl.h"
#include "common/features/support/dao/SupportMessagesDao_Impl.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/features/support/messages/SupportRepositoryImpl.h"
#include "common/features/support/navigator/SupportNavigatorCore.h"
#include "common/features/support/navigator/SupportReadiness.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/ui/support/SupportNavigatorImpl.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnSupportModule()
{
    // A function-local static is initialised once even when threads race to the first call, so
    // callers share one Module object.
    static const auto module = Module::create([](Module& m) {
        m.factory<support::SupportMessagesDao>(
            [](Registry& r) { return database::supportMessages(*r.get<database::MainDatabase>()); });
        // As a factory this gives each holder its own repository and dao, so state kept inside one
        // repository object is not seen by another holder.
        m.factory<support::SupportRepositoryImpl>([](Registry& r) {
             return std::make_shared<support::SupportRepositoryImpl>(r.get<support::SupportMessagesDao>());
         }).bind<support::SupportRepository>();
        // Both binds lead to one object: StartUpTaskManager collects it as a StartUpTask and the
        // navigator reads it as the repository. With a factory those two would work on different
        // instances.
        m.single<questionnaire::SupportQuestionnaireRepositoryImpl>(
             [] { return std::make_shared<questionnaire::SupportQuestionnaireRepositoryImpl>(); })
            .bind<questionnaire::SupportQuestionnaireRepository>()
            .bind<utils::StartUpTask>();
        // Must stay a singleton: SupportInitializer in cnUtilsModule and the navigators built
        // below have to hold the same object to share its state.
        m.single<support::SupportReadiness>([] { return std::make_shared<support::SupportReadiness>(); });
        m.factory<support::SupportNavigator>([](Registry& r) {
            auto navigator = r.get<support::SupportNavigatorCore>();
            auto questionnaire = r.get<questionnaire::SupportQuestionnaireRepository>();
            auto locale = r.get<utils::LocaleManager>();
            auto core = r.get<support::SupportCore>();
            // The variable may share its name with the namespace because a name in front of :: is
            // looked up among namespaces and types, not variables.
            auto account = r.get<account::AccountRepository>();
            auto appInfo = r.get<utils::AppInfoProvider>();
            auto browser = r.get<presentation::ExternalBrowser>();
            auto configs = r.get<remote_config::ConfigStore>();
            auto loading = r.get<utils::LoadingIndicationManager>();
            auto settings = r.get<settings::SettingsStore>();
            auto identity = r.get<utils::AppIdentity>();
            auto snackBar = r.get<presentation::SnackBarManager>();
            // Resolving the tracker also resolves VPNManager and ServersRepository, so the first
            // navigator can bring up that whole chain.
            auto tracker = r.get<vpn::VPNConnectionTracker>();
            auto readiness = r.get<support::SupportReadiness>();
            return std::make_shared<support::SupportNavigatorImpl>(navigator, questionnaire, locale, core, account,
                                                                   appInfo, browser, configs, loading, settings,
                                                                   identity, snackBar, tracker, readiness);
        });
    });
    return module;
}

} // namespace tanvex::common::di
