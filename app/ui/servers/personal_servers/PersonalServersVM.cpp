/*
 * Links the personal servers screen to its state and actions: the first state comes from the
 * function passed in, and a chosen row is sent on as a SelectServer action. Preview is a
 * ready-made variant with a fixed toolbar and no rows, built on a stub context and shared through
 * instance().
 */
#include "app/ui/servers/personal_servers/PersonalServersVM.h"

#include "app/navigation/Push.h"

namespace tanvex::app::ui::servers {

PersonalServersVM::PersonalServersVM(const std::function<PersonalServersState()>& initialState,
                                     std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext))
{
}

void PersonalServersVM::selectServer(const QString& id)
{
    // An empty or null QString becomes an action without an id, so an empty id is never sent from
    // here.
    sendAction(PersonalServersAction::SelectServer{id.isEmpty() ? std::nullopt : std::optional<QString>(id)});
}

PersonalServersVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : PersonalServersVM(
          [] {
              const common::text::TextString usa{QStringLiteral("USA")};
              PersonalServersState state;
              state.toolbar = common::presentation::ToolbarState(usa,
                                                                 navigation::backToolbarAction(
                                                                     common::presentation::Callback([] {})),
                                                                 std::nullopt, usa);
              return state;
          },
          std::move(componentContext))
{
}

std::shared_ptr<PersonalServersVM::Preview> PersonalServersVM::Preview::instance()
{
    // Made once and kept for the life of the process (never destroyed after the application).
    static const auto* preview =
        new std::shared_ptr<Preview>(common::presentation::makeViewModel<Preview>(common::component::contextStub()));
    return *preview;
}

} // namespace tanvex::app::ui::servers
