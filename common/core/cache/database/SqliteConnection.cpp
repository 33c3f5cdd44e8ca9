#include "common/core/cache/database/SqliteConnection.h"

#include <sqlite3.h>

namespace tanvex::common::database {

Error sqliteError(sqlite3* db, int rc, QStringView context)
{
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
    // One thread at a time uses a connection, so SQLite's per-connection mutex is not needed.
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        Error error = sqliteError(db, rc, QStringLiteral("open %1").arg(path));
        sqlite3_close_v2(db);
        throw ErrorException(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, path));
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

void SqliteConnection::execSQL(QStringView sql)
{
    const QByteArray text = sql.toUtf8();
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        throwSqlite(m_db, rc, QStringLiteral("exec \"%1\"").arg(sql));
    }
}

SqliteStatement SqliteConnection::prepare(QStringView sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throwSqlite(m_db, rc, QStringLiteral("prepare \"%1\"").arg(sql));
    }
    return SqliteStatement(m_db, stmt);
}

qint64 SqliteConnection::queryLong(QStringView sql)
{
    SqliteStatement stmt = prepare(sql);
    return stmt.step() ? stmt.getLong(0) : 0;
}

void SqliteConnection::enableChangeTracking()
{
    sqlite3_update_hook(m_db, &SqliteConnection::onUpdate, this);
    sqlite3_set_authorizer(m_db, &SqliteConnection::authorize, this);
}

QSet<QString> SqliteConnection::takeChangedTables()
{
    return std::exchange(m_changed, {});
}

void SqliteConnection::onUpdate(void* self, int, const char*, const char* table, long long)
{
    auto* connection = static_cast<SqliteConnection*>(self);
    const QLatin1StringView name(table);
    if (!connection->m_changed.contains(name)) {
        connection->m_changed.insert(QString(name));
    }
}

int SqliteConnection::authorize(void*, int action, const char*, const char*, const char*, const char*)
{
    // SQLITE_IGNORE on a DELETE keeps the statement but turns off the truncate optimisation,
    // so the update hook sees every deleted row.
    return action == SQLITE_DELETE ? SQLITE_IGNORE : SQLITE_OK;
}

int SqliteConnection::variableLimit() const
{
    return sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

void SqliteConnection::forEachSliceOf(const QStringList& values, QStringView head,
                                      const std::function<void(SqliteStatement&)>& each)
{
    const qsizetype slice = variableLimit();
    for (qsizetype from = 0; from < values.size(); from += slice) {
        const QStringList part = values.mid(from, slice);
        SqliteStatement stmt = prepare(head.toString() + placeholders(part.size()) + u')');
        stmt.bindTexts(1, part);
        each(stmt);
    }
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

} // namespace tanvex::common::database
