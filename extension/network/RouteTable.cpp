/*
 * Reads and changes the kernel's routes and policy rules over rtnetlink, and offers these
 * operations to the rest of the program as a RouteWriter. A route or rule entry is turned into a
 * binary message (fixed header, then attributes), sent through an RtNetlink socket opened for that
 * one call, and the kernel's error number becomes a Result. No state is kept between calls, so
 * what is in place is read from the kernel when it is needed. The bulk removals list everything of
 * a family first, pick out what carries the protocol mark, and then send each listed message back
 * as a delete request.
 */
#include "extension/network/RouteTable.h"

#include <QByteArray>
#include <QtEndian>

#include <linux/fib_rules.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace tanvex::extension::routes {

namespace {

using common::ErrorKind;

// Whether a whole message starts at `m`, with `remaining` bytes left (NLMSG_OK without its mix of
// signed and unsigned).
bool fits(const nlmsghdr* m, int remaining)
{
    // The order matters: the first test makes sure that a whole header is there before nlmsg_len
    // is read. NLMSG_NEXT takes off the aligned length, so after a last message of 37 bytes
    // `remaining` is 37 - 40 = -3, which the signed comparison turns into the end of the loop.
    return remaining >= static_cast<int>(sizeof(nlmsghdr)) && m->nlmsg_len >= sizeof(nlmsghdr) &&
           m->nlmsg_len <= static_cast<__u32>(remaining);
}

// Asks the kernel and reads its answer to the end; a reply that does not come in a second is
// a failure (the kernel answers at once).
class RtNetlink {
public:
    // Failure is not thrown: it leaves m_fd at -1, which exchange() turns into an error number for
    // the caller.
    RtNetlink()
    {
        m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (m_fd >= 0) {
            // The limit holds for a single recv, not for the whole exchange, so a long dump may
            // take more than a second as long as its parts keep coming. When it runs out, recv
            // fails and exchange() returns that errno.
            timeval limit{1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
            // nl_pid stays 0, which lets the kernel choose the socket's port id, so several of
            // these sockets can be open in the process at once.
            sockaddr_nl local{};
            local.nl_family = AF_NETLINK;
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~RtNetlink()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    RtNetlink(const RtNetlink&) = delete;
    RtNetlink& operator=(const RtNetlink&) = delete;

    // Sends `request` and hands each message of the answer to `onMessage` until the answer ends
    // (an acknowledgement, the end of a dump, or a single reply). Gives the kernel's error number
    // (0: none).
    int exchange(QByteArray request, const std::function<void(const nlmsghdr&)>& onMessage)
    {
        // Nothing is sent without a socket. EIO stands in for an errno of 0, since a result of 0
        // would read as success.
        if (m_fd < 0) {
            return errno ? errno : EIO;
        }
        auto* header = reinterpret_cast<nlmsghdr*>(request.data());
        // addAttribute() makes the message longer without touching its header, so the length is
        // filled in here, once the message is complete. The sequence number is set here too, so
        // callers need to set neither, even when they send back a message that came from the
        // kernel.
        header->nlmsg_len = static_cast<__u32>(request.size());
        header->nlmsg_seq = ++m_sequence;
        // NLM_F_DUMP is two bits, and both must be there. The kernel uses the same two bits for
        // NLM_F_REPLACE and NLM_F_EXCL in requests that add something, so testing for either one
        // would take a put() or an addRule() for a dump.
        const bool dump = (header->nlmsg_flags & NLM_F_DUMP) == NLM_F_DUMP;
        const bool acked = (header->nlmsg_flags & NLM_F_ACK) != 0;
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        if (::sendto(m_fd, request.constData(), request.size(), 0, reinterpret_cast<sockaddr*>(&kernel),
                     sizeof(kernel)) < 0) {
            return errno;
        }
        // One buffer serves all the reads, and a dump usually comes in several. What onMessage is
        // given lies in this buffer and is overwritten by the next recv, so a callback has to copy
        // whatever it wants to keep.
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer.data(), buffer.size(), 0);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            auto remaining = static_cast<int>(got);
            for (auto* m = reinterpret_cast<nlmsghdr*>(buffer.data()); fits(m, remaining);
                 m = NLMSG_NEXT(m, remaining)) {
                // Answers are told by their sequence number, as the removals send many requests
                // over one socket. The number is raised before its first use, so requests start at
                // 1 and a message numbered 0 is never taken for an answer.
                if (m->nlmsg_seq != m_sequence) {
                    continue;
                }
                if (m->nlmsg_type == NLMSG_ERROR) {
                    const auto* e = static_cast<const nlmsgerr*>(NLMSG_DATA(m));
                    // The kernel sends its error numbers negative; the sign is turned so that
                    // callers can compare with ESRCH, EEXIST and the like.
                    return -e->error; // 0 is the acknowledgement
                }
                if (m->nlmsg_type == NLMSG_DONE) {
                    return 0;
                }
                onMessage(*m);
                // A plain query, such as the one in pathTo(), has neither flag and is answered by
                // one message with no end marker. Waiting for more would run into the receive
                // timeout. With NLM_F_ACK the loop goes on to the acknowledgement, with a dump to
                // NLMSG_DONE.
                if (!dump && !acked) {
                    return 0;
                }
            }
        }
    }

private:
    int m_fd = -1;
    __u32 m_sequence = 0;
};

// A route message: the header, the route's fixed part, then its attributes.
QByteArray routeMessage(__u16 type, __u16 flags, const rtmsg& route)
{
    // The zero fill leaves the length, sequence and port id at 0; exchange() sets the first two.
    QByteArray out(NLMSG_LENGTH(sizeof(rtmsg)), '\0');
    auto* header = reinterpret_cast<nlmsghdr*>(out.data());
    header->nlmsg_type = type;
    header->nlmsg_flags = flags;
    std::memcpy(NLMSG_DATA(header), &route, sizeof(route));
    return out;
}

// Appends one attribute at the next 4-byte boundary. rta_len counts the attribute's header and
// data but not the padding, while the message grows by the padded size: one byte of data gives an
// rta_len of 5 and takes up 8 bytes. The resize may move the message, so pointers into it from
// before the call must not be used after it.
void addAttribute(QByteArray& message, __u16 type, const void* data, std::size_t size)
{
    const auto at = static_cast<qsizetype>(NLMSG_ALIGN(message.size()));
    message.resize(at + static_cast<qsizetype>(RTA_SPACE(size)), '\0');
    auto* attribute = reinterpret_cast<rtattr*>(message.data() + at);
    attribute->rta_type = type;
    attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
    std::memcpy(RTA_DATA(attribute), data, size);
}

// Gives the address in network byte order, 4 bytes for IPv4 and 16 otherwise, so that size() * 8
// is the prefix length of a host route: 32 or 128. Whatever is not IPv4 is handled as IPv6, here
// as in familyOf(), so the kind of address has to be settled before.
QByteArray addressBytes(const QHostAddress& address)
{
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 v4 = qToBigEndian(address.toIPv4Address());
        return {reinterpret_cast<const char*>(&v4), sizeof(v4)};
    }
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    return {reinterpret_cast<const char*>(v6.c), sizeof(v6.c)};
}

int familyOf(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol ? AF_INET : AF_INET6;
}

// The reverse of addressBytes(): `data` has to hold 4 bytes for AF_INET and 16 for the other
// family.
QHostAddress addressFrom(int family, const void* data)
{
    if (family == AF_INET) {
        quint32 v4;
        std::memcpy(&v4, data, sizeof(v4));
        return QHostAddress(qFromBigEndian(v4));
    }
    return QHostAddress(static_cast<const quint8*>(data));
}

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Asks the kernel which route it would take now, so the policy rules count as well as the tables.
// There is no path when the destination is not an IP address, when the kernel answers with an
// error (no route, for example), or when the route found is neither unicast nor local.
std::optional<Path> pathTo(const QHostAddress& destination)
{
    if (destination.protocol() != QAbstractSocket::IPv4Protocol &&
        destination.protocol() != QAbstractSocket::IPv6Protocol) {
        return std::nullopt;
    }
    rtmsg query{};
    query.rtm_family = static_cast<unsigned char>(familyOf(destination));
    query.rtm_flags = RTM_F_LOOKUP_TABLE; // the table the route is in, not the main table's number
    const QByteArray bytes = addressBytes(destination);
    query.rtm_dst_len = static_cast<unsigned char>(bytes.size() * 8);
    QByteArray request = routeMessage(RTM_GETROUTE, NLM_F_REQUEST, query);
    addAttribute(request, RTA_DST, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    RtNetlink netlink;
    std::optional<Path> path;
    const int error = netlink.exchange(request, [&](const nlmsghdr& m) {
        if (m.nlmsg_type != RTM_NEWROUTE) {
            return;
        }
        const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&m));
        // A local route is let through too, so one of the machine's own addresses also gives a
        // path.
        if (route->rtm_type != RTN_UNICAST && route->rtm_type != RTN_LOCAL) {
            return;
        }
        Path found;
        // The header has 8 bits for the table, too few for a number above 255. It is the first
        // value, and the 32-bit RTA_TABLE attribute replaces it below when the kernel sends one.
        found.table = route->rtm_table;
        int length = static_cast<int>(RTM_PAYLOAD(&m));
        for (const auto* a = RTM_RTA(route); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
            if (a->rta_type == RTA_OIF && RTA_PAYLOAD(a) >= sizeof(int)) {
                std::memcpy(&found.interfaceIndex, RTA_DATA(a), sizeof(int));
            } else if (a->rta_type == RTA_TABLE && RTA_PAYLOAD(a) >= sizeof(found.table)) {
                std::memcpy(&found.table, RTA_DATA(a), sizeof(found.table));
            } else if (a->rta_type == RTA_GATEWAY) {
                found.gateway = addressFrom(route->rtm_family, RTA_DATA(a));
            }
        }
        path = found;
    });
    return error == 0 ? path : std::nullopt;
}

namespace {

// A route message for `route`: its table, destination, metric, and unless it leads nowhere its
// interface, gateway (on the interface's link) and preferred source.
QByteArray routeRequest(const RouteEntry& route, __u16 type, __u16 flags)
{
    // A gateway counts only for a route that leads somewhere; on a throw or unreachable route it
    // is ignored, as are the interface and the preferred source.
    const bool viaGateway = route.leadsSomewhere && !route.gateway.isNull();
    rtmsg r{};
    r.rtm_family = static_cast<unsigned char>(familyOf(route.destination));
    r.rtm_dst_len = static_cast<unsigned char>(route.prefixLength);
    // A table number of 256 or more does not fit the header's 8 bits: for table 1000 the header
    // says "unspecified" and the RTA_TABLE attribute added below carries the 1000.
    r.rtm_table = route.table < 256 ? static_cast<unsigned char>(route.table) : RT_TABLE_UNSPEC;
    r.rtm_protocol = route.protocol;
    // Link scope says that the destination is a direct neighbour on the interface. That is right
    // for a route without a gateway, while a route through a gateway, or one that leads nowhere,
    // has universe scope.
    r.rtm_scope = !route.leadsSomewhere || viaGateway ? RT_SCOPE_UNIVERSE : RT_SCOPE_LINK;
    // Throw ends the lookup in this table and lets the rules after it go on; unreachable ends the
    // whole lookup with an error. `throws` is looked at only when the route leads nowhere.
    r.rtm_type = route.leadsSomewhere ? RTN_UNICAST : route.throws ? RTN_THROW : RTN_UNREACHABLE;
    if (type == RTM_DELROUTE) {
        r.rtm_scope = RT_SCOPE_NOWHERE; // any scope: the rest says which route it is
    } else if (viaGateway) {
        // The kernel takes the gateway as being on the interface's link without looking for a
        // route to it. Otherwise it could refuse a gateway that no on-link route covers.
        r.rtm_flags = RTNH_F_ONLINK;
    }
    QByteArray request = routeMessage(type, flags, r);
    const QByteArray destination = addressBytes(route.destination);
    addAttribute(request, RTA_DST, destination.constData(), static_cast<std::size_t>(destination.size()));
    addAttribute(request, RTA_TABLE, &route.table, sizeof(route.table));
    // A metric of 0 is not sent, which leaves the choice to the kernel when a route is added.
    if (route.metric != 0) {
        addAttribute(request, RTA_PRIORITY, &route.metric, sizeof(route.metric));
    }
    if (route.leadsSomewhere) {
        addAttribute(request, RTA_OIF, &route.ifindex, sizeof(route.ifindex));
        if (viaGateway) {
            const QByteArray gateway = addressBytes(route.gateway);
            addAttribute(request, RTA_GATEWAY, gateway.constData(), static_cast<std::size_t>(gateway.size()));
        }
        // The preferred source is no part of what names a route to be removed, so a removal goes
        // by destination, table, protocol, metric, interface and gateway.
        if (!route.preferredSource.isNull() && type != RTM_DELROUTE) {
            const QByteArray source = addressBytes(route.preferredSource);
            addAttribute(request, RTA_PREFSRC, source.constData(), static_cast<std::size_t>(source.size()));
        }
    }
    return request;
}

QString routeName(const RouteEntry& route)
{
    return QStringLiteral("%1/%2 (table %3)")
        .arg(route.destination.toString())
        .arg(route.prefixLength)
        .arg(route.table);
}

// Creates the route, with `how` deciding what happens to one that is already there. Any error of
// the kernel's is a failure here, EEXIST included, unlike in addThrow().
common::Result<void> newRoute(const RouteEntry& route, __u16 how)
{
    RtNetlink netlink;
    const int error =
        netlink.exchange(routeRequest(route, RTM_NEWROUTE, NLM_F_REQUEST | NLM_F_ACK | NLM_F_CREATE | how),
                         [](const nlmsghdr&) {});
    if (error != 0) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot add the route to %1: %2")
                                   .arg(routeName(route), systemWords(error)),
                               error);
    }
    return {};
}

} // namespace

// Has neither NLM_F_REPLACE nor NLM_F_EXCL, so a route that is already there is not overwritten.
common::Result<void> add(const RouteEntry& route)
{
    return newRoute(route, 0);
}

// Takes the place of a matching route, or creates the route when there is none, in a single
// request. Removing and adding instead would leave a moment without it.
common::Result<void> put(const RouteEntry& route)
{
    return newRoute(route, NLM_F_REPLACE);
}

// ESRCH means that there is no such route. As that is the state asked for, it counts as success,
// and removing twice is no error.
common::Result<void> remove(const RouteEntry& route)
{
    RtNetlink netlink;
    const int error =
        netlink.exchange(routeRequest(route, RTM_DELROUTE, NLM_F_REQUEST | NLM_F_ACK), [](const nlmsghdr&) {});
    if (error != 0 && error != ESRCH) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot remove the route to %1: %2")
                                   .arg(routeName(route), systemWords(error)),
                               error);
    }
    return {};
}

// Adds a host route (/32 or /128) that makes lookups in `table` pass over this one address and go
// on with the rules that follow. It needs no interface or gateway. NLM_F_EXCL keeps the kernel
// from changing a route that is already there, and the EEXIST this gives counts as success, so the
// call can be repeated.
common::Result<void> addThrow(const QHostAddress& host, unsigned int table, unsigned char mark)
{
    if (host.protocol() != QAbstractSocket::IPv4Protocol && host.protocol() != QAbstractSocket::IPv6Protocol) {
        return common::failure(ErrorKind::Io, QStringLiteral("%1 is not an address").arg(host.toString()));
    }
    rtmsg r{};
    r.rtm_family = static_cast<unsigned char>(familyOf(host));
    const QByteArray bytes = addressBytes(host);
    r.rtm_dst_len = static_cast<unsigned char>(bytes.size() * 8);
    r.rtm_table = table < 256 ? static_cast<unsigned char>(table) : RT_TABLE_UNSPEC;
    r.rtm_protocol = mark;
    r.rtm_scope = RT_SCOPE_UNIVERSE;
    r.rtm_type = RTN_THROW;
    QByteArray request = routeMessage(RTM_NEWROUTE, NLM_F_REQUEST | NLM_F_ACK | NLM_F_CREATE | NLM_F_EXCL, r);
    addAttribute(request, RTA_DST, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    addAttribute(request, RTA_TABLE, &table, sizeof(table));
    RtNetlink netlink;
    const int error = netlink.exchange(request, [](const nlmsghdr&) {});
    if (error != 0 && error != EEXIST) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot add the route around the tunnel to %1: %2")
                                   .arg(host.toString(), systemWords(error)),
                               error);
    }
    return {};
}

namespace {

// Takes out every route of `family` that `matches` (given the route's message), each by the
// message that described it, as `ip route flush` does: how many went.
common::Result<int> removeRoutesWhere(int family, const std::function<bool(const nlmsghdr&)>& matches)
{
    // Only the family is filled in; with the table left at 0 the list is not narrowed to one
    // table, so routes are found wherever they are.
    rtmsg all{};
    all.rtm_family = static_cast<unsigned char>(family);
    RtNetlink netlink;
    QList<QByteArray> found;
    const int listed =
        netlink.exchange(routeMessage(RTM_GETROUTE, NLM_F_REQUEST | NLM_F_DUMP, all), [&](const nlmsghdr& m) {
            if (m.nlmsg_type == RTM_NEWROUTE && matches(m)) {
                // A deep copy, as the message lies in the receive buffer of exchange(). The
                // removal waits until the list is complete, because the same socket carries both
                // and a dump has to be read to its end first.
                found << QByteArray(reinterpret_cast<const char*>(&m), static_cast<qsizetype>(m.nlmsg_len));
            }
        });
    if (listed != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot list the routes: %1").arg(systemWords(listed)),
                               listed);
    }
    int removed = 0;
    for (QByteArray& message : found) {
        auto* header = reinterpret_cast<nlmsghdr*>(message.data());
        // The listed message already holds the attributes that tell this route from others, so
        // changing its type and flags is enough to make it a delete request.
        header->nlmsg_type = RTM_DELROUTE;
        header->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
        const int error = netlink.exchange(message, [](const nlmsghdr&) {});
        // A route that went between the listing and this request (ESRCH) is passed over and not
        // counted. Any other error ends the loop: the routes before it are gone, those after it
        // stay, and the caller gets the error instead of a count.
        if (error != 0 && error != ESRCH) {
            return common::failure(ErrorKind::Io, QStringLiteral("cannot remove a route: %1").arg(systemWords(error)),
                                   error);
        }
        removed += error == 0 ? 1 : 0;
    }
    return removed;
}

} // namespace

// The mark is the route's protocol field, which the kernel stores with the route and gives back.
// That finds routes added by an earlier run of the program too.
common::Result<int> removeMarked(int family, unsigned char mark)
{
    return removeRoutesWhere(family, [mark](const nlmsghdr& m) {
        return static_cast<const rtmsg*>(NLMSG_DATA(&m))->rtm_protocol == mark;
    });
}

// Neither table nor metric is compared, so all routes of the mark to this destination and prefix
// length go, in whatever table. What is not an IP address gives 0, not a failure.
common::Result<int> removeMarkedRoute(const QHostAddress& destination, int prefixLength, unsigned char mark)
{
    if (destination.protocol() != QAbstractSocket::IPv4Protocol &&
        destination.protocol() != QAbstractSocket::IPv6Protocol) {
        return 0;
    }
    const QByteArray bytes = addressBytes(destination);
    return removeRoutesWhere(familyOf(destination), [&](const nlmsghdr& m) {
        const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&m));
        if (route->rtm_protocol != mark || route->rtm_dst_len != prefixLength) {
            return false;
        }
        QByteArray found(bytes.size(), '\0'); // without a destination: from the family's zero address
        int length = static_cast<int>(RTM_PAYLOAD(&m));
        for (const auto* a = RTM_RTA(route); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
            if (a->rta_type == RTA_DST && RTA_PAYLOAD(a) == static_cast<unsigned int>(bytes.size())) {
                found = QByteArray(static_cast<const char*>(RTA_DATA(a)), bytes.size());
            }
        }
        return found == bytes;
    });
}

// The counterpart of addThrow(), narrower than removeMarkedRoute(): type, protocol, full prefix
// length, table and address must all agree, so a unicast route to the same host stays.
common::Result<int> removeThrowRoutes(const QHostAddress& host, unsigned int table, unsigned char protocol)
{
    if (host.protocol() != QAbstractSocket::IPv4Protocol && host.protocol() != QAbstractSocket::IPv6Protocol) {
        return 0;
    }
    const QByteArray bytes = addressBytes(host);
    return removeRoutesWhere(familyOf(host), [&](const nlmsghdr& m) {
        const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&m));
        if (route->rtm_type != RTN_THROW || route->rtm_protocol != protocol || route->rtm_dst_len != bytes.size() * 8) {
            return false;
        }
        // As in pathTo(), the attribute has the last word on the table: comparing the header's 8
        // bits alone would miss a table of 256 or more.
        unsigned int inTable = route->rtm_table;
        // Stays false without a destination attribute, so a route that names no host is never
        // taken for this one.
        bool toHost = false;
        int length = static_cast<int>(RTM_PAYLOAD(&m));
        for (const auto* a = RTM_RTA(route); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
            if (a->rta_type == RTA_TABLE && RTA_PAYLOAD(a) >= sizeof(inTable)) {
                std::memcpy(&inTable, RTA_DATA(a), sizeof(inTable));
            } else if (a->rta_type == RTA_DST && RTA_PAYLOAD(a) == static_cast<unsigned int>(bytes.size())) {
                toHost = std::memcmp(RTA_DATA(a), bytes.constData(), static_cast<std::size_t>(bytes.size())) == 0;
            }
        }
        return toHost && inTable == table;
    });
}

namespace {

// A rule message for `rule`: its family, priority, protocol, selectors, and its table or
// "unreachable".
QByteArray ruleRequest(const RuleEntry& rule, __u16 type, __u16 flags)
{
    fib_rule_hdr h{};
    h.family = static_cast<unsigned char>(rule.family);
    // A rule does one of three things, looked at in this order: unreachable, then a jump to
    // gotoPriority, then a lookup in `table`. The table is sent only for the lookup.
    const bool lookup = !rule.unreachable && rule.gotoPriority == 0;
    h.action = rule.unreachable ? FR_ACT_UNREACHABLE : rule.gotoPriority != 0 ? FR_ACT_GOTO : FR_ACT_TO_TBL;
    h.table = lookup && rule.table < 256 ? static_cast<unsigned char>(rule.table) : RT_TABLE_UNSPEC;
    QByteArray out(NLMSG_LENGTH(sizeof(h)), '\0');
    auto* header = reinterpret_cast<nlmsghdr*>(out.data());
    header->nlmsg_type = type;
    header->nlmsg_flags = flags;
    // The header is complete before the first attribute is added, because `header` may point to
    // freed memory once addAttribute() has resized the message.
    std::memcpy(NLMSG_DATA(header), &h, sizeof(h));
    // Rule attributes have the same layout as route attributes, so addAttribute() serves for both;
    // only the type numbers differ. From here on, a selector that is 0 or empty is left out, and
    // the rule then matches packets whatever they have there.
    addAttribute(out, FRA_PRIORITY, &rule.priority, sizeof(rule.priority));
    addAttribute(out, FRA_PROTOCOL, &rule.protocol, sizeof(rule.protocol));
    if (lookup) {
        addAttribute(out, FRA_TABLE, &rule.table, sizeof(rule.table));
    } else if (rule.gotoPriority != 0) {
        addAttribute(out, FRA_GOTO, &rule.gotoPriority, sizeof(rule.gotoPriority));
    }
    if (rule.ipProtocol != 0) {
        addAttribute(out, FRA_IP_PROTO, &rule.ipProtocol, sizeof(rule.ipProtocol));
    }
    if (rule.sourcePort != 0) {
        // The kernel takes a range with both ends included, so a single port has itself as start
        // and end: 53 becomes 53 to 53.
        const fib_rule_port_range port{rule.sourcePort, rule.sourcePort};
        addAttribute(out, FRA_SPORT_RANGE, &port, sizeof(port));
    }
    if (rule.destinationPort != 0) {
        const fib_rule_port_range port{rule.destinationPort, rule.destinationPort};
        addAttribute(out, FRA_DPORT_RANGE, &port, sizeof(port));
    }
    if (rule.firewallMark != 0) {
        // All 32 bits of the mark are compared: a rule for mark 0x10 does not match a packet
        // marked 0x11.
        const quint32 mask = 0xffffffffU;
        addAttribute(out, FRA_FWMARK, &rule.firewallMark, sizeof(rule.firewallMark));
        addAttribute(out, FRA_FWMASK, &mask, sizeof(mask));
    }
    if (!rule.outputInterface.isEmpty()) {
        // The name goes out with its closing zero byte, counted in the size: "tun0" is sent as 5
        // bytes.
        const QByteArray name = rule.outputInterface.toLatin1() + '\0';
        addAttribute(out, FRA_OIFNAME, name.constData(), static_cast<std::size_t>(name.size()));
    }
    return out;
}

QString ruleName(const RuleEntry& rule)
{
    return QStringLiteral("%1 rule %2")
        .arg(rule.family == AF_INET ? QStringLiteral("IPv4") : QStringLiteral("IPv6"))
        .arg(rule.priority);
}

} // namespace

// With NLM_F_EXCL the kernel refuses a rule that is there already instead of adding it twice. That
// EEXIST is reported as a failure, so the caller has to know which rules are in place.
common::Result<void> addRule(const RuleEntry& rule)
{
    RtNetlink netlink;
    const int error = netlink.exchange(
        ruleRequest(rule, RTM_NEWRULE, NLM_F_REQUEST | NLM_F_ACK | NLM_F_CREATE | NLM_F_EXCL), [](const nlmsghdr&) {});
    if (error != 0) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot add the %1: %2").arg(ruleName(rule), systemWords(error)), error);
    }
    return {};
}

// The request is built as for addRule(), so the kernel looks for a rule with the same priority,
// protocol, action and selectors. ENOENT and ESRCH both mean that it is not there, which counts as
// success.
common::Result<void> removeRule(const RuleEntry& rule)
{
    RtNetlink netlink;
    const int error =
        netlink.exchange(ruleRequest(rule, RTM_DELRULE, NLM_F_REQUEST | NLM_F_ACK), [](const nlmsghdr&) {});
    if (error != 0 && error != ENOENT && error != ESRCH) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot remove the %1: %2").arg(ruleName(rule), systemWords(error)),
                               error);
    }
    return {};
}

// Works as removeRoutesWhere() does, listing first and then removing, and gives the number of
// rules that the kernel took out. An error part of the way leaves the remaining rules in place.
common::Result<int> removeMarkedRules(int family, unsigned char mark)
{
    // Each by the message that described it, as `ip rule flush` does.
    QByteArray all(NLMSG_LENGTH(sizeof(fib_rule_hdr)), '\0');
    auto* header = reinterpret_cast<nlmsghdr*>(all.data());
    header->nlmsg_type = RTM_GETRULE;
    header->nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    static_cast<fib_rule_hdr*>(NLMSG_DATA(header))->family = static_cast<unsigned char>(family);
    RtNetlink netlink;
    QList<QByteArray> found;
    const int listed = netlink.exchange(all, [&](const nlmsghdr& m) {
        // The family is checked again on each message, so that a rule of the other family would
        // not be removed or counted here even if the kernel listed it.
        if (m.nlmsg_type != RTM_NEWRULE || static_cast<const fib_rule_hdr*>(NLMSG_DATA(&m))->family != family) {
            return;
        }
        const auto* h = static_cast<const fib_rule_hdr*>(NLMSG_DATA(&m));
        // What is left after the netlink header and the rule's fixed part. RTM_PAYLOAD would not
        // do, as it is made for the route header.
        int length = int(m.nlmsg_len) - int(NLMSG_LENGTH(sizeof(fib_rule_hdr)));
        for (auto* a = reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(h) + NLMSG_ALIGN(sizeof(*h)));
             RTA_OK(a, length); a = RTA_NEXT(a, length)) {
            // A rule's protocol comes as an attribute, while a route has it in its fixed header. A
            // rule without the attribute matches no mark and stays.
            if (a->rta_type == FRA_PROTOCOL && RTA_PAYLOAD(a) >= 1 &&
                *static_cast<const unsigned char*>(RTA_DATA(a)) == mark) {
                found << QByteArray(reinterpret_cast<const char*>(&m), static_cast<qsizetype>(m.nlmsg_len));
            }
        }
    });
    if (listed != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot list the rules: %1").arg(systemWords(listed)),
                               listed);
    }
    int removed = 0;
    for (QByteArray& message : found) {
        // exchange() gets its own copy of the message, so the changes to type and flags have to be
        // made before the call.
        auto* m = reinterpret_cast<nlmsghdr*>(message.data());
        m->nlmsg_type = RTM_DELRULE;
        m->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
        const int error = netlink.exchange(message, [](const nlmsghdr&) {});
        // A rule that is gone already is no error but is not counted either, so the result can be
        // lower than the number found.
        if (error != 0 && error != ENOENT && error != ESRCH) {
            return common::failure(ErrorKind::Io, QStringLiteral("cannot remove a rule: %1").arg(systemWords(error)),
                                   error);
        }
        removed += error == 0 ? 1 : 0;
    }
    return removed;
}

} // namespace tanvex::extension::routes

namespace tanvex::extension {

namespace {

// Passes each call on to the free functions. The names do not pair up one to one: removeRoute()
// takes out one exact route through routes::remove(), while remove() takes out the mark's routes
// to a destination through routes::removeMarkedRoute(). The namespace has to be written out, since
// a plain add(route) in here would call the member itself without end.
class KernelRoutes final : public RouteWriter {
public:
    common::Result<void> add(const RouteEntry& route) override { return routes::add(route); }
    common::Result<void> put(const RouteEntry& route) override { return routes::put(route); }
    common::Result<void> removeRoute(const RouteEntry& route) override { return routes::remove(route); }
    common::Result<int> remove(const QHostAddress& destination, int prefixLength, unsigned char mark) override
    {
        return routes::removeMarkedRoute(destination, prefixLength, mark);
    }
    common::Result<int> removeMarked(int family, unsigned char mark) override
    {
        return routes::removeMarked(family, mark);
    }
    common::Result<void> addRule(const RuleEntry& rule) override { return routes::addRule(rule); }
    common::Result<void> removeRule(const RuleEntry& rule) override { return routes::removeRule(rule); }
    common::Result<int> removeMarkedRules(int family, unsigned char mark) override
    {
        return routes::removeMarkedRules(family, mark);
    }
    common::Result<void> putFilter(unsigned char mark, const FilterPlan& filter) override
    {
        return filters::put(mark, filter);
    }
    common::Result<void> removeFilter(unsigned char mark) override { return filters::remove(mark); }
};

} // namespace

// Each call makes a new object. It holds no state, so it makes no difference whether callers share
// one or have their own.
std::shared_ptr<RouteWriter> kernelRoutes()
{
    return std::make_shared<KernelRoutes>();
}

} // namespace tanvex::extension
