#pragma once

// The kernel's main routing table, addresses, policy rules and the helper's own tables as its
// routing socket lists them, and what they do with the packets of a tunnel to its server.

#include <QHostAddress>
#include <QString>

#include <optional>
#include <vector>

namespace tanvex::extension {

// The protocol marks of the routes the helper adds for its tunnels (numbers iproute2 gives no
// other owner): by them it finds its routes again, also those of a helper that was killed.
inline constexpr unsigned char kOpenVpnRouteMark = 166;
inline constexpr unsigned char kIkev2RouteMark = 167;

// The mark of openvpn's own sockets (its --mark), by which the helper's rules and packet filter
// tell the tunnel's own packets from every other program's.
inline constexpr quint32 kOpenVpnSocketMark = 0x00746e76;

// The kernel's main routing table (RT_TABLE_MAIN).
inline constexpr quint32 kMainTable = 254;

// A route of one of the kernel's tables, as its routing socket lists it.
struct RouteEntry {
    QHostAddress destination; // the network; of the route's family
    int prefixLength = 0;
    int ifindex = 0; // 0 for a route that leads nowhere (unreachable, blackhole, prohibit, throw)
    QHostAddress gateway; // null: on link
    QHostAddress preferredSource; // null: none given
    quint32 metric = 0;
    bool leadsSomewhere = true; // false for unreachable, blackhole, prohibit and throw routes
    // A "throw" route (leads nowhere): a lookup that ends on it goes on to the next rule's table.
    bool throws = false;
    // Its next hop's link has no carrier (the kernel marks such routes "linkdown"): nothing leaves
    // that way now.
    bool linkDown = false;
    unsigned char protocol = 0; // who made it (the "proto" that `ip route` shows)
    quint32 table = kMainTable;
};

// A policy rule: which table the kernel looks in for which packets, in the order of `priority`.
struct RuleEntry {
    int family = 0; // AF_INET or AF_INET6
    quint32 priority = 0;
    quint32 table = 0; // the table looked up; 0 for a rule that answers "no route" (unreachable)
    bool unreachable = false;
    quint32 gotoPriority = 0; // a rule that goes on at the rules of this priority (no table, not unreachable)
    unsigned char ipProtocol = 0; // packets of this IP protocol only (0: any)
    quint16 sourcePort = 0; // from this port only (0: any)
    quint16 destinationPort = 0; // to this port only (0: any)
    quint32 firewallMark = 0; // of sockets with this mark only (0: any), the whole mark compared
    QString outputInterface; // leaving by the interface of this name only (empty: any)
    unsigned char protocol = 0; // who made it (the "proto" that `ip rule` shows)
    // It selects by more than the above (a source or destination prefix, an input interface, a
    // mark under a mask, a port range, ...): never one the helper makes.
    bool otherSelectors = false;
    // It is neither a lookup, nor "unreachable", nor a goto (a blackhole, a prohibit, a no-op).
    bool otherAction = false;

    friend bool operator==(const RuleEntry&, const RuleEntry&) = default;
};

// An address of an interface.
struct AddressEntry {
    QHostAddress address;
    int prefixLength = 0;
    int ifindex = 0;
};

// A network interface.
struct LinkEntry {
    int ifindex = 0;
    QString name;
    bool loopback = false;
    bool tunnel = false; // a tun device, or openvpn's data channel offload device
    // The link is up and has its carrier (a cable, an associated Wi-Fi): packets can leave by it.
    bool carrier = true;
};

struct NetworkSnapshot {
    std::vector<RouteEntry> routes; // the main table's
    std::vector<AddressEntry> addresses;
    std::vector<LinkEntry> links;
    // The interfaces that are tunnels of openvpn's kind (tun devices, openvpn's data channel
    // offload devices).
    std::vector<int> tunnelInterfaces;
    // The routes of the helper's marks outside the main table (its own tables, and what it put in
    // charon's).
    std::vector<RouteEntry> helperRoutes;
    // The routes of the other tables but the local one (charon's 220, another program's), of
    // other makers than the helper.
    std::vector<RouteEntry> otherRoutes;
    // Every policy rule of both families; none where the kernel lists none (no policy routing).
    std::vector<RuleEntry> rules;
    bool rulesRead = true;
};

// The way packets to the server leave the machine outside the tunnel: through which interface and
// gateway, from which address.
struct UplinkPath {
    int ifindex = 0;
    QHostAddress gateway; // null: on link
    QHostAddress source;
    friend bool operator==(const UplinkPath&, const UplinkPath&) = default;
};

struct UplinkState {
    // The path outside the tunnel; none when packets to the server could leave nowhere else: no
    // route, a route that leads nowhere, an interface without an address.
    std::optional<UplinkPath> outside;
    // Whether the main table sends packets to the server into a tunnel (the tunnel's own packets
    // would go round in it).
    bool intoTunnel = false;
};

// What the main table does with packets to `server` (the route of the longest prefix, then of the
// lowest metric): the way they would leave outside the tunnel (leaving out tunnel interfaces and
// the one that holds `tunnelAddress`), from the route's preferred source, else the interface's
// address on the gateway's (or the server's) subnet, else its first address of the family (a
// link-local one only for a link-local server); and whether they go into a tunnel now instead.
[[nodiscard]] UplinkState uplinkStateTo(const QHostAddress& server, const std::optional<QHostAddress>& tunnelAddress,
                                        const NetworkSnapshot& network);

// The kernel's main table, addresses, links, rules and the helper's routes outside the main table
// now (through its routing socket); none when they cannot be read.
[[nodiscard]] std::optional<NetworkSnapshot> readNetwork();

// The path the machine's own network gives to `server`, outside any tunnel and any route of the
// helper's: the route packets to it would take but for routes through tunnel interfaces (and
// `tunnelInterface`), routes of the helper's marks, and host routes to the server itself (a
// tunnel's own, which may have been made on an earlier path), unless the network has no other route
// there (a tunnel took its default route's place). None when the network has none.
[[nodiscard]] std::optional<UplinkPath> networkPathTo(const QHostAddress& server, const NetworkSnapshot& network,
                                                      int tunnelInterface = 0);

// A network: an address and the length of its prefix.
struct Prefix {
    QHostAddress network;
    int length = 0;
    friend bool operator==(const Prefix&, const Prefix&) = default;
};

// "10.8.0.0/24", "::/0": none when it is not an address with a prefix length of its family.
[[nodiscard]] std::optional<Prefix> prefixFrom(const QString& text);

// Whether `prefixes` together hold every address of `whole` (the default route itself, or the two
// halves of it that a tunnel puts in its place, or any set of routes that adds up to it).
[[nodiscard]] bool covers(const std::vector<Prefix>& prefixes, const Prefix& whole);

// What a tunnel's own routes (or selectors) take of each family's internet: all of IPv4's, and
// all of IPv6's global unicast range (2000::/3, as a tunnel that carries IPv6 routes it).
[[nodiscard]] bool takesIpv4Internet(const std::vector<Prefix>& prefixes);
[[nodiscard]] bool takesIpv6Internet(const std::vector<Prefix>& prefixes);

} // namespace tanvex::extension
