#include "common/core/cache/database/MainDatabase.h"

#include "common/core/utils/AppPaths.h"

#include "common/core/cache/database/MainDatabaseSchema.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/utils/files/ExclusiveLock.h"
#include "common/core/utils/files/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <sqlite3.h>

namespace tanvex::common::database {

using coroutines::Context;
using coroutines::Task;

namespace {

Q_LOGGING_CATEGORY(lcDatabase, "tanvex.database")

// The most page cache of the writer, in KiB: room for a table of 10,000 servers, which one
// transaction replaces.
constexpr int kCacheKiB = 16 * 1024;
// The most page cache of a reader, in KiB (SQLite's own default). The whole-table reads give
// their pages back once read (their callers keep the rows); what stays is the few pages that
// lookups by key go through.
constexpr int kReaderCacheKiB = 2 * 1024;

// Opening (creation and upgrade) is exclusive within the process; the lock file beside the
// database extends it across processes.
std::mutex& openMutex()
{
    static std::mutex m;
    return m;
}

void rollbackQuietly(SqliteConnection& c, QStringView sql)
{
    try {
        c.execSQL(sql);
    } catch (const ErrorException&) {
        // The failure that caused the rollback is the one reported.
    }
}

// Every table and view of the file goes, except SQLite's own and "android_metadata". Names come
// from the file, so they are quoted.
void dropEverything(SqliteConnection& c)
{
    QList<std::pair<QString, QString>> objects;
    {
        SqliteStatement stmt = c.prepare(u"SELECT name, type FROM sqlite_master WHERE type = 'table' OR type = 'view'");
        while (stmt.step()) {
            objects.append({stmt.getText(0), stmt.getText(1)});
        }
    }
    for (const auto& [name, type] : objects) {
        if (name.startsWith(u"sqlite_") || name == u"android_metadata") {
            continue;
        }
        if (type == u"view") {
            c.execSQL(QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoteIdentifier(name)));
        } else {
            c.execSQL(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(name)));
        }
    }
}

// The detail of the failures that say a file is not ours: of another schema, or not a file.
struct NotOurs {};

// A failure that says the file cannot be ours as it is: not a database, damaged, of another
// schema, or not a file at all (a folder in its place). A busy file, one that cannot be read now
// or a full disk are not.
bool isDamagedFile(const Error& error)
{
    const int primary = error.code & 0xff;
    return error.kind == ErrorKind::Database &&
           (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || error.detailAs<NotOurs>() != nullptr);
}

// Brings a file of another version to the current one, inside one exclusive transaction.
void migrate(SqliteConnection& c, qint64 version)
{
    c.execSQL(u"BEGIN EXCLUSIVE TRANSACTION");
    try {
        if (version == 0) {
            const bool hadObjects =
                c.queryLong(u"SELECT count(*) FROM sqlite_master WHERE name != 'android_metadata'") > 0;
            MainDatabaseSchema::createAllTables(c);
            if (hadObjects) {
                if (auto invalid = MainDatabaseSchema::validateSchema(c)) {
                    throw ErrorException(
                        Error(ErrorKind::Database,
                              QStringLiteral("Pre-packaged database has an invalid schema: ") + *invalid, 0,
                              NotOurs{}));
                }
            }
            c.execSQL(MainDatabaseSchema::kInsertIdentity);
        } else {
            // No migration exists between versions: the file is emptied and rebuilt.
            dropEverything(c);
            MainDatabaseSchema::createAllTables(c);
        }
        c.execSQL(QStringLiteral("PRAGMA user_version = %1").arg(MainDatabaseSchema::kVersion));
        c.execSQL(u"END TRANSACTION");
    } catch (...) {
        rollbackQuietly(c, u"ROLLBACK TRANSACTION");
        throw;
    }
}

void checkIdentity(SqliteConnection& c)
{
    QString found;
    if (c.queryLong(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'room_master_table'") == 1) {
        SqliteStatement stmt = c.prepare(u"SELECT identity_hash FROM room_master_table WHERE id = 42 LIMIT 1");
        if (stmt.step()) {
            found = stmt.getText(0);
        }
    }
    if (found != MainDatabaseSchema::kIdentityHash && found != MainDatabaseSchema::kLegacyIdentityHash) {
        throw ErrorException(
            Error(ErrorKind::Database,
                  QStringLiteral("Cannot verify the data integrity of %1: expected identity hash %2, "
                                 "found '%3'. The file belongs to another schema and is left as it is.")
                      .arg(c.path(), MainDatabaseSchema::kIdentityHash, found),
                  0, NotOurs{}));
    }
}

} // namespace

std::shared_ptr<MainDatabase> MainDatabase::create(QString path, DamagedFile damaged)
{
    return std::make_shared<MainDatabase>(PrivateTag{}, std::move(path), damaged);
}

Result<QString> MainDatabase::defaultPath()
{
    // The program's own documents folder, inside its data folder: never the user's Documents.
    if (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).isEmpty()) {
        return failure(ErrorKind::Io, QStringLiteral("The platform names no data folder for drevo.db"));
    }
    return utils::documentsPath() + QStringLiteral("/drevo.db");
}

MainDatabase::MainDatabase(PrivateTag, QString path, DamagedFile damaged)
    : m_path(std::move(path)), m_damaged(damaged), m_checkpointer(std::make_shared<WalCheckpointer>(m_path))
{
}

MainDatabase::~MainDatabase()
{
    m_daos.clear();
}

std::unique_ptr<SqliteConnection> MainDatabase::openWriter(const QString& path, DamagedFile damaged)
{
    // Only the owner may read the data: the file (and the journal files SQLite gives the file's
    // mode) 0600, in a folder of 0700. What else took the file's place is looked at under the lock.
    if (const QFileInfo info(path); !info.exists() || info.isFile()) {
        valueOrThrow(utils::makePrivateFile(path));
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            valueOrThrow(utils::restrictToOwner(path + QLatin1String(suffix)));
        }
    } else {
        valueOrThrow(utils::makePrivateFolder(info.absolutePath()));
    }
    std::lock_guard processLock(openMutex());
    // Left in place for the next opening (an earlier version's lock file is this one).
    utils::ExclusiveLock fileLock(path + QStringLiteral(".lck"), utils::ExclusiveLock::LockFile::Kept);
    valueOrThrow(fileLock.lock());
    // A file its owner made read-only (or one on a read-only disk), or one whose lock file its
    // owner made read-only, is only read; every change fails with SQLite's "attempt to write a
    // readonly database".
    try {
        if (const QFileInfo info(path); info.exists() && !info.isFile()) {
            throw ErrorException(Error(ErrorKind::Database, QStringLiteral("%1 is not a file").arg(path), 0, NotOurs{}));
        }
        return openChecked(path, fileLock.isReadOnly());
    } catch (const ErrorException& e) {
        if (damaged != DamagedFile::PutAside || !isDamagedFile(e.error())) {
            throw;
        }
        // Kept whole (its log files with it) for whoever wants to look into it; what it held
        // comes again from the service.
        const Result<QString> aside =
            utils::putDamagedFileAside(path, {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
        if (!aside) {
            throw ErrorException(Error(ErrorKind::Database, e.error().message + QStringLiteral("; ") + aside.error().message,
                                       e.error().code));
        }
        qCWarning(lcDatabase).noquote()
            << QStringLiteral("The database %1 cannot be used (%2): it is kept as %3, and a new one is made")
                   .arg(path, e.error().message, *aside);
        valueOrThrow(utils::makePrivateFile(path));
        return openChecked(path, fileLock.isReadOnly());
    }
}

std::unique_ptr<SqliteConnection> MainDatabase::openChecked(const QString& path, bool readOnlyLock)
{
    auto c = SqliteConnection::open(path, readOnlyLock ? SqliteConnection::Mode::ReadOnly
                                                                : SqliteConnection::Mode::ReadWrite);
    const bool readOnly = c->isReadOnly();
    if (readOnly) {
        qCWarning(lcDatabase).noquote() << "The database" << path
                                        << "is read-only: it is read, and no change is stored";
    }
    c->execSQL(u"PRAGMA busy_timeout = 3000");
    // Nothing is written before the version and the identity are known to be ours; the journal
    // mode changes the file header, so it is set last.
    const qint64 version = c->queryLong(u"PRAGMA user_version");
    if (version != MainDatabaseSchema::kVersion) {
        migrate(*c, version);
    }
    checkIdentity(*c);
    if (!readOnly) {
        c->execSQL(u"PRAGMA journal_mode = WAL");
    }
    c->execSQL(u"PRAGMA synchronous = NORMAL");
    // A whole server list is replaced in one transaction: its pages stay in the cache instead of
    // being spilled into the log before the commit, and the savepoints' copies of the pages they
    // change stay in memory instead of a temporary file. Both grow only as far as they are used.
    c->execSQL(QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKiB));
    c->execSQL(u"PRAGMA temp_store = MEMORY");
    c->enableChangeTracking();
    return c;
}

std::unique_ptr<SqliteConnection> MainDatabase::openReader(const QString& path)
{
    auto c = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
    c->execSQL(u"PRAGMA busy_timeout = 3000");
    c->execSQL(u"PRAGMA synchronous = NORMAL");
    c->execSQL(QStringLiteral("PRAGMA cache_size = -%1").arg(kReaderCacheKiB));
    return c;
}

Task<void> MainDatabase::ensureOpen()
{
    if (m_writer) {
        co_return;
    }
    auto guard = co_await m_openLock.lock();
    if (m_writer) {
        co_return;
    }
    const QString path = m_path;
    auto writer = co_await coroutines::onBackground([path, damaged = m_damaged] { return openWriter(path, damaged); });
    writer->onCommit([checkpointer = m_checkpointer](int frames) { checkpointer->committed(frames); });
    m_writer = std::move(writer);
}

bool MainDatabase::ownsTransaction(const Context& ctx) const
{
    return m_transactionOwner && m_transactionOwner == ctx.job;
}

MainDatabase::ReaderSlot& MainDatabase::pickReader()
{
    // A free reader that is already open, else any free one, else wait in turn.
    for (ReaderSlot& slot : m_readers) {
        if (!slot.lock.isLocked() && slot.connection) {
            return slot;
        }
    }
    for (ReaderSlot& slot : m_readers) {
        if (!slot.lock.isLocked()) {
            return slot;
        }
    }
    return m_readers[m_nextReader++ % m_readers.size()];
}

QString MainDatabase::nextSavepoint()
{
    return QStringLiteral("sp%1").arg(++m_savepoints);
}

void MainDatabase::publishChanges(QSet<QString> tables)
{
    if (tables.isEmpty()) {
        return;
    }
    // Posted before the awaiting task resumes, so observers hear of the commit first, and also
    // when that task was cancelled meanwhile.
    std::weak_ptr<MainDatabase> weak = weak_from_this();
    coroutines::postToMain([weak, tables = std::move(tables)]() {
        if (auto self = weak.lock()) {
            self->m_tracker.notify(tables);
        }
    });
}

Task<void> MainDatabase::onWriter(Work work)
{
    SqliteConnection* writer = m_writer.get();
    co_await coroutines::onBackground([writer, &work] { work(*writer); });
}

Task<void> MainDatabase::runRead(Work work)
{
    const Context ctx = co_await coroutines::currentContext();
    co_await ensureOpen();
    if (ownsTransaction(ctx)) {
        co_await onWriter(std::move(work));
        co_return;
    }
    ReaderSlot& slot = pickReader();
    auto guard = co_await slot.lock.lock();
    const QString path = m_path;
    co_await coroutines::onBackground([&slot, &work, path] {
        if (!slot.connection) {
            slot.connection = openReader(path);
        }
        work(*slot.connection);
    });
}

void MainDatabase::prefetch(Work fn)
{
    m_prefetches->launch([self = shared_from_this(), fn = std::move(fn)]() mutable -> Task<void> {
        // The work holds the database; it lets go of it from the event loop, not inside its own
        // step, in case it is the last to hold it.
        struct Hold {
            std::shared_ptr<MainDatabase> db;
            ~Hold()
            {
                if (db) {
                    coroutines::postToMain([db = std::move(db)] {});
                }
            }
        } hold{std::move(self)};
        try {
            // On the writer, between writes: it holds the pages the last write touched, which a
            // reader would read again from the file.
            auto guard = co_await hold.db->m_writeLock.lock();
            co_await hold.db->ensureOpen();
            co_await hold.db->onWriter(std::move(fn));
        } catch (const ErrorException&) {
            // Only a later read could have used it.
        }
    });
}

Task<void> MainDatabase::runWrite(Work work)
{
    const Context ctx = co_await coroutines::currentContext();
    if (ownsTransaction(ctx)) {
        const QString sp = nextSavepoint();
        co_await onWriter([&work, sp](SqliteConnection& c) {
            c.execSQL(QStringLiteral("SAVEPOINT %1").arg(sp));
            try {
                work(c);
            } catch (...) {
                rollbackQuietly(c, QStringLiteral("ROLLBACK TRANSACTION TO SAVEPOINT %1").arg(sp));
                rollbackQuietly(c, QStringLiteral("RELEASE SAVEPOINT %1").arg(sp));
                throw;
            }
            c.execSQL(QStringLiteral("RELEASE SAVEPOINT %1").arg(sp));
        });
        co_return;
    }
    auto guard = co_await m_writeLock.lock();
    co_await ensureOpen();
    co_await onWriter([this, &work](SqliteConnection& c) {
        c.execSQL(u"BEGIN IMMEDIATE TRANSACTION");
        try {
            work(c);
            c.execSQL(u"END TRANSACTION");
        } catch (...) {
            if (c.inTransaction()) {
                rollbackQuietly(c, u"ROLLBACK TRANSACTION");
            }
            (void)c.takeChangedTables();
            throw;
        }
        publishChanges(c.takeChangedTables());
    });
}

Task<void> MainDatabase::transaction(std::shared_ptr<MainDatabase> self, std::function<Task<void>()> body)
{
    const Context ctx = co_await coroutines::currentContext();
    std::exception_ptr failure;
    if (self->ownsTransaction(ctx)) {
        const QString sp = self->nextSavepoint();
        co_await self->onWriter([sp](SqliteConnection& c) { c.execSQL(QStringLiteral("SAVEPOINT %1").arg(sp)); });
        try {
            co_await body();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            co_await coroutines::withNonCancellable(self->onWriter([sp](SqliteConnection& c) {
                rollbackQuietly(c, QStringLiteral("ROLLBACK TRANSACTION TO SAVEPOINT %1").arg(sp));
                rollbackQuietly(c, QStringLiteral("RELEASE SAVEPOINT %1").arg(sp));
            }));
            std::rethrow_exception(failure);
        }
        co_await self->onWriter(
            [sp](SqliteConnection& c) { c.execSQL(QStringLiteral("RELEASE SAVEPOINT %1").arg(sp)); });
        co_return;
    }

    auto guard = co_await self->m_writeLock.lock();
    co_await self->ensureOpen();
    co_await self->onWriter([](SqliteConnection& c) { c.execSQL(u"BEGIN IMMEDIATE TRANSACTION"); });
    self->m_transactionOwner = ctx.job;
    // Ends the ownership however this ends (a cancellation raised after the clean-up, say).
    struct OwnershipEnd {
        MainDatabase* db;
        ~OwnershipEnd() { db->m_transactionOwner.reset(); }
    } ownershipEnd{self.get()};
    try {
        co_await body();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // The body is done: the commit runs even when the caller is cancelled meanwhile.
        try {
            co_await coroutines::withNonCancellable(self->onWriter([raw = self.get()](SqliteConnection& c) {
                c.execSQL(u"END TRANSACTION");
                raw->publishChanges(c.takeChangedTables());
            }));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        co_await coroutines::withNonCancellable(self->onWriter([](SqliteConnection& c) {
            if (c.inTransaction()) {
                rollbackQuietly(c, u"ROLLBACK TRANSACTION");
            }
            (void)c.takeChangedTables();
        }));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace tanvex::common::database
