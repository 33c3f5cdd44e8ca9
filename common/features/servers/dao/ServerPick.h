#pragma once

#include <QHashFunctions>
#include <QString>

namespace tanvex::common::servers {

// A candidate server of the pick statements: its id, access tier and optimal flag.
struct ServerPick {
    QString id;
    qint32 accessTier = 0;
    bool optimal = false;

    bool operator==(const ServerPick&) const = default;
};

[[nodiscard]] inline size_t qHash(const ServerPick& p, size_t seed = 0)
{
    return qHashMulti(seed, p.id, p.accessTier, p.optimal);
}

} // namespace tanvex::common::servers
