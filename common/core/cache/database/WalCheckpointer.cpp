#include "common/core/cache/database/WalCheckpointer.h"

#include <QThreadPool>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>

namespace tanvex::common::database {

struct WalCheckpointer::State {
    explicit State(QString p) : path(std::move(p)) {}
    ~State() { sqlite3_close_v2(connection); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const QString path;
    std::mutex mutex;
    std::condition_variable idle;
    bool running = false;
    bool again = false;
    // Opened by the first checkpoint (never creating the file); used only by the one running.
    sqlite3* connection = nullptr;
};

WalCheckpointer::WalCheckpointer(QString path) : m_state(std::make_shared<State>(std::move(path)))
{
}

WalCheckpointer::~WalCheckpointer()
{
    waitForIdle();
}

void WalCheckpointer::committed(int frames)
{
    if (frames < kFrames) {
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->running) {
            m_state->again = true;
            return;
        }
        m_state->running = true;
    }
    QThreadPool::globalInstance()->start([state = m_state] { run(state); });
}

void WalCheckpointer::waitForIdle()
{
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return !m_state->running; });
}

void WalCheckpointer::run(const std::shared_ptr<State>& state)
{
    while (true) {
        if (!state->connection) {
            const QByteArray file = state->path.toUtf8();
            // A first read opens the log: a connection that has read nothing does not know the file
            // is in WAL mode, and its checkpoint would do nothing.
            if (sqlite3_open_v2(file.constData(), &state->connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK ||
                sqlite3_exec(state->connection, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
                // The file is gone or cannot be opened: the log stays until a later checkpoint.
                sqlite3_close_v2(state->connection);
                state->connection = nullptr;
            }
        }
        if (state->connection) {
            // A checkpoint that cannot copy everything (a reader still needs older pages, another
            // checkpoint runs) leaves the rest in the log for the next one, as SQLite's own does.
            (void)sqlite3_wal_checkpoint_v2(state->connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        std::lock_guard lock(state->mutex);
        if (!state->again) {
            state->running = false;
            state->idle.notify_all();
            return;
        }
        state->again = false;
    }
}

} // namespace tanvex::common::database
