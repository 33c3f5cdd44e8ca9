#include "common/core/cache/database/SqliteStatement.h"

#include "common/core/cache/database/SqliteConnection.h"

#include <sqlite3.h>

#include <utility>

namespace tanvex::common::database {

SqliteStatement::~SqliteStatement()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
    }
}

SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept
    : m_db(std::exchange(o.m_db, nullptr)), m_stmt(std::exchange(o.m_stmt, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept
{
    if (this != &o) {
        if (m_stmt) {
            sqlite3_finalize(m_stmt);
        }
        m_db = std::exchange(o.m_db, nullptr);
        m_stmt = std::exchange(o.m_stmt, nullptr);
    }
    return *this;
}

void SqliteStatement::check(int rc, const char* what) const
{
    if (rc != SQLITE_OK) {
        throwSqlite(m_db, rc, QString::fromLatin1(what));
    }
}

void SqliteStatement::bindText(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT), "bind");
}

void SqliteStatement::bindLong(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
}

void SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index), "bind");
}

void SqliteStatement::bindTexts(int first, const QStringList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        bindText(first + int(i), values.at(i));
    }
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    sqlite3_reset(m_stmt);
    throwSqlite(m_db, rc, u"step");
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int SqliteStatement::columnIndex(QStringView name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (QString::fromUtf8(sqlite3_column_name(m_stmt, i)) == name) {
            return i;
        }
    }
    return -1;
}

int SqliteStatement::requireColumn(QStringView name) const
{
    const int i = columnIndex(name);
    if (i >= 0) {
        return i;
    }
    QStringList available;
    for (int c = 0; c < columnCount(); ++c) {
        available.append(columnName(c));
    }
    throw ErrorException(
        Error(ErrorKind::Database, QStringLiteral("Column '%1' does not exist. Available columns: [%2]")
                                       .arg(name, available.join(QStringLiteral(", ")))));
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqliteStatement::getText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

qint64 SqliteStatement::getLong(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString placeholders(qsizetype count)
{
    QString out;
    out.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0) {
            out += u',';
        }
        out += u'?';
    }
    return out;
}

} // namespace tanvex::common::database
