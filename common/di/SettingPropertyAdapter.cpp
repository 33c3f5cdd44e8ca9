/*
 * Presents the locale and device id entries of a settings store as StoredSetting objects; each
 * call makes a new adapter, while the locale key is created once and shared.
 */
#include "common/di/SettingPropertyAdapter.h"

#include "common/core/cache/settings/WWKeys.h"

namespace tanvex::common::di {

const settings::NullableSettingsKey<QString>& appLocaleKey()
{
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("locale"));
    return key;
}

std::shared_ptr<utils::AppLocaleSetting> appLocaleSetting(const settings::SettingsStore& store)
{
    return storedSetting(store, appLocaleKey());
}

std::shared_ptr<utils::DeviceIdSetting> deviceIdSetting(const settings::SettingsStore& store)
{
    return storedSetting(store, settings::WWKeys::DeviceId());
}

} // namespace tanvex::common::di
