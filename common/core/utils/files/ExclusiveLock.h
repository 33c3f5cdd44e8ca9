#pragma once

#include "common/core/result/Error.h"

#include <QString>

#include <optional>
#include <sys/types.h>

namespace tanvex::common::utils {

// How a lock on an open file is held: by the system's whole-file lock (flock), else, where the
// file system has none, by a lock of the open file (fcntl's open-file-description lock), which
// also ends with its holder; or by neither, on a file system that takes no locks at all.
enum class FileLockKind { Flock, OpenFile, None };

// Takes an exclusive lock on the open file `fd`, waiting while another holds it when `wait`: how
// it is held, or none when another holds it and `wait` is false. A file open for reading only is
// locked as it is (where only the open-file lock is there, shared with other readers). On a file
// system without locks it gives FileLockKind::None and the caller decides whether to go on
// unlocked; any other failure says why (its code is the system's error number).
[[nodiscard]] Result<std::optional<FileLockKind>> lockOpenFile(int fd, bool wait);

// Who holds an ExclusiveLock now, as far as the system tells.
struct LockHolder {
    // Its process as this one sees it; 0 where that is not told (a holder in another pid
    // namespace, or one of an open-file lock of another process).
    pid_t pid = 0;
    // For a holder in this process, the thread that took it.
    pid_t thread = 0;
    bool inThisProcess = false;
    // The lock file it holds (a new holder of a lock whose file is removed holds a new file).
    dev_t device = 0;
    ino_t node = 0;
    qint64 createdNs = 0;
    bool operator==(const LockHolder&) const = default;
};

// An exclusive lock between processes, and between threads of one process, on the lock file at a
// path. It is held for as long as its holder lives: the system lets go of it when the holder
// ends, however it ends, so a file that a killed holder left behind is no lock at all; whatever it
// holds and however old it is, the next taker takes it at once. This is the one lock of the
// program's stores (settings, database, the single running copy, the helper's socket).
//
// Where the file system has no flock, the open-file lock of fcntl does the same; where it takes
// no lock at all, the lock still keeps this process's takers apart, and says once (a warning of
// tanvex.utils.locks) that other processes are not kept apart on that file, instead of failing.
//
// The lock file is made readable and writable by its owner only (one left open to others is
// tightened) and is never written to; one its owner made read-only is locked as it is
// (isReadOnly()). A symbolic link in its place is not followed (the lock then fails). With
// LockFile::Removed the file is there only while the lock is held: the holder removes it before
// it lets go, and a taker that got the lock on a file that was removed meanwhile takes the one at
// the path now, so two holders never hold two files of one path.
//
// One object is one taker: it is used by one thread at a time.
class ExclusiveLock {
public:
    // What becomes of the lock file when the lock is let go of.
    enum class LockFile {
        Removed, // removed by its holder before it lets go
        Kept, // left for the next taker
    };

    explicit ExclusiveLock(QString path, LockFile file = LockFile::Removed);
    // Lets go of the lock if held.
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    // Takes the lock if nobody holds it now: true when taken (or held already), false when another
    // holds it. A failure (the file cannot be made or locked) says why.
    [[nodiscard]] Result<bool> tryLock();
    // Takes the lock, waiting as long as another holds it.
    [[nodiscard]] Result<void> lock();
    // Lets go (removing the lock file first with LockFile::Removed); nothing when not held.
    void unlock();

    [[nodiscard]] bool isLocked() const { return m_fd >= 0; }
    // Whether the lock file could be opened for reading only (its owner made it read-only, or its
    // disk is): what it guards is then only read.
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    [[nodiscard]] const QString& path() const { return m_path; }

    // Who holds the lock at `path` now: none when nobody is seen to.
    [[nodiscard]] static std::optional<LockHolder> holderOf(const QString& path);

private:
    Result<bool> take(bool wait);

    const QString m_path;
    const LockFile m_file;
    int m_fd = -1;
    bool m_readOnly = false;
    dev_t m_device = 0;
    ino_t m_node = 0;
};

} // namespace tanvex::common::utils
