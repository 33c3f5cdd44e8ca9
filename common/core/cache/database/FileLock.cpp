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
    if (m_fd < 0) {
        fail(QStringLiteral("open"), path);
    }
    // One made by an earlier version may still be open to others.
    (void)::fchmod(m_fd, S_IRUSR | S_IWUSR);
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
