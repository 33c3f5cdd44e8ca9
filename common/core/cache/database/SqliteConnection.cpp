/*
 * Opens an SQLite database, compiles and runs SQL on it, and turns SQLite failures into exceptions
 * that carry the extended code. Statements come from prepareNext, which serves both execSQL and
 * prepare. While change tracking is on, the authorizer collects the tables a statement deletes
 * from as it is compiled, and the statement takes that list along and reports it back through
 * noteChanged. Other row changes arrive through the update hook, and both paths fill one set that
 * takeChangedTables empties.
 */
#include "common/core/cache/database/SqliteConnection.h"

#include <sqlite3.h>

namespace tanvex::common::database {

Error sqliteError(sqlite3* db, int rc, QStringView context)
{
    // Without a connection there is no stored error to read, so the bare result code and its
    // generic text stand in.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return Error(ErrorKind::Database,
                 QStringLiteral("%1 failed (code %2): %3").arg(context).arg(code).arg(QString::fromUtf8(text)), code);
}

void throwSqlite(sqlite3* db, int rc, QStringView context)
{
    throw ErrorException(sqliteError(db, rc, context));
}

bool isUniqueViolation(const Error& error)
{
    return error.code == SQLITE_CONSTRAINT_UNIQUE || error.code == SQLITE_CONSTRAINT_PRIMARYKEY ||
           error.message.contains(u"unique", Qt::CaseInsensitive) || error.message.contains(u"2067") ||
           error.message.contains(u"1555");
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, Mode mode)
{
    // SQLite's count of the memory it holds takes a process-wide lock around every allocation;
    // nothing here reads the count. This must come before SQLite's first use, so it is skipped
    // when something else in the process started SQLite before.
    static const bool noMemoryCount = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)noMemoryCount;
    // One thread at a time uses a connection, so SQLite's per-connection mutex is not needed.
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails, and the message lives in it,
        // so the error is built before the handle is closed.
        Error error = sqliteError(db, rc, QStringLiteral("open %1").arg(path));
        sqlite3_close_v2(db);
        throw ErrorException(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, path));
}

SqliteConnection::~SqliteConnection()
{
    // If statements are still unfinalized, close_v2 defers the release until the last one is
    // finalized. A tracked statement also holds a plain pointer to this object, so it must not be
    // stepped after this point.
    sqlite3_close_v2(m_db);
}

SqliteStatement SqliteConnection::prepareNext(const char*& at, const char* end, QStringView sql, QStringView context)
{
    // The authorizer fills this list during the prepare call below. SQLite can also recompile a
    // statement while it is stepped, which calls the authorizer too, so names left from that are
    // dropped first.
    m_deleting.clear();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, at, int(end - at), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        m_deleting.clear();
        throwSqlite(m_db, rc, QStringLiteral("%1 \"%2\"").arg(context, sql));
    }
    // The tail points just past the statement that was compiled. For "A; B" the first call leaves
    // `at` before " B", and the next call compiles B.
    at = tail ? tail : end;
    if (!m_tracking) {
        return SqliteStatement(m_db, stmt);
    }
    // The exchange hands the names to this statement and leaves the list empty for the next one.
    return SqliteStatement(m_db, stmt, this, std::exchange(m_deleting, {}));
}

void SqliteConnection::execSQL(QStringView sql)
{
    const QByteArray text = sql.toUtf8();
    const char* at = text.constData();
    const char* end = at + text.size();
    while (at < end) {
        SqliteStatement stmt = prepareNext(at, end, sql, u"exec");
        if (!stmt.handle()) {
            continue; // only white space or a comment
        }
        const QString context = QStringLiteral("exec \"%1\"").arg(sql);
        while (stmt.step(context)) {
        }
    }
}

SqliteStatement SqliteConnection::prepare(QStringView sql)
{
    const QByteArray text = sql.toUtf8();
    const char* at = text.constData();
    // `at` is a local here, so only the first statement of `sql` is compiled and what follows it
    // is ignored.
    return prepareNext(at, at + text.size(), sql, u"prepare");
}

qint64 SqliteConnection::queryLong(QStringView sql)
{
    SqliteStatement stmt = prepare(sql);
    // A NULL value also reads as 0, so the result does not tell it from a missing row.
    return stmt.step() ? stmt.getLong(0) : 0;
}

void SqliteConnection::enableChangeTracking()
{
    // prepareNext looks at this flag when it compiles, so a statement prepared earlier carries no
    // delete list and does not report a truncation.
    m_tracking = true;
    sqlite3_update_hook(m_db, &SqliteConnection::onUpdate, this);
    sqlite3_set_authorizer(m_db, &SqliteConnection::authorize, this);
}

QSet<QString> SqliteConnection::takeChangedTables()
{
    // Without this, the next change to the same table would match the remembered name in onUpdate
    // and be missing from the new set.
    m_lastUpdated.clear();
    return std::exchange(m_changed, {});
}

void SqliteConnection::noteChanged(const QStringList& tables)
{
    if (!m_tracking) {
        return;
    }
    for (const QString& table : tables) {
        m_changed.insert(table);
    }
}

void SqliteConnection::onCommit(std::function<void(int frames)> committed)
{
    m_committed = std::move(committed);
    // The function is stored before the hook is registered, so onWal finds it set. An empty
    // function removes the hook.
    sqlite3_wal_hook(m_db, m_committed ? &SqliteConnection::onWal : nullptr, this);
}

int SqliteConnection::onWal(void* self, sqlite3*, const char*, int frames)
{
    static_cast<SqliteConnection*>(self)->m_committed(frames);
    // Another code would make the committing statement report an error although the commit has
    // already happened.
    return SQLITE_OK;
}

void SqliteConnection::onUpdate(void* self, int, const char*, const char* table, long long)
{
    // Called for every row: the name is looked up only when it is not the last one's.
    auto* connection = static_cast<SqliteConnection*>(self);
    if (connection->m_lastUpdated == table) {
        return;
    }
    connection->m_lastUpdated = table;
    const QLatin1StringView name(table);
    if (!connection->m_changed.contains(name)) {
        connection->m_changed.insert(QString(name));
    }
}

int SqliteConnection::authorize(void* self, int action, const char* table, const char*, const char*, const char*)
{
    // A DELETE is noted for the statement being prepared; SQLite may then run a "DELETE FROM t"
    // without WHERE as one truncation, which the update hook does not see.
    if (action == SQLITE_DELETE && table) {
        auto* connection = static_cast<SqliteConnection*>(self);
        const QString name = QString::fromUtf8(table);
        // Schema changes such as DROP INDEX delete from SQLite's own sqlite_master, which is not a
        // table to report. The second test keeps a name from being listed twice.
        if (!name.startsWith(u"sqlite_") && !connection->m_deleting.contains(name)) {
            connection->m_deleting.append(name);
        }
    }
    // The authorizer only observes: this answer permits every action.
    return SQLITE_OK;
}

int SqliteConnection::variableLimit() const
{
    // A negative new value leaves the limit as it is and returns the current one.
    return sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

void SqliteConnection::forEachSliceOf(const QStringList& values, QStringView head,
                                      const std::function<void(SqliteStatement&)>& each)
{
    const qsizetype slice = variableLimit();
    for (qsizetype from = 0; from < values.size(); from += slice) {
        const QStringList part = values.mid(from, slice);
        // `head` must end inside an open parenthesis, as in "... IN (", because the closing one is
        // added here. It must hold no parameters of its own, since binding starts at 1 and a full
        // slice uses up the limit. With a limit of 3, seven values run as slices of 3, 3 and 1.
        SqliteStatement stmt = prepare(head.toString() + placeholders(part.size()) + u')');
        stmt.bindTexts(1, part);
        each(stmt);
    }
}

bool SqliteConnection::inTransaction() const
{
    // SQLite switches autocommit off from BEGIN until COMMIT or ROLLBACK.
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteConnection::releaseMemory()
{
    sqlite3_db_release_memory(m_db);
}

bool SqliteConnection::isReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

} // namespace tanvex::common::database
