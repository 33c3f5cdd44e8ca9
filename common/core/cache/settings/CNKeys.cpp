/*
 * Hands out typed settings keys by reference to function-local statics, so concurrent first calls
 * still construct one object and no key depends on the initialization order of other files'
 * globals.
 */
#include "common/core/cache/settings/CNKeys.h"

namespace tanvex::common::settings {

const SettingsKey<qint32>& CNKeys::RadiusErrorWindowSeconds()
{
    // The default is 24 * 60 * 60 = 86400.
    static const SettingsKey<qint32> key = settingsKey<qint32>(QStringLiteral("radius_error_window_seconds"), 86400);
    return key;
}

const SettingsKey<qint32>& CNKeys::ReconnectHintIntervalSeconds()
{
    static const SettingsKey<qint32> key =
        settingsKey<qint32>(QStringLiteral("reconnect_hint_interval_seconds"), 86400);
    return key;
}

const SettingsKey<qint32>& CNKeys::CurrentConversionValue()
{
    // The key string lacks the "current" of the method name, so a text search for one misses the
    // other.
    static const SettingsKey<qint32> key = settingsKey<qint32>(QStringLiteral("conversion_value"), 1);
    return key;
}

const SettingsKey<json::OrderedMap<QString>>& CNKeys::AttributionParams()
{
    static const SettingsKey<json::OrderedMap<QString>> key =
        settingsKey<json::OrderedMap<QString>>(QStringLiteral("attribution_params"), {});
    return key;
}

} // namespace tanvex::common::settings
