#pragma once

#include "common/presentation/auth/viewmodels/AuthVMImpl.h"
#include "common/presentation/auth/viewmodels/SignUpSetup.h"

namespace tanvex::common::auth {

// The sign-up form. Its request turns a stored sample-mail account into the user's (the login and
// password change), and registers otherwise; when the device already has an account the
// account-exists pop-up asks first, and confirming it sends the registration again at once,
// without validating (a second refusal is explained, not asked again). Success replaces the screen stack with the main
// screen.
class SignUpVMImpl : public AuthVMImpl {
    Q_OBJECT

public:
    SignUpVMImpl(SignUpSetup setup, std::shared_ptr<AuthFlowDependencies> deps,
                 std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                 std::shared_ptr<account::AccountRepository> account,
                 std::shared_ptr<utils::LoadingIndicationManager> loading,
                 std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                 std::shared_ptr<const remote_config::ConfigStore> configs,
                 std::shared_ptr<support::SupportNavigator> support,
                 std::shared_ptr<presentation::SnackBarManager> snackBar);

    // Sends the registration with the form's current texts under the loading indicator, without
    // validating the form or sending the button-click event. Ignored while a request of this
    // form runs. When the device's account is still there (IdfaExists again) a snackbar says
    // why no account was made; the account-exists pop-up does not come back.
    void confirmSignUpWithoutChecking();

    void changeAuthMode(account::AuthMode mode) override;
    void handleApiError(const account::ApiError& error) override;
    // A sign-out reply that carries the account made (the change of the device's account took
    // the user's login, but does not list this device) says so, not "not logged in".
    [[nodiscard]] text::TextData apiErrorText(const account::ApiError& error) const override;
    void success(AuthValue data) override;
    coroutines::Task<AuthResult> authAction(std::shared_ptr<account::AccountRepository> account,
                                            AuthState state) override;
    using AuthVMImpl::authAction;

private:
    coroutines::Task<void> confirmSignUp();

    tracking::UserActionAnalytics::Grouped m_grouped;
};

} // namespace tanvex::common::auth
