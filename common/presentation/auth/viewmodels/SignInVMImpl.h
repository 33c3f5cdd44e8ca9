#pragma once

#include "common/presentation/auth/viewmodels/AuthVMImpl.h"

namespace tanvex::common::auth {

// The sign-in form. Its request signs in with the form's login, password and method; success
// replaces the screen stack with the main screen. The links open sign-up and restore. On a TV
// identity the form has no toolbar buttons and no links.
class SignInVMImpl : public AuthVMImpl {
    Q_OBJECT

public:
    SignInVMImpl(account::AuthMethod method, std::shared_ptr<AuthFlowDependencies> deps,
                 std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                 std::shared_ptr<account::AccountRepository> account,
                 std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                 std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                 std::shared_ptr<const remote_config::ConfigStore> configs,
                 std::shared_ptr<support::SupportNavigator> support,
                 std::shared_ptr<presentation::SnackBarManager> snackBar);

    void changeAuthMode(account::AuthMode mode) override;
    void success(AuthValue data) override;
    coroutines::Task<AuthResult> authAction(std::shared_ptr<account::AccountRepository> account,
                                            AuthState state) override;
    using AuthVMImpl::authAction;

private:
    tracking::UserActionAnalytics::Grouped m_grouped;
};

} // namespace tanvex::common::auth
