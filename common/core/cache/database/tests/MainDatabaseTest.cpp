/*
 * Drives MainDatabase, WalCheckpointer and the SQLite wrappers against real files in a temporary
 * folder, and checks the outcome through a separate raw connection or through the file's bytes,
 * size and permission bits. Most tests go one way: raw() and makeFile() prepare a file inside a
 * block that closes the connection, an operation on db then forces the opening, and a fresh raw
 * connection reads what it left. Creating a MainDatabase opens nothing, so the file must be
 * prepared before the first operation. Parameterised suites run one body over read-only files,
 * other schema versions and files that are not ours. Tests with several threads order them by
 * promises and by processUntil.
 */
#include "common/core/cache/database/MainDatabaseSchema.h"
#include "common/core/cache/database/WalCheckpointer.h"
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/utils/AppPaths.h"
#include "common/core/utils/files/tests/AsOrdinaryUser.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <atomic>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tanvex::common::database {
namespace {

using coroutines::Task;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using utils::testing::AsOrdinaryUser;

// Runs a statement on the connection and returns the rows as text, columns joined by "|".
QStringList rows(SqliteConnection& c, const QString& sql)
{
    // The rows come in the order the query gives them, so a caller that compares several rows
    // needs an ORDER BY. A query without rows gives an empty list, which ElementsAre() matches.
    SqliteStatement stmt = c.prepare(sql);
    QStringList out;
    while (stmt.step()) {
        QStringList cols;
        for (int i = 0; i < stmt.columnCount(); ++i) {
            cols.append(stmt.getText(i));
        }
        out.append(cols.join(u'|'));
    }
    return out;
}

// The text SQLite keeps for a table made by a CREATE ... IF NOT EXISTS statement.
QString stored(QStringView create)
{
    // SQLite drops IF NOT EXISTS from the text it keeps in sqlite_master and leaves the rest as
    // written, so only the beginning has to be changed before the two can be compared.
    return create.toString().replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE "));
}

// A file at `version` with the four tables, one row in each, and `extra` objects of its own.
void makeFile(SqliteConnection& c, int version, const QString& hash = MainDatabaseSchema::kIdentityHash.toString())
{
    // The tables come first: the UPDATE below relies on row 42 being there already, since an
    // UPDATE that finds no row changes nothing and reports no error.
    MainDatabaseSchema::createAllTables(c);
    c.execSQL(QStringLiteral("UPDATE room_master_table SET identity_hash = '%1' WHERE id = 42").arg(hash));
    c.execSQL(u"INSERT INTO servers VALUES ('s1','1.1.1.1','c','DE','Germany','h','k','cfg','ikev2',0,'',0,1,1,0)");
    c.execSQL(u"INSERT INTO messages VALUES (1,'chat','hello',10,0)");
    c.execSQL(u"INSERT INTO metrics VALUES ('m1',830,'ApiEvents','{}')");
    c.execSQL(u"INSERT INTO websites VALUES ('w1','https://a','https://a/i','A',5)");
    c.execSQL(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The smallest operation that makes the database open, and with it check, create or rebuild the
// file. The pointer is taken by value, so the coroutine's frame keeps the database alive until the
// read has ended.
Task<void> noRead(std::shared_ptr<MainDatabase> db)
{
    co_await db->read([](SqliteConnection&) {});
}

class MainDatabaseTest : public testing::TempDatabase {};

TEST_F(MainDatabaseTest, NewFileGetsExactlyTheSchemaTheIdentityWalAndVersion3)
{
    EXPECT_FALSE(QFileInfo::exists(path())); // creating the object opens nothing
    await(noRead(db));

    auto c = raw();
    // Ordered by rowid, the list shows the order in which the tables were created as well as their
    // exact text, so moving one in the schema fails here too.
    EXPECT_THAT(rows(*c,
                     QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid")),
                ElementsAre(QStringLiteral("table|servers|") + stored(MainDatabaseSchema::kCreateServers),
                            QStringLiteral("table|messages|") + stored(MainDatabaseSchema::kCreateMessages),
                            QStringLiteral("table|metrics|") + stored(MainDatabaseSchema::kCreateMetrics),
                            QStringLiteral("table|websites|") + stored(MainDatabaseSchema::kCreateWebsites),
                            QStringLiteral("table|room_master_table|CREATE TABLE room_master_table "
                                           "(id INTEGER PRIMARY KEY,identity_hash TEXT)")));
    // Only SQLite's own primary-key indices besides the tables: no views, triggers or indices.
    EXPECT_THAT(rows(*c, QStringLiteral("SELECT name FROM sqlite_master WHERE type != 'table' AND name NOT LIKE "
                                        "'sqlite_autoindex_%'")),
                ElementsAre());
    // The hash is spelled out instead of taken from MainDatabaseSchema, so a changed constant
    // fails here rather than agreeing with itself.
    EXPECT_THAT(rows(*c, QStringLiteral("SELECT id, identity_hash FROM room_master_table")),
                ElementsAre(QStringLiteral("42|d18569cbd8598a1a78b9012eef84fbce")));
    EXPECT_EQ(c->queryLong(u"PRAGMA user_version"), 3);
    // WAL mode is recorded in the file, which is why a connection that never asked for it reports
    // it.
    EXPECT_THAT(rows(*c, QStringLiteral("PRAGMA journal_mode")), ElementsAre(QStringLiteral("wal")));
    EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral(".lck")));
}

// The permission bits of a file or folder.
mode_t modeOf(const QString& path)
{
    // A failed stat only records a failure and goes on; the zeroed struct then gives mode 0
    // instead of garbage. The mask drops the file type and keeps the permission bits: 0100600
    // becomes 0600.
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

TEST_F(MainDatabaseTest, TheFileAndItsJournalsAreReadableByTheOwnerOnlyInAPrivateFolder)
{
    const QString folder = m_dir.filePath(QStringLiteral("data"));
    const QString file = folder + QStringLiteral("/drevo.db");
    auto own = MainDatabase::create(file);
    await(
        own->write([](SqliteConnection& c) { c.execSQL(u"INSERT INTO metrics VALUES ('m1',830,'ApiEvents','{}')"); }));
    EXPECT_EQ(modeOf(folder), 0700U);
    // The database object is still alive here. SQLite deletes the -wal and -shm files when the
    // last connection closes, so their modes can be read only before that.
    for (const QString& path :
         {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral(".lck")}) {
        EXPECT_EQ(modeOf(path), 0600U) << path.toStdString();
    }
}

TEST_F(MainDatabaseTest, AFileOthersCouldReadIsTightenedWhenOpened)
{
    {
        auto c = raw();
        makeFile(*c, 3);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    // Opening for writing creates the lock file if there is none, so that the chmod below has
    // something to act on. Both modes are set by chmod because the mode of a new file depends on
    // the process's umask.
    ASSERT_TRUE(QFile(path() + QStringLiteral(".lck")).open(QIODevice::WriteOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(path() + QStringLiteral(".lck")).constData(), 0644), 0);
    await(noRead(db));
    EXPECT_EQ(modeOf(path()), 0600U);
    EXPECT_EQ(modeOf(path() + QStringLiteral(".lck")), 0600U);
}

// The file its owner made read-only: the database, or its lock file ("drevo.db.lck").
struct ReadOnlyFile {
    // Becomes the last part of the test's name, so it may hold only what GoogleTest allows there:
    // letters, digits and underscores.
    const char* name;
    // Added to path(): an empty suffix picks the database itself, ".lck" the lock file beside it.
    const char* suffix;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failure would show the struct's raw bytes.
void PrintTo(const ReadOnlyFile& f, std::ostream* os)
{
    *os << f.name;
}

class ReadOnlyFileTest : public MainDatabaseTest, public ::testing::WithParamInterface<ReadOnlyFile> {};

// The file is read as it is, and a change says why it fails.
TEST_P(ReadOnlyFileTest, TheDatabaseIsReadAndAChangeFailsSayingItIsReadOnly)
{
    {
        auto c = raw();
        makeFile(*c, 3);
        // Switching to WAL writes to the file, so it has to happen while the file is still
        // writable.
        c->execSQL(u"PRAGMA journal_mode = WAL");
    }
    const QString readOnlyFile = path() + QLatin1String(GetParam().suffix);
    // ReadWrite creates a missing lock file but leaves the content of an existing database alone.
    // WriteOnly by itself would truncate the database.
    ASSERT_TRUE(QFile(readOnlyFile).open(QIODevice::ReadWrite));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnlyFile).constData(), 0400), 0);
    const QByteArray before = fileBytes();
    {
        // Permission bits do not stop root, for whom the write below would succeed on a 0400 file.
        // The guard is declared before the database, so the database is destroyed first, while the
        // guard still holds.
        const AsOrdinaryUser ordinary(m_dir.path());
        auto readOnly = MainDatabase::create(path());
        QStringList found;
        await(readOnly->read(
            [&found](SqliteConnection& c) { found = rows(c, QStringLiteral("SELECT id FROM metrics")); }));
        EXPECT_THAT(found, ElementsAre(QStringLiteral("m1")));
        const Error error = failureOf(readOnly->write(
            [](SqliteConnection& c) { c.execSQL(u"INSERT INTO metrics VALUES ('m2',830,'ApiEvents','{}')"); }));
        EXPECT_EQ(error.kind, ErrorKind::Database);
        EXPECT_THAT(error.message.toStdString(), HasSubstr("readonly database"));
    }
    EXPECT_EQ(fileBytes(), before);
    // Opening tightens 0644 to 0600, but it must not widen the owner's 0400 to the same value.
    EXPECT_EQ(modeOf(readOnlyFile), 0400U) << "still read-only";
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyFileTest,
                         ::testing::Values(ReadOnlyFile{"TheFile", ""}, ReadOnlyFile{"TheLockFile", ".lck"}),
                         [](const ::testing::TestParamInfo<ReadOnlyFile>& info) {
                             return std::string(info.param.name);
                         });

class OtherVersionTest : public MainDatabaseTest, public ::testing::WithParamInterface<int> {};

TEST_P(OtherVersionTest, FileIsEmptiedAndRebuiltWithoutItsOwnTablesAndViews)
{
    {
        auto c = raw();
        makeFile(*c, GetParam());
        // The name is odd"name, with a quote inside. Dropping it works only if the rebuild doubles
        // the quote again when it puts the name into its own statement.
        c->execSQL(u"CREATE TABLE \"odd\"\"name\" (x INTEGER)");
        c->execSQL(u"INSERT INTO \"odd\"\"name\" VALUES (1)");
        c->execSQL(u"CREATE VIEW server_ids AS SELECT id FROM servers");
        // Of the three extra objects this is the one that stays: the list below still holds it,
        // while the odd table and the view are gone.
        c->execSQL(u"CREATE TABLE android_metadata (locale TEXT)");
    }
    await(noRead(db));

    auto c = raw();
    EXPECT_EQ(c->queryLong(u"PRAGMA user_version"), 3);
    EXPECT_THAT(rows(*c,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name")),
                ElementsAre(QStringLiteral("android_metadata"), QStringLiteral("messages"), QStringLiteral("metrics"),
                            QStringLiteral("room_master_table"), QStringLiteral("servers"),
                            QStringLiteral("websites")));
    // makeFile put a row into each of the four data tables, so a count of 0 shows that the old
    // content did not survive the rebuild.
    for (const QString& table : MainDatabaseSchema::trackedTables()) {
        EXPECT_EQ(c->queryLong(QStringLiteral("SELECT count(*) FROM %1").arg(table)), 0) << table.toStdString();
    }
    EXPECT_THAT(rows(*c, QStringLiteral("SELECT identity_hash FROM room_master_table WHERE id = 42")),
                ElementsAre(MainDatabaseSchema::kIdentityHash.toString()));
}

// Values on both sides of the current version 3: a file from a newer version, 4, is emptied just
// like the older ones.
INSTANTIATE_TEST_SUITE_P(OlderAndNewer, OtherVersionTest, ::testing::Values(1, 2, 4));

struct ForeignFile {
    const char* name;
    // Gets both the path and an open connection, so an entry can spoil the file through SQL or
    // overwrite its bytes directly. The caller closes the connection before it looks at the file.
    std::function<void(const QString& path, SqliteConnection* c)> make;
    // Matched as a part of the error's message, so it needs to hold only what tells this case from
    // the others.
    const char* message;
};

void PrintTo(const ForeignFile& f, std::ostream* os)
{
    *os << f.name;
}

class ForeignFileTest : public MainDatabaseTest, public ::testing::WithParamInterface<ForeignFile> {};

// Every way into the database goes through one of these.
std::vector<std::pair<const char*, std::function<Task<void>(std::shared_ptr<MainDatabase>)>>> operations()
{
    // Each entry takes the database as an argument, so one list serves several fixtures. An
    // observed query goes on for as long as it is collected, hence first(), which ends after one
    // value or passes on the failure.
    return {
        {"read", [](std::shared_ptr<MainDatabase> db) { return noRead(db); }},
        {"write",
         [](std::shared_ptr<MainDatabase> db) -> Task<void> {
             // If the opening let a foreign file through, this would change it, and the comparison
             // of bytes in the tests would show it.
             co_await db->write([](SqliteConnection& c) { c.execSQL(u"DELETE FROM servers"); });
         }},
        {"transaction",
         [](std::shared_ptr<MainDatabase> db) -> Task<void> {
             // The empty body cannot fail, so an error has to come from opening the database or
             // starting the transaction.
             co_await db->withTransaction([]() -> Task<void> { co_return; });
         }},
        {"observe",
         [](std::shared_ptr<MainDatabase> db) -> Task<void> {
             (void)co_await coroutines::first(db->observe<qint64>({QStringLiteral("servers")}, [](SqliteConnection& c) {
                 return c.queryLong(u"SELECT count(*) FROM servers");
             }));
         }},
    };
}

TEST_P(ForeignFileTest, FailsEveryOperationAndStaysByteForByteUntouched)
{
    {
        auto c = raw();
        GetParam().make(path(), c.get());
    }
    const QByteArray before = fileBytes();
    // Without this, two empty results would compare equal at the end and prove nothing.
    ASSERT_FALSE(before.isEmpty());

    // The operations share one db, so a failed first opening must not leave it half open: the
    // second, third and fourth have to fail with the same message.
    for (const auto& [name, op] : operations()) {
        const Error error = failureOf(op(db));
        EXPECT_EQ(error.kind, ErrorKind::Database) << name;
        EXPECT_THAT(error.message.toStdString(), HasSubstr(GetParam().message)) << name;
    }
    EXPECT_EQ(fileBytes(), before);
}

// The program's database keeps such a file aside whole and goes on with a new one.
TEST_P(ForeignFileTest, PutAsideIsKeptWholeBesideANewDatabase)
{
    {
        auto c = raw();
        GetParam().make(path(), c.get());
    }
    const QByteArray before = fileBytes();
    const auto programs = MainDatabase::create(path(), MainDatabase::DamagedFile::PutAside);

    const qint64 servers =
        await(programs->read([](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM servers"); }));
    EXPECT_EQ(servers, 0);
    const QStringList aside = QFileInfo(path()).dir().entryList({QStringLiteral("drevo.db.damaged-*")}, QDir::Files);
    // Exactly one file is set aside for one opening; the folder's content is printed if there are
    // none or several.
    ASSERT_EQ(aside.size(), 1) << QFileInfo(path()).dir().entryList().join(u' ').toStdString();
    QFile kept(QFileInfo(path()).dir().filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_EQ(raw()->queryLong(u"PRAGMA user_version"), MainDatabaseSchema::kVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    ::testing::Values(
        ForeignFile{"ForeignHash",
                    [](const QString&, SqliteConnection* c) { makeFile(*c, 3, QStringLiteral("0badc0de")); },
                    "expected identity hash d18569cbd8598a1a78b9012eef84fbce, found '0badc0de'"},
        ForeignFile{"NoIdentityTable",
                    [](const QString&, SqliteConnection* c) {
                        makeFile(*c, 3);
                        c->execSQL(u"DROP TABLE room_master_table");
                    },
                    "found ''"},
        ForeignFile{
            "InvalidVersion0Schema",
            [](const QString&, SqliteConnection* c) {
                // user_version is never set here and so stays 0, which leads to the check of the
                // table's shape. The table has two columns, while the expected one takes fifteen
                // values in makeFile.
                c->execSQL(u"CREATE TABLE `servers` (`id` TEXT NOT NULL, `ip` TEXT, PRIMARY KEY(`id`))");
                c->execSQL(u"INSERT INTO servers VALUES ('s1', NULL)");
            },
            "Pre-packaged database has an invalid schema: "
            "servers(com.ondrava.common.multiplatform.features.servers.data.model.ServerEntity).\n Expected:\n"},
        ForeignFile{"NotADatabase",
                    [](const QString& path, SqliteConnection*) {
                        // Written past SQLite, because a connection cannot produce a file without
                        // SQLite's header. The content must not be empty either: SQLite takes a
                        // file of zero length for a new, empty database.
                        QFile f(path);
                        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                        f.write(QByteArray(4096, 'x'));
                    },
                    "file is not a database"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder in the file's place is no database either: every operation fails saying so, and the
// folder stays as it is; the program's database keeps it aside whole and goes on with a new one.
TEST_F(MainDatabaseTest, AFolderInItsPlaceFailsEveryOperationAndIsPutAsideWholeBesideANewDatabase)
{
    // Makes path() itself a folder. The one inside it serves as a mark: it shows later that the
    // content moved along with its parent.
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral("/inside")));
    for (const auto& [name, op] : operations()) {
        const Error error = failureOf(op(db));
        EXPECT_EQ(error.kind, ErrorKind::Database) << name;
        EXPECT_THAT(error.message.toStdString(), HasSubstr(path().toStdString() + " is not a file")) << name;
    }
    EXPECT_TRUE(QFileInfo(path() + QStringLiteral("/inside")).isDir()) << "the folder was touched";

    const auto programs = MainDatabase::create(path(), MainDatabase::DamagedFile::PutAside);
    const qint64 servers =
        await(programs->read([](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM servers"); }));
    EXPECT_EQ(servers, 0);
    const QDir folder = QFileInfo(path()).dir();
    // AllEntries, because what was set aside is a folder here and QDir::Files would not list it.
    const QStringList aside = folder.entryList({QStringLiteral("drevo.db.damaged-*")}, QDir::AllEntries);
    ASSERT_EQ(aside.size(), 1) << folder.entryList().join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo(folder.filePath(aside.front() + QStringLiteral("/inside"))).isDir()) << "kept as it was";
    ASSERT_TRUE(QFileInfo(path()).isFile());
    EXPECT_EQ(raw()->queryLong(u"PRAGMA user_version"), MainDatabaseSchema::kVersion);
}

// A file that is only busy (another connection holds it) is ours: it stays where it is.
TEST_F(MainDatabaseTest, PutAsideLeavesABusyFileWhereItIs)
{
    {
        auto c = raw();
        makeFile(*c, 3);
    }
    auto holder = raw();
    // Outside WAL mode an exclusive transaction shuts out readers as well as writers, so even the
    // empty read meets the lock.
    holder->execSQL(u"BEGIN EXCLUSIVE TRANSACTION");
    const auto programs = MainDatabase::create(path(), MainDatabase::DamagedFile::PutAside);
    const Error error = failureOf(noRead(programs));
    // An extended result code keeps the primary one in its low byte, so the mask accepts each kind
    // of busy: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    EXPECT_EQ(error.code & 0xff, SQLITE_BUSY) << error.message.toStdString();
    holder->execSQL(u"ROLLBACK TRANSACTION");
    EXPECT_EQ(QFileInfo(path()).dir().entryList({QStringLiteral("drevo.db.damaged-*")}, QDir::AllEntries),
              QStringList{});
    // The same object is used again, so a busy opening must be tried anew and not remembered as a
    // failure. The one row from makeFile shows that this is still the first file.
    const qint64 servers =
        await(programs->read([](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM servers"); }));
    EXPECT_EQ(servers, 1);
}

TEST_F(MainDatabaseTest, LegacyIdentityHashIsAcceptedAndKept)
{
    {
        auto c = raw();
        makeFile(*c, 3, MainDatabaseSchema::kLegacyIdentityHash.toString());
    }
    const qint64 count =
        await(db->read([](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM servers"); }));
    EXPECT_EQ(count, 1);
    auto c = raw();
    EXPECT_THAT(rows(*c, QStringLiteral("SELECT identity_hash FROM room_master_table WHERE id = 42")),
                ElementsAre(MainDatabaseSchema::kLegacyIdentityHash.toString()));
}

TEST_F(MainDatabaseTest, Version0FileWithOnlyAndroidMetadataCountsAsEmpty)
{
    // The temporary connection closes at the end of this statement, before db opens the file. The
    // version is not set and so is 0.
    raw()->execSQL(u"CREATE TABLE android_metadata (locale TEXT)");
    await(noRead(db));
    EXPECT_EQ(raw()->queryLong(u"PRAGMA user_version"), 3);
}

TEST_F(MainDatabaseTest, Version0FileWithTheExpectedServersTableKeepsItsRows)
{
    {
        auto c = raw();
        // Only this table is made and no version is set, so the file passes by the shape of
        // servers alone. The row must still be there once the version has been raised to 3.
        c->execSQL(MainDatabaseSchema::kCreateServers);
        c->execSQL(
            u"INSERT INTO servers VALUES ('s1','1.1.1.1','c','DE','Germany','h','k','cfg','ikev2',0,'',0,1,1,0)");
    }
    const qint64 count =
        await(db->read([](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM servers"); }));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(raw()->queryLong(u"PRAGMA user_version"), 3);
}

TEST_F(MainDatabaseTest, FailedWriteInsideATransactionRollsBackTheWholeTransaction)
{
    auto insert = [this](QString id) {
        // The id is copied into the inner lambda because the write may run after this call has
        // returned, when the parameter is gone.
        return db->write([id](SqliteConnection& c) {
            SqliteStatement s = c.prepare(u"INSERT INTO messages VALUES (?, 'c', 't', 1, 0)");
            s.bindText(1, id);
            s.run();
        });
    };
    const Error error = failureOf(db->withTransaction([&]() -> Task<void> {
        co_await insert(QStringLiteral("1"));
        co_await insert(QStringLiteral("1")); // same primary key
    }));
    // The extended code is checked, not just the constraint error: 19 + 6 * 256 = 1555.
    EXPECT_EQ(error.code, 1555); // SQLITE_CONSTRAINT_PRIMARYKEY
    EXPECT_EQ(raw()->queryLong(u"SELECT count(*) FROM messages"), 0);

    // A failure the body handles rolls back only that write (a savepoint), the rest commits.
    run([&]() -> Task<void> {
        co_await db->withTransaction([&]() -> Task<void> {
            co_await insert(QStringLiteral("1"));
            bool failed = false;
            // Caught inside the body, the exception never reaches withTransaction, which therefore
            // goes on to commit rows 1 and 2.
            try {
                co_await insert(QStringLiteral("1"));
            } catch (const ErrorException&) {
                failed = true;
            }
            EXPECT_TRUE(failed);
            co_await insert(QStringLiteral("2"));
        });
    });
    EXPECT_EQ(raw()->queryLong(u"SELECT count(*) FROM messages"), 2);
}

TEST_F(MainDatabaseTest, ObservedQueryRunsAgainAfterEachCommittedChangeOfItsTables)
{
    std::vector<qint64> seen;
    scope->launch([&]() -> Task<void> {
        co_await db
            ->observe<qint64>({QStringLiteral("messages")},
                              [](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM messages"); })
            .collect([&](qint64 n) { seen.push_back(n); });
    });
    // The first value has to arrive before anything is written; otherwise the insert could already
    // be counted in it and the expected 0 would be missing.
    processUntil([&] { return seen.size() == 1; });

    auto exec = [this](QString sql) { return db->write([sql](SqliteConnection& c) { c.execSQL(sql); }); };
    await(exec(QStringLiteral("INSERT INTO messages VALUES (1, 'c', 't', 1, 0), (2, 'c', 't', 2, 0)")));
    processUntil([&] { return seen.size() == 2; });
    // A write to a table the query does not watch, and a write that fails, wake nothing.
    await(exec(QStringLiteral("INSERT INTO metrics VALUES ('m', 1, 't', '{}')")));
    (void)failureOf(exec(QStringLiteral("INSERT INTO messages VALUES (1, 'c', 't', 1, 0)")));
    // "DELETE FROM" without WHERE, which SQLite runs as one truncation, is seen too.
    await(exec(QStringLiteral("DELETE FROM messages")));
    processUntil([&] { return seen.size() == 3; });
    // One that finds no rows changes nothing and wakes nothing.
    await(exec(QStringLiteral("DELETE FROM messages")));
    await(exec(QStringLiteral("INSERT INTO messages VALUES (3, 'c', 't', 3, 0)")));
    processUntil([&] { return seen.size() == 4; });
    // Two rows from one statement cause one run, so the count goes from 0 straight to 2. A run
    // caused by the other table, the failed insert or the delete without rows would have added a
    // value.
    EXPECT_EQ(seen, (std::vector<qint64>{0, 2, 0, 1}));
}

// Several statements in one exec: a delete that removes rows is tracked, one that removes none
// is not; a failing statement reports the exec with SQLite's message.
TEST_F(MainDatabaseTest, ExecTracksEachOfItsStatementsAndNamesTheExecWhenOneFails)
{
    auto c = raw();
    makeFile(*c, 3);
    // Started after makeFile, and taken once before the first check, so that each set holds only
    // what the exec before it changed. Taking the set also empties it: websites does not show up
    // in the second one.
    c->enableChangeTracking();
    (void)c->takeChangedTables();
    // The trailing comment leaves text after the last statement that compiles to nothing, which
    // exec has to pass over instead of failing on it.
    c->execSQL(u"DELETE FROM websites; DELETE FROM metrics WHERE id = 'none'; -- done");
    EXPECT_EQ(c->takeChangedTables(), QSet<QString>{QStringLiteral("websites")});
    c->execSQL(u"DELETE FROM servers WHERE id = 's1'; UPDATE messages SET read = 1");
    EXPECT_EQ(c->takeChangedTables(), (QSet<QString>{QStringLiteral("servers"), QStringLiteral("messages")}));

    try {
        // The first statement is valid and the second names no table, yet the message quotes the
        // whole text given to exec, not just the part that failed.
        c->execSQL(u"INSERT INTO metrics VALUES ('m2', 1, 't', '{}'); INSERT INTO nowhere VALUES (1)");
        ADD_FAILURE() << "no failure";
    } catch (const ErrorException& e) {
        EXPECT_THAT(e.error().message.toStdString(),
                    StartsWith(
                        "exec \"INSERT INTO metrics VALUES ('m2', 1, 't', '{}'); INSERT INTO nowhere VALUES (1)\" "
                        "failed (code 1): no such table: nowhere"));
    }
}

// Texts are bound from buffers the statement reuses: a shorter text after a longer one, empty
// texts and every kind of character arrive as they were.
TEST_F(MainDatabaseTest, TextsBoundOneAfterAnotherArriveExactly)
{
    auto c = raw();
    makeFile(*c, 3);
    // The order matters: "ab" after 1000 characters, or an empty text after "ab", would show
    // leftovers of the previous one. The text with a zero character inside arrives whole only if
    // its length is passed along.
    const QStringList texts{QString(1000, u'x'),      QStringLiteral("ab"),   QString(),
                            QStringLiteral("Zürich"), QStringLiteral("東京"), QStringLiteral("😀 and \u0000 inside"),
                            QStringLiteral("a")};
    SqliteStatement insert = c->prepare(u"INSERT INTO metrics VALUES (?, 1, ?, '{}')");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        insert.bindText(1, QStringLiteral("t%1").arg(i));
        insert.bindText(2, texts.at(i));
        insert.run();
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        insert.reset();
    }
    // length() of a text counts characters and stops at a zero character; of a blob it counts
    // every byte. For the Japanese text of two characters it gives 6, the size in UTF-8.
    SqliteStatement read = c->prepare(u"SELECT \"table\", length(CAST(\"table\" AS BLOB)) FROM metrics WHERE id = ?");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        read.bindText(1, QStringLiteral("t%1").arg(i));
        ASSERT_TRUE(read.step()) << i;
        EXPECT_EQ(read.getText(0), texts.at(i)) << i;
        // Matters for the default-constructed QString: it must be stored as an empty text, not as
        // NULL.
        EXPECT_FALSE(read.isNull(0)) << i;
        EXPECT_EQ(read.getLong(1), texts.at(i).toUtf8().size()) << i;
        read.reset();
    }
    // A parameter beyond the statement's fails as SQLite reports it.
    try {
        // The statement has two parameters and was reset after its last run, so the index is the
        // only thing wrong with this call.
        insert.bindText(3, QStringLiteral("x"));
        ADD_FAILURE() << "no failure";
    } catch (const ErrorException& e) {
        EXPECT_EQ(e.error().code, 25); // SQLITE_RANGE
    }
}

// A commit that fills the write-ahead log no longer copies it back itself: the checkpointer
// does, on its own connection, once the log holds its threshold.
TEST_F(MainDatabaseTest, TheCheckpointerCopiesAFullLogBackIntoTheFile)
{
    auto c = raw();
    c->execSQL(u"PRAGMA journal_mode = WAL");
    // Without this SQLite would copy the log back itself when the insert below commits, and
    // nothing would be left for the checkpointer to do.
    c->execSQL(u"PRAGMA wal_autocheckpoint = 0");
    c->execSQL(u"CREATE TABLE pages (x BLOB)");
    // With SQLite's default page of 4096 bytes, two rows of 4000 do not fit on one page, so 1200
    // rows put at least 1200 pages into the log, above the threshold of 1000.
    c->execSQL(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
               u"INSERT INTO pages SELECT zeroblob(4000) FROM n");
    const qint64 before = QFileInfo(path()).size();
    // The file is still under 409600 bytes while the rows need about 4.9 million, so they are in
    // the log only.
    ASSERT_LT(before, 100 * 4096);

    WalCheckpointer checkpointer(path());
    // The checkpointer goes by the number it is given and does not measure the log, so 999 starts
    // nothing although the log is already full enough.
    checkpointer.committed(WalCheckpointer::kFrames - 1);
    checkpointer.waitForIdle();
    EXPECT_EQ(QFileInfo(path()).size(), before); // below the threshold nothing runs

    checkpointer.committed(WalCheckpointer::kFrames);
    checkpointer.waitForIdle();
    EXPECT_GE(QFileInfo(path()).size(), 1200 * 4096);
    EXPECT_EQ(c->queryLong(u"SELECT count(*) FROM pages"), 1200);
}

// The database's own commits hand the log to the checkpointer: after a write of more pages than
// its threshold, and the checkpoint beside it, the file holds them.
TEST_F(MainDatabaseTest, AWriteThatFillsTheLogIsCopiedBackIntoTheFileAfterItsCommit)
{
    await(db->write([](SqliteConnection& c) {
        // The precision makes printf repeat the character 4000 times, so that again each row needs
        // a page of its own.
        c.execSQL(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                  u"INSERT INTO metrics SELECT 'm' || i, 1, 't', printf('%.4000c', 'p') FROM n");
    }));
    // The checkpoint runs on the global pool, so draining the pool waits for it. This relies on
    // the task having been queued before the write is reported as done.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_GE(QFileInfo(path()).size(), 1200 * 4096);
    EXPECT_EQ(await(db->read([](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM metrics"); })), 1200);
}

// The checkpointer opens the file it is given, never a new one.
TEST_F(MainDatabaseTest, TheCheckpointerMakesNoFileWhereNoneIs)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.db"));
    {
        // The block ends with the destructor, which waits for the checkpoint; the check after it
        // cannot run too early. The file is opened without SQLITE_OPEN_CREATE, so the opening
        // fails and the run ends without a connection.
        WalCheckpointer checkpointer(missing);
        checkpointer.committed(WalCheckpointer::kFrames);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(MainDatabaseTest, ReadersDoNotBlockTheWriter)
{
    // The reader blocks its pool thread until the write is done. On a machine with a single core
    // the pool could have no other thread left for the writer.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
    await(db->write([](SqliteConnection& c) { c.execSQL(u"INSERT INTO messages VALUES (1, 'c', 't', 1, 0)"); }));

    // A reader holds an open read transaction until the write has committed.
    std::promise<void> readerReady;
    std::promise<void> writeDone;
    // A shared future can be copied into the lambda, which a plain std::future would not allow.
    std::shared_future<void> writeDoneSignal = writeDone.get_future().share();
    std::optional<qint64> seenByReader;
    scope->launch([&]() -> Task<void> {
        seenByReader = co_await db->read([&readerReady, writeDoneSignal](SqliteConnection& c) {
            c.execSQL(u"BEGIN");
            // BEGIN alone takes no snapshot; the first read does. The count therefore has to come
            // before the signal, or the write could slip in ahead of the snapshot.
            const qint64 n = c.queryLong(u"SELECT count(*) FROM messages");
            readerReady.set_value();
            writeDoneSignal.wait();
            c.execSQL(u"END");
            return n;
        });
    });
    readerReady.get_future().wait();
    bool written = false;
    scope->launch([&]() -> Task<void> {
        co_await db->write([](SqliteConnection& c) { c.execSQL(u"INSERT INTO messages VALUES (2, 'c', 't', 1, 0)"); });
        written = true;
    });
    // The result is kept and checked only after the reader has been released. Stopping here on a
    // failure would leave the reader waiting on its thread for good.
    const bool writerDone = coroutines::processEventsUntil([&] { return written; }, 20000);
    writeDone.set_value();
    EXPECT_TRUE(writerDone);
    processUntil([&] { return seenByReader.has_value(); });
    EXPECT_EQ(*seenByReader, 1); // its snapshot predates the write
    EXPECT_EQ(await(db->read([](SqliteConnection& c) { return c.queryLong(u"SELECT count(*) FROM messages"); })), 2);
}

// Prefetched work runs with nobody waiting, between two writes and outside any transaction; a
// failure in it goes nowhere; and the database stays until the work has ended, even when
// nothing else holds it any more.
TEST_F(MainDatabaseTest, PrefetchedWorkRunsBetweenWritesAndHoldsTheDatabaseUntilItEnds)
{
    await(db->write([](SqliteConnection& c) { c.execSQL(u"INSERT INTO messages VALUES (1, 'c', 't', 1, 0)"); }));
    db->prefetch([](SqliteConnection& c) { c.execSQL(u"SELECT * FROM nowhere"); });
    std::atomic<bool> started = false;
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    std::atomic<qint64> seen = -1;
    db->prefetch([&started, goSignal, &seen](SqliteConnection& c) {
        // Three outcomes can be told apart: -1 means the work never ran, -2 that it ran inside a
        // transaction, and 1 is the row written before it.
        seen = c.inTransaction() ? -2 : c.queryLong(u"SELECT count(*) FROM messages");
        started = true;
        goSignal.wait();
    });
    processUntil([&] { return started.load(); });
    bool written = false;
    scope->launch([&]() -> Task<void> {
        co_await db->write([](SqliteConnection& c) { c.execSQL(u"INSERT INTO messages VALUES (2, 'c', 't', 2, 0)"); });
        written = true;
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(written); // waits for the prefetched work
    // From here the test itself holds only a weak pointer, so what keeps the database alive is the
    // work still under way.
    std::weak_ptr<MainDatabase> weak = db;
    db.reset();
    EXPECT_FALSE(weak.expired());
    go.set_value();
    processUntil([&] { return written; });
    EXPECT_EQ(seen.load(), 1);
    scope->cancel();
    processUntil([&] { return weak.expired(); });
}

TEST_F(MainDatabaseTest, RacingFirstCallsGetTheSameTableAccessObject)
{
    struct Dao {
        explicit Dao(MainDatabase&) {}
    };
    std::shared_ptr<Dao> a;
    std::shared_ptr<Dao> b;
    std::thread t1([&] { a = db->dao<Dao>(); });
    std::thread t2([&] { b = db->dao<Dao>(); });
    // Both threads must have ended before a and b are read, since each thread writes one of them
    // without a lock.
    t1.join();
    t2.join();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(db->dao<Dao>().get(), a.get());
}

// The program's documents folder is its own, inside its data folder, not the user's Documents.
TEST_F(MainDatabaseTest, DefaultPathIsDrevoDbInTheProgramsDocumentsFolder)
{
    const Result<QString> p = MainDatabase::defaultPath();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, utils::documentsPath() + QStringLiteral("/drevo.db"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_FALSE(data.isEmpty());
    // The slash keeps out a neighbour whose name merely begins the same way: /x/app-old starts
    // with /x/app, but not with /x/app/.
    EXPECT_TRUE(p->startsWith(data + QLatin1Char('/'))) << p->toStdString();
}

} // namespace
} // namespace tanvex::common::database
