#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/coroutines/Task.h"

#include <memory>

namespace tanvex::common::settings {
class SettingsStore;
}
namespace tanvex::common::vpn {
class VPNManager;
}

namespace tanvex::app::ui::settings {

// "reconnect_hint_shown_at": when the reconnect reminder was last asked for, in milliseconds
// since the epoch; 0 (never) by default.
[[nodiscard]] const common::settings::SettingsKey<qint64>& ReconnectHintShownAt();

// Tells the user, after a setting changed while the VPN is connected, that the change applies
// from the next connection: at most once per reminder interval ("reconnect_hint_interval_seconds",
// a day by default), counted from the last reminder.
class SettingsReconnectReminder {
public:
    SettingsReconnectReminder(std::shared_ptr<common::vpn::VPNManager> vpnManager,
                              std::shared_ptr<navigation::TanvexNavigator> navigator,
                              const std::shared_ptr<const common::settings::SettingsStore>& settingsStore);

    // While connected, and when the clock has passed the last reminder's time plus the interval
    // (strictly; a sum past the largest time never falls due): stores the time now, then asks
    // for the reminder pop-up (shown unless a pop-up of higher priority is on screen). Nothing
    // else is read when the VPN is not connected. A failing read or write ends it with that
    // failure; after a failed write no pop-up is asked for.
    [[nodiscard]] common::coroutines::Task<void> maybeShowReconnectReminder() const;

private:
    std::shared_ptr<common::vpn::VPNManager> m_vpnManager;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    common::settings::ReadWriteSettingsPropertyPtr<qint64> m_shownAt;
    common::settings::ReadSettingsPropertyPtr<qint32> m_intervalSeconds;
};

} // namespace tanvex::app::ui::settings
