/*
 * Performs a single TCP handshake on a non-blocking socket without holding up the thread.
 * handshakeOk parses the address, optionally binds the socket to a physical interface, starts the
 * connect and suspends in WritableAwaiter until the socket becomes writable. It then reads the
 * socket's pending error to tell success from failure. Fd closes the descriptor on whichever way
 * the coroutine ends.
 */
#include "common/core/network/connectivity/TcpHandshaker.h"

#include "common/core/network/connectivity/SystemPathMonitor.h"

#include <QHostAddress>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tanvex::common::network {

using coroutines::Context;
using coroutines::Task;

namespace {

// Waits until a connecting socket is writable (connected or failed); a cancellation ends the
// wait at once. The notifier is disabled before the coroutine goes on and deleted later, never
// inside its own signal.
struct WritableAwaiter {
    using is_kit_awaitable = void;
    int fd;
    // Set only while the coroutine is suspended; null before and after.
    QSocketNotifier* notifier = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(coroutines::Resumer resume, const Context&)
    {
        notifier = new QSocketNotifier(fd, QSocketNotifier::Write);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [n = notifier, resume]() {
            // The notifier keeps firing while the socket stays writable, so left enabled it could
            // resume the coroutine a second time.
            n->setEnabled(false);
            resume();
        });
    }
    // Runs on both the normal and the cancelled way out, and a second call does nothing. It stops
    // the notifier before the descriptor it watches is closed.
    void release()
    {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
            notifier = nullptr;
        }
    }
    void await_cancelled() { release(); }
    void await_resume() { release(); }
};

// Owner of one descriptor; a negative value means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

SocketTcpHandshaker::SocketTcpHandshaker(InterfaceLookup physicalInterface)
    : m_physicalInterface(physicalInterface ? std::move(physicalInterface) : InterfaceLookup(&physicalInterfaceName))
{
}

Task<bool> SocketTcpHandshaker::handshakeOk(QString host, quint16 port, bool physicalOnly)
{
    // Parses IP literals only and does no name lookup, so a host name gives a null address and the
    // answer no.
    const QHostAddress address(host);
    if (address.isNull()) {
        co_return false;
    }
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    Fd socket{::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0) {
        co_return false;
    }
    if (physicalOnly) {
        // The lookup gets the family of the target, since an interface without an address of that
        // family could not reach it.
        if (const auto iface = m_physicalInterface(address.protocol())) {
            const QByteArray name = iface->toLocal8Bit();
            // Refused on kernels that reserve it for privileged processes: then the default route.
            (void)::setsockopt(socket.fd, SOL_SOCKET, SO_BINDTODEVICE, name.constData(), socklen_t(name.size()));
        }
    }
    sockaddr_storage remote{};
    socklen_t len = 0;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&remote);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&a->sin6_addr, bytes.c, sizeof(bytes.c));
        len = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&remote);
        a->sin_family = AF_INET;
        a->sin_port = htons(port);
        a->sin_addr.s_addr = htonl(address.toIPv4Address());
        len = sizeof(sockaddr_in);
    }
    // A non-blocking connect can still succeed at once; EINPROGRESS is the normal case, and any
    // other error is final.
    if (::connect(socket.fd, reinterpret_cast<sockaddr*>(&remote), len) == 0) {
        co_return true;
    }
    if (errno != EINPROGRESS) {
        co_return false;
    }
    co_await WritableAwaiter{socket.fd};
    // A socket becomes writable after a failed connect as well. SO_ERROR tells the two apart: 0
    // when connected, ECONNREFUSED for instance when the target refused.
    int error = 0;
    socklen_t errorLen = sizeof(error);
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &errorLen) != 0) {
        co_return false;
    }
    co_return error == 0;
}

} // namespace tanvex::common::network
