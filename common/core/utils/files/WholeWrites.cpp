#include "common/core/utils/files/WholeWrites.h"

#include "common/core/utils/files/ExclusiveLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::common::utils {

namespace {

Q_LOGGING_CATEGORY(lcFiles, "tanvex.utils.files")

// The failure of the step that just failed, by its errno.
std::unexpected<Error> systemFailure(int error)
{
    return failure(ErrorKind::Io, QString::fromLocal8Bit(std::strerror(error)), error);
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const auto add = [&](QFileDevice::Permissions owner, mode_t bit) {
        if (permissions & owner) {
            mode |= bit;
        }
    };
    add(QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR);
    add(QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR);
    add(QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR);
    add(QFileDevice::ReadGroup, S_IRGRP);
    add(QFileDevice::WriteGroup, S_IWGRP);
    add(QFileDevice::ExeGroup, S_IXGRP);
    add(QFileDevice::ReadOther, S_IROTH);
    add(QFileDevice::WriteOther, S_IWOTH);
    add(QFileDevice::ExeOther, S_IXOTH);
    return mode;
}

// The file a write of `path` replaces: the one the symbolic links there lead to, so the links stay.
QString finalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.isSymLink() ? path : info.filePath();
}

// Writes all of `data` to `fd`: 0, or the errno of the write that failed.
int writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO; // a regular file that takes nothing and says no more
        }
        data += n;
        size -= n;
    }
    return 0;
}

int syncFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Syncs the folder `path` is in, so that a rename into it is on the disk: 0, or the errno of the
// sync that failed. A folder that cannot be opened for it (one its owner may write but not read)
// or a file system without folder syncs has nothing more to give.
int syncFolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    int error = syncFile(fd);
    ::close(fd);
    if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS) {
        error = 0;
    }
    return error;
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

int createTemporaryBeside(const QString& target, mode_t mode, QByteArray& name)
{
    const QByteArray base = QFile::encodeName(target) + kTemporaryMark;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base;
        for (int i = 0; i < kTemporaryRandomLength; ++i) {
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        }
        // O_EXCL: never through a link at the name either.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool isTemporaryName(QStringView name, QStringView* target)
{
    const QLatin1StringView mark(kTemporaryMark);
    const qsizetype at = name.size() - kTemporaryRandomLength - mark.size();
    if (at < 1 || name.sliced(at, mark.size()) != mark) {
        return false;
    }
    for (const QChar c : name.sliced(at + mark.size())) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))) {
            return false;
        }
    }
    if (target) {
        *target = name.first(at);
    }
    return true;
}

Result<void> writeWholeFile(const QString& path, QByteArrayView content, const WholeFileOptions& options)
{
    const QString target = options.followLinks ? finalPath(path) : path;
    const QByteArray native = QFile::encodeName(target);
    struct stat existing{};
    const bool exists = options.followLinks ? ::stat(native.constData(), &existing) == 0
                                            // A link that is not followed is no file to keep: it is replaced.
                                            : ::lstat(native.constData(), &existing) == 0 && !S_ISLNK(existing.st_mode);
    if (exists && S_ISDIR(existing.st_mode)) {
        return systemFailure(EISDIR);
    }
    // A file its owner made read-only stays as it is (a replacement would not ask it).
    if (exists && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
        return systemFailure(errno);
    }

    // The mode it ends with: the one asked for, else the old file's, else the default the kernel
    // gives (0666 less the umask). Until then nobody else may open it.
    std::optional<mode_t> mode;
    if (options.permissions) {
        mode = modeOf(*options.permissions);
    } else if (exists) {
        mode = existing.st_mode & 0777;
    }
    QByteArray temporary;
    const int fd = createTemporaryBeside(target, mode ? S_IRUSR | S_IWUSR : 0666, temporary);
    if (fd < 0) {
        return systemFailure(errno);
    }
    int error = 0;
    if (mode && ::fchmod(fd, *mode) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(fd, content.data(), content.size());
    }
    // On the disk before it is put in place: a crash right after the rename then finds the new
    // text whole, not an empty file under the old name.
    if (error == 0) {
        error = syncFile(fd);
    }
    if (::close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.constData(), native.constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        return systemFailure(error);
    }
    // The rename on the disk too: without it a power loss may bring the old file back (or none).
    // The new file is in place all the same, and is what the caller stored.
    if (const int synced = syncFolderOf(native); synced != 0) {
        qCWarning(lcFiles).noquote() << QStringLiteral("%1 is written, but its folder could not be synced to the "
                                                       "disk (%2): a power loss may still bring the old file back")
                                            .arg(target, QString::fromLocal8Bit(std::strerror(synced)));
    }
    return {};
}

void surviveFileSizeLimit()
{
    struct sigaction action{};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

namespace {

// The length of the whole lines at the start of the file `fd` of `size` bytes: the offset after
// its last '\n' (0 without one).
Result<off_t> wholeLinesLength(int fd, off_t size)
{
    char buffer[4096];
    off_t end = size;
    while (end > 0) {
        const off_t start = end > off_t(sizeof buffer) ? end - off_t(sizeof buffer) : 0;
        const ssize_t n = ::pread(fd, buffer, size_t(end - start), start);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return systemFailure(errno);
        }
        if (n != end - start) {
            return systemFailure(EIO);
        }
        if (const void* last = ::memrchr(buffer, '\n', size_t(n))) {
            return start + off_t(static_cast<const char*>(last) - buffer) + 1;
        }
        end = start;
    }
    return 0;
}

} // namespace

Result<void> appendWholeLine(const QString& path, QByteArrayView line)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return systemFailure(errno);
    }
    const auto fail = [fd](int error) {
        ::close(fd);
        return systemFailure(error);
    };
    // One append at a time, also across processes: a cut made after a failure takes away no line
    // another writer added meanwhile. (On a file system that takes no locks each append still
    // lands whole at the end.)
    if (const auto locked = lockOpenFile(fd, true); !locked) {
        return fail(locked.error().code);
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        return fail(errno);
    }
    off_t whole = st.st_size;
    if (whole > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, whole - 1) != 1) {
            return fail(errno ? errno : EIO);
        }
        if (last != '\n') {
            const Result<off_t> lines = wholeLinesLength(fd, whole);
            if (!lines) {
                ::close(fd);
                return failure(lines.error());
            }
            whole = *lines;
            if (::ftruncate(fd, whole) != 0) {
                return fail(errno);
            }
        }
    }
    if (const int error = writeAll(fd, line.data(), line.size()); error != 0) {
        // What did land goes again; should even that fail, the next append cuts it off.
        (void)::ftruncate(fd, whole);
        return fail(error);
    }
    if (::close(fd) != 0 && errno != EINTR) {
        return systemFailure(errno);
    }
    return {};
}

} // namespace tanvex::common::utils
