/*
 * Fills in the sign-up parts of the shared form view model and adds a second way to send the
 * registration. The normal request goes through authAction, and an IdfaExists refusal opens the
 * account-exists pop-up from handleApiError. The confirmed request goes through confirmSignUp,
 * which runs its own guard, loading entry and error handling, so that the same refusal ends in a
 * snackbar instead of the pop-up. Both ways end in success when the repository accepts.
 */
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"

#include "common/features/account/AccountResponse.h"

namespace tanvex::common::auth {

SignUpVMImpl::SignUpVMImpl(SignUpSetup setup, std::shared_ptr<AuthFlowDependencies> deps,
                           std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                           std::shared_ptr<account::AccountRepository> account,
                           std::shared_ptr<utils::LoadingIndicationManager> loading,
                           std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                           std::shared_ptr<const remote_config::ConfigStore> configs,
                           std::shared_ptr<support::SupportNavigator> support,
                           std::shared_ptr<presentation::SnackBarManager> snackBar)
    : AuthVMImpl(
          std::move(deps),
          [setup](Action back, Action trailing, Checker checker) {
              return AuthStateVM::signUp(setup, std::move(back), std::move(trailing), std::move(checker));
          },
          std::move(componentContext), std::move(validator),
          Collaborators{std::move(account), std::move(support), std::move(configs), std::move(snackBar),
                        std::move(loading)},
          groupedMetricSender(tracking, tracking::UserActionAnalytics::Group::SignUp)),
      m_grouped(tracking, tracking::UserActionAnalytics::Group::SignUp)
{
}

coroutines::Task<AuthResult> SignUpVMImpl::authAction(std::shared_ptr<account::AccountRepository> account,
                                                      AuthState state)
{
    co_return co_await catchingAuthResult(
        [](std::shared_ptr<account::AccountRepository> repository, AuthState s) -> coroutines::Task<Result<void>> {
            // The stored account of this moment decides, not the form's mode.
            const account::AccountModelPtr stored = co_await repository->account()->get();
            // With no stored account, or one that is not a sample-mail account, the request falls
            // through to signUp. Only signUp is given the method; changeAccountData takes just the
            // login and password.
            if (stored && stored->isSampleMail()) {
                co_return co_await repository->changeAccountData(s.login(), s.password());
            }
            co_return co_await repository->signUp(s.login(), s.password(), s.method(), false);
        }(std::move(account), std::move(state)));
}

// Takes IdfaExists out of the base class's error handling, so the pop-up is shown in place of
// whatever the base does with other API errors.
void SignUpVMImpl::handleApiError(const account::ApiError& error)
{
    if (error.errorType == account::ApiErrorType::IdfaExists) {
        deps()->navigator().showHasAccountPopUp();
        return;
    }
    AuthVMImpl::handleApiError(error);
}

text::TextData SignUpVMImpl::apiErrorText(const account::ApiError& error) const
{
    if (error.errorType == account::ApiErrorType::DeviceLogout && error.response) {
        const account::AccountModelPtr made = error.response->asModel();
        // The login must be non-empty as well as equal, or an empty login in the reply would match
        // an empty form. With 8613812345678 in both, the special text is used; with a different
        // number in the reply, the base text is.
        if (made && !made->login().isEmpty() && made->login() == stateValue().login()) {
            return text::textResource(QStringLiteral("sign_up_made_device_signed_out"));
        }
    }
    return AuthVMImpl::apiErrorText(error);
}

void SignUpVMImpl::confirmSignUpWithoutChecking()
{
    if (requestRunning()) {
        return;
    }
    viewModelScope().launch([this]() { return confirmSignUp(); });
}

// Always registers: unlike authAction it does not look at the stored account first, so
// changeAccountData is not reached from here.
coroutines::Task<void> SignUpVMImpl::confirmSignUp()
{
    // Declared before the loading remover and therefore destroyed after it: the loading entry is
    // gone by the time the guard ends, on every path out of the coroutine.
    const RequestGuard running(requestFlag());
    const auto loading = collaborators().loadingIndicationManager;
    const text::LoadingInfo info = loading->addLoading(utils::loadingInfoNow(std::nullopt));
    // Removes the entry from a destructor, so it also goes when the coroutine is destroyed while
    // suspended in signUp. It keeps the info that addLoading returned, which is the one to hand
    // back to removeLoading.
    struct Remove {
        std::shared_ptr<utils::LoadingIndicationManager> manager;
        text::LoadingInfo info;
        ~Remove() { manager->removeLoading(info); }
    } remove{loading, info};
    const auto repository = collaborators().account;
    AuthResult result = co_await catchingAuthResult(
        [](std::shared_ptr<account::AccountRepository> repository, AuthState s) -> coroutines::Task<Result<void>> {
            co_return co_await repository->signUp(s.login(), s.password(), s.method(), false);
        }(repository, stateValue()));
    if (!result) {
        // IdfaExists has to be caught before handleApiError is called, since that override would
        // open the pop-up again and the user could go round in a loop. Other API errors take the
        // usual route, and failures that carry no API error go to handleFailure.
        if (const account::ApiError* api = account::apiErrorOf(result.error());
            api && api->errorType == account::ApiErrorType::IdfaExists) {
            // The confirmed registration still finds this device's account: asking again would
            // only bring the same answer, so the user is told why instead, and what to do: sign
            // out of the account shown here, or, when none is, of the one the service still
            // signs this device in to.
            const bool signedIn = co_await repository->account()->get() != nullptr;
            collaborators().snackBar->showMessage(
                presentation::SnackBarInfo::error(text::textResource(
                                                      signedIn ? QStringLiteral("sign_up_device_has_account")
                                                               : QStringLiteral("sign_up_device_has_service_account")),
                                                  ErrorSnackBarDuration));
        } else if (api) {
            handleApiError(*api);
        } else {
            handleFailure(result.error());
        }
        co_return;
    }
    success(std::move(*result));
}

void SignUpVMImpl::success(AuthValue)
{
    const QString event = typeMetric() + u'_' + modeMetric() + QStringLiteral("_success");
    // Captures copies of what it needs instead of the view model. The two events are sent in this
    // order, and before the stack is replaced.
    viewModelScope().launch([grouped = m_grouped, deps = deps(), event]() -> coroutines::Task<void> {
        grouped.action(event);
        grouped.action(QStringLiteral("account_created_popup_displayed"));
        deps->navigator().replaceStackWithMain();
        co_return;
    });
}

void SignUpVMImpl::changeAuthMode(account::AuthMode mode)
{
    m_grouped.action(modeMetric() + QStringLiteral("_click"));
    if (mode == account::AuthMode::SignIn) {
        // Read before the launch, so sign-in opens on the tab that was selected at the click, even
        // if the form changes before the coroutine runs.
        const account::AuthMethod method = stateValue().method();
        viewModelScope().launch([deps = deps(), method]() { return deps->navigator().goToSignIn(method); });
    }
}

} // namespace tanvex::common::auth
