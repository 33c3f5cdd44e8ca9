#include "common/features/servers/dao/ServersDao_Impl.h"

#include <QSet>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tanvex::common::servers {

using coroutines::Flow;
using coroutines::Task;
using database::SqliteConnection;
using database::SqliteStatement;

namespace {

// The most rows one INSERT statement takes.
constexpr qsizetype kRowsPerInsert = 50;

// One text for each distinct value of the columns that repeat from row to row (cities,
// countries, hosters, types), made once per read: a long list then holds each value once.
class RepeatedTexts {
public:
    QString of(QByteArrayView utf8)
    {
        const std::string_view key(utf8.data(), size_t(utf8.size()));
        if (auto known = m_texts.find(key); known != m_texts.end()) {
            return known->second;
        }
        return m_texts.emplace(std::string(key), QString::fromUtf8(utf8)).first->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// Column positions of a "SELECT *" over servers, looked up once per statement; a read without
// the configuration texts leaves them out (-1) and its rows have them empty.
struct ServerColumns {
    enum class Texts { All, WithoutConfig };

    int id, ip, city, country, countryName, hoster, obsKey, config, type, accessTier, subtype, isPersonal, isOptimal,
        isRunning, radius;

    explicit ServerColumns(const SqliteStatement& s, Texts texts = Texts::All)
        : id(s.requireColumn(u"id")),
          ip(s.requireColumn(u"ip")),
          city(s.requireColumn(u"city")),
          country(s.requireColumn(u"country")),
          countryName(s.requireColumn(u"country_name")),
          hoster(s.requireColumn(u"hoster")),
          obsKey(texts == Texts::All ? s.requireColumn(u"obs_key") : -1),
          config(texts == Texts::All ? s.requireColumn(u"config") : -1),
          type(s.requireColumn(u"type")),
          accessTier(s.requireColumn(u"access_tier")),
          subtype(s.requireColumn(u"subtype")),
          isPersonal(s.requireColumn(u"is_personal")),
          isOptimal(s.requireColumn(u"is_optimal")),
          isRunning(s.requireColumn(u"is_running")),
          radius(s.requireColumn(u"radius"))
    {
    }

    [[nodiscard]] ServerEntity read(const SqliteStatement& s, RepeatedTexts& repeated) const
    {
        return ServerEntity{s.getText(id),
                            s.getText(ip),
                            repeated.of(s.getUtf8(city)),
                            repeated.of(s.getUtf8(country)),
                            repeated.of(s.getUtf8(countryName)),
                            repeated.of(s.getUtf8(hoster)),
                            obsKey < 0 ? QString() : s.getText(obsKey),
                            config < 0 ? QString() : s.getText(config),
                            repeated.of(s.getUtf8(type)),
                            s.getInt(accessTier),
                            repeated.of(s.getUtf8(subtype)),
                            s.getBoolean(isPersonal),
                            s.getBoolean(isOptimal),
                            s.getBoolean(isRunning),
                            s.getBoolean(radius)};
    }

    [[nodiscard]] ServerEntity read(const SqliteStatement& s) const
    {
        RepeatedTexts repeated;
        return read(s, repeated);
    }
};

QList<ServerEntity> readServers(SqliteStatement& stmt, ServerColumns::Texts texts = ServerColumns::Texts::All)
{
    const ServerColumns columns(stmt, texts);
    RepeatedTexts repeated;
    QList<ServerEntity> out;
    while (stmt.step()) {
        out.append(columns.read(stmt, repeated));
    }
    return out;
}

// After a read of the whole table, whose caller keeps what it needs of the rows: the connection's
// cache lets go of the table's pages, which a long list would otherwise hold a second time for as
// long as the connection lives.
void releaseTablePages(SqliteConnection& c)
{
    c.releaseMemory();
}

// The rows of a query that reads the whole table.
QList<ServerEntity> scanServers(SqliteConnection& c, QStringView sql,
                                ServerColumns::Texts texts = ServerColumns::Texts::All)
{
    QList<ServerEntity> out;
    {
        SqliteStatement stmt = c.prepare(sql);
        out = readServers(stmt, texts);
    }
    releaseTablePages(c);
    return out;
}

// Inserts `servers` in their order, replacing rows of the same id.
void insertRows(SqliteConnection& c, const QList<ServerEntity>& servers)
{
    // Many rows a statement, so that they share the cost of running one. The rows go in in
    // their order, so of two with one id the later stays, as with a statement per row.
    constexpr int kColumns = 15;
    const qsizetype perStatement = std::clamp<qsizetype>(c.variableLimit() / kColumns, 1, kRowsPerInsert);
    const auto insertOf = [&c](qsizetype rows) {
        QString sql = QStringLiteral(
            "INSERT OR REPLACE INTO `servers` (`id`,`ip`,`city`,`country`,`country_name`,`hoster`,`obs_key`,"
            "`config`,`type`,`access_tier`,`subtype`,`is_personal`,`is_optimal`,`is_running`,`radius`) VALUES ");
        for (qsizetype i = 0; i < rows; ++i) {
            sql += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                          : QStringLiteral(",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        }
        return c.prepare(sql);
    };
    std::optional<SqliteStatement> full;
    for (qsizetype from = 0; from < servers.size(); from += perStatement) {
        const qsizetype rows = std::min(perStatement, servers.size() - from);
        std::optional<SqliteStatement> rest;
        if (rows < perStatement) {
            rest.emplace(insertOf(rows));
        } else if (!full) {
            full.emplace(insertOf(rows));
        }
        SqliteStatement& stmt = rest ? *rest : *full;
        for (qsizetype r = 0; r < rows; ++r) {
            const ServerEntity& s = servers.at(from + r);
            const int at = int(r) * kColumns;
            stmt.bindText(at + 1, s.id);
            stmt.bindText(at + 2, s.ip);
            stmt.bindText(at + 3, s.city);
            stmt.bindText(at + 4, s.country);
            stmt.bindText(at + 5, s.countryName);
            stmt.bindText(at + 6, s.host);
            stmt.bindText(at + 7, s.obsKey);
            stmt.bindText(at + 8, s.config);
            stmt.bindText(at + 9, s.type);
            stmt.bindLong(at + 10, s.accessTier);
            stmt.bindText(at + 11, s.subtype);
            stmt.bindBoolean(at + 12, s.isPersonal);
            stmt.bindBoolean(at + 13, s.optimal);
            stmt.bindBoolean(at + 14, s.isRunning);
            stmt.bindBoolean(at + 15, s.radius);
        }
        stmt.run();
        stmt.reset();
    }
}

const QStringList& serversTable()
{
    static const QStringList tables{QStringLiteral("servers")};
    return tables;
}

} // namespace

// The shared servers as the pick statements see them, in the table's order, with the change
// count of the table they were read at.
struct ServersDao_Impl::SharedPicks {
    quint64 changeCount = 0;
    QList<std::pair<ServerPick, QString>> rows; // the pick and its country
};

// The last scan of the shared servers, kept for the picks of later reads while the table is
// unchanged (any thread).
class ServersDao_Impl::PickScan {
public:
    // The shared servers at `changeCount`, scanned on `c` unless the last scan is of that count;
    // while another thread scans at that count, it waits for that scan. A scan inside a write
    // transaction sees changes not yet committed and is neither kept nor waited for.
    std::shared_ptr<const SharedPicks> at(SqliteConnection& c, quint64 changeCount)
    {
        const bool keepable = !c.inTransaction();
        bool claimed = false;
        if (keepable) {
            std::unique_lock lock(m_mutex);
            m_scanned.wait(lock, [&] { return m_scanning != changeCount; });
            if (m_last && m_last->changeCount == changeCount) {
                return m_last;
            }
            if (!m_scanning) {
                m_scanning = changeCount;
                claimed = true;
            }
        }
        // However the scan ends, a claim on it is let go.
        struct Claim {
            PickScan& scan;
            bool held;
            ~Claim()
            {
                if (held) {
                    std::lock_guard lock(scan.m_mutex);
                    scan.m_scanning.reset();
                    scan.m_scanned.notify_all();
                }
            }
        } claim{*this, claimed};
        auto scan = std::make_shared<SharedPicks>();
        scan->changeCount = changeCount;
        {
            SqliteStatement stmt =
                c.prepare(u"SELECT id, access_tier, is_optimal, country FROM servers WHERE is_personal = 0");
            // The few countries are shared between the rows.
            RepeatedTexts countries;
            while (stmt.step()) {
                scan->rows.append(
                    {ServerPick{stmt.getText(0), stmt.getInt(1), stmt.getBoolean(2)}, countries.of(stmt.getUtf8(3))});
            }
        }
        if (keepable) {
            std::shared_ptr<const SharedPicks> replaced;
            {
                std::lock_guard lock(m_mutex);
                if (!m_last || m_last->changeCount <= changeCount) {
                    replaced = std::exchange(m_last, scan);
                }
            }
            // The scan is what the picks keep of the table (the one it replaces goes first).
            replaced.reset();
            releaseTablePages(c);
        }
        return scan;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_scanned;
    std::optional<quint64> m_scanning; // the change count a thread is scanning at
    std::shared_ptr<const SharedPicks> m_last;
};

ServersDao_Impl::ServersDao_Impl(database::MainDatabase& db, QRandomGenerator* random)
    : ServersDao(random), m_db(db), m_scan(std::make_shared<PickScan>())
{
}

Task<QList<ServerPick>> ServersDao_Impl::picks(Keep keep, QStringList exclIds)
{
    // Read when the task runs, so that a pick awaited after a write sees it.
    const quint64 changeCount = m_db.changeCount(serversTable());
    co_return co_await m_db.read(
        [scan = m_scan, changeCount, keep = std::move(keep), exclIds = std::move(exclIds)](SqliteConnection& c) {
            const std::shared_ptr<const SharedPicks> shared = scan->at(c, changeCount);
            const QSet<QString> excluded(exclIds.begin(), exclIds.end());
            QList<ServerPick> out;
            for (const auto& [pick, country] : shared->rows) {
                if (keep(pick, country) && (excluded.isEmpty() || !excluded.contains(pick.id))) {
                    out.append(pick);
                }
            }
            return out;
        });
}

Task<void> ServersDao_Impl::deleteServers()
{
    return m_db.write([](SqliteConnection& c) { c.execSQL(u"DELETE FROM servers"); });
}

Flow<QList<ServerEntity>> ServersDao_Impl::getPersonalServers()
{
    return m_db.observe<QList<ServerEntity>>(serversTable(), [](SqliteConnection& c) {
        return scanServers(c, u"SELECT * FROM servers WHERE is_personal = 1");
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
    return m_db.write([servers = std::move(servers)](SqliteConnection& c) { insertRows(c, servers); });
}

// The pick statements, drawn from the scan of the shared servers:
//   randomServerPicks:           ... WHERE id NOT IN (:exclId) AND is_personal = 0 AND access_tier <= :tier
//   serverPicksByCountryAndTier: ... WHERE country = :country AND is_personal = 0
//                                        AND id NOT IN (:exclIds) AND access_tier = :tier
//   serverPicksExclCountry:      ... WHERE country != :country AND is_personal = 0
//                                        AND id NOT IN (:exclIds) AND access_tier <= :tier
Task<QList<ServerPick>> ServersDao_Impl::randomServerPicks(qint32 tier, QStringList exclId)
{
    return picks([tier](const ServerPick& p, const QString&) { return p.accessTier <= tier; }, std::move(exclId));
}

Task<void> ServersDao_Impl::saveServers(QList<ServerEntity> servers)
{
    // deleteServers and insertServers as one write: one transaction, with no savepoint of its own
    // around each (a savepoint keeps, in memory, a copy of every page that each statement inside
    // it changes until it ends: for a long list, several times the table).
    co_await m_db.write([servers = std::move(servers)](SqliteConnection& c) {
        c.execSQL(u"DELETE FROM servers");
        insertRows(c, servers);
    });
    // A new list: the scan the picks draw from is made now, beside whatever comes next, instead
    // of by the first pick.
    m_db.prefetch([scan = m_scan, changeCount = m_db.changeCount(serversTable())](SqliteConnection& c) {
        (void)scan->at(c, changeCount);
    });
}

Task<QList<ServerPick>> ServersDao_Impl::serverPicksByCountryAndTier(qint32 tier, QString country, QStringList exclIds)
{
    return picks([tier,
                  country = std::move(country)](const ServerPick& p,
                                                const QString& c) { return c == country && p.accessTier == tier; },
                 std::move(exclIds));
}

Task<QList<ServerPick>> ServersDao_Impl::serverPicksExclCountry(qint32 tier, QString country, QStringList exclIds)
{
    return picks([tier,
                  country = std::move(country)](const ServerPick& p,
                                                const QString& c) { return c != country && p.accessTier <= tier; },
                 std::move(exclIds));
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
        return scanServers(c, u"SELECT * FROM servers WHERE is_personal = 0 ORDER BY country ASC");
    });
}

Flow<QList<ServerEntity>> ServersDao_Impl::sharedServersWithoutConfig()
{
    return m_db.observe<QList<ServerEntity>>(serversTable(), [](SqliteConnection& c) {
        return scanServers(c,
                           u"SELECT id, ip, city, country, country_name, hoster, type, access_tier, subtype, "
                           u"is_personal, is_optimal, is_running, radius FROM servers WHERE is_personal = 0",
                           ServerColumns::Texts::WithoutConfig);
    });
}

} // namespace tanvex::common::servers

namespace tanvex::common::database {
std::shared_ptr<servers::ServersDao> servers(MainDatabase& db)
{
    return db.dao<servers::ServersDao_Impl>();
}
} // namespace tanvex::common::database
