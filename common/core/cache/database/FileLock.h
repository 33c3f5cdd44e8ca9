#pragma once

#include <QString>

namespace tanvex::common::database {

// An exclusive lock on a file, held across processes (flock) for the lifetime of the object.
// The file is created when missing, readable and writable by its owner only, and left in place
// afterwards. Blocks until the lock is free; throws ErrorException (ErrorKind::Io) when the file
// cannot be opened or locked.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace tanvex::common::database
