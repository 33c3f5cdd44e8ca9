#pragma once

#include "common/core/result/Error.h"

#include <QString>

namespace tanvex::common::utils {

// An exclusive lock between processes, and between threads of one process, on the lock file at a
// path: an flock the system holds on the open file and lets go of when its holder ends, however
// it ends. A file that a killed holder left behind is therefore no lock at all: whatever it holds
// (nothing, or the name of a process) and however old it is, the next taker takes it at once.
//
// The file is there only while the lock is held: the holder removes it before it lets go, and a
// taker that got the lock on a file that was removed meanwhile takes the one at the path now, so
// that two holders never hold two files of one path. The file is made readable and writable by
// its owner only, and is never written to. A symbolic link in its place is not followed (the
// lock then fails).
//
// One object is one taker: it is used by one thread at a time.
class FileLock {
public:
    explicit FileLock(QString path);
    // Lets go of the lock if held.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock if nobody holds it now: true when taken (or held already), false when another
    // holds it. A failure (the file cannot be made or locked) says why.
    [[nodiscard]] Result<bool> tryLock();
    // Takes the lock, waiting as long as another holds it.
    [[nodiscard]] Result<void> lock();
    // Removes the lock file and lets go; nothing when not held.
    void unlock();

    [[nodiscard]] bool isLocked() const { return m_fd >= 0; }
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    Result<bool> take(bool wait);

    const QString m_path;
    int m_fd = -1;
};

} // namespace tanvex::common::utils
