#pragma once

#include "common/core/cache/database/TableInfo.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tanvex::common::database {

class SqliteConnection;

// The format of drevo.db: version, identity and the statements that make its tables, with the
// hooks the open procedure runs on the connection that opens the file.
namespace MainDatabaseSchema {

inline constexpr int kVersion = 3;
inline constexpr QStringView kIdentityHash = u"d18569cbd8598a1a78b9012eef84fbce";
// Accepted when a file is opened, never written.
inline constexpr QStringView kLegacyIdentityHash = u"7e0d2b92bfbc784b4552a9614bbbfaec";

inline constexpr QStringView kCreateServers =
    u"CREATE TABLE IF NOT EXISTS `servers` (`id` TEXT NOT NULL, `ip` TEXT NOT NULL, `city` TEXT NOT NULL, "
    u"`country` TEXT NOT NULL, `country_name` TEXT NOT NULL, `hoster` TEXT NOT NULL, `obs_key` TEXT NOT NULL, "
    u"`config` TEXT NOT NULL, `type` TEXT NOT NULL, `access_tier` INTEGER NOT NULL, `subtype` TEXT NOT NULL, "
    u"`is_personal` INTEGER NOT NULL, `is_optimal` INTEGER NOT NULL, `is_running` INTEGER NOT NULL, "
    u"`radius` INTEGER NOT NULL, PRIMARY KEY(`id`))";
inline constexpr QStringView kCreateMessages =
    u"CREATE TABLE IF NOT EXISTS `messages` (`id` INTEGER NOT NULL, `chatId` TEXT NOT NULL, `text` TEXT NOT NULL, "
    u"`date` INTEGER NOT NULL, `read` INTEGER NOT NULL, PRIMARY KEY(`id`))";
inline constexpr QStringView kCreateMetrics =
    u"CREATE TABLE IF NOT EXISTS `metrics` (`id` TEXT NOT NULL, `app` INTEGER NOT NULL, `table` TEXT NOT NULL, "
    u"`params` TEXT NOT NULL, PRIMARY KEY(`id`))";
inline constexpr QStringView kCreateWebsites =
    u"CREATE TABLE IF NOT EXISTS `websites` (`id` TEXT NOT NULL, `url` TEXT NOT NULL, `icon_url` TEXT NOT NULL, "
    u"`title` TEXT NOT NULL, `added_at` INTEGER NOT NULL, PRIMARY KEY(`id`))";
inline constexpr QStringView kCreateMasterTable =
    u"CREATE TABLE IF NOT EXISTS room_master_table (id INTEGER PRIMARY KEY,identity_hash TEXT)";
inline constexpr QStringView kInsertIdentity =
    u"INSERT OR REPLACE INTO room_master_table (id,identity_hash) VALUES(42, 'd18569cbd8598a1a78b9012eef84fbce')";

// The tables whose changes wake observed queries, in this order.
[[nodiscard]] const QStringList& trackedTables();

// The four CREATE statements in table order, then the identity table and its row.
void createAllTables(SqliteConnection& connection);
void dropAllTables(SqliteConnection& connection);

// None when the four tables match their expected descriptions; otherwise the message for the
// first table that does not.
[[nodiscard]] std::optional<QString> validateSchema(SqliteConnection& connection);

// The expected description of one of the four tables.
[[nodiscard]] TableInfo expectedTable(QStringView table);

} // namespace MainDatabaseSchema

} // namespace tanvex::common::database
