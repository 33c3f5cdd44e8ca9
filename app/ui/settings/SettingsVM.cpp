/*
 * Turns the plain numbers QML sends into typed actions, and builds the preview screen from fixed
 * arguments with a back button that does nothing.
 */
#include "app/ui/settings/SettingsVM.h"

#include "app/navigation/screen/args/SettingsArgs.h"
#include "common/presentation/component/ComponentContext.h"

namespace tanvex::app::ui::settings {

void SettingsVM::send(int action)
{
    // Both known values are listed and there is no default, so a number such as 7 leaves the
    // switch without reaching sendAction.
    switch (SettingsAction(action)) {
    case SettingsAction::ToggleSwitchCountriesAllowed:
    case SettingsAction::ToggleShowWebsitesAfterSuccessfulConnection: sendAction(SettingsAction(action)); return;
    }
}

SettingsVM::Preview::Preview()
    : SettingsVM(common::component::contextStub(), [] {
          return SettingsState::initial(navigation::SettingsArgs(true, true), common::presentation::Callback([] {}));
      })
{
}

const std::shared_ptr<SettingsVM::Preview>& SettingsVM::Preview::instance()
{
    static const std::shared_ptr<Preview> vm = common::presentation::makeViewModel<Preview>();
    return vm;
}

} // namespace tanvex::app::ui::settings
