/*
 * Holds the pick orders and the default bodies of the server table's access class, built on its
 * abstract queries. A draw fetches light candidates, ranks them in pickServers, and only then
 * loads full rows for the few that are kept.
 */
#include "common/features/servers/dao/ServersDao.h"

#include <QHash>

#include <algorithm>

namespace tanvex::common::servers {

using coroutines::Task;

bool byTier(const ServerPick& a, const ServerPick& b)
{
    return a.accessTier > b.accessTier;
}

// The flag only breaks ties within a tier: tier 3 without it still goes before tier 2 with it.
bool byTierThenOptimal(const ServerPick& a, const ServerPick& b)
{
    if (a.accessTier != b.accessTier) {
        return a.accessTier > b.accessTier;
    }
    return a.optimal && !b.optimal;
}

// `dao` and `random` are held by reference across the query, so both must outlive the task.
Task<QList<ServerEntity>> pickServers(ServersDao& dao, QList<ServerPick> picks, PickOrder order, qint32 limit,
                                      QRandomGenerator& random)
{
    std::shuffle(picks.begin(), picks.end(), random);
    // A stable sort: equal picks keep their shuffled order (position breaks ties).
    QList<std::pair<qsizetype, ServerPick>> ranked;
    ranked.reserve(picks.size());
    for (qsizetype i = 0; i < picks.size(); ++i) {
        ranked.append({i, std::move(picks[i])});
    }
    std::sort(ranked.begin(), ranked.end(), [order](const auto& a, const auto& b) {
        if (order(a.second, b.second)) {
            return true;
        }
        // When neither goes before the other, the shuffled position decides.
        return !order(b.second, a.second) && a.first < b.first;
    });
    picks.clear();
    for (auto& [i, pick] : ranked) {
        picks.append(std::move(pick));
    }
    // With 3 picks, a limit of 5 keeps 3 and a limit of -1 keeps none.
    const qsizetype kept = std::clamp<qsizetype>(limit, 0, picks.size());
    if (kept == 0) {
        co_return QList<ServerEntity>{};
    }
    QStringList ids;
    ids.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        ids.append(picks.at(i).id);
    }
    const QList<ServerEntity> rows = co_await dao.serversByIds(ids);
    // Points into `rows`, which stays alive and unchanged until the end.
    QHash<QString, const ServerEntity*> byId;
    for (const ServerEntity& row : rows) {
        byId.insert(row.id, &row);
    }
    QList<ServerEntity> out;
    out.reserve(kept);
    // Walks the ids, not the rows, to restore the ranking the query does not keep.
    for (const QString& id : ids) {
        if (const ServerEntity* row = byId.value(id)) {
            out.append(*row);
        }
    }
    co_return out;
}

Task<void> ServersDao::saveServers(QList<ServerEntity> servers)
{
    // Must finish first, or it would remove the new rows as well.
    co_await deleteServers();
    co_await insertServers(std::move(servers));
}

coroutines::Flow<QList<ServerEntity>> ServersDao::sharedServersWithoutConfig()
{
    return coroutines::map(sharedServers(), [](QList<ServerEntity> rows) {
        // `rows` is this stream's own list, so clearing the texts leaves the table untouched.
        for (ServerEntity& row : rows) {
            row.config.clear();
            row.obsKey.clear();
        }
        return rows;
    });
}

Task<QList<ServerEntity>> ServersDao::sharedRandomServers(qint32 tier, QStringList exclId, qint32 limit)
{
    QList<ServerPick> picks = co_await randomServerPicks(tier, std::move(exclId));
    co_return co_await pickServers(*this, std::move(picks), byTierThenOptimal, limit, *m_random);
}

Task<QList<ServerEntity>> ServersDao::sharedServersByCountryAndTier(qint32 tier, QString country, QStringList exclIds,
                                                                    qint32 limit)
{
    QList<ServerPick> picks = co_await serverPicksByCountryAndTier(tier, std::move(country), std::move(exclIds));
    // The candidates all have the same tier, so byTier leaves the shuffled order as it is and the
    // draw is purely random.
    co_return co_await pickServers(*this, std::move(picks), byTier, limit, *m_random);
}

Task<QList<ServerEntity>> ServersDao::sharedServersExclCountry(qint32 tier, QString country, QStringList exclIds,
                                                               qint32 limit)
{
    QList<ServerPick> picks = co_await serverPicksExclCountry(tier, std::move(country), std::move(exclIds));
    // Tiers can differ here: candidates of tier 3 are used up before one of tier 2 is taken.
    co_return co_await pickServers(*this, std::move(picks), byTier, limit, *m_random);
}

} // namespace tanvex::common::servers
