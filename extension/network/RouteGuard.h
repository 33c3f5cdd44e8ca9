#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "extension/network/NetworkChanges.h"
#include "extension/network/NetworkShortfall.h"
#include "extension/network/NetworkSnapshot.h"
#include "extension/network/PacketFilter.h"
#include "extension/network/RouteTable.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tanvex::extension {

// The tables and rule priorities of the helper's own for one kind of tunnel.
struct HoldLayout {
    // The tunnel's own packets' table: the server's host route on the path the network gives to it,
    // and for a tunnel whose own packets carry a mark (socketMark), a copy of the network's own
    // routes (the main table's but for the tunnels'), so that they reach any server.
    quint32 ownTable = 0;
    quint32 resolverTable = 0; // the network's name servers where the tunnel gives none
    quint32 lanTable = 0; // the local network
    quint32 tunnelTable = 0; // the copy of the tunnel's own routes; 0: none (charon's table plays its part)
    quint32 tunnelLookup = 0; // where packets for the tunnel are looked up: tunnelTable, or charon's
    quint32 dhcpLookup = 0; // where a DHCP client's packets to its server are looked up
    quint32 firstPriority = 0; // the tunnel's own packets' rule; the others follow (network/README.md)
    quint32 unreachablePriority = 0; // the last: "no route" for whatever came this far
    // Ahead of the tunnel's own rule (charon's): on to the main table's rule, once the helper let go
    // of a tunnel that its program still holds (0: none).
    quint32 letGoPriority = 0;
    // The mark of the tunnel's own sockets (openvpn's --mark); 0: its packets are told by the
    // server's address.
    quint32 socketMark = 0;
};

// The helper's own rules, tables and packet filter beside a tunnel's, which keep the machine's
// traffic with the tunnel. Rules of the helper's, which the kernel looks at before the main table,
// in this order (network/README.md lists the priorities):
// 1. the tunnel's own packets: to the server on the path the network gives to it (its own table,
//    so an administrator's or the network's own host route to the server is never touched); for
//    OpenVPN, whose sockets carry a mark of the helper's, only those, to any of its servers;
// 2. name lookups (UDP and TCP port 53): to the network's own name servers on the local network
//    where the tunnel gives none (and then only those), else into the tunnel, or nowhere ("no
//    route") when the tunnel takes none now: no other lookup leaves outside it;
// 3. a DHCP client's packets to its server, on the network's own routes (a renewal is unicast);
// 4. the local network: the on-link prefixes of the machine's own addresses, whatever their range,
//    outside tunnels, at most a /16 (IPv4) or a /64 (IPv6) around the address of a wider one; what
//    the tunnel routes within them more narrowly goes on to the tunnel ("throw");
// 5. the tunnel: for OpenVPN a copy of the main table's routes through the tunnel's device (they
//    go with the device when openvpn closes it, and come back when openvpn adds them again); for
//    IKEv2 charon's own table 220 and its rule at priority 220;
// 6. for the kernel's check of a gateway that the network configures (the address and its default
//    route at once), which looks up the route's own interface: the main table for packets that
//    leave by a named interface (the filter below keeps sockets that name it from going around the
//    tunnel);
// 7. "no route" for everything else, of both families.
// So no route of the main table (one the network hands out, such as a DHCP server's classless
// static routes or a router advertisement's route information, or one that was there before) takes
// the machine's traffic around the tunnel, and a tunnel that connects again (its own routes gone
// meanwhile) lets nothing out. The local table still comes first: the machine's own addresses work.
// Beside the rules, a packet filter of the helper's (PacketFilter.h): nothing leaves by an
// interface that is not a tunnel's but the tunnel's own packets, the local network's, DHCP's and
// neighbour discovery's, so that a socket bound to the uplink does not go around the tunnel.
// - held (setHeld): all of it for both families, once the server is known (the server's route
//   would be missing otherwise, and the tunnel's own packets would go nowhere);
// - IPv6 blocked (setIpv6Blocked): the IPv6 half of the rules, whatever IPv6 the uplink has or gets;
// - the server's route alone (keepServerRoute), for a tunnel that holds nothing else;
// - let go (letGo): nothing of the hold, and a rule that goes on to the main table's own past the
//   tunnel's rule, for a tunnel that its program still holds after the helper ended it.
// Every route and rule carries the tunnel kind's protocol mark, so that clear() takes out all of
// them, also what a helper that was killed left; the filter is found by its name. While any of them
// is wanted, the routing socket and the packet filters are followed: what something took out is put
// back, the copies follow the main table, and the server's route follows the network's path, at once.
class RouteGuard final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        // A look that keeps finding something to write (something else changes the same routes
        // over and over) waits this long before the next; otherwise each change is looked at once.
        qint64 settleMs = 1000;
        // The network as it is (readNetwork when none), and where routes go (kernelRoutes when none).
        std::function<std::optional<NetworkSnapshot>()> network;
        std::shared_ptr<RouteWriter> writer;
        // Whether changes of the network are listened for (the kernel's routing socket).
        bool listen = true;
    };

    RouteGuard(unsigned char mark, QString owner, Settings settings, QObject* parent = nullptr);
    RouteGuard(unsigned char mark, QString owner) : RouteGuard(mark, std::move(owner), Settings{}) {}
    ~RouteGuard() override;
    Q_DISABLE_COPY_MOVE(RouteGuard)

    // The tunnel's server (kept reachable outside the tunnel) and the tunnel's own interface (0:
    // none known), whose routes are the tunnel's, not the network's.
    void setServer(const std::optional<QHostAddress>& server, int tunnelInterface = 0);
    void setIpv6Blocked(bool blocked);
    // The hold is put in place once the server is known (setServer).
    void setHeld(bool held);
    // The server is reached by a host route of the helper's on the network's path from now until
    // clear(), whatever else is wanted.
    void keepServerRoute();
    // The network's own name servers, reached outside the tunnel (port 53 only) where they are on
    // the local network, for a tunnel that gives none; empty: none.
    void setNetworkResolvers(std::vector<QHostAddress> resolvers);
    // Lets go of the tunnel: the hold goes, and packets go on at the main table's rule ahead of
    // the tunnel's own rule (a rule at the layout's letGoPriority), as if there were no tunnel,
    // until clear().
    void letGo();
    // Takes out every route, rule and the filter of the mark, whether this run added them or not;
    // nothing is wanted after.
    void clear();
    // Looks at the table now, as after a change of the network (without listening: the only looks).
    void lookAgain() { apply(); }
    // As when the routing socket tells a change: looked at at once, unless the last few looks all
    // wrote something (then after the settle time).
    void networkChanged() { onChange(); }

    [[nodiscard]] bool ipv6Blocked() const { return m_ipv6Blocked; }
    [[nodiscard]] bool held() const { return m_held; }
    [[nodiscard]] bool lettingGo() const { return m_letGo; }
    // Told when IPv6 could not be blocked where it has somewhere to go (once each time it is
    // asked for).
    void setShortfallHandler(std::function<void(NetworkShortfall)> handler) { m_shortfall = std::move(handler); }

    // The tables and priorities of the tunnel kind of `mark` (kOpenVpnRouteMark, kIkev2RouteMark).
    [[nodiscard]] static HoldLayout layoutFor(unsigned char mark);

    // The documentation addresses that stand for the IPv4 and the IPv6 internet in route lookups
    // (nothing is ever sent to them).
    [[nodiscard]] static QHostAddress publicIpv4();
    [[nodiscard]] static QHostAddress publicIpv6();

    // What the guard wants in place: the routes of its tables, its rules, its packet filter.
    struct Plan {
        std::vector<RouteEntry> routes; // in the helper's own tables
        std::vector<RuleEntry> rules;
        std::optional<FilterPlan> filter;
    };

private:
    // Puts in place what is wanted and takes out of this mark's what is not, from the table as it is.
    void apply();
    void onChange();
    void stopFollowing();
    [[nodiscard]] Plan plan(const NetworkSnapshot& network) const;
    void planLocalNetwork(const NetworkSnapshot& network, int family, Plan& out,
                          std::vector<Prefix>& tunnelWithin) const;
    [[nodiscard]] bool wantsServerRoute() const;
    [[nodiscard]] bool wantsRules(int family) const;
    [[nodiscard]] bool wantsFilter() const;
    [[nodiscard]] bool wantsAnything() const;
    [[nodiscard]] bool isTunnel(const NetworkSnapshot& network, int ifindex) const;
    // The helper's tables are its alone: where another program has routes in one of them, the
    // tables are taken a step further on (kTableStep), so that its routes are never looked at.
    void chooseTables(const NetworkSnapshot& network);
    // Another program's rules that come before the hold's end and lead somewhere: logged and told
    // once (the tunnel is not sure then).
    void lookForRulesAhead(const NetworkSnapshot& network);

    unsigned char m_mark;
    QString m_owner; // who the log lines speak of ("OpenVPN", "IKEv2")
    HoldLayout m_baseLayout; // the layout of the mark
    HoldLayout m_layout; // as it is now: its tables a few steps on, where another program has routes in them
    Settings m_settings;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    std::optional<QHostAddress> m_server;
    int m_tunnelInterface = 0;
    std::vector<QHostAddress> m_resolvers;
    bool m_ipv6Blocked = false;
    bool m_held = false;
    bool m_keepServerRoute = false;
    bool m_letGo = false;
    bool m_ipv6ShortfallTold = false;
    bool m_rulesUnreadTold = false;
    bool m_filterFailureTold = false;
    std::vector<RuleEntry> m_rulesAheadTold; // another program's rules before the hold, told
    bool m_tablesMovedTold = false;
    bool m_resolversTold = false; // the network's name servers are reached outside the tunnel: told
    std::optional<FilterPlan> m_filterWritten; // the filter as this run last put it in place
    int m_busyLooks = 0; // looks in a row that wrote something
    std::optional<common::coroutines::Clock::TimerId> m_slowLook;
    std::function<void(NetworkShortfall)> m_shortfall;
    std::unique_ptr<NetworkChanges> m_changes; // while anything is wanted
};

} // namespace tanvex::extension
