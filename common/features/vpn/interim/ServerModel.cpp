/*
 * Maps each server type to its protocol group and to fixed text keys.
 */
#include "common/features/vpn/interim/ServerModel.h"

namespace tanvex::common::vpn {

ServerTypeGroup groupOf(ServerType type)
{
    // Both Xor types, with or without Tcp, land in OpenVpn, as would a new type added without a
    // case here.
    return type == ServerType::IKEV2 ? ServerTypeGroup::Default : ServerTypeGroup::OpenVpn;
}

QString typeKey(ServerType type)
{
    switch (type) {
    case ServerType::IKEV2: return QStringLiteral("ikev2");
    case ServerType::OpenVPNXor: return QStringLiteral("openvpn_xor");
    case ServerType::OpenVPNXorTcp: return QStringLiteral("ovpnxortcp");
    }
    return {};
}

QString groupName(ServerTypeGroup group)
{
    return group == ServerTypeGroup::Default ? QStringLiteral("Default") : QStringLiteral("OpenVpn");
}

} // namespace tanvex::common::vpn
