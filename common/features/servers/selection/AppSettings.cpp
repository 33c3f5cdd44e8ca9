/*
 * Binds two boolean keys, each built once on first call and handed out by reference, to the
 * read-write properties the constructor takes from the store.
 */
#include "common/features/servers/selection/AppSettings.h"

namespace tanvex::common::servers {

const settings::SettingsKey<bool>& SwitchCountriesAllowedKey()
{
    static const auto key = settings::settingsKey<bool>(QStringLiteral("SwitchCountriesAllowedKey"), true);
    return key;
}

const settings::SettingsKey<bool>& ShowWebsitesAfterSuccessfulConnectionKey()
{
    static const auto key =
        settings::settingsKey<bool>(QStringLiteral("ShowWebsitesAfterSuccessfulConnectionKey"), false);
    return key;
}

// The store is dereferenced at once, so it must not be null.
AppSettings::AppSettings(std::shared_ptr<const settings::SettingsStore> settings)
    : m_switchCountriesAllowed(settings->property(SwitchCountriesAllowedKey())),
      m_showWebsitesAfterSuccessfulConnection(settings->property(ShowWebsitesAfterSuccessfulConnectionKey()))
{
}

} // namespace tanvex::common::servers
