#include "extension/TunnelClaim.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcClaim, "tanvex.extension.claim")

namespace {

// The namespace's Unix sockets, as the kernel lists them for the network namespace of the process
// that reads it: abstract names begin with '@'.
constexpr char kUnixSockets[] = "/proc/net/unix";

// The address of the abstract name `name`.
socklen_t abstractAddress(const QByteArray& name, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const auto size = std::min<std::size_t>(std::size_t(name.size()), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.constData(), size);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

TunnelClaim::TunnelClaim() = default;

TunnelClaim::~TunnelClaim()
{
    setHeld(false);
}

void TunnelClaim::setHeld(bool held)
{
    if (held == this->held()) {
        return;
    }
    if (!held) {
        m_looks.reset();
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // The random part: a name no other process can take before this one (abstract names have no
    // owner or mode).
    const QByteArray name = QByteArray(kTunnelClaimName) + QByteArray::number(QCoreApplication::applicationPid()) +
                            '-' + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    const socklen_t size = abstractAddress(name, address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const QString why = lastError();
        qCWarning(lcClaim).noquote() << "cannot claim the network namespace for the tunnel:" << why
                                     << "(a clean-up beside this helper may take out what the tunnel put in place)";
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    m_fd = fd;
    m_looks = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_looks.get(), &QSocketNotifier::activated, m_looks.get(), [this] { takeLooks(); });
}

void TunnelClaim::takeLooks()
{
    for (int fd; (fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(fd);
    }
}

common::Result<QList<qint64>> tunnelHolders(std::optional<pid_t> except)
{
    QFile list(QString::fromLatin1(kUnixSockets));
    if (!list.open(QIODevice::ReadOnly)) {
        return common::failure(common::ErrorKind::Io,
                               QStringLiteral("cannot read %1: %2").arg(list.fileName(), list.errorString()));
    }
    const QByteArray prefix = '@' + QByteArray(kTunnelClaimName);
    QList<qint64> holders;
    for (const QByteArray& line : list.readAll().split('\n')) {
        // Num RefCount Protocol Flags Type St Inode Path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 8 || !fields.last().startsWith(prefix)) {
            continue;
        }
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (probe < 0) {
            return common::failure(common::ErrorKind::Io,
                                   QStringLiteral("no socket to look at a tunnel's claim with: %1").arg(lastError()));
        }
        sockaddr_un address{};
        const socklen_t size = abstractAddress(fields.last().mid(1), address);
        ucred peer{};
        socklen_t peerSize = sizeof(peer);
        // A claim that takes no connection (not listening: not a helper's, or gone meanwhile) holds
        // nothing. The process id is 0 for one of a process namespace that this process does not see.
        if (::connect(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0 && peer.uid == ::geteuid() &&
            (!except || peer.pid != *except)) {
            holders.append(peer.pid);
        }
        ::close(probe);
    }
    return holders;
}

QString holdersText(const QList<qint64>& holders)
{
    QStringList names;
    for (const qint64 pid : holders) {
        names.append(pid > 0 ? QStringLiteral("process %1").arg(pid)
                             : QStringLiteral("a process of another process namespace"));
    }
    return names.join(QStringLiteral(", "));
}

} // namespace tanvex::extension
