/*
 * Runs the countries screen: two long-lived collectors write into one state while user actions
 * read and change it. Lists from the server holder become country rows per tier, and the account
 * decides whether the personal-servers entry shows. Actions run as separate coroutines in the view
 * model's scope, so they can overlap each other and a grouping still under way. For that reason
 * updates are functions applied to the state of the moment, and each sets just its own fields.
 */
#include "app/ui/servers/countries/ServerCountriesVMImpl.h"

#include "app/navigation/Push.h"
#include "app/ui/servers/components/ScreenNavigation.h"
#include "app/ui/servers/model/Countries.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/Platform.h"

namespace tanvex::app::ui::servers {

namespace {

using common::account::AccessTier;
using common::coroutines::Task;
using common::presentation::updateState;
using Group = common::tracking::UserActionAnalytics::Group;
using TabType = ServerCountriesState::TabType;

// In milliseconds. The refresh test steps the clock to 1999 and then 2000, so a new value here
// needs new steps there.
constexpr qint64 kRefreshShownMs = 2000;

// The callback is stored in the screen's state, so it holds the navigator weakly: the state does
// not keep the navigator alive, and a back click after the navigator is gone does nothing.
common::presentation::Callback popCallback(const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    return common::presentation::Callback([weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
        if (auto nav = weak.lock()) {
            popScreen(*nav);
        }
    });
}

} // namespace

// The base is constructed before the members, so a lambda run there still sees navigator before it
// is moved into m_navigator. It captures the parameters by reference and must therefore not be
// called after construction.
ServerCountriesVMImpl::ServerCountriesVMImpl(
    std::shared_ptr<common::component::ComponentContext> componentContext,
    std::shared_ptr<const navigation::ServerCountriesArgs> args,
    std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
    std::shared_ptr<navigation::TanvexNavigator> navigator,
    std::shared_ptr<common::servers::ServersRepository> serversRepository,
    std::shared_ptr<common::servers::ServersListHolder> serversListHolder,
    std::shared_ptr<common::account::AccountRepository> accountRepository,
    std::shared_ptr<common::servers::SelectServerUseCase> selectServerUseCase,
    std::shared_ptr<navigation::PersonalServersArgsProvider> personalServersArgsProvider,
    std::shared_ptr<common::utils::LocaleManager> localeManager, std::shared_ptr<common::utils::AppUtils> appUtils)
    : ServerCountriesVM([&] { return initialState(*args, popCallback(navigator)); }, std::move(componentContext)),
      m_navigator(std::move(navigator)),
      m_serversRepository(std::move(serversRepository)),
      m_serversListHolder(std::move(serversListHolder)),
      m_accountRepository(std::move(accountRepository)),
      m_selectServerUseCase(std::move(selectServerUseCase)),
      m_personalServersArgsProvider(std::move(personalServersArgsProvider)),
      m_localeManager(std::move(localeManager)),
      m_appUtils(std::move(appUtils)),
      m_analytics(userActionAnalytics, Group::Main)
{
    m_analytics.action(QStringLiteral("servers_screen_launch"));
    observeServers();
    refreshAccountOnTv();
}

void ServerCountriesVMImpl::observeServers()
{
    auto personal =
        common::presentation::onEachVM(m_accountRepository->account()->flow(),
                                       [this](const common::account::AccountModelPtr& account) -> Task<void> {
                                           // A null account and an account with an empty list both
                                           // hide the entry; one purchase of whatever content is
                                           // enough to show it.
                                           const bool available = account && !account->personalServers.isEmpty();
                                           co_await updateState(*this, [available](ServerCountriesState s) {
                                               s.personalServersAvailable = available;
                                               return s;
                                           });
                                       });
    // The state is written in the step above, so the collector body is empty and just drives the
    // flow. The flow is captured by value because the local variable ends with this function.
    viewModelScope().launch([personal]() -> Task<void> { co_await personal.collect([](auto) {}); });

    viewModelScope().launch([this]() -> Task<void> {
        co_await m_serversListHolder->models().asFlow().collect(
            [this](QList<common::servers::ServerModel> models) -> Task<void> {
                const QString locale = co_await m_localeManager->currentLocale();
                const TierRows rows = co_await countries(std::move(models), m_appUtils, locale);
                // Taking rows by reference works because this coroutine's frame, which owns them,
                // stays suspended until the update is done.
                co_await updateState(*this, [&rows](ServerCountriesState s) {
                    s.general = rows.rows(AccessTier::General);
                    s.vip = rows.rows(AccessTier::Vip);
                    s.isLoading = false;
                    return s;
                });
            });
    });
}

void ServerCountriesVMImpl::refreshAccountOnTv()
{
    if (!common::utils::identity().isTv()) {
        return;
    }
    // Captures the repository rather than this, and drops the result: the screen learns about the
    // account from the flow collected in observeServers.
    viewModelScope().launch(
        [accounts = m_accountRepository]() -> Task<void> { (void)co_await accounts->refreshAccount(); });
}

void ServerCountriesVMImpl::sendAction(ServerCountriesAction action)
{
    viewModelScope().launch([this, action = std::move(action)]() -> Task<void> {
        // The pointers from get_if point into the action owned by this closure. The handler takes
        // its country by value, so it has a copy of its own.
        if (const auto* select = std::get_if<ServerCountriesAction::SelectCountry>(&action.kind)) {
            co_await handleCountrySelection(select->country);
        } else if (const auto* change = std::get_if<ServerCountriesAction::ChangeTab>(&action.kind)) {
            co_await updateState(*this,
                                 [tab = change->tab](const ServerCountriesState& s) { return s.withSelectedTab(tab); });
        } else if (std::holds_alternative<ServerCountriesAction::SelectOptimalServer>(action.kind)) {
            // The optimal choice: reported, selected, and the screen leaves. Only shared values
            // are used, so a screen gone meanwhile is never touched.
            m_analytics.action(QStringLiteral("optimal_server_button_click"), [](auto& params) {
                params.insert(QStringLiteral("choice_id"), QStringLiteral("optimal"));
            });
            viewModelScope().launch([useCase = m_selectServerUseCase, navigator = m_navigator]() -> Task<void> {
                // std::nullopt in place of a server id asks for the optimal server. The screen is
                // popped when the result converts to false; any other result leaves it open.
                if (!co_await useCase->invoke(std::nullopt)) {
                    popScreen(*navigator);
                }
            });
        } else if (std::holds_alternative<ServerCountriesAction::SelectPersonalServers>(action.kind)) {
            viewModelScope().launch([servers = m_serversRepository, navigator = m_navigator,
                                     provider = m_personalServersArgsProvider]() -> Task<void> {
                // Takes one value of the flow and stops watching. The entry's visibility comes
                // from the account but this list comes from the servers repository, so a visible
                // entry can still open nothing.
                const auto personal = co_await common::coroutines::first(servers->userPersonalServers());
                if (!personal.isEmpty()) {
                    co_await navigation::push(*navigator, *provider);
                }
            });
        } else if (std::holds_alternative<ServerCountriesAction::Refresh>(action.kind)) {
            co_await updateState(*this, [](ServerCountriesState s) {
                s.isLoading = true;
                return s;
            });
            co_await common::coroutines::delay(kRefreshShownMs);
            // Each refresh waits on its own. With clicks at 0 and 1000 ms the holder is reshuffled
            // at 2000 and again at 3000, and isLoading is already cleared at 2000 by the first
            // one.
            m_serversListHolder->refresh();
            co_await updateState(*this, [](ServerCountriesState s) {
                s.isLoading = false;
                return s;
            });
        }
    });
}

Task<void> ServerCountriesVMImpl::handleCountrySelection(ServerOptionItem country)
{
    const AccessTier tier =
        currentState(*this).currentTab() == TabType::VipCountries ? AccessTier::Vip : AccessTier::General;
    QList<ServerOptionItem> rows;
    // Reads the flow's current value once, so the pushed rows are a snapshot of this moment. A
    // country without servers in the tier gives an empty list and is pushed all the same.
    for (const auto& server : m_serversListHolder->countryModelsFlow(country.countryCode, tier).value()) {
        rows.append(ServerOptionItem::server(server.id, common::text::TextString{server.city}, server.countryCode,
                                             server.selected, std::nullopt));
    }
    m_navigator->push(std::make_shared<const navigation::CountryServersArgs>(country.countryCode, tier, country.title,
                                                                             std::move(rows)));
    // Nothing above suspends; this statement is what makes the function a coroutine that yields a
    // Task.
    co_return;
}

} // namespace tanvex::app::ui::servers
