#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::common::servers {

// A server's protocol type, in declaration order.
enum class ServerType { IKEV2, OpenVPNXor, OpenVPNXorTcp };

// The family of protocol handlers: Default (IKEv2 profile), OpenVpn (OpenVPN tunnel).
enum class ServerTypeGroup { Default, OpenVpn };

[[nodiscard]] const QList<ServerType>& allServerTypes();
// "ikev2", "openvpn_xor", "ovpnxortcp".
[[nodiscard]] QString typeKey(ServerType type);
[[nodiscard]] ServerTypeGroup groupOf(ServerType type);
// The entry's name: "IKEV2", "OpenVPNXor", "OpenVPNXorTcp".
[[nodiscard]] QString entryName(ServerType type);
// "Default", "OpenVpn".
[[nodiscard]] QString groupName(ServerTypeGroup group);
[[nodiscard]] inline bool isDefaultType(ServerType type)
{
    return groupOf(type) == ServerTypeGroup::Default;
}
[[nodiscard]] inline bool isOpenVPNType(ServerType type)
{
    return groupOf(type) == ServerTypeGroup::OpenVpn;
}
// The type whose key equals `key` exactly; none otherwise.
[[nodiscard]] std::optional<ServerType> parseType(QStringView key);

} // namespace tanvex::common::servers
