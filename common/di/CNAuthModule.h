#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The view models of the sign-in flow, all factories. The child resolver's request carries the
// screen's component context (as component::ComponentContext) and its values: the method
// (account::AuthMethod) of the sign-in and restore forms, the SignUpSetup of the sign-up form, and
// whatever AuthFlowDependencies needs (the app's navigator).
//  1: SignInVMImpl: (AuthMethod, AuthFlowDependencies, component context, AuthFormsChecker,
//     AccountRepository, LoadingIndicationManager, UserActionAnalytics, ConfigStore,
//     SupportNavigator, SnackBarManager)
//  2: SignUpVMImpl: (SignUpSetup, then as SignInVMImpl)
//  3: RestoreVMImpl: (AuthMethod, AuthFlowDependencies, component context, AuthFormsChecker,
//     AccountRepository, RestoreFlowManager, LoadingIndicationManager, UserActionAnalytics,
//     ConfigStore, SupportNavigator, SnackBarManager)
//  4: RestoreCodeVMImpl: (UserActionAnalytics, AuthFlowDependencies, component context,
//     AuthFormsChecker, AccountRepository, LoadingIndicationManager, RestoreFlowManager,
//     ConfigStore, SupportNavigator, SnackBarManager)
//  5: RestoreNewPasswordVMImpl: (AuthFlowDependencies, component context, AuthFormsChecker,
//     AccountRepository, RestoreFlowManager, LoadingIndicationManager, UserActionAnalytics,
//     ConfigStore, SupportNavigator, SnackBarManager)
//  6-8: ChangeEmailVMImpl, ChangePhoneVMImpl, ChangePasswordVMImpl: (AuthFlowDependencies,
//     component context, AuthFormsChecker, AccountRepository, LoadingIndicationManager,
//     UserActionAnalytics, ConfigStore, SupportNavigator, SnackBarManager)
//  9: HasAccountVMImpl, also bound as HasAccountVM: (component context, AuthFlowDependencies)
// 10: DevicesLimitReachedVMImpl, also bound as DevicesLimitReachedVM: (component context,
//     AppWebLauncher, AuthFlowDependencies)
[[nodiscard]] const std::shared_ptr<const Module>& cnAuthModule();

} // namespace tanvex::common::di
