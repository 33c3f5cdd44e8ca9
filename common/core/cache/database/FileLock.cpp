#include "common/core/cache/database/FileLock.h"

#include "common/core/result/Error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::common::database {

namespace {
[[noreturn]] void fail(const QString& what, const QString& path)
{
    const int err = errno;
    throw ErrorException(Error(ErrorKind::Io,
                               QStringLiteral("Cannot %1 the lock file %2: %3")
                                   .arg(what, path, QString::fromLocal8Bit(std::strerror(err))),
                               err));
}
} // namespace

FileLock::FileLock(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    m_fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (m_fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A lock file its owner made read-only, or one on a read-only disk: an flock holds on it
        // all the same.
        m_fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        m_readOnly = m_fd >= 0;
    }
    if (m_fd < 0) {
        fail(QStringLiteral("open"), path);
    }
    // One made by an earlier version may still be open to others; the owner keeps what it had.
    struct stat st{};
    if (::fstat(m_fd, &st) == 0) {
        const mode_t owners = st.st_mode & (S_IRUSR | S_IWUSR);
        if ((st.st_mode & 07777) != owners) {
            (void)::fchmod(m_fd, owners);
        }
    }
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(m_fd);
        m_fd = -1;
        fail(QStringLiteral("lock"), path);
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

} // namespace tanvex::common::database
