#include "extension/SocketFolder.h"

#include "common/core/utils/files/ExclusiveLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <deque>
#include <utility>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tanvex::extension {

using common::ErrorKind;

namespace {

// Links followed on the way before the path counts as a loop (as the kernel counts them).
constexpr int kMaxLinks = 40;

QString ownerAndMode(const struct stat& st)
{
    return QStringLiteral("it belongs to uid %1 and has mode %2")
        .arg(st.st_uid)
        .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

bool trustedOwner(const struct stat& st)
{
    return st.st_uid == 0 || st.st_uid == ::geteuid();
}

// A folder on the way: root's or the helper's user's, and nobody else may write in it unless it
// is sticky (then nobody else may move or remove what is ours in it).
bool trustedOnTheWay(const struct stat& st)
{
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return S_ISDIR(st.st_mode) && trustedOwner(st) && (!othersWrite || (st.st_mode & S_ISVTX) != 0);
}

// The socket's folder itself: the helper's user's, and nobody else may write in it.
bool trustedAsTheFolder(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The abstract address (after its NUL) a helper's look at a served socket is bound to, with its
// process's number after it: the helper that serves tells it from a client's connection by that.
constexpr char kLookAddress[] = "tanvex-helper-look/";

std::deque<QByteArray> partsOf(const QByteArray& path)
{
    std::deque<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (!part.isEmpty() && part != ".") {
            parts.push_back(part);
        }
    }
    return parts;
}

} // namespace

common::Result<SocketFolder> SocketFolder::open(const QString& folder, const Use& use)
{
    const QString requested = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QLatin1String named(use.folder);
    const QLatin1String holds(use.holds);
    const auto failIo = [&](const QString& why) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot use %1 for %2: %3").arg(requested, holds, why));
    };
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return failIo(QStringLiteral("/ cannot be opened"));
    }
    SocketFolder current(fd, QStringLiteral("/")); // closes what it holds on every way out
    const auto checkOnTheWay = [&]() -> common::Result<void> {
        struct stat st{};
        if (::fstat(current.m_fd, &st) != 0 || !trustedOnTheWay(st)) {
            return common::failure(ErrorKind::InvalidArgument,
                                   QStringLiteral("refusing %1 %2: %3 on the way to it must belong to "
                                                  "root or uid %4 (the helper's user) and be writable by nobody else "
                                                  "unless it is sticky, but %5")
                                       .arg(named, requested, current.m_path)
                                       .arg(::geteuid())
                                       .arg(ownerAndMode(st)));
        }
        return {};
    };
    if (auto ok = checkOnTheWay(); !ok) {
        return common::failure(ok.error());
    }

    std::deque<QByteArray> rest = partsOf(QFile::encodeName(requested));
    if (rest.empty()) {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("/ cannot hold %1").arg(holds));
    }
    int links = 0;
    while (!rest.empty()) {
        const QByteArray part = rest.front();
        rest.pop_front();
        const bool last = rest.empty();
        const QString partPath = QDir::cleanPath(current.m_path + u'/' + QFile::decodeName(part));
        bool created = false;
        struct stat st{};
        if (::fstatat(current.m_fd, part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                return failIo(QStringLiteral("%1 cannot be reached").arg(partPath));
            }
            // On the way: reachable by everyone, writable by the helper's user only (whatever the
            // umask); the folder itself with the mode of its use.
            created = ::mkdirat(current.m_fd, part.constData(), last ? use.mode : 0755) == 0;
            if (!created && errno != EEXIST) {
                return failIo(QStringLiteral("%1 cannot be created").arg(partPath));
            }
        } else if (S_ISLNK(st.st_mode)) {
            if (last) {
                break; // refused below: the folder itself may not be a link
            }
            // A link in a folder that nobody else may change, and itself root's or the helper's
            // user's: whoever owns a link in a sticky folder may put another in its place.
            if (!trustedOwner(st)) {
                return common::failure(ErrorKind::InvalidArgument,
                                       QStringLiteral("refusing %1 %2: the link %3 on the way to it "
                                                      "must belong to root or uid %4 (the helper's user), but it "
                                                      "belongs to uid %5")
                                           .arg(named, requested, partPath)
                                           .arg(::geteuid())
                                           .arg(st.st_uid));
            }
            // Its target is walked the same way.
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(current.m_fd, part.constData(), target, sizeof(target) - 1);
            if (n <= 0 || ++links > kMaxLinks) {
                return failIo(QStringLiteral("the link %1 cannot be followed").arg(partPath));
            }
            const QByteArray to(target, n);
            std::deque<QByteArray> more = partsOf(to);
            rest.insert(rest.begin(), more.begin(), more.end());
            if (to.startsWith('/')) {
                const int root = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (root < 0) {
                    return failIo(QStringLiteral("/ cannot be opened"));
                }
                current = SocketFolder(root, QStringLiteral("/"));
            }
            if (rest.empty()) {
                return failIo(QStringLiteral("the link %1 leads nowhere").arg(partPath));
            }
            continue;
        }
        // Not through a link: a link's target could be any folder.
        const int next = ::openat(current.m_fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            if (last) {
                break;
            }
            return failIo(QStringLiteral("%1 on the way is no folder").arg(partPath));
        }
        current = SocketFolder(next, partPath);
        if (created && ::fchmod(next, last ? use.mode : 0755) != 0) { // the umask took the others' access away
            return failIo(QStringLiteral("the mode of %1 cannot be set").arg(partPath));
        }
        if (last) {
            if (::fstat(next, &st) != 0 || !trustedAsTheFolder(st)) {
                return common::failure(ErrorKind::InvalidArgument,
                                       QStringLiteral("refusing %1 %2: it must belong to uid %3 (the "
                                                      "helper's user) and be writable by nobody else, but %4")
                                           .arg(named, requested)
                                           .arg(::geteuid())
                                           .arg(ownerAndMode(st)));
            }
            current.m_path = requested;
            return current;
        }
        if (auto ok = checkOnTheWay(); !ok) {
            return common::failure(ok.error());
        }
    }
    return common::failure(ErrorKind::Io,
                           QStringLiteral("cannot open %1 %2 (it must be a folder, not a link)").arg(named, requested));
}

SocketFolder::SocketFolder(SocketFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

SocketFolder& SocketFolder::operator=(SocketFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

SocketFolder::~SocketFolder()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

QByteArray SocketFolder::addressOf(const QByteArray& name) const
{
    // Through the folder's descriptor, the kernel finds the folder that was opened and checked,
    // whatever has become of its path since. Without /proc, by the path, checked folder by folder.
    const QByteArray descriptorPath = "/proc/self/fd/" + QByteArray::number(m_fd);
    struct stat viaDescriptor{};
    struct stat opened{};
    const bool throughDescriptor = ::stat(descriptorPath.constData(), &viaDescriptor) == 0 &&
                                   ::fstat(m_fd, &opened) == 0 && viaDescriptor.st_dev == opened.st_dev &&
                                   viaDescriptor.st_ino == opened.st_ino;
    return (throughDescriptor ? descriptorPath : QFile::encodeName(m_path)) + '/' + name;
}

common::Result<std::optional<QString>> SocketFolder::listenerAt(const QByteArray& name) const
{
    using Found = common::Result<std::optional<QString>>;
    struct stat st{};
    if (::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return Found(std::nullopt);
        }
        return common::failure(ErrorKind::Io, QStringLiteral("it cannot be looked at: %1")
                                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!S_ISSOCK(st.st_mode)) {
        return Found(std::nullopt); // a file or link put there: nothing listens at it
    }
    const QByteArray target = addressOf(name);
    sockaddr_un address{};
    if (target.size() >= qsizetype(sizeof(address.sun_path))) {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("its address is too long to connect to"));
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, target.constData(), std::size_t(target.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("no socket to look whether something listens at it: %1")
                                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Named as a helper's look, so that a helper that serves there does not take it for a client (one
    // that cannot be named so only makes that helper log a refused connection).
    sockaddr_un own{};
    own.sun_family = AF_UNIX;
    const QByteArray ownName = QByteArray(kLookAddress) + QByteArray::number(::getpid());
    std::memcpy(own.sun_path + 1, ownName.constData(), std::size_t(ownName.size()));
    [[maybe_unused]] const int named = ::bind(probe, reinterpret_cast<sockaddr*>(&own),
                                              socklen_t(offsetof(sockaddr_un, sun_path) + 1 + ownName.size()));
    // A socket that was left behind refuses; a served one takes the connection, and a hung one
    // too until its backlog is full (then EAGAIN). Anything else (another kind of socket, no
    // right to connect) says nothing of whether it was left behind: it stays.
    Found found = Found(std::nullopt);
    if (::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        ucred peer{};
        socklen_t size = sizeof(peer);
        const bool known = ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
        found = known ? QStringLiteral("process %1 listens at it").arg(peer.pid)
                      : QStringLiteral("a process listens at it");
    } else if (errno == EAGAIN || errno == EINPROGRESS) {
        found = QStringLiteral("a process listens at it without taking connections (its backlog is full)");
    } else if (errno != ECONNREFUSED) {
        found = common::failure(ErrorKind::Io, QStringLiteral("connecting to it fails (%1), so it may not be one "
                                                              "left behind")
                                                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::close(probe);
    return found;
}

bool SocketFolder::isAnotherHelpersLook(int fd)
{
    sockaddr_un peer{};
    socklen_t size = sizeof(peer);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sun_family != AF_UNIX ||
        size <= offsetof(sockaddr_un, sun_path) + 1 || peer.sun_path[0] != '\0') {
        return false;
    }
    const QByteArrayView name(peer.sun_path + 1, qsizetype(size - offsetof(sockaddr_un, sun_path) - 1));
    return name.startsWith(QByteArrayView(kLookAddress));
}

SocketFolder::Claim::~Claim()
{
    if (m_fd >= 0) {
        ::close(m_fd); // lets go of the lock
    }
}

common::Result<SocketFolder::Claim> SocketFolder::claim(const QByteArray& name) const
{
    const QString path = QDir::cleanPath(m_path + u'/' + QFile::decodeName(name));
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..") {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("%1 is no usable socket path").arg(path));
    }
    // Made in the folder that was checked, never through a link; left there for the next start
    // (removing it would let two helpers hold two locks of one name).
    const QByteArray lockName = name + ".lock";
    const QString lockPath = path + QStringLiteral(".lock");
    const int fd = ::openat(m_fd, lockName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot open the lock %1 beside the socket: %2")
                                                  .arg(lockPath, QString::fromLocal8Bit(std::strerror(errno))));
    }
    Claim held(fd, name);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        return common::failure(ErrorKind::InvalidArgument,
                               QStringLiteral("refusing the lock %1 beside the socket: it must be a file of uid %2 "
                                              "(the helper's user) that nobody else may open, but %3")
                                   .arg(lockPath)
                                   .arg(::geteuid())
                                   .arg(ownerAndMode(st)));
    }
    const auto locked = common::utils::lockOpenFile(fd, true);
    if (!locked) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot lock %1 beside the socket: %2")
                                                  .arg(lockPath, locked.error().message));
    }
    // Without a lock two helpers could both find the path free and bind it.
    if (!*locked || **locked == common::utils::FileLockKind::None) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot lock %1 beside the socket: its file system takes no locks")
                                   .arg(lockPath));
    }
    return held;
}

common::Result<SocketFolder::Node> SocketFolder::bind(const Claim& claim, int socketFd) const
{
    const QByteArray& name = claim.m_name;
    const QString path = QDir::cleanPath(m_path + u'/' + QFile::decodeName(name));
    const QByteArray target = addressOf(name);
    sockaddr_un address{};
    if (target.size() >= qsizetype(sizeof(address.sun_path))) {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("%1 is no usable socket path").arg(path));
    }
    const auto listener = listenerAt(name);
    if (!listener) {
        return common::failure(ErrorKind::Io, QStringLiteral("refusing to listen at %1: %2; it is left as it is")
                                                  .arg(path, listener.error().message));
    }
    if (*listener) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("refusing to listen at %1: %2. Another helper serves that socket; end "
                                              "it first, or give this one another --socket")
                                   .arg(path, **listener),
                               kServedElsewhere);
    }
    ::unlinkat(m_fd, name.constData(), 0);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, target.constData(), std::size_t(target.size()));
    if (::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot listen at %1: %2")
                                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat st{};
    if (::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode)) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot find the socket just bound at %1").arg(path));
    }
    return Node{st.st_dev, st.st_ino};
}

void SocketFolder::remove(const QByteArray& name, Node node) const
{
    if (m_fd < 0 || name.isEmpty()) {
        return;
    }
    struct stat st{};
    if (::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && Node{st.st_dev, st.st_ino} == node) {
        ::unlinkat(m_fd, name.constData(), 0);
    }
}

} // namespace tanvex::extension
