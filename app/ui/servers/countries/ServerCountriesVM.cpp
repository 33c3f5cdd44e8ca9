/*
 * Turns the calls from QML into ServerCountriesAction values and passes them to sendAction(),
 * which a subclass implements. It also builds the state that a screen opens with, and the shared
 * preview, which reuses that state with fixed arguments.
 */
#include "app/ui/servers/countries/ServerCountriesVM.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"

namespace tanvex::app::ui::servers {

ServerCountriesVM::ServerCountriesVM(const std::function<ServerCountriesState()>& initialState,
                                     std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext))
{
}

void ServerCountriesVM::selectCountry(const ServerOptionItem& country)
{
    // The action takes its own copy of the row, so it does not depend on the caller's object after
    // this returns.
    sendAction(ServerCountriesAction::SelectCountry{country});
}

void ServerCountriesVM::selectOptimalServer()
{
    sendAction(ServerCountriesAction::SelectOptimalServer{});
}

void ServerCountriesVM::selectPersonalServers()
{
    sendAction(ServerCountriesAction::SelectPersonalServers{});
}

void ServerCountriesVM::changeTab(int tab)
{
    using TabType = ServerCountriesState::TabType;
    // QML can pass any int, so the range is checked before the cast: 0 and 1 go through, while -1
    // or 2 is dropped without an action.
    if (tab != static_cast<int>(TabType::General) && tab != static_cast<int>(TabType::VipCountries)) {
        return;
    }
    sendAction(ServerCountriesAction::ChangeTab{static_cast<TabType>(tab)});
}

void ServerCountriesVM::refresh()
{
    sendAction(ServerCountriesAction::Refresh{});
}

ServerCountriesState ServerCountriesVM::initialState(const navigation::ServerCountriesArgs& args,
                                                     common::presentation::Callback back)
{
    ServerCountriesState state;
    state.toolbar = common::presentation::ToolbarState(textData(AppString::servers_toolbar),
                                                       navigation::backToolbarAction(std::move(back)), std::nullopt,
                                                       textData(AppString::action_back));
    // Taken as given, without a check that the id occurs in either list.
    state.selectedId = args.selectedId;
    // A new screen opens on General, even when the selected id belongs to a VIP row.
    state.tabs = ServerCountriesState::initialTabs();
    state.general = args.general;
    state.vip = args.vip;
    state.personalServersAvailable = args.personalServersAvailable;
    state.isLoading = false;
    return state;
}

ServerCountriesVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : ServerCountriesVM(
          [] {
              // The empty callback gives the preview a back button that does nothing.
              return initialState(navigation::ServerCountriesArgs(std::nullopt, true, {}, {}),
                                  common::presentation::Callback([] {}));
          },
          std::move(componentContext))
{
}

std::shared_ptr<ServerCountriesVM::Preview> ServerCountriesVM::Preview::instance()
{
    // Made once and kept for the life of the process (never destroyed after the application).
    static const auto* preview =
        new std::shared_ptr<Preview>(common::presentation::makeViewModel<Preview>(common::component::contextStub()));
    // Returns a copy of the pointer. The one on the heap is never deleted, so the count cannot
    // reach zero when callers let theirs go.
    return *preview;
}

} // namespace tanvex::app::ui::servers
