#pragma once

#include "common/core/cache/database/SqliteStatement.h"
#include "common/core/result/Error.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

struct sqlite3;

namespace tanvex::common::database {

// An SQLite error as an Error of kind Database with the extended result code. `context` names
// what was being done ("prepare", "step", "open ..."); SQLite's own message follows it.
[[nodiscard]] Error sqliteError(sqlite3* db, int rc, QStringView context);
[[noreturn]] void throwSqlite(sqlite3* db, int rc, QStringView context);

// True for the failure of a UNIQUE or PRIMARY KEY constraint (the insert of an insert-or-update
// then becomes an update): extended code 2067 or 1555, or a message that says "unique".
[[nodiscard]] bool isUniqueViolation(const Error& error);

// One SQLite connection (RAII: closed when destroyed). A connection is used by one thread at a
// time; the database hands connections to its background work one operation at a time.
// Failures throw ErrorException (ErrorKind::Database).
class SqliteConnection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens (ReadWrite: or creates) the file. Extended result codes are on.
    [[nodiscard]] static std::unique_ptr<SqliteConnection> open(const QString& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one or more statements that take no parameters, to the end.
    void execSQL(QStringView sql);
    [[nodiscard]] SqliteStatement prepare(QStringView sql);
    // The single value of a one-row, one-column query (0 when no row comes back).
    [[nodiscard]] qint64 queryLong(QStringView sql);

    // Records the names of the tables whose rows change from now on (inserted, updated or
    // deleted), also for "DELETE FROM t" without WHERE, which SQLite runs as one truncation
    // that reports no rows: a statement that deletes from a table records it when a run of it
    // deleted any row.
    void enableChangeTracking();
    // The tables changed since the last call (or since tracking began), and forgets them.
    [[nodiscard]] QSet<QString> takeChangedTables();
    // Records `tables` as changed (while tracking).
    void noteChanged(const QStringList& tables);

    // Calls `committed` with the number of frames in the write-ahead log after each commit,
    // in place of SQLite's own checkpoint inside the commit that fills the log (the caller
    // checkpoints on a connection of its own). Called on the thread that commits.
    void onCommit(std::function<void(int frames)> committed);

    // The most bound parameters one statement may take.
    [[nodiscard]] int variableLimit() const;
    // Prepares `head` + "?,…,?)" for each slice of `values` that fits the parameter limit, binds
    // the slice from parameter 1 and hands the statement to `each` (nothing for no values).
    void forEachSliceOf(const QStringList& values, QStringView head, const std::function<void(SqliteStatement&)>& each);
    [[nodiscard]] bool inTransaction() const;
    // Gives back the page cache's memory that no running statement uses (the cache fills again
    // as later statements read).
    void releaseMemory();
    // Whether the file was opened for reading only (opened for writing, SQLite reads a file it
    // cannot write).
    [[nodiscard]] bool isReadOnly() const;
    [[nodiscard]] sqlite3* handle() const { return m_db; }
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    SqliteConnection(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}
    static void onUpdate(void* self, int op, const char* database, const char* table, long long rowid);
    static int authorize(void* self, int action, const char* a, const char* b, const char* c, const char* d);
    static int onWal(void* self, sqlite3* db, const char* database, int frames);
    [[nodiscard]] SqliteStatement prepareNext(const char*& at, const char* end, QStringView sql, QStringView context);

    sqlite3* m_db;
    QString m_path;
    bool m_tracking = false;
    QSet<QString> m_changed;
    // The table the update hook last recorded, as SQLite passed it (a row at a time).
    QByteArray m_lastUpdated;
    // The tables the statement being prepared deletes from.
    QStringList m_deleting;
    std::function<void(int)> m_committed;
};

} // namespace tanvex::common::database
