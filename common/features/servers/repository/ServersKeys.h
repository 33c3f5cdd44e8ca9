#pragma once

#include "common/core/cache/settings/SettingsKey.h"

#include <QString>

namespace tanvex::common::servers {

// "sid": the id of the current server; absent for the optimal choice.
[[nodiscard]] const settings::NullableSettingsKey<QString>& CurrentServerId();
// "openvpn_config": the shared OpenVPN material of the last list that carried it.
[[nodiscard]] const settings::NullableSettingsKey<QString>& OpenVPNConfig();
// "server_list_key": the key the service enciphers the list with (22 characters of unpadded
// Base64); set by the deployment.
[[nodiscard]] const settings::NullableSettingsKey<QString>& ServerListKey();

} // namespace tanvex::common::servers
