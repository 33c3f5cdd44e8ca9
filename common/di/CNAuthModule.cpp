#include "common/di/CNAuthModule.h"

#include "common/core/di/Registry.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/account/RestoreFlowManager.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/has_login/HasAccount.h"
#include "common/presentation/auth/viewmodels/ChangeVMs.h"
#include "common/presentation/auth/viewmodels/RestoreVMs.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/snackbar/SnackBarManager.h"

namespace tanvex::common::di {

namespace {

using auth::AuthFlowDependencies;
using presentation::makeViewModel;

// The collaborators every sign-in, sign-up and change form takes after what is its own (`lead`:
// the login kind, the set-up record, or nothing), in order.
template <class VM, class... Lead>
std::shared_ptr<VM> authForm(Registry& r, const Lead&... lead)
{
    auto deps = r.get<AuthFlowDependencies>();
    auto context = r.get<component::ComponentContext>();
    auto checker = r.get<utils::AuthFormsChecker>();
    auto account = r.get<account::AccountRepository>();
    auto loading = r.get<utils::LoadingIndicationManager>();
    auto tracking = r.get<tracking::UserActionAnalytics>();
    auto configs = r.get<remote_config::ConfigStore>();
    auto support = r.get<support::SupportNavigator>();
    auto snackBar = r.get<presentation::SnackBarManager>();
    return makeViewModel<VM>(lead..., deps, context, checker, account, loading, tracking, configs, support, snackBar);
}

} // namespace

const std::shared_ptr<const Module>& cnAuthModule()
{
    static const auto module = Module::create([](Module& m) {
        m.factory<auth::SignInVMImpl>(
            [](Registry& r) { return authForm<auth::SignInVMImpl>(r, *r.get<account::AuthMethod>()); });
        m.factory<auth::SignUpVMImpl>(
            [](Registry& r) { return authForm<auth::SignUpVMImpl>(r, *r.get<auth::SignUpSetup>()); });
        m.factory<auth::RestoreVMImpl>([](Registry& r) {
            const auto method = r.get<account::AuthMethod>();
            auto deps = r.get<AuthFlowDependencies>();
            auto context = r.get<component::ComponentContext>();
            auto validator = r.get<utils::AuthFormsChecker>();
            auto account = r.get<account::AccountRepository>();
            auto manager = r.get<account::RestoreFlowManager>();
            auto loading = r.get<utils::LoadingIndicationManager>();
            auto tracking = r.get<tracking::UserActionAnalytics>();
            auto configs = r.get<remote_config::ConfigStore>();
            auto support = r.get<support::SupportNavigator>();
            auto snackBar = r.get<presentation::SnackBarManager>();
            return makeViewModel<auth::RestoreVMImpl>(*method, deps, context, validator, account, manager, loading,
                                                      tracking, configs, support, snackBar);
        });
        m.factory<auth::RestoreCodeVMImpl>([](Registry& r) {
            auto tracking = r.get<tracking::UserActionAnalytics>();
            auto deps = r.get<AuthFlowDependencies>();
            auto context = r.get<component::ComponentContext>();
            auto validator = r.get<utils::AuthFormsChecker>();
            auto account = r.get<account::AccountRepository>();
            auto loading = r.get<utils::LoadingIndicationManager>();
            auto manager = r.get<account::RestoreFlowManager>();
            auto configs = r.get<remote_config::ConfigStore>();
            auto support = r.get<support::SupportNavigator>();
            auto snackBar = r.get<presentation::SnackBarManager>();
            return makeViewModel<auth::RestoreCodeVMImpl>(tracking, deps, context, validator, account, loading, manager,
                                                          configs, support, snackBar);
        });
        m.factory<auth::RestoreNewPasswordVMImpl>([](Registry& r) {
            auto deps = r.get<AuthFlowDependencies>();
            auto context = r.get<component::ComponentContext>();
            auto validator = r.get<utils::AuthFormsChecker>();
            auto account = r.get<account::AccountRepository>();
            auto manager = r.get<account::RestoreFlowManager>();
            auto loading = r.get<utils::LoadingIndicationManager>();
            auto tracking = r.get<tracking::UserActionAnalytics>();
            auto configs = r.get<remote_config::ConfigStore>();
            auto support = r.get<support::SupportNavigator>();
            auto snackBar = r.get<presentation::SnackBarManager>();
            return makeViewModel<auth::RestoreNewPasswordVMImpl>(deps, context, validator, account, manager, loading,
                                                                 tracking, configs, support, snackBar);
        });
        m.factory<auth::ChangeEmailVMImpl>([](Registry& r) { return authForm<auth::ChangeEmailVMImpl>(r); });
        m.factory<auth::ChangePhoneVMImpl>([](Registry& r) { return authForm<auth::ChangePhoneVMImpl>(r); });
        m.factory<auth::ChangePasswordVMImpl>([](Registry& r) { return authForm<auth::ChangePasswordVMImpl>(r); });
        m.factory<auth::HasAccountVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto deps = r.get<AuthFlowDependencies>();
             return makeViewModel<auth::HasAccountVMImpl>(context, deps);
         }).bind<auth::HasAccountVM>();
        m.factory<auth::DevicesLimitReachedVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto webSignIn = r.get<utils::AppWebLauncher>();
             auto deps = r.get<AuthFlowDependencies>();
             return makeViewModel<auth::DevicesLimitReachedVMImpl>(context, webSignIn, deps);
         }).bind<auth::DevicesLimitReachedVM>();
    });
    return module;
}

} // namespace tanvex::common::di
