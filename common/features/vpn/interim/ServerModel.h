#pragma once

// Interim copies of the server and account values the connection control reads, until the
// catalogue's and the account's models land.

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::common::vpn {

enum class AccessTier { None = -1, HasAccount = 0, General = 1, Vip = 2 };

enum class ServerTypeGroup { Default, OpenVpn };

enum class ServerType { IKEV2, OpenVPNXor, OpenVPNXorTcp };

[[nodiscard]] ServerTypeGroup groupOf(ServerType type);
// "ikev2", "openvpn_xor", "ovpnxortcp".
[[nodiscard]] QString typeKey(ServerType type);
// "Default", "OpenVpn".
[[nodiscard]] QString groupName(ServerTypeGroup group);

struct ServerModel {
    QString city;
    QString ip;
    QString id;
    QString countryCode;
    QString countryName;
    QString hoster;
    QString config;
    ServerType type = ServerType::OpenVPNXor;
    QString subtype;
    bool isPersonal = false;
    bool optimal = false;
    bool isRunning = true;
    bool radius = false;
    bool selected = false;
    AccessTier accessTier = AccessTier::General;

    bool operator==(const ServerModel&) const = default;
};

struct AccountModel {
    std::optional<QString> radiusPassword;
    std::optional<QString> radiusLogin;
    bool operator==(const AccountModel&) const = default;
};

} // namespace tanvex::common::vpn
