#include "common/features/servers/repository/ServersKeys.h"

namespace tanvex::common::servers {

const settings::NullableSettingsKey<QString>& CurrentServerId()
{
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("sid"));
    return key;
}

const settings::NullableSettingsKey<QString>& OpenVPNConfig()
{
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("openvpn_config"));
    return key;
}

const settings::NullableSettingsKey<QString>& ServerListKey()
{
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("server_list_key"));
    return key;
}

} // namespace tanvex::common::servers
