/*
 * Binds values to a compiled statement, steps it and reads its columns, throwing when a bind or a
 * step fails. The usual cycle is bind, step until it returns false, then reset before binding
 * again. Bound texts live in buffers owned by the statement, and SQLite holds pointers into them,
 * so their addresses must stay fixed while a run may read them. When a run ends, step tells the
 * connection about deleted rows if the statement was prepared under change tracking.
 */
#include "common/core/cache/database/SqliteStatement.h"

#include "common/core/cache/database/SqliteConnection.h"

#include <sqlite3.h>

#include <QStringEncoder>

#include <utility>

namespace tanvex::common::database {

SqliteStatement::~SqliteStatement()
{
    // A moved-from statement holds null here and has nothing to finalize.
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
    }
}

SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept
    : m_db(std::exchange(o.m_db, nullptr)),
      m_stmt(std::exchange(o.m_stmt, nullptr)),
      m_connection(std::exchange(o.m_connection, nullptr)),
      m_deletesFrom(std::move(o.m_deletesFrom)),
      m_texts(std::move(o.m_texts))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept
{
    if (this != &o) {
        if (m_stmt) {
            // The old statement goes first, while the buffers it points into still exist.
            sqlite3_finalize(m_stmt);
        }
        m_db = std::exchange(o.m_db, nullptr);
        m_stmt = std::exchange(o.m_stmt, nullptr);
        m_connection = std::exchange(o.m_connection, nullptr);
        m_deletesFrom = std::move(o.m_deletesFrom);
        m_texts = std::move(o.m_texts);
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
    // A null QString is bound as empty text too, not as SQL NULL; that takes bindNull. An invalid
    // index must also stop here, before it is used to pick a buffer.
    if (value.isEmpty() || index < 1 || index > sqlite3_bind_parameter_count(m_stmt)) {
        // An index out of range fails here as SQLite reports it.
        check(sqlite3_bind_text(m_stmt, index, "", 0, SQLITE_STATIC), "bind");
        return;
    }
    if (m_texts.empty()) {
        // One buffer per parameter, made once: SQLite keeps pointing into them, so they never move.
        m_texts.resize(std::size_t(sqlite3_bind_parameter_count(m_stmt)));
    }
    // Encoded into the parameter's own buffer, which SQLite reads until the next bind or reset:
    // ASCII, nearly every text here, is narrowed directly and the rest goes through Qt's encoder.
    std::string& buffer = m_texts[std::size_t(index) - 1];
    const qsizetype length = value.size();
    // One UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
    // units, so three times the length is enough. The buffer only grows, so later binds of shorter
    // texts allocate nothing.
    if (buffer.size() < std::size_t(length) * 3) {
        buffer.resize(std::size_t(length) * 3);
    }
    const char16_t* in = reinterpret_cast<const char16_t*>(value.constData());
    char* out = buffer.data();
    qsizetype ascii = 0;
    while (ascii < length && in[ascii] < 0x80) {
        out[ascii] = char(in[ascii]);
        ++ascii;
    }
    const char* end = out + ascii;
    if (ascii < length) {
        // For "abé" the loop has copied two bytes and the encoder adds two for the last letter,
        // giving a length of 4.
        end = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(out + ascii, QStringView(value).sliced(ascii));
    }
    // The length is passed explicitly because the buffer may be longer than the text and hold
    // bytes of an earlier one behind it.
    check(sqlite3_bind_text(m_stmt, index, out, int(end - out), SQLITE_STATIC), "bind");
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
    return step(u"step");
}

bool SqliteStatement::step(QStringView context)
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        // The count belongs to the connection and is replaced by its next INSERT, UPDATE or
        // DELETE, so it is read as soon as this run is done. It includes the rows of a truncation.
        if (m_connection && !m_deletesFrom.isEmpty() && sqlite3_changes64(m_db) > 0) {
            m_connection->noteChanged(m_deletesFrom);
        }
        return false;
    }
    // Ends the failed run, so the statement does not stay active when the exception leaves.
    sqlite3_reset(m_stmt);
    throwSqlite(m_db, rc, context);
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    // The result is ignored because it only repeats a failure of the last step, which step has
    // already thrown.
    sqlite3_reset(m_stmt);
    // A reset alone keeps the bound values. The buffers in m_texts stay allocated for the next
    // run.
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
        // The match is exact, including case, and the first of several equal names wins.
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
    // The byte count is asked for after the text, because fetching the text may convert the value
    // and change its size. SQL NULL gives a null QString, while empty text gives an empty one.
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QByteArrayView SqliteStatement::getUtf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

qint64 SqliteStatement::getLong(int column) const
{
    // SQL NULL reads as 0 here, so callers that must tell them apart ask isNull first.
    return sqlite3_column_int64(m_stmt, column);
}

QString placeholders(qsizetype count)
{
    QString out;
    // Two characters per placeholder is one more than needed: 3 gives "?,?,?", which is five.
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
