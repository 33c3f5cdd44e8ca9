#pragma once

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/network/ip/IpDataLoaderImpl.h"

namespace tanvex::common::di {

// Where the IP-geolocation service is reached: two text settings that default to the service's
// built-in address.
struct IpLookupKeys {
    // "ip_lookup_scheme", default "http".
    [[nodiscard]] static const settings::SettingsKey<QString>& Scheme();
    // "ip_lookup_host" (a host name, with ":port" when needed), default "ip-api.com".
    [[nodiscard]] static const settings::SettingsKey<QString>& Host();
};

// The address the two settings name now; a blank value counts as unset.
[[nodiscard]] network::IpServiceAddress ipServiceAddress(const settings::ObservableSettings& settings);

} // namespace tanvex::common::di
