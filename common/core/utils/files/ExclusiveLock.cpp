#include "common/core/utils/files/ExclusiveLock.h"

#include <QFile>
#include <QList>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace tanvex::common::utils {

namespace {

Q_LOGGING_CATEGORY(lcLocks, "tanvex.utils.locks")

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The errors of a file system that has no lock of the kind asked for.
bool takesNoLock(int error)
{
    return error == ENOLCK || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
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

qint64 createdNs(const struct stat& st)
{
    return qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
}

// The locks this process holds, by their file, with the thread that took each: who holds one
// when another thread of this process asks, and the lock itself where the file system takes none.
struct HeldHere {
    std::mutex mutex;
    std::condition_variable letGo;
    std::map<std::pair<dev_t, ino_t>, pid_t> holders;
    QSet<QString> toldUnlocked;
};

HeldHere& heldHere()
{
    static HeldHere held;
    return held;
}

// The process that holds a lock on the file `device`/`node` by /proc/locks: none when it lists
// none; 0 when the lock's process is not told (an open-file lock, a process out of sight).
std::optional<pid_t> lockingProcess(dev_t device, ino_t node)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10952983 0 EOF"; a taker that waits has "->" before
    // the kind.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] == "->") {
            continue;
        }
        const QList<QByteArray> file = fields[5].split(':');
        bool ok = file.size() == 3;
        const unsigned major = ok ? file[0].toUInt(&ok, 16) : 0;
        const unsigned minor = ok ? file[1].toUInt(&ok, 16) : 0;
        const qulonglong inode = ok ? file[2].toULongLong(&ok) : 0;
        if (!ok || major != ::major(device) || minor != ::minor(device) || inode != node) {
            continue;
        }
        const int pid = fields[4].toInt(&ok);
        return ok && pid > 0 ? pid : 0;
    }
    return std::nullopt;
}

} // namespace

Result<std::optional<FileLockKind>> lockOpenFile(int fd, bool wait)
{
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        return FileLockKind::Flock;
    }
    if (errno == EWOULDBLOCK) {
        return std::nullopt;
    }
    if (!takesNoLock(errno)) {
        return failure(ErrorKind::Io, systemError(errno), errno);
    }
    // The lock of the open file: like flock, it belongs to the open file (not the process) and
    // ends when the last descriptor of it closes. A write lock needs a file open for writing.
    const int flags = ::fcntl(fd, F_GETFL);
    struct flock range{};
    range.l_type = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    do {
        locked = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        return FileLockKind::OpenFile;
    }
    if (errno == EAGAIN || errno == EACCES) {
        return std::nullopt;
    }
    if (takesNoLock(errno)) {
        return FileLockKind::None;
    }
    return failure(ErrorKind::Io, systemError(errno), errno);
}

ExclusiveLock::ExclusiveLock(QString path, LockFile file) : m_path(std::move(path)), m_file(file)
{
}

ExclusiveLock::~ExclusiveLock()
{
    unlock();
}

Result<bool> ExclusiveLock::tryLock()
{
    return take(false);
}

Result<void> ExclusiveLock::lock()
{
    if (auto taken = take(true); !taken) {
        return failure(std::move(taken.error()));
    }
    return {};
}

Result<bool> ExclusiveLock::take(bool wait)
{
    if (m_fd >= 0) {
        return true;
    }
    const QByteArray native = QFile::encodeName(m_path);
    HeldHere& held = heldHere();
    while (true) {
        // Opened for writing too: over NFS an exclusive lock needs it.
        bool readOnly = false;
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, S_IRUSR | S_IWUSR);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // One its owner made read-only, or one on a read-only disk: it locks all the same.
            const int cause = errno;
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
            readOnly = fd >= 0;
            if (fd < 0) {
                errno = cause;
            }
        }
        if (fd < 0) {
            return failure(ErrorKind::Io,
                           QStringLiteral("Cannot make the lock file %1: %2").arg(m_path, systemError(errno)), errno);
        }
        struct stat st{};
        const int looked = ::fstat(fd, &st) == 0 ? 0 : errno;
        if (looked != 0 || !S_ISREG(st.st_mode)) {
            const int code = looked != 0 ? looked : EINVAL;
            ::close(fd);
            return failure(ErrorKind::Io, QStringLiteral("Cannot use %1 as a lock file: it is no file").arg(m_path),
                           code);
        }
        // One made by an earlier version may still be open to others; the owner keeps what it had.
        const mode_t owners = st.st_mode & (S_IRUSR | S_IWUSR);
        if (!readOnly && (st.st_mode & 07777) != owners) {
            (void)::fchmod(fd, owners);
        }
        const Result<std::optional<FileLockKind>> locked = lockOpenFile(fd, wait);
        if (!locked) {
            ::close(fd);
            return failure(ErrorKind::Io, QStringLiteral("Cannot lock the file %1: %2").arg(m_path, locked.error().message),
                           locked.error().code);
        }
        if (!*locked) {
            ::close(fd);
            return false;
        }
        // Between the open and the lock, the holder before may have removed the file as it let go
        // (and another taker made a new one): the lock of a removed file holds nothing.
        if (!isTheFileAt(fd, native)) {
            const int code = errno;
            ::close(fd);
            if (code != 0 && code != ENOENT) {
                return failure(ErrorKind::Io,
                               QStringLiteral("Cannot look at the lock file %1: %2").arg(m_path, systemError(code)),
                               code);
            }
            continue;
        }
        const std::pair key{st.st_dev, st.st_ino};
        std::unique_lock lock(held.mutex);
        if (**locked == FileLockKind::None) {
            if (!held.toldUnlocked.contains(m_path)) {
                held.toldUnlocked.insert(m_path);
                qCWarning(lcLocks).noquote() << "The file system of" << m_path
                                             << "takes no locks: other processes that use it are not kept apart, "
                                                "only this process's takers are";
            }
            if (held.holders.contains(key)) {
                if (!wait) {
                    lock.unlock();
                    ::close(fd);
                    return false;
                }
                held.letGo.wait(lock, [&] { return !held.holders.contains(key); });
                // The file may have gone with its holder: from the start.
                lock.unlock();
                ::close(fd);
                continue;
            }
        }
        held.holders[key] = ::gettid();
        m_fd = fd;
        m_readOnly = readOnly;
        m_device = st.st_dev;
        m_node = st.st_ino;
        return true;
    }
}

void ExclusiveLock::unlock()
{
    if (m_fd < 0) {
        return;
    }
    // Removed while still held, so that whoever takes the path next makes a new file; only the
    // file held here (one that takes the lock as QLockFile does may have taken this one for stale
    // and put another in its place).
    const QByteArray native = QFile::encodeName(m_path);
    if (m_file == LockFile::Removed && isTheFileAt(m_fd, native)) {
        ::unlink(native.constData());
    }
    HeldHere& held = heldHere();
    {
        std::lock_guard lock(held.mutex);
        held.holders.erase({m_device, m_node});
    }
    held.letGo.notify_all();
    ::close(m_fd);
    m_fd = -1;
    m_readOnly = false;
}

std::optional<LockHolder> ExclusiveLock::holderOf(const QString& path)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    LockHolder holder;
    holder.device = st.st_dev;
    holder.node = st.st_ino;
    holder.createdNs = createdNs(st);
    {
        HeldHere& held = heldHere();
        std::lock_guard lock(held.mutex);
        if (const auto it = held.holders.find({st.st_dev, st.st_ino}); it != held.holders.end()) {
            holder.pid = ::getpid();
            holder.thread = it->second;
            holder.inThisProcess = true;
            return holder;
        }
    }
    const std::optional<pid_t> process = lockingProcess(st.st_dev, st.st_ino);
    if (!process) {
        return std::nullopt;
    }
    holder.pid = *process;
    holder.inThisProcess = *process == ::getpid();
    return holder;
}

} // namespace tanvex::common::utils
