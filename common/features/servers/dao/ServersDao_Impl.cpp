#include "common/features/servers/dao/ServersDao_Impl.h"

#include <QSet>

namespace tanvex::common::servers {

using coroutines::Flow;
using coroutines::Task;
using database::placeholders;
using database::SqliteConnection;
using database::SqliteStatement;

namespace {

// Column positions of a "SELECT *" over servers, looked up once per statement.
struct ServerColumns {
    int id, ip, city, country, countryName, hoster, obsKey, config, type, accessTier, subtype, isPersonal, isOptimal,
        isRunning, radius;

    explicit ServerColumns(const SqliteStatement& s)
        : id(s.requireColumn(u"id")),
          ip(s.requireColumn(u"ip")),
          city(s.requireColumn(u"city")),
          country(s.requireColumn(u"country")),
          countryName(s.requireColumn(u"country_name")),
          hoster(s.requireColumn(u"hoster")),
          obsKey(s.requireColumn(u"obs_key")),
          config(s.requireColumn(u"config")),
          type(s.requireColumn(u"type")),
          accessTier(s.requireColumn(u"access_tier")),
          subtype(s.requireColumn(u"subtype")),
          isPersonal(s.requireColumn(u"is_personal")),
          isOptimal(s.requireColumn(u"is_optimal")),
          isRunning(s.requireColumn(u"is_running")),
          radius(s.requireColumn(u"radius"))
    {
    }

    [[nodiscard]] ServerEntity read(const SqliteStatement& s) const
    {
        return ServerEntity{s.getText(id),           s.getText(ip),           s.getText(city),
                            s.getText(country),      s.getText(countryName),  s.getText(hoster),
                            s.getText(obsKey),       s.getText(config),       s.getText(type),
                            s.getInt(accessTier),    s.getText(subtype),      s.getBoolean(isPersonal),
                            s.getBoolean(isOptimal), s.getBoolean(isRunning), s.getBoolean(radius)};
    }
};

QList<ServerEntity> readServers(SqliteStatement& stmt)
{
    const ServerColumns columns(stmt);
    QList<ServerEntity> out;
    while (stmt.step()) {
        out.append(columns.read(stmt));
    }
    return out;
}

QList<ServerEntity> queryServers(SqliteConnection& c, QStringView sql)
{
    SqliteStatement stmt = c.prepare(sql);
    return readServers(stmt);
}

// Runs a pick statement "<head>?<middle>(<placeholders>)<tail>?" or, without a country,
// "<head>(<placeholders>)<tail>?". An exclusion list longer than SQLite's parameter limit is
// applied to the rows here instead of in the statement.
QList<ServerPick> queryPicks(SqliteConnection& c, const QString& before, const std::optional<QString>& country,
                             const QString& middle, const QStringList& exclIds, const QString& after, qint32 tier)
{
    const int fixed = country ? 2 : 1;
    const bool inStatement = exclIds.size() + fixed <= c.variableLimit();
    const QStringList bound = inStatement ? exclIds : QStringList{};
    QString sql = before;
    if (country) {
        sql += u'?' + middle;
    }
    sql += placeholders(bound.size()) + after + u'?';
    SqliteStatement stmt = c.prepare(sql);
    int index = 1;
    if (country) {
        stmt.bindText(index++, *country);
    }
    stmt.bindTexts(index, bound);
    stmt.bindLong(index + int(bound.size()), tier);
    const QSet<QString> excluded = inStatement ? QSet<QString>{} : QSet<QString>(exclIds.begin(), exclIds.end());
    QList<ServerPick> out;
    while (stmt.step()) {
        ServerPick pick{stmt.getText(0), stmt.getInt(1), stmt.getBoolean(2)};
        if (!excluded.contains(pick.id)) {
            out.append(std::move(pick));
        }
    }
    return out;
}

const QStringList& serversTable()
{
    static const QStringList tables{QStringLiteral("servers")};
    return tables;
}

} // namespace

ServersDao_Impl::ServersDao_Impl(database::MainDatabase& db, QRandomGenerator* random) : ServersDao(random), m_db(db)
{
}

Task<void> ServersDao_Impl::deleteServers()
{
    return m_db.write([](SqliteConnection& c) { c.execSQL(u"DELETE FROM servers"); });
}

Flow<QList<ServerEntity>> ServersDao_Impl::getPersonalServers()
{
    return m_db.observe<QList<ServerEntity>>(serversTable(), [](SqliteConnection& c) {
        return queryServers(c, u"SELECT * FROM servers WHERE is_personal = 1");
    });
}

Task<std::optional<ServerEntity>> ServersDao_Impl::getServerById(QString id)
{
    return m_db.read([id = std::move(id)](SqliteConnection& c) -> std::optional<ServerEntity> {
        SqliteStatement stmt = c.prepare(u"SELECT * FROM servers WHERE id = ?");
        stmt.bindText(1, id);
        const ServerColumns columns(stmt);
        if (stmt.step()) {
            return columns.read(stmt);
        }
        return std::nullopt;
    });
}

Task<bool> ServersDao_Impl::hasSharedServers()
{
    return m_db.read([](SqliteConnection& c) {
        return c.queryLong(u"SELECT EXISTS(SELECT 1 FROM servers WHERE is_personal = 0)") != 0;
    });
}

Task<void> ServersDao_Impl::insertServers(QList<ServerEntity> servers)
{
    return m_db.write([servers = std::move(servers)](SqliteConnection& c) {
        SqliteStatement stmt = c.prepare(
            u"INSERT OR REPLACE INTO `servers` (`id`,`ip`,`city`,`country`,`country_name`,`hoster`,`obs_key`,`config`,"
            u"`type`,`access_tier`,`subtype`,`is_personal`,`is_optimal`,`is_running`,`radius`) "
            u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const ServerEntity& s : servers) {
            stmt.bindText(1, s.id);
            stmt.bindText(2, s.ip);
            stmt.bindText(3, s.city);
            stmt.bindText(4, s.country);
            stmt.bindText(5, s.countryName);
            stmt.bindText(6, s.host);
            stmt.bindText(7, s.obsKey);
            stmt.bindText(8, s.config);
            stmt.bindText(9, s.type);
            stmt.bindLong(10, s.accessTier);
            stmt.bindText(11, s.subtype);
            stmt.bindBoolean(12, s.isPersonal);
            stmt.bindBoolean(13, s.optimal);
            stmt.bindBoolean(14, s.isRunning);
            stmt.bindBoolean(15, s.radius);
            stmt.run();
            stmt.reset();
        }
    });
}

Task<QList<ServerPick>> ServersDao_Impl::randomServerPicks(qint32 tier, QStringList exclId)
{
    return m_db.read([tier, exclId = std::move(exclId)](SqliteConnection& c) {
        return queryPicks(c, QStringLiteral("SELECT id, access_tier, is_optimal FROM servers WHERE id NOT IN ("),
                          std::nullopt, {}, exclId, QStringLiteral(") AND is_personal = 0 AND access_tier <= "), tier);
    });
}

Task<void> ServersDao_Impl::saveServers(QList<ServerEntity> servers)
{
    return m_db.withTransaction(
        [this, servers = std::move(servers)]() -> Task<void> { co_await ServersDao::saveServers(servers); });
}

Task<QList<ServerPick>> ServersDao_Impl::serverPicksByCountryAndTier(qint32 tier, QString country, QStringList exclIds)
{
    return m_db.read([tier, country = std::move(country), exclIds = std::move(exclIds)](SqliteConnection& c) {
        return queryPicks(c, QStringLiteral("SELECT id, access_tier, is_optimal FROM servers WHERE country = "),
                          country, QStringLiteral(" AND is_personal = 0 AND id NOT IN ("), exclIds,
                          QStringLiteral(") AND access_tier = "), tier);
    });
}

Task<QList<ServerPick>> ServersDao_Impl::serverPicksExclCountry(qint32 tier, QString country, QStringList exclIds)
{
    return m_db.read([tier, country = std::move(country), exclIds = std::move(exclIds)](SqliteConnection& c) {
        return queryPicks(c, QStringLiteral("SELECT id, access_tier, is_optimal FROM servers WHERE country != "),
                          country, QStringLiteral(" AND is_personal = 0 AND id NOT IN ("), exclIds,
                          QStringLiteral(") AND access_tier <= "), tier);
    });
}

Task<QList<ServerEntity>> ServersDao_Impl::serversByIds(QStringList ids)
{
    return m_db.read([ids = std::move(ids)](SqliteConnection& c) {
        QList<ServerEntity> out;
        c.forEachSliceOf(ids, u"SELECT * FROM servers WHERE id IN (",
                         [&out](SqliteStatement& stmt) { out.append(readServers(stmt)); });
        return out;
    });
}

Flow<QList<ServerEntity>> ServersDao_Impl::sharedServers()
{
    return m_db.observe<QList<ServerEntity>>(serversTable(), [](SqliteConnection& c) {
        return queryServers(c, u"SELECT * FROM servers WHERE is_personal = 0 ORDER BY country ASC");
    });
}

} // namespace tanvex::common::servers

namespace tanvex::common::database {
std::shared_ptr<servers::ServersDao> servers(MainDatabase& db)
{
    return db.dao<servers::ServersDao_Impl>();
}
} // namespace tanvex::common::database
