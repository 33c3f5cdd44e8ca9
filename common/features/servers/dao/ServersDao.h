#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/features/servers/dao/ServerEntity.h"
#include "common/features/servers/dao/ServerPick.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <optional>

namespace tanvex::common::servers {

// An order of picks: true when `a` goes before `b`.
using PickOrder = bool (*)(const ServerPick& a, const ServerPick& b);

// Highest access tier first.
[[nodiscard]] bool byTier(const ServerPick& a, const ServerPick& b);
// byTier, then optimal picks before the others.
[[nodiscard]] bool byTierThenOptimal(const ServerPick& a, const ServerPick& b);

// Access to the table servers: the whole list is replaced after each download, shared and
// personal servers are watched as streams, and candidates for a connection are drawn by country,
// access tier and exclusion list. Operations fail with ErrorException (ErrorKind::Database).
class ServersDao {
public:
    virtual ~ServersDao() = default;

    virtual coroutines::Task<void> deleteServers() = 0;
    // Observed: the personal servers, again after every committed write to the table.
    virtual coroutines::Flow<QList<ServerEntity>> getPersonalServers() = 0;
    virtual coroutines::Task<std::optional<ServerEntity>> getServerById(QString id) = 0;
    virtual coroutines::Task<bool> hasSharedServers() = 0;
    // Inserts each server, replacing a row of the same id.
    virtual coroutines::Task<void> insertServers(QList<ServerEntity> servers) = 0;
    // Shared servers of any country with a tier up to `tier`, except the ids of `exclId`.
    virtual coroutines::Task<QList<ServerPick>> randomServerPicks(qint32 tier, QStringList exclId) = 0;
    // Replaces every row by `servers`: deleteServers, then insertServers.
    virtual coroutines::Task<void> saveServers(QList<ServerEntity> servers);
    // Shared servers of `country` with exactly `tier`, except the ids of `exclIds`.
    virtual coroutines::Task<QList<ServerPick>> serverPicksByCountryAndTier(qint32 tier, QString country,
                                                                            QStringList exclIds) = 0;
    // Shared servers of every other country with a tier up to `tier`, except the ids of `exclIds`.
    virtual coroutines::Task<QList<ServerPick>> serverPicksExclCountry(qint32 tier, QString country,
                                                                       QStringList exclIds) = 0;
    // The rows of `ids`, in the order SQLite returns them.
    virtual coroutines::Task<QList<ServerEntity>> serversByIds(QStringList ids) = 0;
    // At most `limit` servers of randomServerPicks, by byTierThenOptimal.
    virtual coroutines::Task<QList<ServerEntity>> sharedRandomServers(qint32 tier, QStringList exclId, qint32 limit);
    // Observed: the shared servers by country, again after every committed write to the table.
    virtual coroutines::Flow<QList<ServerEntity>> sharedServers() = 0;
    // Observed: the shared servers without their configuration texts (config and obsKey empty), in
    // no particular order, again after every committed write to the table: for whoever keeps the
    // whole list to show it, while a connection reads its server's row in full.
    virtual coroutines::Flow<QList<ServerEntity>> sharedServersWithoutConfig();
    // At most `limit` servers of serverPicksByCountryAndTier, by byTier.
    virtual coroutines::Task<QList<ServerEntity>> sharedServersByCountryAndTier(qint32 tier, QString country,
                                                                                QStringList exclIds, qint32 limit);
    // At most `limit` servers of serverPicksExclCountry, by byTier.
    virtual coroutines::Task<QList<ServerEntity>> sharedServersExclCountry(qint32 tier, QString country,
                                                                           QStringList exclIds, qint32 limit);

protected:
    // `random` shuffles the picks of the default bodies; it must outlive the object.
    explicit ServersDao(QRandomGenerator* random = QRandomGenerator::global()) : m_random(random) {}

private:
    QRandomGenerator* m_random;
};

// Shuffles a copy of `picks` with `random`, sorts it stably by `order` and keeps the first
// `limit`; loads those rows with serversByIds and returns them in the order of the kept picks,
// leaving out ids that have no row. No query runs when no pick is kept.
coroutines::Task<QList<ServerEntity>> pickServers(ServersDao& dao, QList<ServerPick> picks, PickOrder order,
                                                  qint32 limit, QRandomGenerator& random);

} // namespace tanvex::common::servers
