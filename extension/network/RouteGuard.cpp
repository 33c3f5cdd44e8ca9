#include "extension/network/RouteGuard.h"

#include <QLoggingCategory>
#include <QRegularExpression>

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

// How far the helper's tables move on where another program has routes in them, and how often.
constexpr quint32 kTableStep = 10;
constexpr quint32 kTableSteps = 8;

// The priority of the kernel's rule for the main table.
constexpr quint32 kMainRulePriority = 32766;

constexpr quint16 kNameServerPort = 53;
constexpr quint16 kDhcpClientPort = 68;
constexpr quint16 kDhcpServerPort = 67;
constexpr quint16 kDhcp6ClientPort = 546;
constexpr quint16 kDhcp6ServerPort = 547;

// The widest a local network plausibly is: of a wider lease (a hotel's 10.0.0.0/8), only this much
// around the machine's own address counts as local.
constexpr int kWidestLocal4 = 16;
constexpr int kWidestLocal6 = 64;

// The rules after the tunnel's own packets' one (the layout's firstPriority), in the kernel's order.
enum Step : quint32 {
    kResolversUdp = 1,
    kResolversTcp,
    kLookupsUdp,
    kLookupsTcp,
    kNoLookupsUdp,
    kNoLookupsTcp,
    kDhcp,
    kLocalNetwork,
    kTunnel, // where the tunnel's routes are a table of the helper's; the named interfaces' next
};

int familyOf(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol ? AF_INET : AF_INET6;
}

QAbstractSocket::NetworkLayerProtocol protocolOf(int family)
{
    return family == AF_INET ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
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

// The network of `address` with `prefixLength` bits.
QHostAddress networkOf(const QHostAddress& address, int prefixLength)
{
    return QHostAddress::parseSubnet(
               QStringLiteral("%1/%2").arg(address.toString().section(u'%', 0, 0)).arg(prefixLength))
        .first;
}

// A route of the main table's as a copy in the hold's table `table`.
RouteEntry copyOf(const RouteEntry& r, quint32 table)
{
    RouteEntry route = r;
    route.table = table;
    route.protocol = 0;
    route.metric = keptMetric(familyOf(r.destination), r.metric);
    route.linkDown = false;
    return route;
}

bool ours(const RouteEntry& r)
{
    return r.protocol == kOpenVpnRouteMark || r.protocol == kIkev2RouteMark;
}

bool sameRoute(const RouteEntry& a, const RouteEntry& b)
{
    return a.table == b.table && a.destination == b.destination && a.prefixLength == b.prefixLength &&
           a.ifindex == b.ifindex && a.gateway == b.gateway && a.metric == b.metric &&
           a.preferredSource == b.preferredSource && a.leadsSomewhere == b.leadsSomewhere && a.throws == b.throws;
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

RuleEntry lookupRule(int family, quint32 priority, quint32 table, unsigned char mark)
{
    RuleEntry r;
    r.family = family;
    r.priority = priority;
    r.table = table;
    r.protocol = mark;
    return r;
}

RuleEntry portRule(RuleEntry r, unsigned char ipProtocol, quint16 destinationPort, quint16 sourcePort = 0)
{
    r.ipProtocol = ipProtocol;
    r.destinationPort = destinationPort;
    r.sourcePort = sourcePort;
    return r;
}

RuleEntry unreachableRule(int family, quint32 priority, unsigned char mark)
{
    RuleEntry r = lookupRule(family, priority, 0, mark);
    r.unreachable = true;
    return r;
}

// An interface name as the kernel takes it in a rule, and as a log line may quote it.
bool isInterfaceName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.@:+-]{1,15}$"));
    return plain.match(name).hasMatch();
}

} // namespace

HoldLayout RouteGuard::layoutFor(unsigned char mark)
{
    HoldLayout layout;
    if (mark == kIkev2RouteMark) {
        // All before charon's rule (220), but IKEv2's last: charon's table is its tunnel's.
        layout.ownTable = 16701;
        layout.lanTable = 16702;
        layout.resolverTable = 16704;
        layout.tunnelLookup = kCharonTable;
        layout.dhcpLookup = kMainTable; // charon's routes are not in it
        layout.firstPriority = 200;
        layout.letGoPriority = 219;
        layout.unreachablePriority = 221;
        return layout;
    }
    layout.ownTable = 16601;
    layout.lanTable = 16602;
    layout.tunnelTable = 16603;
    layout.resolverTable = 16604;
    layout.tunnelLookup = layout.tunnelTable;
    layout.dhcpLookup = layout.ownTable; // the network's routes, without the tunnel's
    layout.firstPriority = 180;
    layout.unreachablePriority = 191;
    layout.socketMark = kOpenVpnSocketMark;
    return layout;
}

RouteGuard::RouteGuard(unsigned char mark, QString owner, Settings settings, QObject* parent)
    : QObject(parent),
      m_mark(mark),
      m_owner(std::move(owner)),
      m_baseLayout(layoutFor(mark)),
      m_layout(m_baseLayout),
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

void RouteGuard::setNetworkResolvers(std::vector<QHostAddress> resolvers)
{
    if (resolvers == m_resolvers) {
        return;
    }
    m_resolvers = std::move(resolvers);
    m_resolversTold = false;
    apply();
}

void RouteGuard::letGo()
{
    if (m_layout.letGoPriority == 0 || m_letGo) {
        return;
    }
    qCInfo(lcRouteGuard).noquote() << "the helper lets go of the" << m_owner
                                   << "tunnel: the machine's traffic takes the network's routes, whatever the "
                                      "tunnel's own table still holds";
    m_letGo = true;
    m_held = false;
    m_ipv6Blocked = false;
    m_keepServerRoute = false;
    apply();
}

void RouteGuard::clear()
{
    m_rulesAheadTold.clear();
    m_resolvers.clear();
    m_resolversTold = false;
    m_ipv6Blocked = false;
    m_held = false;
    m_keepServerRoute = false;
    m_letGo = false;
    stopFollowing();
    // The rules first: without them the tables are never looked at.
    for (const int family : {AF_INET, AF_INET6}) {
        if (const common::Result<int> removed = m_settings.writer->removeMarkedRules(family, m_mark); !removed) {
            qCWarning(lcRouteGuard).noquote()
                << "cannot take out the rules of the" << m_owner << "tunnel:" << removed.error().message;
        }
    }
    if (const common::Result<void> removed = m_settings.writer->removeFilter(m_mark); !removed) {
        qCWarning(lcRouteGuard).noquote() << removed.error().message;
    }
    m_filterWritten.reset();
    for (const int family : {AF_INET, AF_INET6}) {
        if (const common::Result<int> removed = m_settings.writer->removeMarked(family, m_mark); !removed) {
            qCWarning(lcRouteGuard).noquote()
                << "cannot take out the routes of the" << m_owner << "tunnel:" << removed.error().message;
        }
    }
}

bool RouteGuard::wantsServerRoute() const
{
    if (!m_server || m_letGo) {
        return false;
    }
    return m_keepServerRoute || wantsRules(familyOf(*m_server));
}

bool RouteGuard::wantsRules(int family) const
{
    // Never a hold that would take the tunnel's own packets to its server: it waits for the server.
    return !m_letGo && ((m_held && m_server) || (family == AF_INET6 && m_ipv6Blocked));
}

bool RouteGuard::wantsFilter() const
{
    return !m_letGo && m_held && m_server;
}

bool RouteGuard::wantsAnything() const
{
    return m_letGo || wantsRules(AF_INET) || wantsRules(AF_INET6) || wantsServerRoute();
}

bool RouteGuard::isTunnel(const NetworkSnapshot& network, int ifindex) const
{
    return ifindex != 0 &&
           (ifindex == m_tunnelInterface || std::find(network.tunnelInterfaces.begin(), network.tunnelInterfaces.end(),
                                                      ifindex) != network.tunnelInterfaces.end());
}

void RouteGuard::planLocalNetwork(const NetworkSnapshot& network, int family, Plan& out,
                                  std::vector<Prefix>& tunnelWithin) const
{
    const auto protocol = protocolOf(family);
    const int widest = family == AF_INET ? kWidestLocal4 : kWidestLocal6;
    std::vector<RouteEntry> local;
    for (const AddressEntry& a : network.addresses) {
        if (a.address.protocol() != protocol || a.prefixLength >= hostPrefix(a.address) || a.address.isLoopback() ||
            isTunnel(network, a.ifindex)) {
            continue;
        }
        // Only a prefix the network put on the link: the kernel's route for the address.
        const QHostAddress onLinkPrefix = networkOf(a.address, a.prefixLength);
        const auto onLink = std::find_if(network.routes.begin(), network.routes.end(), [&](const RouteEntry& r) {
            return r.leadsSomewhere && r.ifindex == a.ifindex && r.gateway.isNull() && r.destination == onLinkPrefix &&
                   r.prefixLength == a.prefixLength && !ours(r);
        });
        if (onLink == network.routes.end()) {
            continue;
        }
        const int length = std::max(a.prefixLength, widest);
        RouteEntry route = tableRoute(m_layout.lanTable, networkOf(a.address, length), length, a.ifindex);
        route.metric = onLink->metric;
        route.preferredSource = a.address;
        const bool copied = std::any_of(local.begin(), local.end(), [&](const RouteEntry& r) {
            return r.destination == route.destination && r.prefixLength == route.prefixLength &&
                   r.ifindex == route.ifindex;
        });
        if (!copied) {
            local.push_back(route);
        }
    }
    // What the tunnel routes more narrowly within the local network is the tunnel's (a corporate
    // network's routes inside a wide lease): the lookup goes on to the tunnel's rule.
    std::vector<const RouteEntry*> tunnelRoutes;
    if (m_layout.tunnelTable != 0) {
        for (const RouteEntry& r : network.routes) {
            if (r.leadsSomewhere && r.ifindex != 0 && r.ifindex == m_tunnelInterface) {
                tunnelRoutes.push_back(&r);
            }
        }
    } else {
        for (const RouteEntry& r : network.otherRoutes) {
            if (r.leadsSomewhere && r.table == m_layout.tunnelLookup) {
                tunnelRoutes.push_back(&r);
            }
        }
    }
    for (const RouteEntry* t : tunnelRoutes) {
        if (t->destination.protocol() != protocol) {
            continue;
        }
        const bool within = std::any_of(local.begin(), local.end(), [&](const RouteEntry& l) {
            return t->prefixLength > l.prefixLength && t->destination.isInSubnet(l.destination, l.prefixLength);
        });
        const bool thrown = std::any_of(out.routes.begin(), out.routes.end(), [&](const RouteEntry& r) {
            return r.table == m_layout.lanTable && r.throws && r.destination == t->destination &&
                   r.prefixLength == t->prefixLength;
        });
        if (within && !thrown) {
            RouteEntry route = tableRoute(m_layout.lanTable, t->destination, t->prefixLength, 0);
            route.leadsSomewhere = false;
            route.throws = true;
            route.metric = keptMetric(family, 0);
            out.routes.push_back(route);
            tunnelWithin.push_back({t->destination, t->prefixLength});
        }
    }
    // The network's own name servers that are on the local network, where the tunnel gives none.
    for (const QHostAddress& resolver : m_resolvers) {
        if (resolver.protocol() != protocol) {
            continue;
        }
        const QString scope = resolver.scopeId();
        const QHostAddress plain(resolver.toString().section(u'%', 0, 0));
        const auto on = std::find_if(local.begin(), local.end(), [&](const RouteEntry& l) {
            if (!plain.isInSubnet(l.destination, l.prefixLength)) {
                return false;
            }
            // A link-local name server is on the link its scope names.
            return scope.isEmpty() || std::any_of(network.links.begin(), network.links.end(), [&](const LinkEntry& k) {
                       return k.ifindex == l.ifindex && k.name == scope;
                   });
        });
        if (on == local.end()) {
            continue; // reached through the tunnel, as everything beyond the local network is
        }
        RouteEntry route = tableRoute(m_layout.resolverTable, plain, hostPrefix(plain), on->ifindex);
        route.preferredSource = on->preferredSource;
        route.metric = keptMetric(family, 0);
        out.routes.push_back(route);
        if (out.filter) {
            out.filter->resolvers.push_back(plain);
        }
    }
    for (const RouteEntry& l : local) {
        out.routes.push_back(l);
        if (out.filter) {
            out.filter->local.push_back({l.destination, l.prefixLength});
        }
    }
}

RouteGuard::Plan RouteGuard::plan(const NetworkSnapshot& network) const
{
    Plan out;
    if (m_letGo) {
        // On at the main table's own rule, past the tunnel's: as if there were no tunnel.
        for (const int family : {AF_INET, AF_INET6}) {
            RuleEntry past = lookupRule(family, m_layout.letGoPriority, 0, m_mark);
            past.gotoPriority = kMainRulePriority;
            out.rules.push_back(past);
        }
        return out;
    }
    if (wantsFilter()) {
        out.filter.emplace();
        out.filter->socketMark = m_layout.socketMark;
        out.filter->ipsec = m_mark == kIkev2RouteMark;
        for (const LinkEntry& link : network.links) {
            if (link.loopback || isTunnel(network, link.ifindex)) {
                out.filter->openInterfaces.push_back(link.ifindex);
            }
        }
        if (m_tunnelInterface > 0) {
            out.filter->openInterfaces.push_back(m_tunnelInterface);
        }
    }

    // The tunnel's own packets: its server's host route, and for a tunnel whose sockets carry a mark
    // the network's own routes, so that it reaches any of its servers (another of its remotes).
    std::vector<int> ownFamilies;
    if (wantsServerRoute()) {
        const int family = familyOf(*m_server);
        ownFamilies.push_back(family);
        if (const std::optional<UplinkPath> path = networkPathTo(*m_server, network, m_tunnelInterface)) {
            RouteEntry route = tableRoute(m_layout.ownTable, *m_server, hostPrefix(*m_server), path->ifindex);
            route.gateway = path->gateway;
            route.metric = keptMetric(family, 0);
            out.routes.push_back(route);
        } else {
            // None while the network has no way there: what is in place stays until it has one.
            for (const RouteEntry& r : network.helperRoutes) {
                if (r.protocol == m_mark && r.table == m_layout.ownTable && r.destination == *m_server &&
                    r.prefixLength == hostPrefix(*m_server)) {
                    out.routes.push_back(r);
                }
            }
        }
    }
    if (m_layout.socketMark != 0) {
        for (const int family : {AF_INET, AF_INET6}) {
            if (wantsRules(family) && std::find(ownFamilies.begin(), ownFamilies.end(), family) == ownFamilies.end()) {
                ownFamilies.push_back(family);
            }
        }
    }
    for (const int family : ownFamilies) {
        RuleEntry own = lookupRule(family, m_layout.firstPriority, m_layout.ownTable, m_mark);
        own.firewallMark = m_layout.socketMark;
        out.rules.push_back(own);
        if (m_layout.socketMark == 0) {
            continue;
        }
        const auto protocol = protocolOf(family);
        bool hasDefault = false;
        for (const RouteEntry& r : network.routes) {
            if (r.destination.protocol() != protocol || !r.leadsSomewhere || r.ifindex == 0 || ours(r) ||
                isTunnel(network, r.ifindex) ||
                (m_server && r.destination == *m_server && r.prefixLength == hostPrefix(*m_server))) {
                continue;
            }
            hasDefault = hasDefault || r.prefixLength == 0;
            out.routes.push_back(copyOf(r, m_layout.ownTable));
        }
        // A tunnel that took the default route's place: the network's way is the one to the server.
        if (!hasDefault && m_server && familyOf(*m_server) == family) {
            if (const std::optional<UplinkPath> path = networkPathTo(*m_server, network, m_tunnelInterface)) {
                RouteEntry route = tableRoute(m_layout.ownTable, m_server->protocol() == QAbstractSocket::IPv4Protocol
                                                                     ? QHostAddress(QHostAddress::AnyIPv4)
                                                                     : QHostAddress(QHostAddress::AnyIPv6),
                                              0, path->ifindex);
                route.gateway = path->gateway;
                route.metric = keptMetric(family, 0);
                out.routes.push_back(route);
            }
        }
    }

    std::vector<Prefix> tunnelWithin;
    for (const int family : {AF_INET, AF_INET6}) {
        if (!wantsRules(family)) {
            continue;
        }
        const auto protocol = protocolOf(family);
        const quint32 first = m_layout.firstPriority;
        const bool resolvers = std::any_of(m_resolvers.begin(), m_resolvers.end(),
                                           [&](const QHostAddress& r) { return r.protocol() == protocol; });
        if (resolvers) {
            const RuleEntry lookup = lookupRule(family, first + kResolversUdp, m_layout.resolverTable, m_mark);
            out.rules.push_back(portRule(lookup, IPPROTO_UDP, kNameServerPort));
            RuleEntry tcp = portRule(lookup, IPPROTO_TCP, kNameServerPort);
            tcp.priority = first + kResolversTcp;
            out.rules.push_back(tcp);
        }
        out.rules.push_back(portRule(lookupRule(family, first + kLookupsUdp, m_layout.tunnelLookup, m_mark),
                                     IPPROTO_UDP, kNameServerPort));
        out.rules.push_back(portRule(lookupRule(family, first + kLookupsTcp, m_layout.tunnelLookup, m_mark),
                                     IPPROTO_TCP, kNameServerPort));
        out.rules.push_back(portRule(unreachableRule(family, first + kNoLookupsUdp, m_mark), IPPROTO_UDP,
                                     kNameServerPort));
        out.rules.push_back(portRule(unreachableRule(family, first + kNoLookupsTcp, m_mark), IPPROTO_TCP,
                                     kNameServerPort));
        out.rules.push_back(portRule(lookupRule(family, first + kDhcp, m_layout.dhcpLookup, m_mark), IPPROTO_UDP,
                                     family == AF_INET ? kDhcpServerPort : kDhcp6ServerPort,
                                     family == AF_INET ? kDhcpClientPort : kDhcp6ClientPort));
        out.rules.push_back(lookupRule(family, first + kLocalNetwork, m_layout.lanTable, m_mark));
        quint32 next = first + kTunnel;
        if (m_layout.tunnelTable != 0) {
            out.rules.push_back(lookupRule(family, next++, m_layout.tunnelTable, m_mark));
        }
        // The kernel checks a gateway the network configures by a lookup that leaves by the route's
        // own interface (IPv4 only): the main table answers it, as without the hold. A socket that
        // names its interface reaches it too, and meets the packet filter there.
        if (family == AF_INET) {
            for (const LinkEntry& link : network.links) {
                if (!link.loopback && isInterfaceName(link.name)) {
                    RuleEntry named = lookupRule(family, next, kMainTable, m_mark);
                    named.outputInterface = link.name;
                    out.rules.push_back(named);
                }
            }
        }
        out.rules.push_back(unreachableRule(family, m_layout.unreachablePriority, m_mark));

        planLocalNetwork(network, family, out, tunnelWithin);
        // The tunnel's own routes, as openvpn put them in the main table.
        if (m_layout.tunnelTable != 0 && m_tunnelInterface > 0) {
            for (const RouteEntry& r : network.routes) {
                if (r.ifindex != m_tunnelInterface || !r.leadsSomewhere || r.destination.protocol() != protocol) {
                    continue;
                }
                out.routes.push_back(copyOf(r, m_layout.tunnelTable));
            }
        }
    }
    if (out.filter) {
        out.filter->tunnelWithinLocal = tunnelWithin;
    }
    for (RouteEntry& r : out.routes) {
        r.protocol = m_mark;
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

namespace {

// Puts `wanted` in place over `there` (what of the mark is there now): what is there and wanted
// stays, what is wanted and missing is written, what is there and not wanted is taken out (unless
// `remove` says it went with a write already). Gives how many writes it made.
template <class Entry, class Same, class Write, class Remove>
int reconcile(const std::vector<Entry>& wanted, std::vector<const Entry*> there, Same same, Write write, Remove remove)
{
    int writes = 0;
    for (const Entry& entry : wanted) {
        const auto found =
            std::find_if(there.begin(), there.end(), [&](const Entry* e) { return e && same(*e, entry); });
        if (found != there.end()) {
            *found = nullptr;
            continue;
        }
        ++writes;
        write(entry);
    }
    for (const Entry* stale : there) {
        if (stale && remove(*stale)) {
            ++writes;
        }
    }
    return writes;
}

} // namespace

void RouteGuard::chooseTables(const NetworkSnapshot& network)
{
    const auto tablesAt = [&](quint32 step) {
        std::vector<quint32> tables;
        for (const quint32 t : {m_baseLayout.ownTable, m_baseLayout.lanTable, m_baseLayout.tunnelTable,
                                m_baseLayout.resolverTable}) {
            if (t != 0) {
                tables.push_back(t + step * kTableStep);
            }
        }
        return tables;
    };
    quint32 step = 0;
    for (; step < kTableSteps; ++step) {
        const std::vector<quint32> tables = tablesAt(step);
        const bool taken = std::any_of(network.otherRoutes.begin(), network.otherRoutes.end(), [&](const RouteEntry& r) {
            return std::find(tables.begin(), tables.end(), r.table) != tables.end();
        });
        if (!taken) {
            break;
        }
    }
    if (step == kTableSteps) {
        step = 0; // every one is taken: the first, as before
    }
    const quint32 shift = step * kTableStep;
    HoldLayout moved = m_baseLayout;
    for (quint32* t : {&moved.ownTable, &moved.lanTable, &moved.tunnelTable, &moved.resolverTable}) {
        *t = *t != 0 ? *t + shift : 0;
    }
    moved.tunnelLookup = m_baseLayout.tunnelTable != 0 ? moved.tunnelTable : m_baseLayout.tunnelLookup;
    moved.dhcpLookup = m_baseLayout.dhcpLookup == m_baseLayout.ownTable ? moved.ownTable : m_baseLayout.dhcpLookup;
    if (moved.ownTable != m_layout.ownTable) {
        if (shift != 0 && !std::exchange(m_tablesMovedTold, true)) {
            qCWarning(lcRouteGuard).noquote()
                << "another program has routes in the tables of the" << m_owner << "tunnel's hold: it takes tables"
                << moved.ownTable << "and on instead";
        }
        m_layout = moved;
    }
}

void RouteGuard::lookForRulesAhead(const NetworkSnapshot& network)
{
    if (!wantsFilter() || !network.rulesRead) {
        return;
    }
    const auto hasRoutes = [&](quint32 table) {
        if (table == kMainTable) {
            return !network.routes.empty();
        }
        const auto in = [&](const RouteEntry& r) { return r.table == table && r.leadsSomewhere; };
        return std::any_of(network.otherRoutes.begin(), network.otherRoutes.end(), in) ||
               std::any_of(network.helperRoutes.begin(), network.helperRoutes.end(), in);
    };
    std::vector<RuleEntry> ahead;
    for (const RuleEntry& r : network.rules) {
        const bool helpers = r.protocol == kOpenVpnRouteMark || r.protocol == kIkev2RouteMark;
        const bool charons = r.priority == kCharonTable && r.table == kCharonTable;
        const bool leads = r.gotoPriority != 0 || (!r.unreachable && !r.otherAction && hasRoutes(r.table));
        if (!helpers && !charons && leads && r.priority > 0 && r.priority < m_layout.unreachablePriority &&
            r.table != 255) {
            ahead.push_back(r);
        }
    }
    const bool untold = std::any_of(ahead.begin(), ahead.end(), [&](const RuleEntry& r) {
        return std::find(m_rulesAheadTold.begin(), m_rulesAheadTold.end(), r) == m_rulesAheadTold.end();
    });
    if (!untold) {
        return;
    }
    const bool firstTime = m_rulesAheadTold.empty();
    m_rulesAheadTold = ahead;
    for (const RuleEntry& r : ahead) {
        qCWarning(lcRouteGuard).noquote()
            << QStringLiteral("another program's %1 rule at priority %2 (%3) comes before the %4 tunnel's hold: some "
                              "traffic may go around it")
                   .arg(r.family == AF_INET ? QStringLiteral("IPv4") : QStringLiteral("IPv6"))
                   .arg(r.priority)
                   .arg(r.gotoPriority != 0 ? QStringLiteral("goto %1").arg(r.gotoPriority)
                                            : QStringLiteral("lookup %1").arg(r.table))
                   .arg(m_owner);
    }
    if (firstTime && m_shortfall) {
        m_shortfall(NetworkShortfall::HoldNotExclusive);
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
    chooseTables(*network);
    lookForRulesAhead(*network);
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

    // The tables first, then the rules that look at them, then the filter. The routes of the
    // mark in any of the tables the hold may take are the guard's (not another of the mark's, such
    // as IKEv2's own route to its server in charon's table).
    const auto ownTable = [&](quint32 table) {
        for (quint32 step = 0; step < kTableSteps; ++step) {
            for (const quint32 t : {m_baseLayout.ownTable, m_baseLayout.lanTable, m_baseLayout.tunnelTable,
                                    m_baseLayout.resolverTable}) {
                if (t != 0 && table == t + step * kTableStep) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<const RouteEntry*> routesThere;
    for (const RouteEntry& r : network->helperRoutes) {
        if (r.protocol == m_mark && ownTable(r.table)) {
            routesThere.push_back(&r);
        }
    }
    // The server's route changes path by a replace, never missing meanwhile.
    const auto isServerRoute = [&](const RouteEntry& r) {
        return r.table == m_layout.ownTable && m_server && r.destination == *m_server &&
               r.prefixLength == hostPrefix(*m_server);
    };
    // Links first: a route through a gateway is checked against the on-link routes of its table.
    std::vector<RouteEntry> wantedRoutes = wanted.routes;
    std::partition(wantedRoutes.begin(), wantedRoutes.end(), [](const RouteEntry& r) { return r.gateway.isNull(); });
    int writes = reconcile(
        wantedRoutes, routesThere, sameRoute,
        [&](const RouteEntry& route) {
            if (auto written = isServerRoute(route) ? m_settings.writer->put(route) : m_settings.writer->add(route);
                !written) {
                warn(familyOf(route.destination), written.error());
            }
        },
        [&](const RouteEntry& stale) {
            const bool replaced =
                isServerRoute(stale) && std::any_of(wantedRoutes.begin(), wantedRoutes.end(), [&](const RouteEntry& r) {
                    return isServerRoute(r) && r.metric == stale.metric;
                });
            if (replaced) {
                return false;
            }
            if (auto removed = m_settings.writer->removeRoute(stale); !removed) {
                warn(familyOf(stale.destination), removed.error());
            }
            return true;
        });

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
        const auto isBlock = [](const RuleEntry& r) {
            return r.family == AF_INET6 && r.unreachable && r.ipProtocol == 0;
        };
        bool blockInPlace = std::any_of(rulesThere.begin(), rulesThere.end(), [&](const RuleEntry* there) {
            return isBlock(*there) &&
                   std::find(wanted.rules.begin(), wanted.rules.end(), *there) != wanted.rules.end();
        });
        writes += reconcile(
            wanted.rules, rulesThere, std::equal_to<RuleEntry>(),
            [&](const RuleEntry& rule) {
                const common::Result<void> added = m_settings.writer->addRule(rule);
                if (!added) {
                    warn(rule.family, added.error());
                } else if (isBlock(rule)) {
                    blockInPlace = true;
                }
            },
            [&](const RuleEntry& stale) {
                if (auto removed = m_settings.writer->removeRule(stale); !removed) {
                    warn(stale.family, removed.error());
                }
                return true;
            });
        ipv6Missing = ipv6Wanted && !blockInPlace;
    }

    // The packet filter, written whole where it is not as wanted, or another process changed the
    // filters (it may have taken this one out).
    const bool touched = m_changes && m_changes->takeFilterTouched();
    if (wanted.filter) {
        if (wanted.filter != m_filterWritten || touched) {
            if (const common::Result<void> put = m_settings.writer->putFilter(m_mark, *wanted.filter); !put) {
                m_filterWritten.reset();
                if (!std::exchange(m_filterFailureTold, true)) {
                    qCWarning(lcRouteGuard).noquote()
                        << put.error().message << "(sockets bound to an interface may go around the" << m_owner
                        << "tunnel)";
                }
            } else {
                ++writes;
                m_filterWritten = wanted.filter;
                m_filterFailureTold = false;
            }
        }
    } else if (m_filterWritten) {
        if (const common::Result<void> removed = m_settings.writer->removeFilter(m_mark); !removed) {
            qCWarning(lcRouteGuard).noquote() << removed.error().message;
        }
        m_filterWritten.reset();
        ++writes;
    }

    if (failures > 1) {
        qCWarning(lcRouteGuard).noquote()
            << "and" << failures - 1 << "more routes and rules of the" << m_owner << "tunnel could not be written";
    }
    if (wanted.filter && !wanted.filter->resolvers.empty() && !std::exchange(m_resolversTold, true)) {
        qCInfo(lcRouteGuard).noquote() << "the" << m_owner
                                       << "tunnel gives no name servers: lookups go to the network's own on the local "
                                          "network, outside the tunnel";
        if (m_shortfall) {
            m_shortfall(NetworkShortfall::NameServersNotGiven);
        }
    }
    m_busyLooks = writes > 0 ? m_busyLooks + 1 : 0;

    // Told only where IPv6 could go somewhere: a machine without IPv6 (or without routes of it) has
    // none to go around the tunnel, and the block is tried again at the next change.
    const bool ipv6Goes = std::any_of(network->routes.begin(), network->routes.end(), [](const RouteEntry& r) {
        return r.leadsSomewhere && r.destination.protocol() == QAbstractSocket::IPv6Protocol &&
               !r.destination.isLinkLocal() && !ours(r);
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
