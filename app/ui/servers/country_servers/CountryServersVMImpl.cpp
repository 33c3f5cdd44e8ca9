/*
 * Keeps the rows of one country and tier in step with the servers holder and carries out a choice
 * or a refresh. The state starts from the screen's arguments; a flow collected in the view model's
 * scope then replaces the rows with each new list. Actions run as coroutines of that same scope
 * and change the state through updateState, so they and the flow each alter only their own fields.
 */
#include "app/ui/servers/country_servers/CountryServersVMImpl.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/components/ScreenNavigation.h"
#include "app/ui/servers/components/ServerChoice.h"
#include "common/core/coroutines/Delay.h"

namespace tanvex::app::ui::servers {

namespace {

using common::coroutines::Task;
using common::presentation::updateState;

// The time is fixed: the holder is asked to refresh only after it has passed, so it does not
// measure how long that refresh takes.
constexpr qint64 kRefreshShownMs = 2000;

CountryServersState initialState(const navigation::CountryServersArgs& args,
                                 const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    CountryServersState state;
    state.toolbar =
        common::presentation::ToolbarState(args.title,
                                           navigation::backToolbarAction(common::presentation::Callback(
                                               [weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
                                                   // The callback lives inside the state, so it holds
                                                   // the navigator weakly: a kept state does not keep
                                                   // the navigator alive, and a press after it has gone
                                                   // does nothing.
                                                   if (auto nav = weak.lock()) {
                                                       popScreen(*nav);
                                                   }
                                               })),
                                           std::nullopt, textData(AppString::action_back));
    state.isLoading = false;
    state.servers = args.servers;
    return state;
}

} // namespace

// Base classes are initialised before members, so the initial state can read navigator before it
// is moved into m_navigator. The lambda captures by reference and must therefore be called while
// the base is being constructed, not kept for later.
CountryServersVMImpl::CountryServersVMImpl(
    std::shared_ptr<common::component::ComponentContext> componentContext,
    std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
    std::shared_ptr<const navigation::CountryServersArgs> args,
    std::shared_ptr<common::servers::ServersListHolder> serversListHolder,
    std::shared_ptr<navigation::TanvexNavigator> navigator,
    std::shared_ptr<common::servers::SelectServerUseCase> selectServerUseCase)
    : CountryServersVM([&] { return initialState(*args, navigator); }, std::move(componentContext)),
      m_serversListHolder(std::move(serversListHolder)),
      m_navigator(std::move(navigator)),
      m_selectServerUseCase(std::move(selectServerUseCase)),
      m_analytics(userActionAnalytics, common::tracking::UserActionAnalytics::Group::Main)
{
    // The flow is asked for by country code and tier, so with DE and General a DE server of tier
    // Vip does not reach these rows.
    auto rows =
        common::presentation::onEachVM(m_serversListHolder->countryModelsFlow(args->countryCode, args->tier).asFlow(),
                                       [this](const QList<common::servers::ServerModel>& models) -> Task<void> {
                                           // Only the rows are replaced in the state passed in, so
                                           // isLoading set by a running refresh survives a new
                                           // list.
                                           co_await updateState(*this, [rows = rowsOf(models)](CountryServersState s) {
                                               s.servers = rows;
                                               return s;
                                           });
                                       });
    // The handler above does its work as the flow is collected, which is why the collector itself
    // ignores the values.
    viewModelScope().launch([rows]() -> Task<void> { co_await rows.collect([](auto) {}); });
}

// Nothing is filtered or sorted: a selected munich followed by berlin gives two rows in that order
// with munich marked, and an empty list gives no rows.
QList<ServerOptionItem> CountryServersVMImpl::rowsOf(const QList<common::servers::ServerModel>& models)
{
    QList<ServerOptionItem> rows;
    rows.reserve(models.size());
    for (const auto& model : models) {
        rows.append(ServerOptionItem::server(model.id, common::text::TextString{model.city}, model.countryCode,
                                             model.selected, std::nullopt));
    }
    return rows;
}

void CountryServersVMImpl::sendAction(CountryServersAction action)
{
    viewModelScope().launch([this, action = std::move(action)]() -> Task<void> {
        if (const auto* select = std::get_if<CountryServersAction::SelectServer>(&action.kind)) {
            // The choice becomes a coroutine of its own in the same scope and gets what it needs
            // as arguments, including an id that may be nullopt.
            viewModelScope().launch(chooseServer(m_analytics, m_selectServerUseCase, m_navigator, select->id));
            co_return;
        }
        co_await updateState(*this, [](CountryServersState s) {
            s.isLoading = true;
            return s;
        });
        // The wait comes before the holder's refresh, so a screen left after 1000 of the 2000 ms
        // is cancelled here and the holder is not refreshed.
        co_await common::coroutines::delay(kRefreshShownMs);
        m_serversListHolder->refresh();
        co_await updateState(*this, [](CountryServersState s) {
            s.isLoading = false;
            return s;
        });
    });
}

} // namespace tanvex::app::ui::servers
