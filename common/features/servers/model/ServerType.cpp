#include "common/features/servers/model/ServerType.h"

#include "common/features/servers/model/ServerTier.h"

namespace tanvex::common::servers {

const QList<ServerType>& allServerTypes()
{
    static const QList<ServerType> all{ServerType::IKEV2, ServerType::OpenVPNXor, ServerType::OpenVPNXorTcp};
    return all;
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

ServerTypeGroup groupOf(ServerType type)
{
    return type == ServerType::IKEV2 ? ServerTypeGroup::Default : ServerTypeGroup::OpenVpn;
}

QString entryName(ServerType type)
{
    switch (type) {
    case ServerType::IKEV2: return QStringLiteral("IKEV2");
    case ServerType::OpenVPNXor: return QStringLiteral("OpenVPNXor");
    case ServerType::OpenVPNXorTcp: return QStringLiteral("OpenVPNXorTcp");
    }
    return {};
}

QString groupName(ServerTypeGroup group)
{
    return group == ServerTypeGroup::Default ? QStringLiteral("Default") : QStringLiteral("OpenVpn");
}

std::optional<ServerType> parseType(QStringView key)
{
    for (ServerType type : allServerTypes()) {
        if (typeKey(type) == key) {
            return type;
        }
    }
    return std::nullopt;
}

QString tierKey(ServerTier tier)
{
    return tier == ServerTier::Vip ? QStringLiteral("Vip") : QStringLiteral("General");
}

qint32 tierScore(ServerTier tier)
{
    return tier == ServerTier::Vip ? 2 : 1;
}

std::optional<ServerTier> lowerTier(ServerTier tier)
{
    if (tier == ServerTier::Vip) {
        return ServerTier::General;
    }
    return std::nullopt;
}

AccessTier asAccessTier(ServerTier tier)
{
    return account::parseScore(tierScore(tier));
}

ServerTier parseKey(const std::optional<QString>& key)
{
    return key && *key == u"Vip" ? ServerTier::Vip : ServerTier::General;
}

} // namespace tanvex::common::servers
