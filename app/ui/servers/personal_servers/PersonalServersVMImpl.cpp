/*
 * Turns personal server bundles into rows and runs the screen's work as coroutines in the view
 * model's scope. The first state is built from the arguments; the constructor then starts two
 * independent jobs, one that replaces the rows on each list from the repository and one that
 * refreshes the account. The jobs meet only in the repository: its flow feeds the rows and also
 * ends the wait of the loading indicator. A choice travels the other way, from sendAction through
 * chooseServer to the use case and the navigator.
 */
#include "app/ui/servers/personal_servers/PersonalServersVMImpl.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/components/ScreenNavigation.h"
#include "app/ui/servers/components/ServerChoice.h"
#include "app/ui/servers/model/PersonalServerItem.h"
#include "common/core/coroutines/Delay.h"

namespace tanvex::app::ui::servers {

namespace {

using common::coroutines::Task;
using common::presentation::updateState;
using common::servers::PersonalServerBundleModel;

PersonalServersState initialState(const navigation::PersonalServersArgs& args,
                                  const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    PersonalServersState state;
    state.toolbar =
        common::presentation::ToolbarState(textData(AppString::title_personal_servers),
                                           navigation::backToolbarAction(common::presentation::Callback(
                                               [weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
                                                   // The callback lives in the state, which can be
                                                   // copied about, so it holds the navigator weakly: it
                                                   // does not keep the navigator alive, and a press
                                                   // after the navigator is gone does nothing.
                                                   if (auto nav = weak.lock()) {
                                                       popScreen(*nav);
                                                   }
                                               })),
                                           std::nullopt, textData(AppString::action_back));
    state.servers = args.servers;
    return state;
}

// One row for each bundle, in the repository's order; an empty list gives no rows. The city is
// passed as the title because toPersonalServerItem takes its title from the caller.
QList<ServerOptionItem> rowsOf(const QList<PersonalServerBundleModel>& bundles)
{
    QList<ServerOptionItem> rows;
    rows.reserve(bundles.size());
    for (const auto& bundle : bundles) {
        rows.append(toPersonalServerItem(bundle, common::text::TextString{bundle.model.city}));
    }
    return rows;
}

} // namespace

// The base is initialised before the members, so initialState still gets the navigator before it
// is moved into m_navigator. The lambda refers to the constructor's parameters and must not be
// kept beyond this call.
PersonalServersVMImpl::PersonalServersVMImpl(
    std::shared_ptr<common::component::ComponentContext> componentContext,
    std::shared_ptr<const navigation::PersonalServersArgs> args,
    std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
    std::shared_ptr<navigation::TanvexNavigator> navigator,
    std::shared_ptr<common::servers::SelectServerUseCase> selectServerUseCase,
    std::shared_ptr<common::servers::ServersRepository> serversRepository,
    std::shared_ptr<common::account::AccountRepository> accountRepository,
    std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager)
    : PersonalServersVM([&] { return initialState(*args, navigator); }, std::move(componentContext)),
      m_navigator(std::move(navigator)),
      m_selectServerUseCase(std::move(selectServerUseCase)),
      m_serversRepository(std::move(serversRepository)),
      m_accountRepository(std::move(accountRepository)),
      m_loadingIndicationManager(std::move(loadingIndicationManager)),
      m_analytics(userActionAnalytics, common::tracking::UserActionAnalytics::Group::Main)
{
    // The rows are built in the capture, so the update itself just swaps them in and keeps the
    // rest of the state, such as the toolbar.
    auto rows =
        common::presentation::onEachVM(m_serversRepository->userPersonalServers(),
                                       [this](const QList<PersonalServerBundleModel>& bundles) -> Task<void> {
                                           co_await updateState(*this,
                                                                [rows = rowsOf(bundles)](PersonalServersState s) {
                                                                    s.servers = rows;
                                                                    return s;
                                                                });
                                       });
    // The flow does its work in the handler above, but needs a collector to run; that is why the
    // collecting function is empty.
    viewModelScope().launch([rows]() -> Task<void> { co_await rows.collect([](auto) {}); });
    // The arguments decide here, not the repository: a screen opened without rows counts as empty
    // even if the repository already has servers.
    syncPurchasedServers(args->servers.isEmpty());
}

void PersonalServersVMImpl::syncPurchasedServers(bool openedEmpty)
{
    if (!openedEmpty) {
        viewModelScope().launch(
            [accounts = m_accountRepository]() -> Task<void> { (void)co_await accounts->refreshAccount(); });
        return;
    }
    // Nothing to show yet: the global indicator stays while the account is fetched again and,
    // for at most 3 s more, until the first personal servers arrive (or it is clear none come).
    viewModelScope().launch([accounts = m_accountRepository, servers = m_serversRepository,
                             loading = m_loadingIndicationManager]() -> Task<void> {
        // The repositories are passed as parameters, which are copied into the coroutine's frame,
        // while captures would stay in the closure object. The wait starts after the refresh: if
        // that takes 1000 ms and no servers come, the indicator ends at 4000 ms. A list that is
        // already filled by then ends the wait at once.
        co_await loading->withLoading(std::nullopt, [](auto accounts, auto servers) -> Task<void> {
            (void)co_await accounts->refreshAccount();
            (void)co_await common::coroutines::withTimeout(
                FirstServersWaitMs, common::coroutines::first(servers->userPersonalServers(),
                                                              [](const QList<PersonalServerBundleModel>& list) {
                                                                  return !list.isEmpty();
                                                              }));
        }(accounts, servers));
    });
}

void PersonalServersVMImpl::sendAction(PersonalServersAction action)
{
    viewModelScope().launch([this, action = std::move(action)]() -> Task<void> {
        // The only kind handled is SelectServer; std::get throws on another alternative, so a new
        // kind of action needs a branch here.
        const auto& select = std::get<PersonalServersAction::SelectServer>(action.kind);
        // The choice runs as a coroutine of its own in the same scope, so this handler ends
        // without waiting for the selection to be stored.
        viewModelScope().launch(chooseServer(m_analytics, m_selectServerUseCase, m_navigator, select.id));
        co_return;
    });
}

} // namespace tanvex::app::ui::servers
