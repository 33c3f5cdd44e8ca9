#pragma once

#include "common/core/cache/settings/SettingsKey.h"

#include <QStringList>

namespace tanvex::common::settings {

// Shared settings keys of the default flavour. Each is made once, on first use.
struct WWKeys {
    // "device_id", no default.
    [[nodiscard]] static const NullableSettingsKey<QString>& DeviceId();
    // "tracking_domains", default TRACKING_DOMAINS_DEFAULT.
    [[nodiscard]] static const SettingsKey<QStringList>& TrackingDomains();
    // "api_domains", default API_DOMAINS_DEFAULT.
    [[nodiscard]] static const SettingsKey<QStringList>& ApiDomains();
    // "api_domains_mtls", default API_DOMAINS_DEFAULT_MTLS.
    [[nodiscard]] static const SettingsKey<QStringList>& ApiDomainsMtls();
};

} // namespace tanvex::common::settings
