#pragma once

#include "common/core/cache/database/MainDatabase.h"
#include "common/features/servers/dao/ServersDao.h"

#include <functional>
#include <memory>

namespace tanvex::common::servers {

// ServersDao over the table servers of MainDatabase. The default bodies run without a
// transaction of their own; saveServers deletes and inserts in one write transaction.
//
// The pick statements all select shared servers by country, tier and id: one scan of the table
// reads the shared servers' ids, countries, tiers and optimal flags in the table's order, and the
// picks are drawn from that until a committed write changes the table (inside a write
// transaction they run on the table itself, which then holds changes not yet committed). After
// saveServers the scan is made at once in the background, so the first pick of a new list finds
// it ready.
class ServersDao_Impl final : public ServersDao {
public:
    explicit ServersDao_Impl(database::MainDatabase& db, QRandomGenerator* random = QRandomGenerator::global());

    coroutines::Task<void> deleteServers() override;
    coroutines::Flow<QList<ServerEntity>> getPersonalServers() override;
    coroutines::Task<std::optional<ServerEntity>> getServerById(QString id) override;
    coroutines::Task<bool> hasSharedServers() override;
    coroutines::Task<void> insertServers(QList<ServerEntity> servers) override;
    coroutines::Task<QList<ServerPick>> randomServerPicks(qint32 tier, QStringList exclId) override;
    coroutines::Task<void> saveServers(QList<ServerEntity> servers) override;
    coroutines::Task<QList<ServerPick>> serverPicksByCountryAndTier(qint32 tier, QString country,
                                                                    QStringList exclIds) override;
    coroutines::Task<QList<ServerPick>> serverPicksExclCountry(qint32 tier, QString country,
                                                               QStringList exclIds) override;
    coroutines::Task<QList<ServerEntity>> serversByIds(QStringList ids) override;
    coroutines::Flow<QList<ServerEntity>> sharedServers() override;
    coroutines::Flow<QList<ServerEntity>> sharedServersWithoutConfig() override;

    struct SharedPicks;
    class PickScan;

private:
    using Keep = std::function<bool(const ServerPick& pick, const QString& country)>;
    coroutines::Task<QList<ServerPick>> picks(Keep keep, QStringList exclIds);

    database::MainDatabase& m_db;
    std::shared_ptr<PickScan> m_scan;
};

} // namespace tanvex::common::servers

namespace tanvex::common::database {
// The table-access object of the table servers of `db`, made once per database.
[[nodiscard]] std::shared_ptr<servers::ServersDao> servers(MainDatabase& db);
} // namespace tanvex::common::database
