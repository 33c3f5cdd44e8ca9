#include "common/core/cache/settings/WWKeys.h"

#include "common/core/cache/settings/DefaultDomains.h"

namespace tanvex::common::settings {

const NullableSettingsKey<QString>& WWKeys::DeviceId()
{
    static const NullableSettingsKey<QString> key = nullableSettingsKey<QString>(QStringLiteral("device_id"));
    return key;
}

const SettingsKey<QStringList>& WWKeys::TrackingDomains()
{
    static const SettingsKey<QStringList> key =
        settingsKey<QStringList>(QStringLiteral("tracking_domains"), TRACKING_DOMAINS_DEFAULT);
    return key;
}

const SettingsKey<QStringList>& WWKeys::ApiDomains()
{
    static const SettingsKey<QStringList> key =
        settingsKey<QStringList>(QStringLiteral("api_domains"), API_DOMAINS_DEFAULT);
    return key;
}

const SettingsKey<QStringList>& WWKeys::ApiDomainsMtls()
{
    static const SettingsKey<QStringList> key =
        settingsKey<QStringList>(QStringLiteral("api_domains_mtls"), API_DOMAINS_DEFAULT_MTLS);
    return key;
}

} // namespace tanvex::common::settings
