#pragma once

#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/auth/viewmodels/AuthVM.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::common::auth {

// The base of every concrete auth view model: the request under the global loading indicator,
// the analytics of the form, back-end errors shown as snackbars or as the device-limit pop-up,
// success and back navigation, support.
//
// Analytics: "screen_launch" when made; then, named by the form's login kind and mode at the
// moment of sending, "<type>_<mode>_button_click" when a validated request starts,
// "<type>_<mode>_error" (with "error" = the error type's code) for a back-end refusal and
// "<type>_<mode>_success" in the default success handling; "support_click" from openSupport.
class AuthVMImpl : public AuthVM {
    Q_OBJECT
    QML_ANONYMOUS

public:
    // Sends one user-action event of the form's group.
    using MetricSender =
        std::function<void(const QString& action, const tracking::UserActionAnalytics::Params& params)>;

    // How long the snackbar of a failure stays.
    static constexpr std::chrono::milliseconds ErrorSnackBarDuration{5000};

    struct Collaborators {
        std::shared_ptr<account::AccountRepository> account;
        std::shared_ptr<support::SupportNavigator> support;
        std::shared_ptr<const remote_config::ConfigStore> configs;
        std::shared_ptr<presentation::SnackBarManager> snackBar;
        std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager;
    };

    AuthVMImpl(std::shared_ptr<AuthFlowDependencies> deps, const HolderBuilder& holderBuilder,
               std::shared_ptr<component::ComponentContext> componentContext, Checker authFormsChecker,
               Collaborators collaborators, MetricSender metricSender);

    // The form's login kind: "phone" or "email".
    [[nodiscard]] QString typeMetric() const;
    // The form's mode as analytics names it ("sign_in", "registration", "forgot_password", ...).
    [[nodiscard]] QString modeMetric() const;

    // Adds a loading, sends the button-click event, runs the form's request with the current
    // state, and removes the loading however the request ends.
    coroutines::Task<AuthResult> authAction() override;
    void handleApiError(const account::ApiError& error) override;
    void handleFailure(const Error& error) override;
    void openSupport() override;
    void pop() override;
    void success(AuthValue data) override;

    // The texts of the success pop-up of the default success handling; none shows no pop-up.
    [[nodiscard]] virtual std::optional<AuthFlowDependencies::SuccessPopUpData> successRequest() const
    {
        return std::nullopt;
    }
    // The form's back-end call with the form's current state.
    virtual coroutines::Task<AuthResult> authAction(std::shared_ptr<account::AccountRepository> account,
                                                    AuthState state) = 0;
    // What the snackbar says of a refusal of the back end.
    [[nodiscard]] virtual text::TextData apiErrorText(const account::ApiError& error) const;

protected:
    [[nodiscard]] const Collaborators& collaborators() const { return m_c; }
    [[nodiscard]] const MetricSender& metricSender() const { return m_metricSender; }
    // Sends "<typeMetric>_<modeMetric><suffix>" with `params`.
    void sendFormMetric(const QString& suffix, const tracking::UserActionAnalytics::Params& params = {}) const;

private:
    Collaborators m_c;
    MetricSender m_metricSender;
};

// `modeMetric` of a mode.
[[nodiscard]] QString modeMetricOf(account::AuthMode mode);

// The metric sender of one group: each action goes to `tracking` with all its parameters.
[[nodiscard]] AuthVMImpl::MetricSender groupedMetricSender(
    std::shared_ptr<const tracking::UserActionAnalytics> tracking, tracking::UserActionAnalytics::Group group);

// Runs `body` and gives its failure as a failed result: an exception other than a cancellation
// becomes a failure carrying it, a time-out cancellation a Timeout failure; other
// cancellations go on. A successful body gives a result with no value.
[[nodiscard]] coroutines::Task<AuthResult> catchingAuthResult(coroutines::Task<Result<void>> body);

} // namespace tanvex::common::auth
