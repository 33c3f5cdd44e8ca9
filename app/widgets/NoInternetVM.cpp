/*
 * Answers the pop-up's two actions in the same way: the analytics action is reported at once, then
 * a coroutine is launched in viewModelScope. The report therefore does not depend on how the
 * coroutine ends. The launched lambdas capture the shared services they need and not the view
 * model.
 */
#include "app/widgets/NoInternetVM.h"

#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/support/navigator/SupportNavigator.h"

namespace tanvex::app {

using common::coroutines::Task;

namespace {

// The pointer is taken by value so that the coroutine's frame holds its own reference across the
// wait. The outcome of the check is not looked at here: after invalidate() the delay alone decides
// how long the task goes on.
Task<void> recheck(std::shared_ptr<common::network::ConnectivityManager> connectivity)
{
    connectivity->invalidate();
    co_await common::coroutines::delay(NoInternetVM::RetryLoadingMs);
}

} // namespace

NoInternetVM::NoInternetVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                           std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                           std::shared_ptr<common::network::ConnectivityManager> connectivityManager,
                           std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                           std::shared_ptr<NoInternetTracker> noInternetTracker)
    : BaseVM(std::move(componentContext)),
      m_supportNavigator(std::move(supportNavigator)),
      m_connectivityManager(std::move(connectivityManager)),
      m_loadingIndicationManager(std::move(loadingIndicationManager)),
      m_noInternetTracker(std::move(noInternetTracker))
{
}

void NoInternetVM::retryConnectionCheck()
{
    m_noInternetTracker->analytics().action(QStringLiteral("no_internet_retry"));
    viewModelScope().launch([loading = m_loadingIndicationManager,
                             connectivity = m_connectivityManager]() -> Task<void> {
        // The overlay is tied to the whole recheck() task, so a second press 1.5 s after the first
        // keeps a loading up until about 3.5 s.
        co_await loading->withLoading<void>(std::nullopt, recheck(connectivity));
    });
}

void NoInternetVM::openEmailSupport()
{
    m_noInternetTracker->analytics().action(QStringLiteral("no_internet_support"));
    viewModelScope().launch([navigator = m_supportNavigator]() -> Task<void> { co_await navigator->openEmailSupport(); });
}

} // namespace tanvex::app
