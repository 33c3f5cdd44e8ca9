#include "extension/network/NameServers.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QAbstractEventDispatcher>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcNameServers, "tanvex.extension.dns")

namespace {

using common::ErrorKind;

constexpr qint64 kLargestResolverFile = 1 << 20;

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

common::Error ioError(const QString& what, int error)
{
    return {ErrorKind::Io, QStringLiteral("%1: %2").arg(what, systemWords(error)), error};
}

// What a path held: nothing, a file, or a link.
struct Entry {
    enum class Kind { None, File, Link };
    Kind kind = Kind::None;
    QByteArray content; // a file's bytes
    mode_t mode = 0644;
    uid_t owner = 0;
    gid_t group = 0;
    QByteArray target; // a link's

    bool operator==(const Entry&) const = default;
};

// The mode and owner a file is given.
struct Ownership {
    mode_t mode = 0644;
    uid_t owner = 0;
    gid_t group = 0;
};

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

// The bytes of the file at `path`, through links; none when it is no regular file of a resolver's size.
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

// Told before a write in place starts (true) and once its data is on the disk (false); a failure
// of the first stops the write before anything changes.
using InPlaceNote = std::function<common::Result<void>(bool writing)>;

// Replaces the file at `path` (a link there too, not what it names) with `content`: a new file
// renamed over it, or, where the path cannot be replaced by a rename (a mount point, a folder that
// takes no new file), the file there written in place, `note` told around it. `as`: the mode and
// owner it gets; none: a new file is root's, 0644, and a file written in place keeps its own.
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

// Whether resolver file text sends every lookup to resolved's stub: it names name servers, and
// each is the stub (127.0.0.53, or its proxy at 127.0.0.54).
bool namesOnlyTheStub(const QByteArray& text)
{
    static const QRegularExpression nameserver(QStringLiteral("^\\s*nameserver\\s+(\\S*)"),
                                               QRegularExpression::MultilineOption);
    int stubs = 0;
    for (auto it = nameserver.globalMatch(QString::fromUtf8(text)); it.hasNext();) {
        const QString server = it.next().captured(1);
        if (server != QLatin1String("127.0.0.53") && server != QLatin1String("127.0.0.54")) {
            return false;
        }
        ++stubs;
    }
    return stubs > 0;
}

// Whether the resolver file sends lookups to resolved: a link to resolved's stub file, or a file
// (also the one a link leads to) that names only its stub. resolved's other file in its folder,
// resolv.conf, lists the uplink's own name servers: lookups through it never reach resolved.
bool namesResolvedStub(const QString& resolverFile)
{
    const common::Result<Entry> entry = readEntry(resolverFile);
    if (!entry || entry->kind == Entry::Kind::None) {
        return false;
    }
    if (entry->kind == Entry::Kind::Link) {
        const QString target = QFile::decodeName(entry->target);
        const QString named = QDir::cleanPath(
            QDir::isAbsolutePath(target) ? target : QFileInfo(resolverFile).absolutePath() + u'/' + target);
        if (named == QLatin1String("/run/systemd/resolve/stub-resolv.conf")) {
            return true;
        }
        const std::optional<QByteArray> led = readThroughLinks(resolverFile);
        return led && namesOnlyTheStub(*led);
    }
    return namesOnlyTheStub(entry->content);
}

// resolved's "a(iay)" and "a(sb)" entries.
struct ResolvedAddress {
    qint32 family = 0;
    QByteArray address;
};
struct ResolvedDomain {
    QString name;
    bool routingOnly = false;
};

} // namespace
} // namespace tanvex::extension

Q_DECLARE_METATYPE(tanvex::extension::ResolvedAddress)
Q_DECLARE_METATYPE(tanvex::extension::ResolvedDomain)

namespace tanvex::extension {
namespace {

QDBusArgument& operator<<(QDBusArgument& out, const ResolvedAddress& a)
{
    out.beginStructure();
    out << a.family << a.address;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedAddress& a)
{
    in.beginStructure();
    in >> a.family >> a.address;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const ResolvedDomain& d)
{
    out.beginStructure();
    out << d.name << d.routingOnly;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedDomain& d)
{
    in.beginStructure();
    in >> d.name >> d.routingOnly;
    in.endStructure();
    return in;
}

class SystemResolved final : public ResolvedLinks {
public:
    explicit SystemResolved(QString busAddress) : m_busAddress(std::move(busAddress))
    {
        qDBusRegisterMetaType<ResolvedAddress>();
        qDBusRegisterMetaType<QList<ResolvedAddress>>();
        qDBusRegisterMetaType<ResolvedDomain>();
        qDBusRegisterMetaType<QList<ResolvedDomain>>();
    }

    bool manages(const QString& resolverFile) override
    {
        if (!namesResolvedStub(resolverFile)) {
            return false;
        }
        const QDBusConnection connection = bus();
        return connection.isConnected() && connection.interface() &&
               connection.interface()->isServiceRegistered(QLatin1String(kService)).value();
    }

    common::Result<void> set(int interfaceIndex, const TunnelNameServers& dns) override
    {
        QList<ResolvedAddress> servers;
        for (const QHostAddress& server : dns.servers) {
            if (server.protocol() == QAbstractSocket::IPv4Protocol) {
                const quint32 v4 = qToBigEndian(server.toIPv4Address());
                servers.append({AF_INET, QByteArray(reinterpret_cast<const char*>(&v4), sizeof(v4))});
            } else {
                const Q_IPV6ADDR v6 = server.toIPv6Address();
                servers.append({AF_INET6, QByteArray(reinterpret_cast<const char*>(v6.c), sizeof(v6.c))});
            }
        }
        QList<ResolvedDomain> domains;
        for (const QString& domain : dns.domains) {
            domains.append({domain, false});
        }
        // Every lookup that no other link's domain claims goes to the tunnel.
        domains.append({QStringLiteral("."), true});
        for (auto [method, argument] : {std::pair{"SetLinkDNS", QVariant::fromValue(servers)},
                                        std::pair{"SetLinkDomains", QVariant::fromValue(domains)},
                                        std::pair{"SetLinkDefaultRoute", QVariant(true)}}) {
            if (auto called = call(method, {qint32(interfaceIndex), argument}); !called) {
                return called;
            }
        }
        return {};
    }

    common::Result<void> revert(int interfaceIndex) override { return call("RevertLink", {qint32(interfaceIndex)}); }

private:
    static constexpr const char* kService = "org.freedesktop.resolve1";

    [[nodiscard]] QDBusConnection bus() const
    {
        // Named by its address: a connection of that name to another bus would be taken instead.
        return m_busAddress.isEmpty()
                   ? QDBusConnection::systemBus()
                   : QDBusConnection::connectToBus(m_busAddress, QStringLiteral("tanvex-resolved ") + m_busAddress);
    }

    [[nodiscard]] common::Result<void> call(const char* method, const QVariantList& arguments) const
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QLatin1String(kService), QStringLiteral("/org/freedesktop/resolve1"),
                                           QStringLiteral("org.freedesktop.resolve1.Manager"), QLatin1String(method));
        message.setArguments(arguments);
        // resolved answers at once; no event loop runs meanwhile.
        const QDBusMessage answer = bus().call(message, QDBus::Block, 5000);
        if (answer.type() == QDBusMessage::ErrorMessage) {
            return common::failure(ErrorKind::Io, QStringLiteral("systemd-resolved refused %1: %2")
                                                      .arg(QLatin1String(method), answer.errorMessage()));
        }
        return {};
    }

    QString m_busAddress;
};

} // namespace

bool isSearchDomain(const QString& name)
{
    static const QRegularExpression domain(
        QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?"
                       "(?:\\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*$"));
    return domain.match(name).hasMatch();
}

std::shared_ptr<ResolvedLinks> systemResolved(const QString& busAddress)
{
    return std::make_shared<SystemResolved>(busAddress);
}

// The resolver file's changes, heard through inotify: its folder tells of the name (a file or a
// link made there, renamed there or removed), the file itself of writes in place (also where it is
// a mount point, whose writes reach no watch of its folder). `changed` is called once the changes
// have been quiet for a while (bounded), on the clock current at the watch's making.
class ResolverFileWatch final {
public:
    ResolverFileWatch(QString path, qint64 quietMs, qint64 longestMs, std::function<void()> changed)
        : m_path(std::move(path)),
          m_name(QFile::encodeName(QFileInfo(m_path).fileName())),
          m_quietMs(quietMs),
          m_longestMs(longestMs),
          m_changed(std::move(changed)),
          m_clock(common::coroutines::clockPtr())
    {
        if (!QAbstractEventDispatcher::instance()) {
            qCWarning(lcNameServers).noquote() << m_path << "is not watched: no event loop runs here";
            return;
        }
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) {
            qCWarning(lcNameServers).noquote() << "cannot watch" << m_path << ":" << systemWords(errno);
            return;
        }
        m_folder = ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                                       IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY |
                                           IN_CLOSE_WRITE | IN_ONLYDIR);
        if (m_folder < 0) {
            qCWarning(lcNameServers).noquote() << "cannot watch" << m_path << ":" << systemWords(errno);
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        watchTheFile();
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { onEvents(); });
    }
    ~ResolverFileWatch()
    {
        if (m_timer) {
            m_clock->cancelTimer(*m_timer);
        }
        m_notifier.reset();
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    ResolverFileWatch(const ResolverFileWatch&) = delete;
    ResolverFileWatch& operator=(const ResolverFileWatch&) = delete;

    [[nodiscard]] bool watching() const { return m_fd >= 0; }

private:
    // The file at the path now (a new one after each rename over it); a link there is watched
    // itself, not what it names.
    void watchTheFile()
    {
        const int file = ::inotify_add_watch(m_fd, QFile::encodeName(m_path).constData(),
                                             IN_MODIFY | IN_CLOSE_WRITE | IN_DONT_FOLLOW);
        if (m_file >= 0 && m_file != file) {
            ::inotify_rm_watch(m_fd, m_file);
        }
        m_file = file;
    }

    void onEvents()
    {
        alignas(inotify_event) char buffer[4096];
        bool changed = false;
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof(buffer));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    changed = true; // what was lost may have been the file's
                } else if (event->wd == m_folder && event->len > 0) {
                    changed = changed || std::strcmp(event->name, m_name.constData()) == 0;
                } else if (event->wd == m_file && m_file >= 0) {
                    changed = changed || (event->mask & (IN_MODIFY | IN_CLOSE_WRITE)) != 0;
                }
            }
        }
        if (changed) {
            settle();
        }
    }

    // A writer's changes come in a burst (a file cut, then written): the file is looked at once
    // they have been quiet, not in the middle of them.
    void settle()
    {
        const qint64 now = m_clock->monotonicMs();
        if (!m_first) {
            m_first = now;
        }
        if (m_timer) {
            m_clock->cancelTimer(*m_timer);
        }
        const qint64 due = std::min(now + m_quietMs, *m_first + m_longestMs);
        m_timer = m_clock->startTimer(due - now, [this] {
            m_timer.reset();
            m_first.reset();
            // The file there now; the one `changed` may rename in is heard of by the folder and
            // watched at the next look. Nothing of the watch is touched after `changed`, which
            // may end it.
            watchTheFile();
            m_changed();
        });
    }

    QString m_path;
    QByteArray m_name;
    qint64 m_quietMs;
    qint64 m_longestMs;
    std::function<void()> m_changed;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    int m_fd = -1;
    int m_folder = -1;
    int m_file = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::optional<common::coroutines::Clock::TimerId> m_timer;
    std::optional<qint64> m_first; // when the first change not looked at yet came
};

MachineNameServers::MachineNameServers(QString stateFolder, QString resolverFile,
                                       std::shared_ptr<ResolvedLinks> resolved)
    : m_stateFolder(std::move(stateFolder)), m_resolverFile(std::move(resolverFile)), m_resolved(std::move(resolved))
{
}

MachineNameServers::~MachineNameServers() = default;

bool MachineNameServers::watching() const
{
    return m_watch && m_watch->watching();
}

QString MachineNameServers::statePath() const
{
    return QDir(m_stateFolder).filePath(QStringLiteral("name-servers.json"));
}

QByteArray MachineNameServers::resolverFileFor(const TunnelNameServers& dns)
{
    QByteArray out = "# The name servers of the VPN tunnel. The file that was here comes back when the tunnel ends.\n";
    for (const QHostAddress& server : dns.servers) {
        out += "nameserver " + server.toString().toLatin1() + '\n';
    }
    if (!dns.domains.isEmpty()) {
        out += "search " + dns.domains.join(u' ').toLatin1() + '\n';
    }
    return out;
}

namespace {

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

// The state's note of a write in place that is under way (or did not end).
const QString kWritingInPlace = QStringLiteral("writingInPlace");

// The state's record of the file that comes back at the end.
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

} // namespace

bool MachineNameServers::apply(const TunnelNameServers& dns, const QString& device, int interfaceIndex)
{
    if (dns.servers.isEmpty()) {
        restore();
        return true;
    }
    m_wanted = Wanted{dns, device, interfaceIndex};
    m_shortfallTold = false;
    return set(*m_wanted);
}

void MachineNameServers::resolverFileChanged()
{
    if (!m_wanted) {
        return;
    }
    if (set(*m_wanted)) {
        m_shortfallTold = false;
        return;
    }
    if (!m_shortfallTold) {
        m_shortfallTold = true;
        if (m_shortfall) {
            m_shortfall(NetworkShortfall::NameServersNotSet);
        }
    }
}

bool MachineNameServers::set(const Wanted& asked)
{
    const auto& [dns, device, interfaceIndex] = asked;
    std::optional<QJsonObject> state = readState(statePath());
    const QString how = state ? state->value(QStringLiteral("how")).toString() : QString();
    if (how == QLatin1String("resolved") && state->value(QStringLiteral("interface")).toInt() != interfaceIndex) {
        restoreState(); // another link than the one the settings were given to
        state.reset();
    }
    if (!state && m_resolved && m_resolved->manages(m_resolverFile)) {
        const QJsonObject saved{{QStringLiteral("how"), QStringLiteral("resolved")},
                                {QStringLiteral("interface"), interfaceIndex},
                                {QStringLiteral("device"), device}};
        if (auto written = writeState(statePath(), saved); !written) {
            qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << written.error().message;
            return false;
        }
        state = saved;
    }
    if (state && state->value(QStringLiteral("how")).toString() == QLatin1String("resolved")) {
        if (auto given = m_resolved->set(interfaceIndex, dns); !given) {
            qCWarning(lcNameServers).noquote() << given.error().message;
            return false;
        }
        qCInfo(lcNameServers).noquote() << "lookups go to the name servers of the tunnel on" << device
                                        << "(systemd-resolved)";
        return true;
    }

    // From before the first look: a change made while the file is written is heard too.
    if (!m_watch) {
        m_watch = std::make_unique<ResolverFileWatch>(m_resolverFile, kSettleMs, kLongestSettleMs,
                                                      [this] { resolverFileChanged(); });
    }
    const QByteArray wanted = resolverFileFor(dns);
    const common::Result<Entry> current = readEntry(m_resolverFile);
    if (!current) {
        qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << current.error().message;
        return false;
    }
    QJsonObject saved = state ? *state : QJsonObject{{QStringLiteral("how"), QStringLiteral("file")}};
    // A write in place that did not end: the file there is the tunnel's, however much of it was written.
    const bool unfinished = saved.value(kWritingInPlace).toBool();
    // Every file this tunnel put there counts as its own when the original comes back: what the
    // state names is written before the file.
    QJsonArray ours = saved.value(QStringLiteral("ours")).toArray();
    const bool oursInPlace =
        state && current->kind == Entry::Kind::File && (unfinished || ours.contains(base64(current->content)));
    if (oursInPlace && !unfinished && current->content == wanted) {
        return true; // in place already
    }
    bool changed = !state;
    if (!oursInPlace) {
        // The file from before the tunnel, or one put there since (a network manager's, for the
        // network the machine is on now): it is the one to come back at the end, not an older one.
        if (state) {
            qCInfo(lcNameServers).noquote()
                << m_resolverFile << "was replaced while the tunnel was up: that one comes back at the end";
        }
        rememberAsTheOneToPutBack(saved, *current);
        changed = true;
    }
    if (!ours.contains(base64(wanted))) {
        ours.append(base64(wanted));
        saved.insert(QStringLiteral("ours"), ours);
        changed = true;
    }
    if (changed) {
        if (auto written = writeState(statePath(), saved); !written) {
            qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << written.error().message;
            return false;
        }
    }
    const InPlaceNote note = [&](bool writing) {
        if (writing) {
            saved.insert(kWritingInPlace, true);
        } else {
            saved.remove(kWritingInPlace);
        }
        return writeState(statePath(), saved);
    };
    if (auto put = putFile(m_resolverFile, wanted, std::nullopt, note); !put) {
        qCWarning(lcNameServers).noquote() << "the tunnel's name servers are not set:" << put.error().message;
        // A write in place that failed halfway left neither file: the one that was there goes back.
        const common::Result<Entry> now = readEntry(m_resolverFile);
        if ((!now || *now != *current) && current->kind == Entry::Kind::File) {
            if (auto back = putFile(m_resolverFile, current->content,
                                    Ownership{current->mode, current->owner, current->group}, note);
                !back) {
                qCWarning(lcNameServers).noquote() << "the resolver file is not back:" << back.error().message;
                return false;
            }
        }
        if (!state) {
            QFile::remove(statePath()); // nothing was changed
        }
        return false;
    }
    qCInfo(lcNameServers).noquote() << "lookups go to the name servers of the tunnel on" << device
                                    << QStringLiteral("(%1 replaced)").arg(m_resolverFile);
    return true;
}

void MachineNameServers::restore()
{
    m_watch.reset();
    m_wanted.reset();
    restoreState();
}

void MachineNameServers::restoreState()
{
    // What a write of a helper that was killed left beside the resolver file (only ours: files of
    // exactly a write's temporary shape that root made).
    common::utils::removeInterruptedWrites(m_resolverFile);
    std::optional<QJsonObject> state = readState(statePath());
    if (!state) {
        return;
    }
    const QString how = state->value(QStringLiteral("how")).toString();
    if (how == QLatin1String("resolved")) {
        const int index = state->value(QStringLiteral("interface")).toInt();
        // A link that went away took its settings with it (and its number may be another's now).
        const QNetworkInterface link = QNetworkInterface::interfaceFromIndex(index);
        if (link.isValid() && link.name() == state->value(QStringLiteral("device")).toString() && m_resolved) {
            if (auto reverted = m_resolved->revert(index); !reverted) {
                qCWarning(lcNameServers).noquote() << reverted.error().message;
            }
        }
        QFile::remove(statePath());
        qCInfo(lcNameServers) << "lookups are back on the machine's own name servers";
        return;
    }
    const common::Result<Entry> current = readEntry(m_resolverFile);
    const QJsonArray ours = state->value(QStringLiteral("ours")).toArray();
    // A write in place that did not end (this one's, or an earlier end's that failed half way): the
    // file there is the tunnel's, however much of it was written.
    const bool unfinished = state->value(kWritingInPlace).toBool();
    const bool stillOurs =
        current && current->kind == Entry::Kind::File && (unfinished || ours.contains(base64(current->content)));
    if (!stillOurs) {
        qCWarning(lcNameServers).noquote()
            << m_resolverFile << "was replaced while the tunnel was up: the new one stays";
        QFile::remove(statePath());
        return;
    }
    const QString was = state->value(QStringLiteral("was")).toString();
    const auto owner = static_cast<uid_t>(state->value(QStringLiteral("owner")).toInteger());
    const auto group = static_cast<gid_t>(state->value(QStringLiteral("group")).toInteger());
    // Once the file is back whole, the state goes, and the note with it.
    const InPlaceNote note = [&](bool writing) -> common::Result<void> {
        if (!writing) {
            return {};
        }
        state->insert(kWritingInPlace, true);
        return writeState(statePath(), *state);
    };
    common::Result<void> back;
    if (was == QLatin1String("file")) {
        back =
            putFile(m_resolverFile, fromBase64(state->value(QStringLiteral("content"))),
                    Ownership{static_cast<mode_t>(state->value(QStringLiteral("mode")).toInt()), owner, group}, note);
    } else if (was == QLatin1String("link")) {
        back = putLink(m_resolverFile, fromBase64(state->value(QStringLiteral("target"))), owner, group);
    } else if (::unlink(QFile::encodeName(m_resolverFile).constData()) != 0 && errno != ENOENT) {
        back = common::failure(ioError(QStringLiteral("cannot remove %1").arg(m_resolverFile), errno));
    }
    if (!back) {
        // Kept (with the note of a write in place that did not end): the next end or start tries again.
        qCWarning(lcNameServers).noquote() << "the resolver file is not back:" << back.error().message;
        return;
    }
    QFile::remove(statePath());
    qCInfo(lcNameServers).noquote() << m_resolverFile << "is the machine's own again";
}

} // namespace tanvex::extension
