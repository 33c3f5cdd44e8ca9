#pragma once

#include "common/core/cache/database/MainDatabase.h"
#include "common/features/servers/dao/ServersDao.h"

namespace tanvex::common::servers {

// ServersDao over the table servers of MainDatabase. The pick statements take one bound
// parameter per excluded id; the default bodies run without a transaction of their own, and
// saveServers runs its body in one write transaction.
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

private:
    database::MainDatabase& m_db;
};

} // namespace tanvex::common::servers

namespace tanvex::common::database {
// The table-access object of the table servers of `db`, made once per database.
[[nodiscard]] std::shared_ptr<servers::ServersDao> servers(MainDatabase& db);
} // namespace tanvex::common::database
