#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "extension/network/NetworkChanges.h"
#include "extension/network/NetworkShortfall.h"
#include "extension/network/NetworkSnapshot.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::extension {

namespace routes {
struct Route;
}

// Where the routes and rules a RouteGuard puts in place go: the kernel's (the default), or a
// table of a test's.
class RouteWriter {
public:
    virtual ~RouteWriter() = default;
    // As routes::add, routes::put and routes::remove.
    [[nodiscard]] virtual common::Result<void> add(const routes::Route& route) = 0;
    [[nodiscard]] virtual common::Result<void> put(const routes::Route& route) = 0;
    [[nodiscard]] virtual common::Result<void> removeRoute(const routes::Route& route) = 0;
    // As routes::removeMarkedRoute and routes::removeMarked (any table).
    [[nodiscard]] virtual common::Result<int> remove(const QHostAddress& destination, int prefixLength,
                                                     unsigned char mark) = 0;
    [[nodiscard]] virtual common::Result<int> removeMarked(int family, unsigned char mark) = 0;
    // As routes::addRule, routes::removeRule and routes::removeMarkedRules.
    [[nodiscard]] virtual common::Result<void> addRule(const RuleEntry& rule) = 0;
    [[nodiscard]] virtual common::Result<void> removeRule(const RuleEntry& rule) = 0;
    [[nodiscard]] virtual common::Result<int> removeMarkedRules(int family, unsigned char mark) = 0;
};

// The kernel's routing tables and rules of the helper's network namespace.
[[nodiscard]] std::shared_ptr<RouteWriter> kernelRoutes();

// The tables and rule priorities of the helper's own for one kind of tunnel.
struct HoldLayout {
    quint32 serverTable = 0; // the host route to the tunnel's server
    quint32 lanTable = 0; // the local network
    quint32 tunnelTable = 0; // the copy of the tunnel's own routes; 0: none (charon's table plays its part)
    quint32 tunnelLookup = 0; // where packets for the tunnel are looked up: tunnelTable, or charon's
    quint32 firstPriority = 0; // the server's rule; the name servers', the local network's, the tunnel's follow
    quint32 unreachablePriority = 0; // the last: "no route" for whatever came this far
};

// The helper's own rules and tables beside a tunnel's, which keep the machine's traffic with the
// tunnel. Rules of the helper's, which the kernel looks at before the main table, in this order:
// 1. the tunnel's server: a host route on the path the network gives to it (its own table, so an
//    administrator's or the network's own host route to the server is never touched);
// 2. name lookups (UDP and TCP port 53): into the tunnel, or nowhere ("no route") when the
//    tunnel takes none now: no lookup leaves for a name server outside it, also one on the LAN;
// 3. the local network: the on-link prefix routes of the machine's own addresses that lie in the
//    private ranges (10/8, 172.16/12, 192.168/16, 169.254/16, fc00::/7, fe80::/10), outside tunnels;
// 4. the tunnel: for OpenVPN a copy of the main table's routes through the tunnel's device (they
//    go with the device when openvpn closes it, and come back when openvpn adds them again); for
//    IKEv2 charon's own table 220 and its rule at priority 220;
// 5. "no route" for everything else, of both families.
// So no route of the main table (one the network hands out, such as a DHCP server's classless
// static routes or a router advertisement's route information, or one that was there before) takes
// the machine's traffic around the tunnel, and a tunnel that connects again (its own routes gone
// meanwhile) lets nothing out. The local table still comes first: the machine's own addresses work.
// - held (setHeld): all of it for both families, once the server is known (the server's route
//   would be missing otherwise, and the tunnel's own packets would go nowhere);
// - IPv6 blocked (setIpv6Blocked): the IPv6 half of it, whatever IPv6 the uplink has or gets;
// - the server's route alone (keepServerRoute), for a tunnel that holds nothing else.
// Every route and rule carries the tunnel kind's protocol mark, so that clear() takes out all of
// them, also what a helper that was killed left. While any of them is wanted, the routing socket is
// followed: what something took out is put back, the copy of the tunnel's routes and the local
// network follow the main table, and the server's route follows the network's path, at once.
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
    // Takes out every route and rule of the mark, whether this run added it or not; nothing is
    // wanted after.
    void clear();
    // Looks at the table now, as after a change of the network (without listening: the only looks).
    void lookAgain() { apply(); }

    [[nodiscard]] bool ipv6Blocked() const { return m_ipv6Blocked; }
    [[nodiscard]] bool held() const { return m_held; }
    // Told when IPv6 could not be blocked where it has somewhere to go (once each time it is
    // asked for).
    void setShortfallHandler(std::function<void(NetworkShortfall)> handler) { m_shortfall = std::move(handler); }

    // The tables and priorities of the tunnel kind of `mark` (kOpenVpnRouteMark, kIkev2RouteMark).
    [[nodiscard]] static HoldLayout layoutFor(unsigned char mark);

    // Whether packets to the IPv6 internet would go out through `tunnelInterface` now: the tunnel
    // carries IPv6.
    [[nodiscard]] static bool carriesIpv6(int tunnelInterface);
    // The documentation addresses that stand for the IPv4 and the IPv6 internet in route lookups
    // (nothing is ever sent to them).
    [[nodiscard]] static QHostAddress publicIpv4();
    [[nodiscard]] static QHostAddress publicIpv6();

private:
    struct Plan;
    // Puts in place what is wanted and takes out of this mark's what is not, from the table as it is.
    void apply();
    void onChange();
    void stopFollowing();
    [[nodiscard]] Plan plan(const NetworkSnapshot& network) const;
    [[nodiscard]] bool wantsServerRoute() const;
    [[nodiscard]] bool wantsRules(int family) const;
    [[nodiscard]] bool wantsAnything() const;

    unsigned char m_mark;
    QString m_owner; // who the log lines speak of ("OpenVPN", "IKEv2")
    HoldLayout m_layout;
    Settings m_settings;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    std::optional<QHostAddress> m_server;
    int m_tunnelInterface = 0;
    bool m_ipv6Blocked = false;
    bool m_held = false;
    bool m_keepServerRoute = false;
    bool m_ipv6ShortfallTold = false;
    bool m_rulesUnreadTold = false;
    int m_busyLooks = 0; // looks in a row that wrote something
    std::optional<common::coroutines::Clock::TimerId> m_slowLook;
    std::function<void(NetworkShortfall)> m_shortfall;
    std::unique_ptr<NetworkChanges> m_changes; // while anything is wanted
};

} // namespace tanvex::extension
