#include "common/features/servers/model/ServerModel.h"

namespace tanvex::common::servers {

namespace {
QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
QString tierName(AccessTier tier)
{
    switch (tier) {
    case AccessTier::None: return QStringLiteral("None");
    case AccessTier::HasAccount: return QStringLiteral("HasAccount");
    case AccessTier::General: return QStringLiteral("General");
    case AccessTier::Vip: return QStringLiteral("Vip");
    }
    return {};
}
} // namespace

QString ServerModel::toString() const
{
    return QStringLiteral("ServerModel(city=%1, ip=%2, id=%3, countryCode=%4, countryName=%5, hoster=%6, config=%7, "
                          "type=%8, subtype=%9, isPersonal=%10, optimal=%11, isRunning=%12, radius=%13, "
                          "selected=%14, accessTier=%15)")
        .arg(city, ip, id, countryCode, countryName, hoster, config, entryName(type), subtype)
        .arg(flag(isPersonal), flag(optimal), flag(isRunning), flag(radius), flag(selected), tierName(accessTier));
}

size_t qHash(const ServerModel& s, size_t seed)
{
    return qHashMulti(seed, s.city, s.ip, s.id, s.countryCode, s.countryName, s.hoster, s.config, int(s.type),
                      s.subtype, s.isPersonal, s.optimal, s.isRunning, s.radius, s.selected, int(s.accessTier));
}

QString openVpnProfileText(const QString& serverConfig, const QString& sharedConfig)
{
    if (serverConfig.isEmpty() || serverConfig.endsWith(u'\n')) {
        return serverConfig + sharedConfig;
    }
    return serverConfig + u'\n' + sharedConfig;
}

} // namespace tanvex::common::servers
