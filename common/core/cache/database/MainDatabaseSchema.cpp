/*
 * Describes the four data tables column by column and uses that description to check the tables an
 * opened file really has. The statements that create the tables are separate text in the header,
 * so a column change belongs in both places, or a newly made table no longer matches its
 * description. For a version 0 file that already holds objects, migrate() first creates what is
 * missing and then validates, inside one transaction that a mismatch rolls back.
 */
#include "common/core/cache/database/MainDatabaseSchema.h"

#include "common/core/cache/database/SqliteConnection.h"

#include <utility>

namespace tanvex::common::database::MainDatabaseSchema {

namespace {

struct TableDefinition {
    QStringView name;
    // Opens the mismatch message that validateSchema() returns; it plays no part in the
    // comparison.
    QStringView heading;
    // Columns as (name, declared type); `id` is the primary key, every column NOT NULL.
    QList<std::pair<QStringView, QStringView>> columns;
};

const QList<TableDefinition>& tables()
{
    // Built once, on the first call; the views in it stay valid because they point at string
    // literals.
    static const QList<TableDefinition> definitions{
        {u"servers",
         u"servers(com.ondrava.common.multiplatform.features.servers.data.model.ServerEntity).",
         {{u"id", u"TEXT"},
          {u"ip", u"TEXT"},
          {u"city", u"TEXT"},
          {u"country", u"TEXT"},
          {u"country_name", u"TEXT"},
          {u"hoster", u"TEXT"},
          {u"obs_key", u"TEXT"},
          {u"config", u"TEXT"},
          {u"type", u"TEXT"},
          {u"access_tier", u"INTEGER"},
          {u"subtype", u"TEXT"},
          {u"is_personal", u"INTEGER"},
          {u"is_optimal", u"INTEGER"},
          {u"is_running", u"INTEGER"},
          {u"radius", u"INTEGER"}}},
        {u"messages",
         u"messages(com.ondrava.common.multiplatform.features.support.data.model.SupportMessageEntity).",
         {{u"id", u"INTEGER"}, {u"chatId", u"TEXT"}, {u"text", u"TEXT"}, {u"date", u"INTEGER"}, {u"read", u"INTEGER"}}},
        {u"metrics",
         u"metrics(com.ondrava.common.multiplatform.core.tracking.data.model.MetricEvent).",
         {{u"id", u"TEXT"}, {u"app", u"INTEGER"}, {u"table", u"TEXT"}, {u"params", u"TEXT"}}},
        {u"websites",
         u"websites(com.ondrava.common.multiplatform.features.websites.data.model.WebsiteEntity).",
         {{u"id", u"TEXT"}, {u"url", u"TEXT"}, {u"icon_url", u"TEXT"}, {u"title", u"TEXT"}, {u"added_at", u"INTEGER"}}},
    };
    return definitions;
}

TableInfo describe(const TableDefinition& def)
{
    TableInfo info;
    info.name = def.name.toString();
    for (const auto& [name, type] : def.columns) {
        TableInfo::Column c;
        c.name = name.toString();
        c.type = type.toString();
        c.notNull = true;
        // Positions in the key count from 1, and 0 marks a column outside it: in `servers`, `id`
        // gets 1 and `ip` gets 0.
        c.primaryKeyPosition = name == u"id" ? 1 : 0;
        info.columns.append(c);
    }
    return info;
}

} // namespace

const QStringList& trackedTables()
{
    static const QStringList tables{QStringLiteral("servers"), QStringLiteral("messages"), QStringLiteral("metrics"),
                                    QStringLiteral("websites")};
    return tables;
}

void createAllTables(SqliteConnection& connection)
{
    // The order matters at the end: the identity row needs its table. An existing table keeps its
    // old columns because of IF NOT EXISTS, while the row with id 42 is replaced, so a repeat run
    // adds no second one.
    for (QStringView sql :
         {kCreateServers, kCreateMessages, kCreateMetrics, kCreateWebsites, kCreateMasterTable, kInsertIdentity}) {
        connection.execSQL(sql);
    }
}

// Leaves room_master_table and its identity row in place.
void dropAllTables(SqliteConnection& connection)
{
    for (QStringView sql : {u"DROP TABLE IF EXISTS `servers`", u"DROP TABLE IF EXISTS `messages`",
                            u"DROP TABLE IF EXISTS `metrics`", u"DROP TABLE IF EXISTS `websites`"}) {
        connection.execSQL(sql);
    }
}

TableInfo expectedTable(QStringView table)
{
    for (const TableDefinition& def : tables()) {
        if (def.name == table) {
            return describe(def);
        }
    }
    // An unknown name, room_master_table included, yields an empty description instead of an
    // error.
    return {};
}

std::optional<QString> validateSchema(SqliteConnection& connection)
{
    for (const TableDefinition& def : tables()) {
        const TableInfo expected = describe(def);
        const TableInfo found = TableInfo::read(connection, expected.name);
        if (!(expected == found)) {
            return def.heading.toString() + QStringLiteral("\n Expected:\n") + expected.toString() +
                   QStringLiteral("\n Found:\n") + found.toString();
        }
    }
    return std::nullopt;
}

} // namespace tanvex::common::database::MainDatabaseSchema
