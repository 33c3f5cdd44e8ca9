#include "common/core/tracking/dao/MetricDao_Impl.h"

namespace tanvex::common::tracking {

using coroutines::Task;
using database::MapConverter;
using database::SqliteConnection;
using database::SqliteStatement;

namespace {

QList<MetricEvent> readMetrics(SqliteStatement& stmt, const MapConverter& converter)
{
    const int id = stmt.requireColumn(u"id");
    const int app = stmt.requireColumn(u"app");
    const int table = stmt.requireColumn(u"table");
    const int params = stmt.requireColumn(u"params");
    QList<MetricEvent> out;
    while (stmt.step()) {
        out.append(MetricEvent{stmt.getText(id), stmt.getInt(app), stmt.getText(table),
                               converter.toMap(stmt.getText(params))});
    }
    return out;
}

} // namespace

Task<qint32> MetricDao_Impl::countMetrics()
{
    return m_db.read([](SqliteConnection& c) { return qint32(c.queryLong(u"select count(*) from metrics")); });
}

Task<QList<MetricEvent>> MetricDao_Impl::getAllMetrics()
{
    return m_db.read([converter = m_converter](SqliteConnection& c) {
        SqliteStatement stmt = c.prepare(u"select * from metrics");
        return readMetrics(stmt, converter);
    });
}

Task<QList<MetricEvent>> MetricDao_Impl::getMetrics(qint32 limit)
{
    return m_db.read([converter = m_converter, limit](SqliteConnection& c) {
        SqliteStatement stmt = c.prepare(u"select * from metrics limit ?");
        stmt.bindLong(1, limit);
        return readMetrics(stmt, converter);
    });
}

Task<void> MetricDao_Impl::removeMetricsById(QStringList ids)
{
    return m_db.write([ids = std::move(ids)](SqliteConnection& c) {
        c.forEachSliceOf(ids, u"delete from metrics where id in (", [](SqliteStatement& stmt) { stmt.run(); });
    });
}

Task<void> MetricDao_Impl::saveMetric(MetricEvent metric)
{
    return m_db.write([metric = std::move(metric), converter = m_converter](SqliteConnection& c) {
        const QString params = converter.fromMap(metric.params);
        SqliteStatement insert = c.prepare(u"INSERT INTO `metrics` (`id`,`app`,`table`,`params`) VALUES (?,?,?,?)");
        insert.bindText(1, metric.id);
        insert.bindLong(2, metric.app);
        insert.bindText(3, metric.table);
        insert.bindText(4, params);
        try {
            insert.run();
            return;
        } catch (const ErrorException& e) {
            if (!database::isUniqueViolation(e.error())) {
                throw;
            }
        }
        SqliteStatement update =
            c.prepare(u"UPDATE `metrics` SET `id` = ?,`app` = ?,`table` = ?,`params` = ? WHERE `id` = ?");
        update.bindText(1, metric.id);
        update.bindLong(2, metric.app);
        update.bindText(3, metric.table);
        update.bindText(4, params);
        update.bindText(5, metric.id);
        update.run();
    });
}

} // namespace tanvex::common::tracking

namespace tanvex::common::database {
std::shared_ptr<tracking::MetricDao> metrics(MainDatabase& db)
{
    return db.dao<tracking::MetricDao_Impl>();
}
} // namespace tanvex::common::database
