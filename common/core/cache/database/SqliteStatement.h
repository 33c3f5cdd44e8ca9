#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tanvex::common::database {

class SqliteConnection;

// One prepared statement (RAII: finalized when destroyed). Parameters are 1-based, columns
// 0-based, as in SQLite. Every failure throws ErrorException with ErrorKind::Database and the
// extended SQLite result code.
//
// Bound texts are kept as UTF-8 in buffers of the statement until they are bound again or the
// statement is reset, so SQLite reads them in place instead of copying each one.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    // A statement of `connection` that deletes rows of `deletesFrom`: each run that deletes
    // any is reported to the connection's change tracking.
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, SqliteConnection* connection, QStringList deletesFrom)
        : m_db(db), m_stmt(stmt), m_connection(connection), m_deletesFrom(std::move(deletesFrom))
    {
    }
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindText(int index, const QString& value);
    void bindLong(int index, qint64 value);
    void bindBoolean(int index, bool value) { bindLong(index, value ? 1 : 0); }
    void bindNull(int index);
    // Binds `values` to the parameters first, first + 1, ...
    void bindTexts(int first, const QStringList& values);

    // Runs to the next row: true when a row is ready, false when the statement is done.
    bool step();
    // The same, with `context` naming what failed in the error ("step" above).
    bool step(QStringView context);
    // Runs to the end (a statement that returns no rows).
    void run();
    // Back to the start with every parameter unbound, ready to run again.
    void reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int column) const;
    // Position of the result column `name`, or -1.
    [[nodiscard]] int columnIndex(QStringView name) const;
    // Position of the result column `name`; throws the missing-column error when there is none.
    [[nodiscard]] int requireColumn(QStringView name) const;

    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] QString getText(int column) const;
    // The column's text as SQLite holds it (UTF-8), valid until the next step or reset.
    [[nodiscard]] QByteArrayView getUtf8(int column) const;
    [[nodiscard]] qint64 getLong(int column) const;
    // The value narrowed to 32 bits.
    [[nodiscard]] qint32 getInt(int column) const { return static_cast<qint32>(getLong(column)); }
    // True when the stored value is not 0.
    [[nodiscard]] bool getBoolean(int column) const { return getLong(column) != 0; }

    [[nodiscard]] sqlite3_stmt* handle() const { return m_stmt; }

private:
    void check(int rc, const char* what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    SqliteConnection* m_connection = nullptr;
    QStringList m_deletesFrom;
    std::vector<std::string> m_texts; // by parameter index - 1, sized once
};

// "?,?,?" with `count` placeholders; empty for 0.
[[nodiscard]] QString placeholders(qsizetype count);

} // namespace tanvex::common::database
