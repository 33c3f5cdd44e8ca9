#pragma once

#include <QString>

#include <memory>

namespace tanvex::common::database {

// Copies the write-ahead log back into the database file beside the writer, on a connection of
// its own and on the thread pool, so that no commit waits for it: SQLite would otherwise run the
// checkpoint, with its two flushes to disk, inside the commit that fills the log.
//
// The checkpoint is SQLite's passive one: it never waits for readers or the writer, copies what
// no reader still needs and leaves the rest for the next one. When the log has been copied whole,
// the next write starts it again from its beginning, as with SQLite's own checkpoints.
class WalCheckpointer {
public:
    // The log's size in frames (pages) from which a commit starts a checkpoint (SQLite's own
    // threshold).
    static constexpr int kFrames = 1000;

    explicit WalCheckpointer(QString path);
    // Waits for a checkpoint that is running.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // After a commit that left `frames` in the log (any thread): starts a checkpoint when the log
    // holds kFrames or more; one that is running then runs once more.
    void committed(int frames);
    // Waits until no checkpoint is running or due.
    void waitForIdle();

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};

} // namespace tanvex::common::database
