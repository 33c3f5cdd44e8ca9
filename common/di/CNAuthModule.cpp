#include "common/di/CNAuthModule.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnAuthModule()
{
    static const auto module = Module::create([](Module&) {
        // 1: SignInVMImpl: (AuthMethod, AuthFlowDependencies, component context, AuthFormsChecker,
        //    AccountRepository, LoadingIndicationManager, UserActionAnalytics, ConfigStore,
        //    SupportNavigator, SnackBarManager)
        // 2: SignUpVMImpl: (SignUpSetup, then as SignInVMImpl)
        // 3: RestoreVMImpl: (AuthMethod, AuthFlowDependencies, component context, AuthFormsChecker,
        //    AccountRepository, RestoreFlowManager, LoadingIndicationManager, UserActionAnalytics,
        //    ConfigStore, SupportNavigator, SnackBarManager)
        // 4: RestoreCodeVMImpl: (UserActionAnalytics, AuthFlowDependencies, component context,
        //    AuthFormsChecker, AccountRepository, LoadingIndicationManager, RestoreFlowManager,
        //    ConfigStore, SupportNavigator, SnackBarManager)
        // 5: RestoreNewPasswordVMImpl: (AuthFlowDependencies, component context, AuthFormsChecker,
        //    AccountRepository, RestoreFlowManager, LoadingIndicationManager, UserActionAnalytics,
        //    ConfigStore, SupportNavigator, SnackBarManager)
        // 6: ChangeEmailVMImpl: (AuthFlowDependencies, component context, AuthFormsChecker,
        //    AccountRepository, LoadingIndicationManager, UserActionAnalytics, ConfigStore,
        //    SupportNavigator, SnackBarManager)
        // 7: ChangePhoneVMImpl: as ChangeEmailVMImpl
        // 8: ChangePasswordVMImpl: as ChangeEmailVMImpl
        // 9: HasAccountVMImpl, also bound as HasAccountVM: (component context, AuthFlowDependencies)
        // 10: DevicesLimitReachedVMImpl, also bound as DevicesLimitReachedVM: (component context,
        //     AppWebLauncher, AuthFlowDependencies)
    });
    return module;
}

} // namespace tanvex::common::di
