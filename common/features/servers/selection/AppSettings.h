#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/cache/settings/SettingsStore.h"

#include <memory>

namespace tanvex::common::servers {

// "SwitchCountriesAllowedKey", default true.
[[nodiscard]] const settings::SettingsKey<bool>& SwitchCountriesAllowedKey();
// "ShowWebsitesAfterSuccessfulConnectionKey", default false.
[[nodiscard]] const settings::SettingsKey<bool>& ShowWebsitesAfterSuccessfulConnectionKey();

// The two user settings of the connection flow; the values live in the settings store, so all
// instances see the same values.
class AppSettings {
public:
    explicit AppSettings(std::shared_ptr<const settings::SettingsStore> settings);

    // Whether a connect request may go on to servers of other countries.
    [[nodiscard]] const settings::ReadWriteSettingsPropertyPtr<bool>& switchCountriesAllowed() const
    {
        return m_switchCountriesAllowed;
    }
    // Whether the website shortcuts open after a successful connection.
    [[nodiscard]] const settings::ReadWriteSettingsPropertyPtr<bool>& showWebsitesAfterSuccessfulConnection() const
    {
        return m_showWebsitesAfterSuccessfulConnection;
    }

private:
    settings::ReadWriteSettingsPropertyPtr<bool> m_switchCountriesAllowed;
    settings::ReadWriteSettingsPropertyPtr<bool> m_showWebsitesAfterSuccessfulConnection;
};

} // namespace tanvex::common::servers
