#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/ui/settings/SettingsReconnectReminder.h"
#include "app/ui/settings/SettingsVM.h"
#include "common/core/coroutines/Sync.h"

#include <memory>

namespace tanvex::common::servers {
class AppSettings;
}

namespace tanvex::app::ui::settings {

// The settings screen. The switches always show the stored values: they start from the values
// the screen was opened with and follow the stored ones from 0.5 s on (as every observation of a
// view model does). A toggle reads the stored value, stores its opposite, and then lets the
// reminder decide whether to ask the user to reconnect; the switch moves when the stored value
// comes back. Toggles of one setting run one after the other, so two quick taps flip it twice.
// A failing toggle ends alone (reported as a non-fatal failure) and the switch keeps the stored
// value.
//
// The platform's rows are a child view model ("child"), made by the registry with this
// navigator. Every change of its state shows the options again. The toolbar's back leaves the
// screen unless it is the only one on the stack.
class SettingsVMImpl final : public SettingsVM {
    Q_OBJECT

public:
    SettingsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                   const std::shared_ptr<const navigation::SettingsArgs>& args,
                   const std::shared_ptr<common::servers::AppSettings>& appSettings,
                   std::shared_ptr<navigation::TanvexNavigator> navigator,
                   std::shared_ptr<SettingsReconnectReminder> reminder);

    [[nodiscard]] std::shared_ptr<PlatformSettingsVM> platformSettingsVM() const override { return m_platform; }
    void sendAction(SettingsAction action) override;

private:
    struct Toggle {
        common::settings::ReadWriteSettingsPropertyPtr<bool> property;
        common::coroutines::Mutex order;
    };
    static common::coroutines::Task<void> toggle(std::shared_ptr<Toggle> setting,
                                                 std::shared_ptr<SettingsReconnectReminder> reminder);

    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<SettingsReconnectReminder> m_reminder;
    std::shared_ptr<Toggle> m_showWebsitesAfterSuccessfulConnection;
    std::shared_ptr<Toggle> m_switchCountriesAllowed;
    std::shared_ptr<PlatformSettingsVM> m_platform;
};

} // namespace tanvex::app::ui::settings
