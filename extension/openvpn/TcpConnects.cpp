#include "extension/openvpn/TcpConnects.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace tanvex::extension {

using common::ErrorKind;

namespace {

constexpr unsigned kSynSent = 2; // the kernel's TCP_SYN_SENT

// The netlink messages in the `size` bytes at `data`, each passed to `visit` until it returns false.
template <class Visit>
void eachMessage(const char* data, std::size_t size, Visit visit)
{
    std::size_t at = 0;
    while (size - at >= sizeof(nlmsghdr)) {
        nlmsghdr header{};
        std::memcpy(&header, data + at, sizeof header);
        if (header.nlmsg_len < sizeof header || header.nlmsg_len > size - at) {
            return;
        }
        if (!visit(header, data + at + NLMSG_HDRLEN,
                   header.nlmsg_len - std::min<std::size_t>(header.nlmsg_len, NLMSG_HDRLEN))) {
            return;
        }
        at += NLMSG_ALIGN(header.nlmsg_len);
    }
}

struct DiagRequest {
    nlmsghdr header;
    inet_diag_req_v2 body;
};

// The inodes of the sockets among the descriptors of `pid`.
common::Result<QSet<quint64>> socketInodes(pid_t pid)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    if (!fds.exists()) {
        return common::failure(ErrorKind::NotFound, QStringLiteral("process %1 is gone").arg(pid));
    }
    QSet<quint64> inodes;
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(fds.filePath(name));
        std::array<char, 64> target{};
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size() - 1);
        // "socket:[12345]" for a socket
        const QByteArray link(target.data(), length > 0 ? length : 0);
        if (link.startsWith("socket:[") && link.endsWith(']')) {
            bool ok = false;
            const quint64 inode = link.mid(8, link.size() - 9).toULongLong(&ok);
            if (ok) {
                inodes.insert(inode);
            }
        }
    }
    return inodes;
}

class DiagSocket {
public:
    DiagSocket() : m_fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG))
    {
        if (m_fd >= 0) {
            // The kernel answers at once; a bound keeps a kernel that does not from holding the helper.
            const timeval limit{1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        }
    }
    ~DiagSocket()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    DiagSocket(const DiagSocket&) = delete;
    DiagSocket& operator=(const DiagSocket&) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }

    // The sockets of `family` in SYN-SENT: each one's identity and inode.
    common::Result<std::vector<inet_diag_msg>> connecting(std::uint8_t family)
    {
        DiagRequest request{};
        request.header.nlmsg_len = sizeof request;
        request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        request.header.nlmsg_seq = ++m_sequence;
        request.body.sdiag_family = family;
        request.body.sdiag_protocol = IPPROTO_TCP;
        request.body.idiag_states = 1U << kSynSent;
        if (::send(m_fd, &request, sizeof request, 0) != ssize_t(sizeof request)) {
            return common::failure(ErrorKind::Io, QStringLiteral("cannot ask for the sockets: %1")
                                                      .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        std::vector<inet_diag_msg> found;
        std::array<char, 32768> buffer{};
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer.data(), buffer.size(), 0);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return common::failure(ErrorKind::Io, QStringLiteral("no list of the sockets came"));
            }
            std::optional<common::Result<std::vector<inet_diag_msg>>> outcome;
            eachMessage(buffer.data(), std::size_t(got), [&](const nlmsghdr& h, const char* body, std::size_t size) {
                if (h.nlmsg_seq != m_sequence) {
                    return true;
                }
                if (h.nlmsg_type == NLMSG_DONE) {
                    outcome = std::move(found);
                    return false;
                }
                if (h.nlmsg_type == NLMSG_ERROR) {
                    nlmsgerr e{};
                    std::memcpy(&e, body, std::min(size, sizeof e));
                    outcome = common::failure(ErrorKind::Io, QStringLiteral("the sockets cannot be listed: %1")
                                                                 .arg(QString::fromLocal8Bit(std::strerror(-e.error))));
                    return false;
                }
                if (h.nlmsg_type == SOCK_DIAG_BY_FAMILY && size >= sizeof(inet_diag_msg)) {
                    inet_diag_msg m{};
                    std::memcpy(&m, body, sizeof m);
                    found.push_back(m);
                }
                return true;
            });
            if (outcome) {
                return std::move(*outcome);
            }
        }
    }

    // Has the kernel destroy the socket `m` names; 0, or the error (negative errno) it answered.
    int destroy(const inet_diag_msg& m)
    {
        DiagRequest request{};
        request.header.nlmsg_len = sizeof request;
        request.header.nlmsg_type = SOCK_DESTROY;
        request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
        request.header.nlmsg_seq = ++m_sequence;
        request.body.sdiag_family = m.idiag_family;
        request.body.sdiag_protocol = IPPROTO_TCP;
        request.body.idiag_states = 1U << kSynSent;
        request.body.id = m.id;
        if (::send(m_fd, &request, sizeof request, 0) != ssize_t(sizeof request)) {
            return -errno;
        }
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer.data(), buffer.size(), 0);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return got < 0 ? -errno : -EIO;
            }
            std::optional<int> answer;
            eachMessage(buffer.data(), std::size_t(got), [&](const nlmsghdr& h, const char* body, std::size_t size) {
                if (h.nlmsg_seq == m_sequence && h.nlmsg_type == NLMSG_ERROR) {
                    nlmsgerr e{};
                    std::memcpy(&e, body, std::min(size, sizeof e));
                    answer = e.error;
                    return false;
                }
                return true;
            });
            if (answer) {
                return *answer;
            }
        }
    }

private:
    int m_fd;
    std::uint32_t m_sequence = 0;
};

} // namespace

common::Result<int> abortTcpConnects(pid_t pid)
{
    const auto inodes = socketInodes(pid);
    if (!inodes) {
        return common::failure(inodes.error());
    }
    if (inodes->isEmpty()) {
        return 0;
    }
    DiagSocket diag;
    if (!diag.isOpen()) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot open a socket-diagnostics socket: %1")
                                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    int cut = 0;
    std::optional<common::Error> unlisted; // a family whose sockets could not be listed (no IPv6 here)
    for (const std::uint8_t family : {std::uint8_t(AF_INET), std::uint8_t(AF_INET6)}) {
        const auto connecting = diag.connecting(family);
        if (!connecting) {
            unlisted = connecting.error();
            continue;
        }
        for (const inet_diag_msg& m : *connecting) {
            if (!inodes->contains(m.idiag_inode)) {
                continue; // another process's
            }
            const int answer = diag.destroy(m);
            if (answer == -ENOENT) {
                continue; // it was done meanwhile
            }
            if (answer != 0) {
                return common::failure(answer == -EOPNOTSUPP ? ErrorKind::Unsupported : ErrorKind::Io,
                                       QStringLiteral("the kernel did not cut the connect: %1")
                                           .arg(QString::fromLocal8Bit(std::strerror(-answer))));
            }
            ++cut;
        }
    }
    if (cut == 0 && unlisted) {
        return common::failure(*unlisted);
    }
    return cut;
}

} // namespace tanvex::extension
