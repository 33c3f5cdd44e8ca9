#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/utils/json/OrderedMap.h"

namespace tanvex::common::settings {

// Shared settings keys of the product flavour. Each is made once, on first use.
struct CNKeys {
    // "radius_error_window_seconds", seconds, default one day.
    [[nodiscard]] static const SettingsKey<qint32>& RadiusErrorWindowSeconds();
    // "reconnect_hint_interval_seconds", seconds, default one day.
    [[nodiscard]] static const SettingsKey<qint32>& ReconnectHintIntervalSeconds();
    // "conversion_value": the highest conversion score reported so far, default 1.
    [[nodiscard]] static const SettingsKey<qint32>& CurrentConversionValue();
    // "attribution_params", default empty.
    [[nodiscard]] static const SettingsKey<json::OrderedMap<QString>>& AttributionParams();
};

} // namespace tanvex::common::settings
