#include "common/core/cache/database/TableInfo.h"

#include "common/core/cache/database/SqliteConnection.h"

#include <QMap>

#include <algorithm>

namespace tanvex::common::database {

QString typeAffinity(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    // The order of the tests matters, as the first match wins: "FLOATING POINT" contains "INT" and
    // so becomes INTEGER, not REAL. "VARCHAR(20)" gives TEXT, and "DECIMAL(10,2)" matches nothing
    // and falls through to NUMERIC.
    if (t.contains(u"INT")) {
        return QStringLiteral("INTEGER");
    }
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT")) {
        return QStringLiteral("TEXT");
    }
    if (t.isEmpty() || t.contains(u"BLOB")) {
        return QStringLiteral("BLOB");
    }
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB")) {
        return QStringLiteral("REAL");
    }
    return QStringLiteral("NUMERIC");
}

QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

bool TableInfo::Column::operator==(const Column& o) const
{
    // BIGINT and INTEGER count as equal here. Defaults are compared as written, so 0 and '0'
    // differ, and a missing default equals only another missing one.
    return name == o.name && typeAffinity(type) == typeAffinity(o.type) && notNull == o.notNull &&
           primaryKeyPosition == o.primaryKeyPosition && defaultValue == o.defaultValue;
}

bool TableInfo::operator==(const TableInfo& o) const
{
    auto byName = [](const QList<Column>& cs) {
        // Keyed by name, the columns compare independently of their position in the table.
        QMap<QString, Column> m;
        for (const Column& c : cs) {
            m.insert(c.name, c);
        }
        return m;
    };
    auto sortedIndices = [](QList<Index> is) {
        std::sort(is.begin(), is.end(), [](const Index& a, const Index& b) { return a.name < b.name; });
        return is;
    };
    // The sizes are compared separately because the map would fold columns of the same name into
    // one. Foreign keys are compared in list order, and so are the columns within an index.
    return name == o.name && columns.size() == o.columns.size() && byName(columns) == byName(o.columns) &&
           foreignKeys == o.foreignKeys && sortedIndices(indices) == sortedIndices(o.indices);
}

TableInfo TableInfo::read(SqliteConnection& connection, const QString& table)
{
    TableInfo info;
    info.name = table;
    const QString quoted = quoteIdentifier(table);
    {
        SqliteStatement stmt = connection.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted));
        const int name = stmt.requireColumn(u"name");
        const int type = stmt.requireColumn(u"type");
        const int notNull = stmt.requireColumn(u"notnull");
        const int dflt = stmt.requireColumn(u"dflt_value");
        const int pk = stmt.requireColumn(u"pk");
        while (stmt.step()) {
            Column c;
            c.name = stmt.getText(name);
            c.type = stmt.getText(type);
            c.notNull = stmt.getBoolean(notNull);
            c.primaryKeyPosition = stmt.getInt(pk);
            // The default arrives as SQL text, so a string default keeps its quotes. SQL NULL
            // means that none was declared, and the optional then stays empty.
            if (!stmt.isNull(dflt)) {
                c.defaultValue = stmt.getText(dflt);
            }
            info.columns.append(c);
        }
    }
    {
        SqliteStatement stmt = connection.prepare(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoted));
        const int id = stmt.requireColumn(u"id");
        const int ref = stmt.requireColumn(u"table");
        const int from = stmt.requireColumn(u"from");
        const int to = stmt.requireColumn(u"to");
        const int onUpdate = stmt.requireColumn(u"on_update");
        const int onDelete = stmt.requireColumn(u"on_delete");
        QMap<qint64, ForeignKey> keys;
        while (stmt.step()) {
            // A key over several columns comes as one row per column with the same id. The first
            // row creates the entry and later ones extend it: (a, b) referencing (x, y) ends as
            // the lists [a, b] and [x, y], matched by position.
            ForeignKey& k = keys[stmt.getLong(id)];
            k.referenceTable = stmt.getText(ref);
            k.onUpdate = stmt.getText(onUpdate);
            k.onDelete = stmt.getText(onDelete);
            k.columnNames.append(stmt.getText(from));
            k.referenceColumnNames.append(stmt.getText(to));
        }
        // The map yields the keys by ascending id, which gives the list the fixed order that
        // equality depends on.
        info.foreignKeys = keys.values();
    }
    {
        // Only indices made with CREATE INDEX count; SQLite's own (primary key, UNIQUE) do not.
        QList<Index> indices;
        {
            SqliteStatement stmt = connection.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoted));
            const int name = stmt.requireColumn(u"name");
            const int unique = stmt.requireColumn(u"unique");
            const int origin = stmt.requireColumn(u"origin");
            while (stmt.step()) {
                if (stmt.getText(origin) == u"c") {
                    indices.append(Index{stmt.getText(name), stmt.getBoolean(unique), {}});
                }
            }
        }
        // The index list has been read to its end and its statement finalized before these queries
        // start.
        for (Index& index : indices) {
            SqliteStatement stmt =
                connection.prepare(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(index.name)));
            const int name = stmt.requireColumn(u"name");
            while (stmt.step()) {
                // Columns are appended in index order, which is significant. An expression has no
                // column name and leaves an empty entry.
                index.columns.append(stmt.getText(name));
            }
        }
        info.indices = indices;
    }
    return info;
}

QString TableInfo::toString() const
{
    QStringList cols;
    for (const Column& c : columns) {
        // The declared type and its affinity are both printed, since two types that look different
        // may still compare equal.
        cols.append(QStringLiteral("Column{name='%1', type='%2', affinity='%3', notNull=%4, primaryKeyPosition=%5, "
                                   "defaultValue=%6}")
                        .arg(c.name, c.type, typeAffinity(c.type), c.notNull ? u"true" : u"false")
                        .arg(c.primaryKeyPosition)
                        .arg(c.defaultValue ? u'\'' + *c.defaultValue + u'\'' : QStringLiteral("undefined")));
    }
    QStringList keys;
    for (const ForeignKey& k : foreignKeys) {
        keys.append(QStringLiteral("ForeignKey{referenceTable='%1', onDelete='%2', onUpdate='%3', columnNames=[%4], "
                                   "referenceColumnNames=[%5]}")
                        .arg(k.referenceTable, k.onDelete, k.onUpdate, k.columnNames.join(u", "),
                             k.referenceColumnNames.join(u", ")));
    }
    QStringList idx;
    for (const Index& i : indices) {
        idx.append(QStringLiteral("Index{name='%1', unique=%2, columns=[%3]}")
                       .arg(i.name, i.unique ? u"true" : u"false", i.columns.join(u", ")));
    }
    return QStringLiteral("TableInfo{name='%1', columns=[%2], foreignKeys=[%3], indices=[%4]}")
        .arg(name, cols.join(u", "), keys.join(u", "), idx.join(u", "));
}

} // namespace tanvex::common::database
