/*
 * Watches the system's default network path and reports its status and whether it runs through a
 * tunnel. start hooks the reachability and transport signals and sets off a timer chain; both lead
 * to update, which builds a fresh NetworkPath and hands it to the callback. The tunnel flag comes
 * from asking the kernel for the IPv4 and IPv6 routes and judging the names of the interfaces they
 * use. m_last holds the path delivered last, so that polls can stay silent while nothing changes.
 */
#include "common/core/network/connectivity/SystemPathMonitor.h"

#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace tanvex::common::network {

using coroutines::clock;

namespace {

// Documentation addresses: routed like any public destination, never contacted.
const QHostAddress kPublicV4(QStringLiteral("192.0.2.1"));
const QHostAddress kPublicV6(QStringLiteral("2001:db8::1"));

std::optional<QNetworkInformation::Reachability> currentReachability()
{
    // There is no instance until a backend has been loaded, which start does.
    auto* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) {
        return std::nullopt;
    }
    return info->reachability();
}

} // namespace

PathStatus pathStatusFor(std::optional<QNetworkInformation::Reachability> reachability)
{
    // Only an explicit Disconnected is offline; Unknown, Local and Site pass as satisfied, just as
    // a missing backend does.
    if (reachability && *reachability == QNetworkInformation::Reachability::Disconnected) {
        return PathStatus::Unsatisfied;
    }
    return PathStatus::Satisfied;
}

bool isTunnelInterfaceName(QStringView name)
{
    // Matches by prefix and case-sensitively: tun0 and a bare tun count, tap0 does not.
    for (QStringView prefix : {u"tun", u"wg", u"ppp", u"ipsec"}) {
        if (name.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

std::optional<QString> routeInterfaceFor(const QHostAddress& destination)
{
    const bool v6 = destination.protocol() == QAbstractSocket::IPv6Protocol;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // A kernel without this address family ends here, so the family counts as having no route.
    if (fd < 0) {
        return std::nullopt;
    }
    sockaddr_storage remote{};
    socklen_t remoteLen = 0;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&remote);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(53);
        const Q_IPV6ADDR bytes = destination.toIPv6Address();
        std::memcpy(&a->sin6_addr, bytes.c, sizeof(bytes.c));
        remoteLen = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&remote);
        a->sin_family = AF_INET;
        a->sin_port = htons(53);
        a->sin_addr.s_addr = htonl(destination.toIPv4Address());
        remoteLen = sizeof(sockaddr_in);
    }
    std::optional<QString> result;
    sockaddr_storage local{};
    socklen_t localLen = sizeof(local);
    // connect() on a datagram socket only looks up the route; nothing goes on the wire.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&remote), remoteLen) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) == 0) {
        // The source address the kernel picked identifies the interface: the one that owns this
        // address carries the route. Scope ids are cleared on both sides so that the address alone
        // decides the match.
        QHostAddress source(reinterpret_cast<sockaddr*>(&local));
        source.setScopeId(QString());
        for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
            for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
                QHostAddress ip = entry.ip();
                ip.setScopeId(QString());
                if (ip == source) {
                    result = iface.name();
                    break;
                }
            }
            if (result) {
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

bool defaultRouteUsesTunnel()
{
    return routesUseTunnel(routeInterfaceFor(kPublicV4), routeInterfaceFor(kPublicV6));
}

bool routesUseTunnel(const std::optional<QString>& ipv4, const std::optional<QString>& ipv6)
{
    // A family with no route sends nothing anywhere; one whose route leaves outside a tunnel leaks.
    if (!ipv4 && !ipv6) {
        return false;
    }
    // A family without a route passes its half of the test. For example, tun0 with no IPv6 gives
    // true, while tun0 with wlan0 gives true and false, so false.
    return (!ipv4 || isTunnelInterfaceName(*ipv4)) && (!ipv6 || isTunnelInterfaceName(*ipv6));
}

std::optional<QString> physicalInterfaceName(QAbstractSocket::NetworkLayerProtocol protocol)
{
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack) || isTunnelInterfaceName(iface.name())) {
            continue;
        }
        // An interface with addresses of the other family alone is passed over and the search goes
        // on in the system's order.
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() == protocol) {
                return iface.name();
            }
        }
    }
    return std::nullopt;
}

SystemPathMonitor::SystemPathMonitor() = default;

SystemPathMonitor::~SystemPathMonitor()
{
    // The handlers capture this but are tied to the QNetworkInformation object, which can outlive
    // the monitor, so Qt would not drop them by itself. The pending timer captures this as well.
    for (const auto& c : m_connections) {
        QObject::disconnect(c);
    }
    if (m_timer) {
        clock().cancelTimer(*m_timer);
    }
}

void SystemPathMonitor::start(std::function<void(const NetworkPath&)> onUpdate)
{
    // Stored before anything is connected, because update calls it without checking that it is
    // set.
    m_onUpdate = std::move(onUpdate);
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (auto* info = QNetworkInformation::instance()) {
        m_connections << QObject::connect(info, &QNetworkInformation::reachabilityChanged, info,
                                          [this] { update(false); });
        m_connections << QObject::connect(info, &QNetworkInformation::transportMediumChanged, info,
                                          [this] { update(false); });
    }
    // A delay of 0 leaves the first delivery to the clock, which keeps it out of start.
    schedulePoll(0);
}

// With onlyChanges false the path is delivered even when it equals the last one; the system
// signals and the first timer use that. m_last is set before the callback runs, and later polls
// compare with it.
void SystemPathMonitor::update(bool onlyChanges)
{
    const NetworkPath path{pathStatusFor(currentReachability()), defaultRouteUsesTunnel()};
    if (onlyChanges && m_last && *m_last == path) {
        return;
    }
    m_last = path;
    m_onUpdate(path);
}

void SystemPathMonitor::schedulePoll(qint64 ms)
{
    // Only a delay of 0 marks the first run, which delivers in any case; the later runs,
    // kRoutePollMs apart, report changes alone. The id is cleared first because this timer has
    // fired, and the next one is started after the update, so at most one poll is pending.
    m_timer = clock().startTimer(ms, [this, first = ms == 0] {
        m_timer.reset();
        update(!first);
        schedulePoll(kRoutePollMs);
    });
}

} // namespace tanvex::common::network
