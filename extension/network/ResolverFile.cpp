#include "extension/network/ResolverFile.h"

#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcNameServers, "tanvex.extension.dns")

namespace resolver_file {

using common::ErrorKind;

namespace {

constexpr qint64 kLargestResolverFile = 1 << 20;

// The whole of the regular file open at `fd` (at most kLargestResolverFile bytes, as `size` says).
common::Result<QByteArray> readOpenFile(int fd, off_t size, const QString& path)
{
    QByteArray buffer(static_cast<qsizetype>(size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return common::failure(ioError(QStringLiteral("cannot read %1").arg(path), errno));
        }
        total += n;
        if (n == 0 || total == buffer.size()) {
            break;
        }
    }
    return buffer.left(total);
}

} // namespace

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

common::Error ioError(const QString& what, int error)
{
    return {ErrorKind::Io, QStringLiteral("%1: %2").arg(what, systemWords(error)), error};
}

common::Result<Entry> readEntry(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT) {
            return Entry{};
        }
        return common::failure(ioError(QStringLiteral("cannot look at %1").arg(path), errno));
    }
    Entry entry;
    entry.mode = info.st_mode & 07777;
    entry.owner = info.st_uid;
    entry.group = info.st_gid;
    if (S_ISLNK(info.st_mode)) {
        entry.kind = Entry::Kind::Link;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(name.constData(), target.data(), target.size());
        if (size < 0) {
            return common::failure(ioError(QStringLiteral("cannot read the link %1").arg(path), errno));
        }
        target.truncate(size);
        entry.target = target;
        return entry;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kLargestResolverFile) {
        return common::failure(ErrorKind::Io, QStringLiteral("%1 is not a resolver file").arg(path));
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return common::failure(ioError(QStringLiteral("cannot read %1").arg(path), errno));
    }
    common::Result<QByteArray> content = readOpenFile(fd, info.st_size, path);
    ::close(fd);
    if (!content) {
        return common::failure(content.error());
    }
    entry.kind = Entry::Kind::File;
    entry.content = *content;
    return entry;
}

std::optional<QByteArray> readThroughLinks(const QString& path)
{
    // Non-blocking: a FIFO planted there must not hold the helper up at its open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info{};
    std::optional<QByteArray> out;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestResolverFile) {
        if (common::Result<QByteArray> content = readOpenFile(fd, info.st_size, path)) {
            out = *content;
        }
    }
    ::close(fd);
    return out;
}

namespace {

// Writes all of `content` to `fd`; 0, or the system's error number.
int writeAll(int fd, const QByteArray& content)
{
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, content.size() - written);
        if (n < 0 && errno != EINTR) {
            return errno;
        }
        if (n > 0) {
            written += n;
        }
    }
    return 0;
}

// Gives the file open at `fd` its owner, then its mode (a change of owner may clear mode bits);
// 0, or the system's error number.
int giveOwnership(int fd, const Ownership& as)
{
    if (::fchown(fd, as.owner, as.group) != 0) {
        return errno;
    }
    return ::fchmod(fd, as.mode) != 0 ? errno : 0;
}

// A new name beside `path` for what replaces it; the descriptor of the file made there.
common::Result<std::pair<QByteArray, int>> temporaryBeside(const QString& path)
{
    QByteArray name;
    const int fd = common::utils::createTemporaryBeside(path, S_IRUSR | S_IWUSR, name);
    if (fd < 0) {
        return common::failure(ioError(QStringLiteral("cannot write beside %1").arg(path), errno));
    }
    return std::pair{name, fd};
}

// Whether a rename over a path failed only because that path cannot be replaced: a mount point
// (the resolver file a container runtime or `ip netns exec` binds there) or a file of another
// file system. Its file can still be written in place.
bool cannotBeRenamedOver(int error)
{
    return error == EBUSY || error == EXDEV;
}

// Puts `temporary` in place of `path` and syncs the folder, so the change survives a power loss.
// The temporary file is gone afterwards, whatever the outcome; the rename's error number goes to
// `renameError`.
common::Result<void> putInPlace(const QByteArray& temporary, const QString& path, int& renameError)
{
    const QByteArray name = QFile::encodeName(path);
    renameError = 0;
    if (::rename(temporary.constData(), name.constData()) != 0) {
        renameError = errno;
        ::unlink(temporary.constData());
        return common::failure(ioError(QStringLiteral("cannot replace %1").arg(path), renameError));
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// Writes `content` into the file at `path` itself, for a file that cannot be replaced: never
// through a link there, cut to nothing, written whole and synced. `as`: the mode and owner it is
// given; none: it keeps its own.
common::Result<void> writeInPlace(const QString& path, const QByteArray& content, const std::optional<Ownership>& as)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return common::failure(ioError(QStringLiteral("cannot write %1 in place").arg(path), errno));
    }
    struct stat info{};
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(info.st_mode)) {
        ::close(fd);
        return common::failure(ErrorKind::Io, QStringLiteral("%1 is not a resolver file").arg(path));
    }
    if (error == 0 && ::ftruncate(fd, 0) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(fd, content);
    }
    if (error == 0 && as) {
        error = giveOwnership(fd, *as);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    ::close(fd);
    if (error != 0) {
        return common::failure(ioError(QStringLiteral("cannot write %1 in place").arg(path), error));
    }
    return {};
}

// Whether the file at `path` is a mount point: it is on another mount than its folder (a file that
// a container's runtime or `ip netns exec` binds there). The mounts' ids tell, where the kernel
// gives them (elsewhere the rename over it does: EBUSY); the devices would not: a file of an overlay
// has the device of the layer that holds it, never its folder's.
bool isMountedFile(const QString& path)
{
    struct statx file{};
    struct statx folder{};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &file) !=
            0 ||
        ::statx(AT_FDCWD, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0, STATX_MNT_ID, &folder) !=
            0) {
        return false;
    }
    return (file.stx_mask & folder.stx_mask & STATX_MNT_ID) != 0 && S_ISREG(file.stx_mode) &&
           file.stx_mnt_id != folder.stx_mnt_id;
}

// Whether no new file can be made beside a path only because its folder takes none (read-only, or
// closed to the helper): the file there can still be written in place.
bool folderTakesNoFile(int error)
{
    return error == EROFS || error == EACCES || error == EPERM;
}

} // namespace

common::Result<void> putFile(const QString& path, const QByteArray& content, const std::optional<Ownership>& as,
                             const InPlaceNote& note)
{
    const auto inPlace = [&](const QString& why) -> common::Result<void> {
        qCInfo(lcNameServers).noquote()
            << QStringLiteral("%1 cannot be replaced (%2): it is written in place").arg(path, why);
        if (auto noted = note(true); !noted) {
            return noted;
        }
        if (auto written = writeInPlace(path, content, as); !written) {
            return written; // the note stands: the file there may be cut short
        }
        return note(false);
    };
    if (isMountedFile(path)) {
        return inPlace(QStringLiteral("a mount point"));
    }
    auto made = temporaryBeside(path);
    if (!made && folderTakesNoFile(made.error().code)) {
        return inPlace(systemWords(made.error().code));
    }
    if (!made) {
        return common::failure(made.error());
    }
    const auto [temporary, fd] = *made;
    int error = writeAll(fd, content);
    if (error == 0) {
        error = as ? giveOwnership(fd, *as) : (::fchmod(fd, 0644) != 0 ? errno : 0);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    ::close(fd);
    if (error != 0) {
        ::unlink(temporary.constData());
        return common::failure(ioError(QStringLiteral("cannot write %1").arg(path), error));
    }
    int renameError = 0;
    common::Result<void> put = putInPlace(temporary, path, renameError);
    if (!put && cannotBeRenamedOver(renameError)) {
        return inPlace(systemWords(renameError));
    }
    return put;
}

common::Result<void> putLink(const QString& path, const QByteArray& target, uid_t owner, gid_t group)
{
    auto made = temporaryBeside(path);
    if (!made) {
        return common::failure(made.error());
    }
    const auto [temporary, fd] = *made;
    ::close(fd);
    ::unlink(temporary.constData());
    if (::symlink(target.constData(), temporary.constData()) != 0) {
        return common::failure(ioError(QStringLiteral("cannot make the link %1").arg(path), errno));
    }
    ::lchown(temporary.constData(), owner, group);
    int renameError = 0;
    return putInPlace(temporary, path, renameError);
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray fromBase64(const QJsonValue& value)
{
    return QByteArray::fromBase64(value.toString().toLatin1());
}

std::optional<QJsonObject> readState(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcNameServers).noquote() << "cannot read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        qCWarning(lcNameServers).noquote() << path << "is not what the helper wrote: it is removed";
        file.remove();
        return std::nullopt;
    }
    return document.object();
}

common::Result<void> writeState(const QString& path, const QJsonObject& state)
{
    const common::Result<void> written =
        common::utils::writeWholeFile(path, QJsonDocument(state).toJson(QJsonDocument::Compact),
                                      {QFileDevice::ReadOwner | QFileDevice::WriteOwner});
    if (!written) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot write %1: %2").arg(path, written.error().message),
                               written.error().code);
    }
    return {};
}

void rememberAsTheOneToPutBack(QJsonObject& state, const Entry& entry)
{
    state.insert(QStringLiteral("was"), entry.kind == Entry::Kind::File   ? QStringLiteral("file")
                                        : entry.kind == Entry::Kind::Link ? QStringLiteral("link")
                                                                          : QStringLiteral("none"));
    state.insert(QStringLiteral("content"), base64(entry.content));
    state.insert(QStringLiteral("target"), base64(entry.target));
    state.insert(QStringLiteral("mode"), static_cast<int>(entry.mode));
    state.insert(QStringLiteral("owner"), static_cast<qint64>(entry.owner));
    state.insert(QStringLiteral("group"), static_cast<qint64>(entry.group));
}

Entry recordedEntry(const QJsonObject& state)
{
    Entry entry;
    const QString was = state.value(QStringLiteral("was")).toString();
    entry.kind = was == QLatin1String("file")   ? Entry::Kind::File
                 : was == QLatin1String("link") ? Entry::Kind::Link
                                                : Entry::Kind::None;
    if (entry.kind == Entry::Kind::None) {
        return entry;
    }
    entry.content = fromBase64(state.value(QStringLiteral("content")));
    entry.target = fromBase64(state.value(QStringLiteral("target")));
    entry.mode = static_cast<mode_t>(state.value(QStringLiteral("mode")).toInt());
    entry.owner = static_cast<uid_t>(state.value(QStringLiteral("owner")).toInteger());
    entry.group = static_cast<gid_t>(state.value(QStringLiteral("group")).toInteger());
    return entry;
}

common::Result<void> putBack(const QString& path, const Entry& entry, const InPlaceNote& note)
{
    switch (entry.kind) {
    case Entry::Kind::File: return putFile(path, entry.content, Ownership{entry.mode, entry.owner, entry.group}, note);
    case Entry::Kind::Link: return putLink(path, entry.target, entry.owner, entry.group);
    case Entry::Kind::None:
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
            return common::failure(ioError(QStringLiteral("cannot remove %1").arg(path), errno));
        }
        return {};
    }
    return {};
}

} // namespace resolver_file
} // namespace tanvex::extension
