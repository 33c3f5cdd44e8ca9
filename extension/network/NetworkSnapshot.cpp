/*
 * Lists the kernel's routes, addresses, links and policy rules over one netlink socket and answers
 * questions about the resulting snapshot. readNetwork runs dump once per table; dump hands each
 * message to the reader for its type, which appends to the NetworkSnapshot passed along. The path
 * functions touch no kernel state: bestRoute picks a route from a snapshot by prefix and metric,
 * and pathOf turns it into an interface, gateway and source, or into none. The prefix functions
 * stand apart and work out by repeated halving whether a set of prefixes adds up to a whole
 * network.
 */
#include "extension/network/NetworkSnapshot.h"

#include <QtEndian>

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/fib_rules.h>
#include <linux/if.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tanvex::extension {

namespace {

// An address of `family` from the bytes of a routing message; null when they do not fit.
QHostAddress addressOf(int family, const void* data, std::size_t size)
{
    // The kernel sends addresses in network byte order, while QHostAddress takes an IPv4 number in
    // host order: the bytes 10, 8, 0, 1 become 0x0a080001. IPv6 bytes are taken in the order they
    // come.
    if (family == AF_INET && size >= 4) {
        return QHostAddress(qFromBigEndian<quint32>(data));
    }
    if (family == AF_INET6 && size >= 16) {
        return QHostAddress(static_cast<const quint8*>(data));
    }
    return {};
}

// The whole network of its family: the destination of a default route.
QHostAddress anyOf(int family)
{
    // Anything but AF_INET counts as IPv6 here, so the caller must have narrowed the family to
    // these two first.
    return family == AF_INET ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::AnyIPv6);
}

// Turns one route message into at most one RouteEntry. The fixed header gives the starting values,
// attributes then refine them, and the table and protocol at the end decide which list of the
// snapshot it joins.
void readRoute(const nlmsghdr* header, NetworkSnapshot& out)
{
    const auto* rtm = static_cast<const rtmsg*>(NLMSG_DATA(header));
    if (rtm->rtm_family != AF_INET && rtm->rtm_family != AF_INET6) {
        return;
    }
    if ((rtm->rtm_flags & RTM_F_CLONED) != 0) {
        return; // a cached route, not one of the table's
    }
    RouteEntry route;
    route.protocol = rtm->rtm_protocol;
    // For a multipath route this is replaced below by the flag of its first hop.
    route.linkDown = (rtm->rtm_flags & RTNH_F_LINKDOWN) != 0;
    switch (rtm->rtm_type) {
    case RTN_UNICAST: break;
    // Falls through on purpose: a throw route leads nowhere either, so it needs both flags set.
    case RTN_THROW: route.throws = true; [[fallthrough]];
    case RTN_UNREACHABLE:
    case RTN_BLACKHOLE:
    case RTN_PROHIBIT: route.leadsSomewhere = false; break;
    default: return; // local, broadcast, multicast: never the way out to a server
    }
    // The header's table field has only eight bits. A table such as 1000 does not fit there and
    // comes in RTA_TABLE, which overrides this value.
    quint32 table = rtm->rtm_table;
    // A default route carries no RTA_DST, so the destination starts as the whole family with the
    // header's prefix length of 0.
    route.destination = anyOf(rtm->rtm_family);
    route.prefixLength = rtm->rtm_dst_len;
    int length = int(RTM_PAYLOAD(header));
    // RTA_NEXT takes each attribute's size off `length`, and RTA_OK stops the loop once the rest
    // cannot hold a whole attribute.
    for (auto* a = RTM_RTA(rtm); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        const std::size_t size = RTA_PAYLOAD(a);
        switch (a->rta_type) {
        case RTA_TABLE:
            if (size >= 4) {
                std::memcpy(&table, RTA_DATA(a), 4);
            }
            break;
        case RTA_DST: route.destination = addressOf(rtm->rtm_family, RTA_DATA(a), size); break;
        case RTA_GATEWAY: route.gateway = addressOf(rtm->rtm_family, RTA_DATA(a), size); break;
        case RTA_PREFSRC: route.preferredSource = addressOf(rtm->rtm_family, RTA_DATA(a), size); break;
        case RTA_OIF:
            if (size >= 4) {
                std::memcpy(&route.ifindex, RTA_DATA(a), 4);
            }
            break;
        case RTA_PRIORITY:
            if (size >= 4) {
                // Without this attribute the metric stays 0, the lowest there is, which no other
                // route of the same prefix length can beat in bestRoute.
                std::memcpy(&route.metric, RTA_DATA(a), 4);
            }
            break;
        case RTA_MULTIPATH:
            // Its first hop stands for it.
            if (size >= sizeof(rtnexthop)) {
                const auto* hop = static_cast<const rtnexthop*>(RTA_DATA(a));
                route.ifindex = hop->rtnh_ifindex;
                route.linkDown = (hop->rtnh_flags & RTNH_F_LINKDOWN) != 0;
                // The hop's length counts its own 8-byte header, so a hop of 16 bytes leaves 8 for
                // attributes: one IPv4 gateway with its 4-byte attribute header. The bound by
                // `size` keeps the loop inside the multipath attribute whatever length the hop
                // states.
                int hopLength = int(std::min<std::size_t>(hop->rtnh_len, size)) - int(sizeof(rtnexthop));
                for (auto* h = reinterpret_cast<const rtattr*>(RTNH_DATA(hop)); RTA_OK(h, hopLength);
                     h = RTA_NEXT(h, hopLength)) {
                    if (h->rta_type == RTA_GATEWAY) {
                        route.gateway = addressOf(rtm->rtm_family, RTA_DATA(h), RTA_PAYLOAD(h));
                    }
                }
            }
            break;
        default: break;
        }
    }
    // Null only when RTA_DST was too short for its family. Such a route is dropped, since its
    // destination is unknown.
    if (route.destination.isNull()) {
        return;
    }
    route.table = table;
    // The order of these tests matters. A helper route in the main table stays in `routes`,
    // because it takes part in the kernel's choice there, and networkPathTo tells it apart by its
    // protocol. The helper's marks come next, whatever the table; of the remaining routes, those
    // of the local table are left out.
    if (table == RT_TABLE_MAIN) {
        out.routes.push_back(route);
    } else if (route.protocol == kOpenVpnRouteMark || route.protocol == kIkev2RouteMark) {
        out.helperRoutes.push_back(route);
    } else if (table != RT_TABLE_LOCAL) {
        out.otherRoutes.push_back(route);
    }
}

// Turns one rule message into one RuleEntry. A listed selector that the entry has no field for
// sets otherSelectors, so that a narrower rule does not look equal to a plain one.
void readRule(const nlmsghdr* header, NetworkSnapshot& out)
{
    const auto* frh = static_cast<const fib_rule_hdr*>(NLMSG_DATA(header));
    if (frh->family != AF_INET && frh->family != AF_INET6) {
        return;
    }
    RuleEntry rule;
    rule.family = frh->family;
    rule.table = frh->table;
    rule.unreachable = frh->action == FR_ACT_UNREACHABLE;
    // A lookup, an unreachable answer and a goto each have their own form in the entry; another
    // action, such as a blackhole, is only flagged.
    rule.otherAction =
        frh->action != FR_ACT_TO_TBL && frh->action != FR_ACT_UNREACHABLE && frh->action != FR_ACT_GOTO;
    rule.otherSelectors = frh->dst_len != 0 || frh->src_len != 0 || frh->tos != 0 ||
                          (frh->flags & FIB_RULE_INVERT) != 0 || rule.otherAction;
    // Judged after the loop, when both the mark and its mask are known, so the order of the two
    // attributes does not matter.
    std::optional<quint32> mask;
    // The kernel's headers have no payload macros for rules as they do for routes, so the
    // attributes' start and length are worked out by hand from the aligned header sizes.
    int length = int(header->nlmsg_len) - int(NLMSG_LENGTH(sizeof(fib_rule_hdr)));
    for (auto* a = reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(frh) + NLMSG_ALIGN(sizeof(*frh)));
         RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        const std::size_t size = RTA_PAYLOAD(a);
        switch (a->rta_type) {
        case FRA_PRIORITY:
            if (size >= 4) {
                std::memcpy(&rule.priority, RTA_DATA(a), 4);
            }
            break;
        case FRA_TABLE:
            if (size >= 4) {
                std::memcpy(&rule.table, RTA_DATA(a), 4);
            }
            break;
        case FRA_PROTOCOL:
            if (size >= 1) {
                rule.protocol = *static_cast<const unsigned char*>(RTA_DATA(a));
            }
            break;
        case FRA_IP_PROTO:
            if (size >= 1) {
                rule.ipProtocol = *static_cast<const unsigned char*>(RTA_DATA(a));
            }
            break;
        case FRA_DPORT_RANGE:
            if (size >= sizeof(fib_rule_port_range)) {
                fib_rule_port_range range{};
                std::memcpy(&range, RTA_DATA(a), sizeof(range));
                // Only the first port is kept. A range of 500 to 500 is fully told by sourcePort
                // or destinationPort, while 500 to 510 also sets otherSelectors, as the entry
                // cannot hold its end.
                rule.destinationPort = range.start;
                rule.otherSelectors = rule.otherSelectors || range.end != range.start;
            }
            break;
        case FRA_SPORT_RANGE:
            if (size >= sizeof(fib_rule_port_range)) {
                fib_rule_port_range range{};
                std::memcpy(&range, RTA_DATA(a), sizeof(range));
                rule.sourcePort = range.start;
                rule.otherSelectors = rule.otherSelectors || range.end != range.start;
            }
            break;
        case FRA_FWMARK:
            if (size >= 4) {
                std::memcpy(&rule.firewallMark, RTA_DATA(a), 4);
            }
            break;
        case FRA_FWMASK:
            if (size >= 4) {
                quint32 m = 0;
                std::memcpy(&m, RTA_DATA(a), 4);
                mask = m;
            }
            break;
        case FRA_OIFNAME:
            // The payload usually ends in a zero byte; the bounded length leaves that out and
            // never reads past the attribute if it is missing.
            rule.outputInterface = QString::fromLatin1(static_cast<const char*>(RTA_DATA(a)),
                                                       qstrnlen(static_cast<const char*>(RTA_DATA(a)), size));
            break;
        case FRA_GOTO:
            if (size >= 4) {
                std::memcpy(&rule.gotoPriority, RTA_DATA(a), 4);
            }
            break;
        case FRA_SRC:
        case FRA_DST:
        case FRA_IIFNAME:
        case FRA_FLOW:
        case FRA_TUN_ID:
        case FRA_SUPPRESS_IFGROUP:
        case FRA_L3MDEV:
        case FRA_UID_RANGE: rule.otherSelectors = true; break;
        case FRA_SUPPRESS_PREFIXLEN:
            if (size >= 4) {
                // The kernel writes -1 when a rule suppresses nothing, so the value is read as
                // signed. A 0 does count: it makes the rule pass over default routes.
                qint32 length = -1;
                std::memcpy(&length, RTA_DATA(a), 4);
                rule.otherSelectors = rule.otherSelectors || length >= 0;
            }
            break;
        default: break;
        }
    }
    if (rule.unreachable || frh->action == FR_ACT_GOTO) {
        // These rules look up no table, so the header's number is cleared; two such rules then
        // compare equal whatever table number came with them.
        rule.table = 0;
    }
    // A mark is compared whole unless the rule gives a mask of its own (`ip rule` gives a mark
    // without one the whole mask).
    if (mask && *mask != 0xffffffffU && (rule.firewallMark != 0 || *mask != 0)) {
        // A mark of 0x10 under the mask 0xff ends here, and so does mark 0 under 0xff, which picks
        // packets by those bits being clear. Mark 0 under mask 0 selects nothing and does not.
        rule.otherSelectors = true;
    }
    out.rules.push_back(rule);
}

// Adds one usable address of the machine to the snapshot; pathOf later picks the source for
// packets from these.
void readAddress(const nlmsghdr* header, NetworkSnapshot& out)
{
    const auto* ifa = static_cast<const ifaddrmsg*>(NLMSG_DATA(header));
    if (ifa->ifa_family != AF_INET && ifa->ifa_family != AF_INET6) {
        return;
    }
    // The header holds just the low eight flag bits; IFA_FLAGS, where present, brings all 32 and
    // replaces them.
    quint32 flags = ifa->ifa_flags;
    QHostAddress local;
    QHostAddress address;
    int length = int(IFA_PAYLOAD(header));
    for (auto* a = IFA_RTA(ifa); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        const std::size_t size = RTA_PAYLOAD(a);
        if (a->rta_type == IFA_LOCAL) {
            local = addressOf(ifa->ifa_family, RTA_DATA(a), size);
        } else if (a->rta_type == IFA_ADDRESS) {
            address = addressOf(ifa->ifa_family, RTA_DATA(a), size);
        } else if (a->rta_type == IFA_FLAGS && size >= 4) {
            std::memcpy(&flags, RTA_DATA(a), 4);
        }
    }
    // Tentative addresses are still being checked for duplicates on the link, and failed ones lost
    // that check. Left in, pathOf could choose one as a source.
    if ((flags & (IFA_F_TENTATIVE | IFA_F_DADFAILED)) != 0) {
        return; // not an address packets can leave from yet
    }
    // On a point-to-point link IFA_ADDRESS is the peer's; IFA_LOCAL is always ours.
    const QHostAddress ours = local.isNull() ? address : local;
    if (!ours.isNull()) {
        out.addresses.push_back({ours, ifa->ifa_prefixlen, int(ifa->ifa_index)});
    }
}

// A link: its name, whether it is up with its carrier, and whether it is a tunnel interface of
// openvpn's kind (a tun device, or its data channel offload device).
void readLink(const nlmsghdr* header, NetworkSnapshot& out)
{
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    LinkEntry link;
    link.ifindex = info->ifi_index;
    link.loopback = (info->ifi_flags & IFF_LOOPBACK) != 0;
    // IFF_UP says only that the interface was switched on; IFF_LOWER_UP says its lower layer is
    // ready. With the cable out the first can stay set while the second is clear, so both are
    // needed.
    link.carrier = (info->ifi_flags & IFF_UP) != 0 && (info->ifi_flags & IFF_LOWER_UP) != 0;
    int length = int(IFLA_PAYLOAD(header));
    for (auto* a = IFLA_RTA(info); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        if (a->rta_type == IFLA_IFNAME) {
            link.name = QString::fromLatin1(static_cast<const char*>(RTA_DATA(a)),
                                            qstrnlen(static_cast<const char*>(RTA_DATA(a)), RTA_PAYLOAD(a)));
        }
        if (a->rta_type != IFLA_LINKINFO) {
            continue;
        }
        // The link information holds attributes of its own, walked with a separate remaining
        // length so that the outer loop's count is left alone.
        int nested = int(RTA_PAYLOAD(a));
        for (auto* n = static_cast<const rtattr*>(RTA_DATA(a)); RTA_OK(n, nested); n = RTA_NEXT(n, nested)) {
            if (n->rta_type == IFLA_INFO_KIND) {
                const QByteArray kind(static_cast<const char*>(RTA_DATA(n)),
                                      qstrnlen(static_cast<const char*>(RTA_DATA(n)), RTA_PAYLOAD(n)));
                link.tunnel = link.tunnel || kind == "tun" || kind == "ovpn-dco";
            }
        }
    }
    if (link.tunnel) {
        // Kept beside the link's own flag so that the path functions can search by interface
        // number alone.
        out.tunnelInterfaces.push_back(info->ifi_index);
    }
    out.links.push_back(link);
}

// Asks the routing socket `fd` for a whole table (`type`: RTM_GETROUTE, RTM_GETADDR, RTM_GETLINK
// or RTM_GETRULE), of every family.
bool dump(int fd, quint16 type, quint32 sequence, NetworkSnapshot& out)
{
    // One buffer serves all four requests, as each kind has its own body after the same header.
    // The family stays zero, AF_UNSPEC, which asks for every family.
    struct {
        nlmsghdr header;
        union {
            rtmsg route;
            ifaddrmsg address;
            ifinfomsg link;
            fib_rule_hdr rule;
        } body;
    } request{};
    // The stated length must fit the body of the type asked for, not the size of the union, which
    // is that of its largest member.
    request.header.nlmsg_len = NLMSG_LENGTH(type == RTM_GETROUTE  ? sizeof(rtmsg)
                                            : type == RTM_GETADDR ? sizeof(ifaddrmsg)
                                            : type == RTM_GETRULE ? sizeof(fib_rule_hdr)
                                                                  : sizeof(ifinfomsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    // A port id left at zero addresses the kernel itself.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) < 0) {
        return false;
    }
    // Each receive takes one datagram, and what does not fit in the buffer is lost, hence 64 KiB.
    // A long table arrives over several receives.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A receive that runs into the socket's time limit fails too and ends up here, so the loop
        // cannot wait forever on a silent kernel.
        if (got <= 0) {
            return false;
        }
        auto length = static_cast<unsigned int>(got);
        for (auto* h = reinterpret_cast<const nlmsghdr*>(buffer.data()); NLMSG_OK(h, length);
             h = NLMSG_NEXT(h, length)) {
            // Each dump on the socket has its own number, so messages that answer another request
            // are passed over.
            if (h->nlmsg_seq != sequence) {
                continue;
            }
            if (h->nlmsg_type == NLMSG_DONE) {
                // The end marker is the one way to success. On any failure, entries read so far
                // stay in `out`, and the caller has to discard them.
                return true;
            }
            if (h->nlmsg_type == NLMSG_ERROR) {
                return false;
            }
            if (h->nlmsg_type == RTM_NEWROUTE) {
                readRoute(h, out);
            } else if (h->nlmsg_type == RTM_NEWADDR) {
                readAddress(h, out);
            } else if (h->nlmsg_type == RTM_NEWLINK) {
                readLink(h, out);
            } else if (h->nlmsg_type == RTM_NEWRULE) {
                readRule(h, out);
            }
        }
    }
}

} // namespace

namespace {

// The route packets to `server` take among those `counts` lets in.
const RouteEntry* bestRoute(const QHostAddress& server, const NetworkSnapshot& network,
                            const std::function<bool(const RouteEntry&)>& counts)
{
    // Points into `network.routes`, so the result is valid only while that vector is left
    // unchanged.
    const RouteEntry* best = nullptr;
    for (const RouteEntry& r : network.routes) {
        if (r.destination.protocol() != server.protocol() || !server.isInSubnet(r.destination, r.prefixLength) ||
            !counts(r)) {
            continue;
        }
        if (!best || r.prefixLength > best->prefixLength ||
            (r.prefixLength == best->prefixLength && r.metric < best->metric)) {
            best = &r;
        }
    }
    return best;
}

// Takes a null `best` as "no route", so callers can pass bestRoute's result straight on. It never
// falls back to a second-best route.
std::optional<UplinkPath> pathOf(const RouteEntry* best, const QHostAddress& server, const NetworkSnapshot& network)
{
    if (!best || !best->leadsSomewhere || best->ifindex == 0 || best->linkDown) {
        return std::nullopt;
    }
    // A link without its carrier (a cable out, the far end down) takes nothing out.
    if (std::any_of(network.links.begin(), network.links.end(),
                    [&](const LinkEntry& l) { return l.ifindex == best->ifindex && !l.carrier; })) {
        // Only a listed link without carrier rules the route out; an interface absent from `links`
        // is given the benefit of the doubt.
        return std::nullopt;
    }
    QHostAddress source = best->preferredSource;
    if (source.isNull()) {
        // The source should share a subnet with the next hop: the gateway, or the server itself
        // when the route is on link.
        const QHostAddress& next = best->gateway.isNull() ? server : best->gateway;
        for (const AddressEntry& a : network.addresses) {
            // A link-local address is a source for link-local servers only.
            if (a.ifindex != best->ifindex || a.address.protocol() != server.protocol() ||
                (a.address.isLinkLocal() && !server.isLinkLocal())) {
                continue;
            }
            if (next.isInSubnet(a.address, a.prefixLength)) {
                source = a.address;
                break;
            }
            if (source.isNull()) {
                source = a.address;
            }
        }
    }
    // Without an address of the server's family on the interface there is nothing to send from, so
    // there is no path.
    if (source.isNull()) {
        return std::nullopt;
    }
    return UplinkPath{best->ifindex, best->gateway, source};
}

} // namespace

// Asks bestRoute twice: once with tunnel routes left out, for the way outside, and once with every
// route, for what happens now.
UplinkState uplinkStateTo(const QHostAddress& server, const std::optional<QHostAddress>& tunnelAddress,
                          const NetworkSnapshot& network)
{
    // A copy, since the interface holding the tunnel's address is added to it. That also catches a
    // tunnel whose link kind readLink does not count as one.
    std::vector<int> tunnels = network.tunnelInterfaces;
    if (tunnelAddress) {
        for (const AddressEntry& a : network.addresses) {
            if (a.address == *tunnelAddress) {
                tunnels.push_back(a.ifindex);
            }
        }
    }
    const auto isTunnel = [&](int ifindex) {
        return std::find(tunnels.begin(), tunnels.end(), ifindex) != tunnels.end();
    };
    UplinkState state;
    state.outside =
        pathOf(bestRoute(server, network, [&](const RouteEntry& r) { return !isTunnel(r.ifindex); }), server, network);
    const RouteEntry* taken = bestRoute(server, network, [](const RouteEntry&) { return true; });
    state.intoTunnel = taken && taken->leadsSomewhere && isTunnel(taken->ifindex);
    return state;
}

std::optional<UplinkPath> networkPathTo(const QHostAddress& server, const NetworkSnapshot& network, int tunnelInterface)
{
    const int hostPrefix = server.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
    const auto isTunnel = [&](int ifindex) {
        // Index 0 is kept out because `tunnelInterface` is 0 when none is given and routes that
        // lead nowhere have index 0 too; without the test those would pass for tunnel routes.
        return ifindex != 0 && (ifindex == tunnelInterface ||
                                std::find(network.tunnelInterfaces.begin(), network.tunnelInterfaces.end(), ifindex) !=
                                    network.tunnelInterfaces.end());
    };
    const auto theNetworks = [&](const RouteEntry& r) {
        return !isTunnel(r.ifindex) && r.protocol != kOpenVpnRouteMark && r.protocol != kIkev2RouteMark;
    };
    // A host route would win by its length over any other, even one left from a network the
    // machine has since moved away from, so the first search skips them.
    const RouteEntry* best =
        bestRoute(server, network, [&](const RouteEntry& r) { return theNetworks(r) && r.prefixLength != hostPrefix; });
    if (!best) {
        // The network has no other route there (the tunnel took the default route's place): the
        // host route is the way.
        best = bestRoute(server, network, theNetworks);
    }
    return pathOf(best, server, network);
}

std::optional<Prefix> prefixFrom(const QString& text)
{
    // parseSubnet also accepts a bare address and gives it a full-length prefix, so the slash is
    // checked separately to insist on a stated length. Text it cannot parse comes back as a null
    // address with length -1.
    const auto [network, length] = QHostAddress::parseSubnet(text.trimmed());
    if (network.isNull() || length < 0 || !text.contains(u'/')) {
        return std::nullopt;
    }
    return Prefix{network, length};
}

namespace {

int bitsOf(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
}

// The two halves of `whole`, one bit longer each.
std::pair<Prefix, Prefix> halvesOf(const Prefix& whole)
{
    const int bit = whole.length; // the first bit after the prefix, counted from the left
    if (whole.network.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 upper = whole.network.toIPv4Address() | (quint32(1) << (31 - bit));
        return {{whole.network, whole.length + 1}, {QHostAddress(upper), whole.length + 1}};
    }
    Q_IPV6ADDR bytes = whole.network.toIPv6Address();
    // For 2000::/3 this sets 0x80 >> 3 = 0x10 in byte 0, turning 0x20 into 0x30: the halves are
    // 2000::/4 and 3000::/4.
    bytes[bit / 8] = quint8(bytes[bit / 8] | (0x80 >> (bit % 8)));
    return {{whole.network, whole.length + 1}, {QHostAddress(bytes), whole.length + 1}};
}

} // namespace

// Answers at once when a single prefix holds `whole`; otherwise both halves of `whole` must be
// covered in turn. Overlaps, duplicates and order do not matter.
bool covers(const std::vector<Prefix>& prefixes, const Prefix& whole)
{
    std::vector<Prefix> inside;
    for (const Prefix& p : prefixes) {
        if (p.network.protocol() != whole.network.protocol()) {
            continue;
        }
        if (p.length <= whole.length && whole.network.isInSubnet(p.network, p.length)) {
            return true;
        }
        // Only prefixes inside `whole` can still help to fill it, so just those go down to the
        // halves and the list shrinks on the way.
        if (p.length > whole.length && p.network.isInSubnet(whole.network, whole.length)) {
            inside.push_back(p);
        }
    }
    // With nothing left inside there is a gap, which ends the recursion. The length test keeps a
    // single address from being halved.
    if (inside.empty() || whole.length >= bitsOf(whole.network)) {
        return false;
    }
    const auto [lower, upper] = halvesOf(whole);
    return covers(inside, lower) && covers(inside, upper);
}

bool takesIpv4Internet(const std::vector<Prefix>& prefixes)
{
    return covers(prefixes, {QHostAddress(QHostAddress::AnyIPv4), 0});
}

bool takesIpv6Internet(const std::vector<Prefix>& prefixes)
{
    // A tunnel that routes ::/0 passes as well, since a shorter prefix holding 2000:: covers the
    // whole range.
    return covers(prefixes, {QHostAddress(QStringLiteral("2000::")), 3});
}

std::optional<NetworkSnapshot> readNetwork()
{
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        return std::nullopt;
    }
    // Closes the socket on every way out below, the early returns included.
    auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    // The kernel answers from memory at once; the bound is for a kernel that never does.
    const timeval limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    NetworkSnapshot out;
    // The tables are asked for one after another, so a change in between can leave them slightly
    // out of step. If one of these three fails, the whole snapshot is given up, because a path
    // needs routes, addresses and links together.
    if (!dump(fd, RTM_GETROUTE, 1, out) || !dump(fd, RTM_GETADDR, 2, out) || !dump(fd, RTM_GETLINK, 3, out)) {
        return std::nullopt;
    }
    // A kernel without policy routing lists no rules: the rest holds all the same.
    if (!dump(fd, RTM_GETRULE, 4, out)) {
        // A dump that broke off may have left some rules behind. They are dropped, and rulesRead
        // tells this empty list from one the kernel really gave as empty.
        out.rules.clear();
        out.rulesRead = false;
    }
    return out;
}

} // namespace tanvex::extension
