#pragma once

#include <QString>

namespace tanvex::common::database {

// An exclusive lock on a file, held across processes (flock) for the lifetime of the object.
// The file is created when missing, readable and writable by its owner only, and left in place
// afterwards; one its owner made read-only is locked as it is. Blocks until the lock is free;
// throws ErrorException (ErrorKind::Io) when the file cannot be opened or locked.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Whether the file could be opened for reading only (its owner made it read-only, or its disk
    // is): what it guards is then only read.
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }

private:
    int m_fd = -1;
    bool m_readOnly = false;
};

} // namespace tanvex::common::database
