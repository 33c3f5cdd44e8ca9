#include "common/core/utils/files/FileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::common::utils {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Whether the open file `fd` is the one at `path` now (not one removed or replaced since).
// False with errno set when the path cannot be looked at; errno ENOENT when nothing is there.
bool isTheFileAt(int fd, const QByteArray& path)
{
    struct stat held{};
    struct stat named{};
    if (::fstat(fd, &held) != 0 || ::lstat(path.constData(), &named) != 0) {
        return false;
    }
    errno = 0;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

FileLock::FileLock(QString path) : m_path(std::move(path))
{
}

FileLock::~FileLock()
{
    unlock();
}

Result<bool> FileLock::tryLock()
{
    return take(false);
}

Result<void> FileLock::lock()
{
    if (auto taken = take(true); !taken) {
        return failure(std::move(taken.error()));
    }
    return {};
}

Result<bool> FileLock::take(bool wait)
{
    if (m_fd >= 0) {
        return true;
    }
    const QByteArray native = QFile::encodeName(m_path);
    while (true) {
        // Opened for writing too: over NFS an exclusive lock needs it.
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            return failure(ErrorKind::Io,
                           QStringLiteral("Cannot make the lock file %1: %2").arg(m_path, systemError(errno)), errno);
        }
        int locked = 0;
        do {
            locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int code = errno;
            ::close(fd);
            if (code == EWOULDBLOCK) {
                return false;
            }
            return failure(ErrorKind::Io, QStringLiteral("Cannot lock the file %1: %2").arg(m_path, systemError(code)),
                           code);
        }
        // Between the open and the lock, the holder before may have removed the file as it let go
        // (and another taker made a new one): the lock of a removed file holds nothing.
        if (isTheFileAt(fd, native)) {
            m_fd = fd;
            return true;
        }
        const int code = errno;
        ::close(fd);
        if (code != 0 && code != ENOENT) {
            return failure(ErrorKind::Io,
                           QStringLiteral("Cannot look at the lock file %1: %2").arg(m_path, systemError(code)), code);
        }
    }
}

void FileLock::unlock()
{
    if (m_fd < 0) {
        return;
    }
    // Removed while still held, so that whoever takes the path next makes a new file; only the
    // file held here (one that takes the lock as QLockFile does may have taken this one for stale
    // and put another in its place).
    const QByteArray native = QFile::encodeName(m_path);
    if (isTheFileAt(m_fd, native)) {
        ::unlink(native.constData());
    }
    ::close(m_fd);
    m_fd = -1;
}

} // namespace tanvex::common::utils
