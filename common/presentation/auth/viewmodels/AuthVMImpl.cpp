/*
 * Adds to the request pipeline what the auth forms share: a loading indicator, analytics, error
 * messages and navigation. authAction() wraps the concrete form's back-end call, and the base
 * pipeline then passes its outcome to the handlers here. Event names are put together from the
 * form's current login kind and mode. Work that navigates or may wait is launched on the view
 * model's scope with copies of the collaborators it needs.
 */
#include "common/presentation/auth/viewmodels/AuthVMImpl.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/remote_config/store/Links.h"
#include "common/features/account/AccountResponse.h"

namespace tanvex::common::auth {

using account::AuthMode;

// Both password-change modes share one name, so analytics cannot tell them apart. A value outside
// the enumerators gives an empty string, which would make an event such as "email__error".
QString modeMetricOf(AuthMode mode)
{
    switch (mode) {
    case AuthMode::SignIn: return QStringLiteral("sign_in");
    case AuthMode::SignUp: return QStringLiteral("registration");
    case AuthMode::SignUpSampleMail: return QStringLiteral("registration_samplemail");
    case AuthMode::Restore: return QStringLiteral("forgot_password");
    case AuthMode::ConfirmCode: return QStringLiteral("confirm_code");
    case AuthMode::SetNewPassword: return QStringLiteral("new_password");
    case AuthMode::Change: return QStringLiteral("change");
    case AuthMode::ChangePassword: return QStringLiteral("change_password");
    case AuthMode::ChangePasswordSimplified: return QStringLiteral("change_password");
    }
    return QString();
}

AuthVMImpl::MetricSender groupedMetricSender(std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                                             tracking::UserActionAnalytics::Group group)
{
    return [tracking = std::move(tracking), group](const QString& action,
                                                   const tracking::UserActionAnalytics::Params& params) {
        // The parameters are captured by copy, so the filler does not depend on the caller's
        // object, which is often a temporary `{}`.
        tracking->invoke(action, group, [params](tracking::UserActionAnalytics::Params& values) {
            for (const auto& entry : params) {
                values.insert(entry.key, entry.value);
            }
        });
    };
}

coroutines::Task<AuthResult> catchingAuthResult(coroutines::Task<Result<void>> body)
{
    // Two layers of failure come back: the outer one is an exception caught while the body ran,
    // the inner one a failed result the body returned normally. Both are flattened into one
    // AuthResult.
    Result<Result<void>> caught = co_await coroutines::runCatchingCancellable(std::move(body));
    if (!caught) {
        co_return failure(std::move(caught.error()));
    }
    if (!*caught) {
        co_return failure(std::move(caught->error()));
    }
    co_return AuthResult(AuthValue{});
}

AuthVMImpl::AuthVMImpl(std::shared_ptr<AuthFlowDependencies> deps, const HolderBuilder& holderBuilder,
                       std::shared_ptr<component::ComponentContext> componentContext, Checker authFormsChecker,
                       Collaborators collaborators, MetricSender metricSender)
    : AuthVM(std::move(deps), holderBuilder, std::move(componentContext), std::move(authFormsChecker)),
      m_c(std::move(collaborators)),
      m_metricSender(std::move(metricSender))
{
    viewModelScope().launch([sender = m_metricSender]() -> coroutines::Task<void> {
        sender(QStringLiteral("screen_launch"), {});
        co_return;
    });
}

QString AuthVMImpl::typeMetric() const
{
    return account::id(stateValue().method());
}

QString AuthVMImpl::modeMetric() const
{
    return modeMetricOf(stateValue().mode());
}

void AuthVMImpl::sendFormMetric(const QString& suffix, const tracking::UserActionAnalytics::Params& params) const
{
    // The suffix brings its own underscore: "email", "sign_in" and "_error" give
    // "email_sign_in_error".
    m_metricSender(typeMetric() + u'_' + modeMetric() + suffix, params);
}

coroutines::Task<AuthResult> AuthVMImpl::authAction()
{
    const auto loading = m_c.loadingIndicationManager;
    const text::LoadingInfo info = loading->addLoading(utils::loadingInfoNow(std::nullopt));
    // The destructor does the removal, so it also happens when the request throws or the coroutine
    // is destroyed while suspended. It holds its own pointer to the manager and does not need the
    // view model.
    struct Remove {
        std::shared_ptr<utils::LoadingIndicationManager> manager;
        text::LoadingInfo info;
        ~Remove() { manager->removeLoading(info); }
    } remove{loading, info};
    sendFormMetric(QStringLiteral("_button_click"));
    // The request gets a snapshot of the state, so typing during the call does not change what is
    // sent. Awaiting here, instead of handing the task on, keeps `remove` alive until the call has
    // ended.
    co_return co_await authAction(m_c.account, stateValue());
}

void AuthVMImpl::handleApiError(const account::ApiError& error)
{
    tracking::UserActionAnalytics::Params params;
    params.insert(QStringLiteral("error"), QString::number(account::errorCode(error.errorType)));
    sendFormMetric(QStringLiteral("_error"), params);
    // The error event above is sent for this case too, but the return below skips the snackbar and
    // the ApiFailure event: the pop-up replaces both.
    if (error.errorType == account::ApiErrorType::DeviceLimitReached) {
        // The response is copied because `error` belongs to the caller and may be gone once the
        // link has been awaited.
        viewModelScope().launch([deps = deps(), configs = m_c.configs,
                                 response = error.response]() -> coroutines::Task<void> {
            const QString link = co_await remote_config::webSignInLink(configs);
            QList<account::AccountModel::DeviceModel> devices;
            std::optional<QString> token;
            // Without a response the pop-up still opens, with an empty list and no token. A
            // response without devices gives an empty list but keeps its token.
            if (response) {
                for (const account::DeviceResponse& d : response->devices.value_or(QList<account::DeviceResponse>{})) {
                    devices.append(d.asModel());
                }
                token = response->token;
            }
            deps->navigator().showDevicesLimitReachedPopUp(link, devices, token);
        });
        return;
    }
    // The snackbar uses the overridable apiErrorText(), while the event from the base keeps the
    // standard text; a form that overrides the former changes only the snackbar.
    m_c.snackBar->showMessage(presentation::SnackBarInfo::error(apiErrorText(error), ErrorSnackBarDuration));
    AuthVM::handleApiError(error);
}

text::TextData AuthVMImpl::apiErrorText(const account::ApiError& error) const
{
    return utils::errorMessage<account::ApiErrorType>(error.toError());
}

void AuthVMImpl::handleFailure(const Error& error)
{
    // Unlike a back-end refusal, this failure sends no "_error" event.
    m_c.snackBar->showMessage(
        presentation::SnackBarInfo::error(utils::errorMessage<account::ApiErrorType>(error), ErrorSnackBarDuration));
    AuthVM::handleFailure(error);
}

void AuthVMImpl::success(AuthValue)
{
    const std::optional<AuthFlowDependencies::SuccessPopUpData> request = successRequest();
    // The name is fixed before the launch, so a later change of tab or mode cannot alter it: a
    // phone sign-up gives "phone_registration_success".
    const QString event = typeMetric() + u'_' + modeMetric() + QStringLiteral("_success");
    viewModelScope().launch([deps = deps(), sender = m_metricSender, event, request]() -> coroutines::Task<void> {
        sender(event, {});
        if (request) {
            deps->navigator().showAuthSuccessPopUp(*request);
        }
        // The screen is left with or without a pop-up. This is the navigator's pop(), not the view
        // model's, so the keyboard event is not sent again; the request already sent it at its
        // start.
        deps->navigator().pop();
        co_return;
    });
}

void AuthVMImpl::pop()
{
    viewModelScope().launch([this, deps = deps()]() -> coroutines::Task<void> {
        // Navigation waits until the screen has consumed the event; leaving first could remove the
        // screen that has to hide the keyboard.
        co_await produceAndWaitForConsumingEvent(HideKeyboard{});
        deps->navigator().pop();
    });
}

void AuthVMImpl::openSupport()
{
    viewModelScope().launch([sender = m_metricSender, support = m_c.support]() -> coroutines::Task<void> {
        // Sent before the wait, so the click is counted whatever the navigation does.
        sender(QStringLiteral("support_click"), {});
        co_await support->navigateToSupport(std::nullopt);
    });
}

} // namespace tanvex::common::auth
