/*
 * Keeps the website shortcuts in SQLite: each operation hands a lambda to the database object,
 * which supplies the connection to run the SQL on. Queries go through read or observe and changes
 * through write, so a whole upsert is one unit of work. Both row queries share one reader, and
 * both upsert statements share one binder. The lambdas own their arguments by move, so they do not
 * depend on the caller's variables.
 */
#include "common/features/websites/dao/WebsitesDao_Impl.h"

namespace tanvex::common::websites {

using coroutines::Flow;
using coroutines::Task;
using database::SqliteConnection;
using database::SqliteStatement;

namespace {

// Columns are found by name, so the SELECT * queries do not depend on the column order of the
// table. The limit is tested before the next step: with max 1 the second step is never made, and a
// negative max reads to the end.
QList<WebsiteEntity> readWebsites(SqliteStatement& stmt, qsizetype max = -1)
{
    const int id = stmt.requireColumn(u"id");
    const int url = stmt.requireColumn(u"url");
    const int iconUrl = stmt.requireColumn(u"icon_url");
    const int title = stmt.requireColumn(u"title");
    const int addedAt = stmt.requireColumn(u"added_at");
    QList<WebsiteEntity> out;
    while ((max < 0 || out.size() < max) && stmt.step()) {
        out.append(WebsiteEntity{stmt.getText(id), stmt.getText(url), stmt.getText(iconUrl), stmt.getText(title),
                                 stmt.getLong(addedAt)});
    }
    return out;
}

// Fills parameters 1 to 5, which stand in the same order in the INSERT and in the SET list of the
// UPDATE. A new column has to take the same place in both statements and here.
void bindRow(SqliteStatement& stmt, const WebsiteEntity& w)
{
    stmt.bindText(1, w.id);
    stmt.bindText(2, w.url);
    stmt.bindText(3, w.iconUrl);
    stmt.bindText(4, w.title);
    stmt.bindLong(5, w.addedAt);
}

} // namespace

Task<qint32> WebsitesDao_Impl::count()
{
    return m_db.read([](SqliteConnection& c) { return qint32(c.queryLong(u"SELECT COUNT(*) FROM websites")); });
}

Task<void> WebsitesDao_Impl::deleteById(QString id)
{
    return m_db.write([id = std::move(id)](SqliteConnection& c) {
        SqliteStatement stmt = c.prepare(u"DELETE FROM websites WHERE id = ?");
        stmt.bindText(1, id);
        stmt.run();
    });
}

Task<std::optional<WebsiteEntity>> WebsitesDao_Impl::getWebsiteById(QString id)
{
    return m_db.read([id = std::move(id)](SqliteConnection& c) -> std::optional<WebsiteEntity> {
        SqliteStatement stmt = c.prepare(u"SELECT * FROM websites WHERE id = ?");
        stmt.bindText(1, id);
        const QList<WebsiteEntity> rows = readWebsites(stmt, 1);
        return rows.isEmpty() ? std::nullopt : std::optional<WebsiteEntity>(rows.first());
    });
}

Flow<QList<WebsiteEntity>> WebsitesDao_Impl::getWebsites()
{
    // Names the table whose committed writes make the query run again; a query that joined another
    // table would have to list that one too.
    static const QStringList tables{QStringLiteral("websites")};
    return m_db.observe<QList<WebsiteEntity>>(tables, [](SqliteConnection& c) {
        SqliteStatement stmt = c.prepare(u"SELECT * FROM websites ORDER BY added_at DESC");
        return readWebsites(stmt);
    });
}

Task<void> WebsitesDao_Impl::upsertWebsites(QList<WebsiteEntity> website)
{
    return m_db.write([website = std::move(website)](SqliteConnection& c) {
        SqliteStatement insert =
            c.prepare(u"INSERT INTO `websites` (`id`,`url`,`icon_url`,`title`,`added_at`) VALUES (?,?,?,?,?)");
        SqliteStatement update = c.prepare(
            u"UPDATE `websites` SET `id` = ?,`url` = ?,`icon_url` = ?,`title` = ?,`added_at` = ? WHERE `id` = ?");
        // An id that occurs twice in the list is inserted first and then updated, so its last
        // entry wins.
        for (const WebsiteEntity& w : website) {
            bindRow(insert, w);
            bool exists = false;
            // Only a unique violation means that the row is already there. Any other error leaves
            // the lambda, and the rows written before it are rolled back.
            try {
                insert.run();
            } catch (const ErrorException& e) {
                if (!database::isUniqueViolation(e.error())) {
                    throw;
                }
                exists = true;
            }
            // The statement serves the next row too, so it is reset after a failed insert as well
            // as after a good one.
            insert.reset();
            if (exists) {
                bindRow(update, w);
                // The sixth parameter is the id in the WHERE clause, after the five shared ones.
                update.bindText(6, w.id);
                update.run();
                update.reset();
            }
        }
    });
}

} // namespace tanvex::common::websites

namespace tanvex::common::database {
std::shared_ptr<websites::WebsitesDao> websites(MainDatabase& db)
{
    return db.dao<websites::WebsitesDao_Impl>();
}
} // namespace tanvex::common::database
