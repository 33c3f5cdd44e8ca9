#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::common::database {

class SqliteConnection;

// The description of one table as the schema check compares it: its columns (by name, with
// type affinity, NOT NULL, position in the primary key and default), its foreign keys and its
// explicitly created indices.
struct TableInfo {
    struct Column {
        QString name;
        QString type; // declared type; compared by affinity
        bool notNull = false;
        int primaryKeyPosition = 0; // 1-based position in the primary key, 0 when not part of it
        std::optional<QString> defaultValue;

        bool operator==(const Column& o) const;
    };
    struct ForeignKey {
        QString referenceTable;
        QString onDelete;
        QString onUpdate;
        QStringList columnNames;
        QStringList referenceColumnNames;

        bool operator==(const ForeignKey&) const = default;
    };
    struct Index {
        QString name;
        bool unique = false;
        QStringList columns;

        bool operator==(const Index&) const = default;
    };

    QString name;
    QList<Column> columns; // compared regardless of order
    QList<ForeignKey> foreignKeys;
    QList<Index> indices;

    // What the file reports for `table` (no columns when the table does not exist).
    [[nodiscard]] static TableInfo read(SqliteConnection& connection, const QString& table);

    bool operator==(const TableInfo& o) const;
    [[nodiscard]] QString toString() const;
};

// SQLite's affinity rule for a declared column type: "INTEGER", "TEXT", "BLOB", "REAL" or
// "NUMERIC".
[[nodiscard]] QString typeAffinity(const QString& declaredType);

// Quotes an identifier for SQL: wrapped in double quotes, embedded double quotes doubled.
[[nodiscard]] QString quoteIdentifier(const QString& name);

} // namespace tanvex::common::database
