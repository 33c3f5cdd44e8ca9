#include "app/ui/account/logout/viewmodels/LogoutVMImpl.h"

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/Platform.h"
#include "common/features/account/ApiError.h"

namespace tanvex::app::ui::account {

using common::coroutines::Task;

namespace {

// Holds the global loading indicator while it lives.
class LoadingShown {
public:
    explicit LoadingShown(std::shared_ptr<common::utils::LoadingIndicationManager> manager)
        : m_manager(std::move(manager)), m_info(m_manager->addLoading(common::utils::loadingInfoNow(std::nullopt)))
    {
    }
    ~LoadingShown() { m_manager->removeLoading(m_info); }
    LoadingShown(const LoadingShown&) = delete;
    LoadingShown& operator=(const LoadingShown&) = delete;

private:
    std::shared_ptr<common::utils::LoadingIndicationManager> m_manager;
    common::text::LoadingInfo m_info;
};

// The sign-out; it holds what it uses, not the pop-up, which it closes first.
Task<void> signOut(std::shared_ptr<navigation::TanvexNavigator> navigator,
                   std::shared_ptr<common::account::AccountRepository> accounts,
                   std::shared_ptr<common::utils::LoadingIndicationManager> loading,
                   std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
                   std::shared_ptr<common::presentation::SnackBarManager> snackBars)
{
    common::tracking::UserActionAnalytics::Grouped(analytics, common::tracking::UserActionAnalytics::Group::Account)
        .action(QStringLiteral("log_out_click"));
    navigator->dismissPopUpWithType<navigation::LogoutArgs>();
    common::Result<void> result;
    {
        const LoadingShown shown(loading);
        result = co_await accounts->logout();
    }
    if (!result) {
        // The user asked to leave the account and is still in it: say so, and why (a service that
        // could not be reached is said so).
        snackBars->showMessage(common::presentation::SnackBarInfo::error(
            common::utils::errorMessage<common::account::ApiErrorType>(result.error())));
        co_return;
    }
    co_await common::coroutines::delay(LogoutVMImpl::SignInDelayMs);
    // On the desktop the root shows what follows a sign-out.
    if (common::utils::identity().isTv()) {
        navigator->push(std::make_shared<const navigation::SignInArgs>());
    }
}

} // namespace

LogoutVMImpl::LogoutVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                           std::shared_ptr<navigation::TanvexNavigator> navigator,
                           std::shared_ptr<common::account::AccountRepository> accountRepository,
                           std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                           std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
                           std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                           const common::coroutines::CoroutineScope& scope)
    : LogoutVM(std::move(componentContext)),
      m_navigator(std::move(navigator)),
      m_accountRepository(std::move(accountRepository)),
      m_loadingIndicationManager(std::move(loadingIndicationManager)),
      m_userActionAnalytics(std::move(userActionAnalytics)),
      m_snackBarManager(std::move(snackBarManager)),
      m_scope(scope)
{
}

void LogoutVMImpl::sendAction(LogoutAction action)
{
    // Both actions close the pop-up, which ends this view model: nothing of it is used after.
    const std::shared_ptr<navigation::TanvexNavigator> navigator = m_navigator;
    if (action == LogoutAction::Cancel) {
        navigator->dismissPopUpWithType<navigation::LogoutArgs>();
        return;
    }
    const common::coroutines::CoroutineScope scope = m_scope;
    scope.launch(
        signOut(navigator, m_accountRepository, m_loadingIndicationManager, m_userActionAnalytics, m_snackBarManager));
}

} // namespace tanvex::app::ui::account
