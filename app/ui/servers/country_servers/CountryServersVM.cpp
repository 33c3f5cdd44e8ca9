/*
 * Turns the calls QML makes into CountryServersAction values and hands them to the virtual
 * sendAction, so a subclass decides what a choice or a refresh does. The preview subclass is built
 * on the same base, but from a fixed state that needs no navigator or server list.
 */
#include "app/ui/servers/country_servers/CountryServersVM.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"

namespace tanvex::app::ui::servers {

CountryServersVM::CountryServersVM(const std::function<CountryServersState()>& initialState,
                                   std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext))
{
}

void CountryServersVM::selectServer(const QString& id)
{
    // An id of "munich" is passed on unchanged; an empty one becomes nullopt, which the action
    // prints as SelectServer(id=null).
    sendAction(CountryServersAction::SelectServer{id.isEmpty() ? std::nullopt : std::optional<QString>(id)});
}

void CountryServersVM::refresh()
{
    sendAction(CountryServersAction::Refresh{});
}

CountryServersVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : CountryServersVM(
          [] {
              CountryServersState state;
              // The back action gets an empty callback, so the toolbar has its button while a
              // press changes nothing.
              state.toolbar = common::presentation::ToolbarState(common::text::TextString{QStringLiteral("USA")},
                                                                 navigation::backToolbarAction(
                                                                     common::presentation::Callback([] {})),
                                                                 std::nullopt, textData(AppString::action_back));
              state.isLoading = true;
              return state;
          },
          std::move(componentContext))
{
}

std::shared_ptr<CountryServersVM::Preview> CountryServersVM::Preview::instance()
{
    // Made once and kept for the life of the process (never destroyed after the application).
    static const auto* preview =
        new std::shared_ptr<Preview>(common::presentation::makeViewModel<Preview>(common::component::contextStub()));
    // The caller receives a copy of the shared pointer; dropping it leaves the static one still
    // holding the preview.
    return *preview;
}

} // namespace tanvex::app::ui::servers
