#pragma once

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

// Where the routes a RouteGuard puts in place go: the kernel's routing table (the default), or a
// table of a test's.
class RouteWriter {
public:
    virtual ~RouteWriter() = default;
    [[nodiscard]] virtual common::Result<void> add(const routes::Route& route) = 0;
    [[nodiscard]] virtual common::Result<void> put(const routes::Route& route) = 0;
    [[nodiscard]] virtual common::Result<int> remove(const QHostAddress& destination, int prefixLength,
                                                     unsigned char mark) = 0;
    [[nodiscard]] virtual common::Result<int> removeMarked(int family, unsigned char mark) = 0;
};

// The kernel's routing table of the helper's network namespace.
[[nodiscard]] std::shared_ptr<RouteWriter> kernelRoutes();

// The helper's own routes beside a tunnel's, which keep the machine's traffic with the tunnel:
// - the IPv6 block: while a tunnel takes IPv4's default route but carries no IPv6, the IPv6
//   internet is unreachable (::/1 and 8000::/1, answered at once with "no route"), whatever IPv6
//   the uplink has when the tunnel comes up or gets later;
// - the hold: the whole internet of both families is unreachable in the main table (0.0.0.0/1 and
//   128.0.0.0/1 beside IPv6's halves), for a tunnel whose own routes come first (another table that
//   the machine's rules look at before the main one) but go while it connects again: nothing goes
//   around it then, from the moment its routes go;
// - the server's route: the tunnel's server stays reachable outside the tunnel and outside those
//   routes, on the path the machine's network gives to it (a host route), while they would take it,
//   or on request (when the tunnel's own route to it went with an earlier path).
// They are more specific than any default route, and the machine's own links stay more specific
// still, so the local network keeps working. Every route carries the tunnel kind's protocol mark,
// so that clear() takes out all of them, also what a helper that was killed left. While any of them
// is wanted, the routing table is followed: a route that something took out is put back, and the
// server's route follows the network's path, once the changes of a moment have settled.
class RouteGuard final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        // Changes of the network that come together are looked at once, this long after the first.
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

    // The tunnel's server (kept reachable outside the routes above) and the tunnel's own interface
    // (0: none known), whose routes are not the network's.
    void setServer(const std::optional<QHostAddress>& server, int tunnelInterface = 0);
    void setIpv6Blocked(bool blocked);
    // The hold is put in place once the server is known (setServer).
    void setHeld(bool held);
    // The server is reached by a host route of the helper's on the network's path from now until
    // clear(), whatever else is wanted.
    void keepServerRoute();
    // Takes out every route of the mark, whether this run added it or not; nothing is wanted after.
    void clear();
    // Looks at the table now, as after a change of the network (without listening: the only looks).
    void lookAgain() { apply(); }

    [[nodiscard]] bool ipv6Blocked() const { return m_ipv6Blocked; }
    [[nodiscard]] bool held() const { return m_held; }
    // Told when the IPv6 block could not be put in place (once each time it is asked for).
    void setShortfallHandler(std::function<void(NetworkShortfall)> handler) { m_shortfall = std::move(handler); }

    // Whether packets to the IPv6 internet would go out through `tunnelInterface` now: the tunnel
    // carries IPv6.
    [[nodiscard]] static bool carriesIpv6(int tunnelInterface);
    // The documentation addresses that stand for the IPv4 and the IPv6 internet in route lookups
    // (nothing is ever sent to them).
    [[nodiscard]] static QHostAddress publicIpv4();
    [[nodiscard]] static QHostAddress publicIpv6();

private:
    // Puts in place what is wanted and takes out of this mark's what is not, from the table as it is.
    void apply();
    void stopFollowing();
    [[nodiscard]] bool wantsServerRoute() const;
    [[nodiscard]] bool wantsAnything() const;

    unsigned char m_mark;
    QString m_owner; // who the log lines speak of ("OpenVPN", "IKEv2")
    Settings m_settings;
    std::optional<QHostAddress> m_server;
    int m_tunnelInterface = 0;
    bool m_ipv6Blocked = false;
    bool m_held = false;
    bool m_keepServerRoute = false;
    bool m_ipv6ShortfallTold = false;
    std::function<void(NetworkShortfall)> m_shortfall;
    std::unique_ptr<NetworkChanges> m_changes; // while anything is wanted
};

} // namespace tanvex::extension
