#include "extension/network/RouteGuard.h"

#include "extension/network/RouteTable.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcRouteGuard, "tanvex.extension.routes")

namespace {

// Looks in a row that wrote something before the next waits for the settle time: something else
// changes what the guard puts back as soon as it is back.
constexpr int kBusyLooks = 3;

// The table charon keeps the routes of its tunnels in, and the priority of its rule.
constexpr quint32 kCharonTable = 220;

constexpr quint16 kNameServerPort = 53;

int familyOf(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol ? AF_INET : AF_INET6;
}

int hostPrefix(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
}

// What the kernel makes of a route's metric: IPv6 has no metric 0 (it gives such routes 1024).
quint32 keptMetric(int family, quint32 metric)
{
    return family == AF_INET6 && metric == 0 ? 1024 : metric;
}

// The local network's ranges: only prefixes within them are reached outside the tunnel.
bool isPrivate(const QHostAddress& network, int prefixLength)
{
    static const std::array<std::pair<QHostAddress, int>, 6> ranges{{
        {QHostAddress(QStringLiteral("10.0.0.0")), 8},
        {QHostAddress(QStringLiteral("172.16.0.0")), 12},
        {QHostAddress(QStringLiteral("192.168.0.0")), 16},
        {QHostAddress(QStringLiteral("169.254.0.0")), 16},
        {QHostAddress(QStringLiteral("fc00::")), 7},
        {QHostAddress(QStringLiteral("fe80::")), 10},
    }};
    return std::any_of(ranges.begin(), ranges.end(), [&](const auto& range) {
        return network.protocol() == range.first.protocol() && prefixLength >= range.second &&
               network.isInSubnet(range.first, range.second);
    });
}

// The network of `address` with `prefixLength` bits.
QHostAddress networkOf(const QHostAddress& address, int prefixLength)
{
    return QHostAddress::parseSubnet(QStringLiteral("%1/%2").arg(address.toString()).arg(prefixLength)).first;
}

bool sameRoute(const RouteEntry& a, const RouteEntry& b)
{
    return a.table == b.table && a.destination == b.destination && a.prefixLength == b.prefixLength &&
           a.ifindex == b.ifindex && a.gateway == b.gateway && a.metric == b.metric &&
           a.preferredSource == b.preferredSource && a.leadsSomewhere == b.leadsSomewhere;
}

routes::Route routeOf(const RouteEntry& e, unsigned char mark)
{
    routes::Route r{e.destination, e.prefixLength, mark,
                    false,         e.ifindex,      e.gateway.isNull() ? std::nullopt : std::optional(e.gateway)};
    r.table = e.table;
    r.metric = e.metric;
    r.source = e.preferredSource.isNull() ? std::nullopt : std::optional(e.preferredSource);
    return r;
}

RouteEntry tableRoute(quint32 table, const QHostAddress& destination, int prefixLength, int ifindex)
{
    RouteEntry e;
    e.table = table;
    e.destination = destination;
    e.prefixLength = prefixLength;
    e.ifindex = ifindex;
    return e;
}

RuleEntry lookupRule(int family, quint32 priority, quint32 table, unsigned char mark, unsigned char ipProtocol = 0)
{
    RuleEntry r;
    r.family = family;
    r.priority = priority;
    r.table = table;
    r.protocol = mark;
    r.ipProtocol = ipProtocol;
    r.destinationPort = ipProtocol != 0 ? kNameServerPort : 0;
    return r;
}

RuleEntry unreachableRule(int family, quint32 priority, unsigned char mark, unsigned char ipProtocol = 0)
{
    RuleEntry r = lookupRule(family, priority, 0, mark, ipProtocol);
    r.unreachable = true;
    return r;
}

class KernelRoutes final : public RouteWriter {
public:
    common::Result<void> add(const routes::Route& route) override { return routes::add(route); }
    common::Result<void> put(const routes::Route& route) override { return routes::put(route); }
    common::Result<void> removeRoute(const routes::Route& route) override { return routes::remove(route); }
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
};

} // namespace

std::shared_ptr<RouteWriter> kernelRoutes()
{
    return std::make_shared<KernelRoutes>();
}

HoldLayout RouteGuard::layoutFor(unsigned char mark)
{
    // All before charon's rule (220), but IKEv2's last: charon's table is its tunnel's.
    if (mark == kIkev2RouteMark) {
        return {16701, 16702, 0, kCharonTable, 210, 221};
    }
    return {16601, 16602, 16603, 16603, 200, 207};
}

struct RouteGuard::Plan {
    std::vector<RouteEntry> routes; // in the helper's own tables
    std::vector<RuleEntry> rules;
};

RouteGuard::RouteGuard(unsigned char mark, QString owner, Settings settings, QObject* parent)
    : QObject(parent),
      m_mark(mark),
      m_owner(std::move(owner)),
      m_layout(layoutFor(mark)),
      m_settings(std::move(settings)),
      m_clock(common::coroutines::clockPtr())
{
    if (!m_settings.network) {
        m_settings.network = readNetwork;
    }
    if (!m_settings.writer) {
        m_settings.writer = kernelRoutes();
    }
}

RouteGuard::~RouteGuard()
{
    if (m_slowLook) {
        m_clock->cancelTimer(*m_slowLook);
    }
}

QHostAddress RouteGuard::publicIpv4()
{
    return QHostAddress(QStringLiteral("192.0.2.1"));
}

QHostAddress RouteGuard::publicIpv6()
{
    return QHostAddress(QStringLiteral("2001:db8::1"));
}

bool RouteGuard::carriesIpv6(int tunnelInterface)
{
    const std::optional<routes::Path> path = routes::pathTo(publicIpv6());
    return tunnelInterface > 0 && path && path->interfaceIndex == tunnelInterface;
}

void RouteGuard::setServer(const std::optional<QHostAddress>& server, int tunnelInterface)
{
    if (server == m_server && tunnelInterface == m_tunnelInterface) {
        return;
    }
    m_server = server && !server->isNull() ? server : std::nullopt;
    m_tunnelInterface = tunnelInterface;
    apply();
}

void RouteGuard::setIpv6Blocked(bool blocked)
{
    if (blocked == m_ipv6Blocked) {
        return;
    }
    m_ipv6Blocked = blocked;
    m_ipv6ShortfallTold = false;
    if (blocked) {
        qCInfo(lcRouteGuard).noquote() << "the" << m_owner << "tunnel carries no IPv6: IPv6 is blocked while it is up";
    } else {
        qCInfo(lcRouteGuard).noquote() << "IPv6 is no longer blocked for the" << m_owner << "tunnel";
    }
    apply();
}

void RouteGuard::setHeld(bool held)
{
    if (held == m_held) {
        return;
    }
    m_held = held;
    if (held) {
        qCInfo(lcRouteGuard).noquote() << "the" << m_owner
                                       << "tunnel holds the machine's traffic: nothing goes around it, also while it "
                                          "connects again, until it ends";
    }
    apply();
}

void RouteGuard::keepServerRoute()
{
    m_keepServerRoute = true;
    apply();
}

void RouteGuard::clear()
{
    m_ipv6Blocked = false;
    m_held = false;
    m_keepServerRoute = false;
    stopFollowing();
    // The rules first: without them the tables are never looked at.
    for (const int family : {AF_INET, AF_INET6}) {
        if (const common::Result<int> removed = m_settings.writer->removeMarkedRules(family, m_mark); !removed) {
            qCWarning(lcRouteGuard).noquote()
                << "cannot take out the rules of the" << m_owner << "tunnel:" << removed.error().message;
        }
    }
    for (const int family : {AF_INET, AF_INET6}) {
        if (const common::Result<int> removed = m_settings.writer->removeMarked(family, m_mark); !removed) {
            qCWarning(lcRouteGuard).noquote()
                << "cannot take out the routes of the" << m_owner << "tunnel:" << removed.error().message;
        }
    }
}

bool RouteGuard::wantsServerRoute() const
{
    if (!m_server) {
        return false;
    }
    return m_keepServerRoute || wantsRules(familyOf(*m_server));
}

bool RouteGuard::wantsRules(int family) const
{
    // Never a hold that would take the tunnel's own packets to its server: it waits for the server.
    return (m_held && m_server) || (family == AF_INET6 && m_ipv6Blocked);
}

bool RouteGuard::wantsAnything() const
{
    return wantsRules(AF_INET) || wantsRules(AF_INET6) || wantsServerRoute();
}

RouteGuard::Plan RouteGuard::plan(const NetworkSnapshot& network) const
{
    Plan out;
    if (wantsServerRoute()) {
        const int family = familyOf(*m_server);
        if (const std::optional<UplinkPath> path = networkPathTo(*m_server, network, m_tunnelInterface)) {
            RouteEntry route = tableRoute(m_layout.serverTable, *m_server, hostPrefix(*m_server), path->ifindex);
            route.gateway = path->gateway;
            route.metric = keptMetric(family, 0);
            out.routes.push_back(route);
        } else {
            // None while the network has no way there: what is in place stays until it has one.
            for (const RouteEntry& r : network.helperRoutes) {
                if (r.protocol == m_mark && r.table == m_layout.serverTable && r.destination == *m_server) {
                    out.routes.push_back(r);
                }
            }
        }
        out.rules.push_back(lookupRule(family, m_layout.firstPriority, m_layout.serverTable, m_mark));
    }
    const auto isTunnel = [&](int ifindex) {
        return ifindex == m_tunnelInterface ||
               std::find(network.tunnelInterfaces.begin(), network.tunnelInterfaces.end(), ifindex) !=
                   network.tunnelInterfaces.end();
    };
    for (const int family : {AF_INET, AF_INET6}) {
        if (!wantsRules(family)) {
            continue;
        }
        const auto protocol = family == AF_INET ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
        const quint32 first = m_layout.firstPriority;
        out.rules.push_back(lookupRule(family, first + 1, m_layout.tunnelLookup, m_mark, IPPROTO_UDP));
        out.rules.push_back(lookupRule(family, first + 2, m_layout.tunnelLookup, m_mark, IPPROTO_TCP));
        out.rules.push_back(unreachableRule(family, first + 3, m_mark, IPPROTO_UDP));
        out.rules.push_back(unreachableRule(family, first + 4, m_mark, IPPROTO_TCP));
        out.rules.push_back(lookupRule(family, first + 5, m_layout.lanTable, m_mark));
        if (m_layout.tunnelTable != 0) {
            out.rules.push_back(lookupRule(family, first + 6, m_layout.tunnelTable, m_mark));
        }
        out.rules.push_back(unreachableRule(family, m_layout.unreachablePriority, m_mark));

        // The local network: the on-link prefix routes of the machine's own private addresses.
        for (const AddressEntry& a : network.addresses) {
            if (a.address.protocol() != protocol || a.prefixLength >= hostPrefix(a.address) || isTunnel(a.ifindex)) {
                continue;
            }
            const QHostAddress prefix = networkOf(a.address, a.prefixLength);
            if (!isPrivate(prefix, a.prefixLength)) {
                continue; // a lease that makes a public range "local" does not open it
            }
            const auto onLink = std::find_if(network.routes.begin(), network.routes.end(), [&](const RouteEntry& r) {
                return r.leadsSomewhere && r.ifindex == a.ifindex && r.gateway.isNull() && r.destination == prefix &&
                       r.prefixLength == a.prefixLength && r.protocol != kOpenVpnRouteMark &&
                       r.protocol != kIkev2RouteMark;
            });
            if (onLink == network.routes.end()) {
                continue;
            }
            RouteEntry route = tableRoute(m_layout.lanTable, prefix, a.prefixLength, a.ifindex);
            route.metric = onLink->metric;
            route.preferredSource = a.address;
            const bool copied = std::any_of(out.routes.begin(), out.routes.end(), [&](const RouteEntry& r) {
                return r.table == route.table && r.destination == route.destination &&
                       r.prefixLength == route.prefixLength && r.ifindex == route.ifindex;
            });
            if (!copied) {
                out.routes.push_back(route);
            }
        }
        // The tunnel's own routes, as openvpn put them in the main table.
        if (m_layout.tunnelTable != 0 && m_tunnelInterface > 0) {
            for (const RouteEntry& r : network.routes) {
                if (r.ifindex != m_tunnelInterface || !r.leadsSomewhere || r.destination.protocol() != protocol) {
                    continue;
                }
                RouteEntry route = r;
                route.table = m_layout.tunnelTable;
                route.protocol = 0;
                route.metric = keptMetric(family, r.metric);
                out.routes.push_back(route);
            }
        }
    }
    return out;
}

void RouteGuard::onChange()
{
    if (m_busyLooks < kBusyLooks) {
        apply();
        return;
    }
    if (!m_slowLook) {
        m_slowLook = m_clock->startTimer(m_settings.settleMs, [this]() {
            m_slowLook.reset();
            apply();
        });
    }
}

void RouteGuard::apply()
{
    if (wantsAnything() && !m_changes) {
        m_changes = std::make_unique<NetworkChanges>(0, [this]() { onChange(); }, m_settings.listen);
    }
    const std::optional<NetworkSnapshot> network = m_settings.network();
    if (!network) {
        qCWarning(lcRouteGuard) << "cannot read the routing table";
        return;
    }
    const Plan wanted = plan(*network);
    const bool ipv6Wanted = wantsRules(AF_INET6);
    if (!ipv6Wanted) {
        m_ipv6ShortfallTold = false;
    }
    // The first failure of a look is logged, the rest counted (they fail for the same reason).
    int failures = 0;
    const auto warn = [&](int family, const common::Error& error) {
        if (family == AF_INET6 && m_ipv6ShortfallTold) {
            return; // an IPv6 block that fails is told once
        }
        if (failures++ == 0) {
            qCWarning(lcRouteGuard).noquote() << error.message;
        }
    };
    int writes = 0;

    // The tables first, then the rules that look at them.
    std::vector<const RouteEntry*> routesThere;
    for (const RouteEntry& r : network->helperRoutes) {
        if (r.protocol == m_mark && (r.table == m_layout.serverTable || r.table == m_layout.lanTable ||
                                     (m_layout.tunnelTable != 0 && r.table == m_layout.tunnelTable))) {
            routesThere.push_back(&r);
        }
    }
    for (const RouteEntry& route : wanted.routes) {
        const auto there = std::find_if(routesThere.begin(), routesThere.end(),
                                        [&](const RouteEntry* r) { return r && sameRoute(*r, route); });
        if (there != routesThere.end()) {
            *there = nullptr;
            continue;
        }
        ++writes;
        // The server's route is replaced where it changed path, never missing meanwhile.
        const routes::Route write = routeOf(route, m_mark);
        if (auto written =
                route.table == m_layout.serverTable ? m_settings.writer->put(write) : m_settings.writer->add(write);
            !written) {
            warn(familyOf(route.destination), written.error());
        }
    }
    for (const RouteEntry* stale : routesThere) {
        if (!stale) {
            continue;
        }
        // Replaced already when the server's route changed path.
        const bool replaced = stale->table == m_layout.serverTable &&
                              std::any_of(wanted.routes.begin(), wanted.routes.end(), [&](const RouteEntry& r) {
                                  return r.table == stale->table && r.destination == stale->destination &&
                                         r.prefixLength == stale->prefixLength && r.metric == stale->metric;
                              });
        if (replaced) {
            continue;
        }
        ++writes;
        if (auto removed = m_settings.writer->removeRoute(routeOf(*stale, m_mark)); !removed) {
            warn(AF_INET, removed.error());
        }
    }

    bool ipv6Missing = ipv6Wanted;
    if (!network->rulesRead) {
        if (!wanted.rules.empty() && !m_rulesUnreadTold) {
            m_rulesUnreadTold = true;
            qCWarning(lcRouteGuard).noquote()
                << "the kernel lists no routing rules: nothing holds the" << m_owner << "tunnel's traffic with it";
        }
    } else {
        std::vector<const RuleEntry*> rulesThere;
        for (const RuleEntry& r : network->rules) {
            if (r.protocol == m_mark) {
                rulesThere.push_back(&r);
            }
        }
        for (const RuleEntry& rule : wanted.rules) {
            const auto there =
                std::find_if(rulesThere.begin(), rulesThere.end(), [&](const RuleEntry* r) { return r && *r == rule; });
            bool inPlace = there != rulesThere.end();
            if (inPlace) {
                *there = nullptr;
            } else {
                ++writes;
                const common::Result<void> added = m_settings.writer->addRule(rule);
                inPlace = bool(added);
                if (!added) {
                    warn(rule.family, added.error());
                }
            }
            if (rule.family == AF_INET6 && rule.unreachable && rule.ipProtocol == 0 && inPlace) {
                ipv6Missing = false;
            }
        }
        for (const RuleEntry* stale : rulesThere) {
            if (!stale) {
                continue;
            }
            ++writes;
            if (auto removed = m_settings.writer->removeRule(*stale); !removed) {
                warn(AF_INET, removed.error());
            }
        }
    }
    if (failures > 1) {
        qCWarning(lcRouteGuard).noquote()
            << "and" << failures - 1 << "more routes and rules of the" << m_owner << "tunnel could not be written";
    }
    m_busyLooks = writes > 0 ? m_busyLooks + 1 : 0;

    // Told only where IPv6 could go somewhere: a machine without IPv6 (or without routes of it) has
    // none to go around the tunnel, and the block is tried again at the next change.
    const bool ipv6Goes = std::any_of(network->routes.begin(), network->routes.end(), [](const RouteEntry& r) {
        return r.leadsSomewhere && r.destination.protocol() == QAbstractSocket::IPv6Protocol &&
               !r.destination.isLinkLocal() && r.protocol != kOpenVpnRouteMark && r.protocol != kIkev2RouteMark;
    });
    if (ipv6Missing && ipv6Goes && !m_ipv6ShortfallTold) {
        m_ipv6ShortfallTold = true;
        qCWarning(lcRouteGuard).noquote()
            << "IPv6 could not be blocked beside the" << m_owner << "tunnel: IPv6 may go around it";
        if (m_shortfall) {
            m_shortfall(NetworkShortfall::Ipv6NotBlocked);
        }
    }
    if (!wantsAnything()) {
        stopFollowing();
    }
}

void RouteGuard::stopFollowing()
{
    if (m_slowLook) {
        m_clock->cancelTimer(*m_slowLook);
        m_slowLook.reset();
    }
    m_busyLooks = 0;
    // Perhaps from the listener's own call: it goes once that has returned.
    if (m_changes) {
        m_changes.release()->deleteLater();
    }
}

} // namespace tanvex::extension
