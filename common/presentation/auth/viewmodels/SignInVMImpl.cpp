/*
 * Fills in the sign-in parts of the shared form view model: how the form state is built, which
 * repository call a request makes, and where success and the links lead. The base class receives
 * the state builder at construction, and the overrides supply the rest. Both success and the links
 * send their analytics event in the SignIn group before they navigate.
 */
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"

#include "common/core/utils/Platform.h"

namespace tanvex::common::auth {

namespace {

// Only the method is captured; the device identity is read when the builder runs, so the TV choice
// is made as the form state is built.
AuthVM::HolderBuilder signInHolder(account::AuthMethod method)
{
    return [method](AuthVM::Action back, AuthVM::Action support, AuthVM::Checker checker) {
        if (utils::identity().isTv()) {
            return AuthStateVM::signIn(method, std::nullopt, std::nullopt, std::move(checker), false, false);
        }
        return AuthStateVM::signIn(method, std::move(back), std::move(support), std::move(checker), true, true);
    };
}

} // namespace

SignInVMImpl::SignInVMImpl(account::AuthMethod method, std::shared_ptr<AuthFlowDependencies> deps,
                           std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                           std::shared_ptr<account::AccountRepository> account,
                           std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                           std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                           std::shared_ptr<const remote_config::ConfigStore> configs,
                           std::shared_ptr<support::SupportNavigator> support,
                           std::shared_ptr<presentation::SnackBarManager> snackBar)
    : AuthVMImpl(std::move(deps), signInHolder(method), std::move(componentContext), std::move(validator),
                 Collaborators{std::move(account), std::move(support), std::move(configs), std::move(snackBar),
                               std::move(loadingIndicationManager)},
                 groupedMetricSender(tracking, tracking::UserActionAnalytics::Group::SignIn)),
      m_grouped(tracking, tracking::UserActionAnalytics::Group::SignIn)
{
}

coroutines::Task<AuthResult> SignInVMImpl::authAction(std::shared_ptr<account::AccountRepository> account,
                                                      AuthState state)
{
    // The lambda captures nothing and takes the repository and the state as parameters. A
    // coroutine keeps its parameters in its own frame, so both last across the suspension in
    // signIn.
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::AccountRepository> repository, AuthState s) -> coroutines::Task<Result<void>> {
            co_return co_await repository->signIn(s.login(), s.password(), s.method());
        }(std::move(account), std::move(state)));
}

void SignInVMImpl::success(AuthValue)
{
    // Built before the launch, so the name follows the form as it was at success: a phone sign-in
    // gives phone_sign_in_success.
    const QString event = typeMetric() + u'_' + modeMetric() + QStringLiteral("_success");
    viewModelScope().launch([grouped = m_grouped, deps = deps(), event]() -> coroutines::Task<void> {
        grouped.action(event);
        deps->navigator().replaceStackWithMain();
        co_return;
    });
}

void SignInVMImpl::changeAuthMode(account::AuthMode mode)
{
    // The name comes from this form's own mode, not from the mode asked for. A mode other than
    // SignUp or Restore sends the click and goes nowhere.
    m_grouped.action(modeMetric() + QStringLiteral("_click"));
    if (mode == account::AuthMode::SignUp) {
        viewModelScope().launch([deps = deps()]() { return deps->navigator().goToSignUp(); });
    } else if (mode == account::AuthMode::Restore) {
        deps()->navigator().goToRestore(stateValue().method());
    }
}

} // namespace tanvex::common::auth
