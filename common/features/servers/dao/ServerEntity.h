#pragma once

#include <QHashFunctions>
#include <QString>

namespace tanvex::common::servers {

// One server of the catalogue and one row of the table servers. A personal server has
// isPersonal true, a shared one false.
struct ServerEntity {
    QString id;
    QString ip;
    QString city;
    QString country;
    QString countryName;
    QString host;
    QString obsKey;
    QString config;
    QString type;
    qint32 accessTier = 0;
    QString subtype;
    bool isPersonal = false;
    bool optimal = false;
    bool isRunning = false;
    bool radius = false;

    bool operator==(const ServerEntity&) const = default;
};

[[nodiscard]] inline size_t qHash(const ServerEntity& s, size_t seed = 0)
{
    return qHashMulti(seed, s.id, s.ip, s.city, s.country, s.countryName, s.host, s.obsKey, s.config, s.type,
                      s.accessTier, s.subtype, s.isPersonal, s.optimal, s.isRunning, s.radius);
}

} // namespace tanvex::common::servers
