#pragma once

#include "common/core/cache/database/InvalidationTracker.h"
#include "common/core/cache/database/SqliteConnection.h"
#include "common/core/cache/database/WalCheckpointer.h"
#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/result/Error.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>

namespace tanvex::common::database {

// The core's one SQLite database, drevo.db, with the tables servers, messages, metrics and
// websites (MainDatabaseSchema).
//
// Creating the object opens nothing: the first operation opens the file (creating it, resetting
// a file of another schema version, checking the identity of a file at the current version) under
// an exclusive lock that the lock file "<path>.lck" extends across processes. A file that cannot
// be opened or whose identity does not match fails that operation and is left as it was; the next
// operation tries again. A database made with DamagedFile::PutAside (the program's) keeps such a
// file aside instead, when it is damaged or of another schema (not when it is only busy or cannot
// be read now), and opens a new one in its place.
//
// Work runs off the main thread: one writer connection, on which writes are serialized, each in
// an immediate transaction, and up to kMaxReaders reader connections, so reads run alongside each
// other and alongside a write (write-ahead log). The log is copied back into the file beside the
// writer (WalCheckpointer), not inside the commit that fills it. Call from coroutines on the main
// thread; every SQLite failure reaches the caller as ErrorException (ErrorKind::Database).
//
// The table-access objects live beside the features that own their tables; each is made once per
// database by dao<D>() and reached through its accessor (database::servers(db), ...).
class MainDatabase : public std::enable_shared_from_this<MainDatabase> {
    struct PrivateTag {};

public:
    static constexpr int kMaxReaders = 4;
    using Work = std::function<void(SqliteConnection&)>;

    // What the first opening does with a file that is damaged (not a database, cut short, a
    // folder in its place) or of another schema: fails every operation and leaves it as it is, or keeps it aside whole
    // ("<path>.damaged-<UTC time>", with its log files), says so once, and makes a new one.
    enum class DamagedFile { Fail, PutAside };

    // The database over the file `path` (created on first use when missing).
    [[nodiscard]] static std::shared_ptr<MainDatabase> create(QString path, DamagedFile damaged = DamagedFile::Fail);
    // "drevo.db" in the program's documents folder (utils::documentsPath(), inside its data
    // folder); fails when the platform names no data folder.
    [[nodiscard]] static Result<QString> defaultPath();

    MainDatabase(PrivateTag, QString path, DamagedFile damaged);
    ~MainDatabase();
    MainDatabase(const MainDatabase&) = delete;
    MainDatabase& operator=(const MainDatabase&) = delete;

    [[nodiscard]] const QString& path() const { return m_path; }

    // Runs `fn(connection)` on a reader connection in the background and returns its result.
    // Inside a write transaction of the calling task it runs on the writer and sees the
    // transaction's changes.
    template <class F, class R = std::invoke_result_t<F&, SqliteConnection&>>
    coroutines::Task<R> read(F fn)
    {
        return readAs<R>(shared_from_this(), std::function<R(SqliteConnection&)>(std::move(fn)));
    }

    // Runs `fn(connection)` on the writer in a write transaction of its own; inside a write
    // transaction of the calling task it becomes a savepoint of that transaction. A failure
    // rolls its changes back. After the commit every observed query over a changed table runs
    // again.
    template <class F, class R = std::invoke_result_t<F&, SqliteConnection&>>
    coroutines::Task<R> write(F fn)
    {
        return writeAs<R>(shared_from_this(), std::function<R(SqliteConnection&)>(std::move(fn)));
    }

    // Runs `body` in one write transaction: the reads and writes of this database that the body
    // awaits (directly, in its own task) join it, so the whole commits or rolls back together
    // and observers see only its end state. Nested, it becomes a savepoint.
    coroutines::Task<void> withTransaction(std::function<coroutines::Task<void>()> body)
    {
        return transaction(shared_from_this(), std::move(body));
    }

    // Runs `fn(connection)` in the background with nobody waiting for it, on the writer between
    // two writes (outside any transaction, so it sees what is committed): for work that only
    // reads, and keeps what it reads for later reads. A failure is dropped. The database stays
    // until the work ends.
    void prefetch(Work fn);

    // A stream that runs `query` when collected and again after every committed write that
    // changed rows of one of `tables`. Notices that arrive while the collector is busy merge
    // into one more run.
    template <class T>
    coroutines::Flow<T> observe(QStringList tables, std::function<T(SqliteConnection&)> query)
    {
        auto self = shared_from_this();
        return coroutines::Flow<T>(
            [self, tables = std::move(tables), query = std::move(query)](coroutines::Collector<T> down) {
                return observeLoop<T>(self, tables, query, std::move(down));
            });
    }

    // How many committed writes of this object have changed rows of `tables` so far (main
    // thread). A value derived from the tables stays true while the count stays the same: a
    // write's count has moved by the time the task that awaited it goes on.
    [[nodiscard]] quint64 changeCount(const QStringList& tables) const { return m_tracker.version(tables); }

    // The object of type D made for this database (D(MainDatabase&)), created on the first call
    // under a lock and returned by every later one. It shares the database's lifetime.
    template <class D>
    std::shared_ptr<D> dao()
    {
        std::lock_guard lock(m_daoMutex);
        std::shared_ptr<void>& slot = m_daos[std::type_index(typeid(D))];
        if (!slot) {
            slot = std::make_shared<D>(*this);
        }
        return std::shared_ptr<D>(shared_from_this(), static_cast<D*>(slot.get()));
    }

private:
    struct ReaderSlot {
        coroutines::Mutex lock;
        std::unique_ptr<SqliteConnection> connection;
    };

    template <class R>
    static coroutines::Task<R> readAs(std::shared_ptr<MainDatabase> self, std::function<R(SqliteConnection&)> fn)
    {
        if constexpr (std::is_void_v<R>) {
            co_await self->runRead(std::move(fn));
        } else {
            std::optional<R> out;
            co_await self->runRead([&out, &fn](SqliteConnection& c) { out.emplace(fn(c)); });
            co_return std::move(*out);
        }
    }

    template <class R>
    static coroutines::Task<R> writeAs(std::shared_ptr<MainDatabase> self, std::function<R(SqliteConnection&)> fn)
    {
        if constexpr (std::is_void_v<R>) {
            co_await self->runWrite(std::move(fn));
        } else {
            std::optional<R> out;
            co_await self->runWrite([&out, &fn](SqliteConnection& c) { out.emplace(fn(c)); });
            co_return std::move(*out);
        }
    }

    template <class T>
    static coroutines::Task<void> observeLoop(std::shared_ptr<MainDatabase> self, QStringList tables,
                                              std::function<T(SqliteConnection&)> query, coroutines::Collector<T> down)
    {
        while (true) {
            const quint64 seen = self->m_tracker.version(tables);
            T value = co_await self->read(query);
            co_await down(std::move(value));
            co_await self->m_tracker.waitForChange(tables, seen);
        }
    }

    static coroutines::Task<void> transaction(std::shared_ptr<MainDatabase> self,
                                              std::function<coroutines::Task<void>()> body);

    coroutines::Task<void> runRead(Work work);
    coroutines::Task<void> runWrite(Work work);
    coroutines::Task<void> ensureOpen();
    // Runs `work` on the writer in the background (the caller holds the writer).
    coroutines::Task<void> onWriter(Work work);
    [[nodiscard]] bool ownsTransaction(const coroutines::Context& ctx) const;
    [[nodiscard]] ReaderSlot& pickReader();
    [[nodiscard]] QString nextSavepoint();
    // Hands the changes committed on the writer to the tracker on the main thread.
    void publishChanges(QSet<QString> tables);

    static std::unique_ptr<SqliteConnection> openWriter(const QString& path, DamagedFile damaged);
    // The writer over `path` once the locks are held: read-only when `readOnlyLock`, the version
    // brought to ours and the identity checked.
    static std::unique_ptr<SqliteConnection> openChecked(const QString& path, bool readOnlyLock);
    static std::unique_ptr<SqliteConnection> openReader(const QString& path);

    const QString m_path;
    const DamagedFile m_damaged;
    std::shared_ptr<WalCheckpointer> m_checkpointer;
    std::unique_ptr<SqliteConnection> m_writer;
    std::array<ReaderSlot, kMaxReaders> m_readers;
    coroutines::Mutex m_openLock;
    coroutines::Mutex m_writeLock;
    std::shared_ptr<coroutines::JobState> m_transactionOwner;
    int m_savepoints = 0;
    std::size_t m_nextReader = 0;
    InvalidationTracker m_tracker;
    std::mutex m_daoMutex;
    std::map<std::type_index, std::shared_ptr<void>> m_daos; // cleared first
    coroutines::OwnedScope m_prefetches;
};

} // namespace tanvex::common::database
