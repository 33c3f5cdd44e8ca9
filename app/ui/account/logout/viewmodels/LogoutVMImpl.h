#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/ui/account/logout/viewmodels/LogoutVM.h"
#include "common/core/app/App.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>

namespace tanvex::app::ui::account {

// The sign-out pop-up at work. Cancel closes it. Confirm starts the sign-out in `scope` (the
// application scope), which outlives the pop-up: it reports "log_out_click", closes the pop-up at
// once, signs out under the global loading indicator, shows a refusal as a snackbar and, on a
// television, opens the sign-in screen 200 ms after a success (on the desktop the root follows
// the account).
class LogoutVMImpl final : public LogoutVM {
    Q_OBJECT

public:
    static constexpr qint64 SignInDelayMs = 200;

    LogoutVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                 std::shared_ptr<navigation::TanvexNavigator> navigator,
                 std::shared_ptr<common::account::AccountRepository> accountRepository,
                 std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                 std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
                 std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                 const common::coroutines::CoroutineScope& scope = common::app::applicationScope());

    void sendAction(LogoutAction action) override;

private:
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
    std::shared_ptr<common::utils::LoadingIndicationManager> m_loadingIndicationManager;
    std::shared_ptr<const common::tracking::UserActionAnalytics> m_userActionAnalytics;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBarManager;
    common::coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::app::ui::account
