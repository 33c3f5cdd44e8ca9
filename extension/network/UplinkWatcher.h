#pragma once

// What the tunnel's own packets to its server ride on: the uplink's addresses and routes, and
// whether the machine has slept. A tunnel whose path to its server changed (another address, the
// route through another gateway or interface, the route gone) or that slept is dead as it is, and
// openvpn's ping timer would notice only a minute later.

#include "common/core/coroutines/Clock.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tanvex::extension {

// A route of the kernel's main table, as its routing socket lists it.
struct RouteEntry {
    QHostAddress destination; // the network; of the route's family
    int prefixLength = 0;
    int ifindex = 0; // 0 for a route that leads nowhere (unreachable, blackhole, prohibit, throw)
    QHostAddress gateway; // null: on link
    QHostAddress preferredSource; // null: none given
    quint32 metric = 0;
    bool leadsSomewhere = true; // false for unreachable, blackhole, prohibit and throw routes
};

// An address of an interface.
struct AddressEntry {
    QHostAddress address;
    int prefixLength = 0;
    int ifindex = 0;
};

struct NetworkSnapshot {
    std::vector<RouteEntry> routes;
    std::vector<AddressEntry> addresses;
    // The interfaces that are tunnels of openvpn's kind (tun devices, openvpn's data channel
    // offload devices).
    std::vector<int> tunnelInterfaces;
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

// The kernel's main table and addresses now (through its routing socket); none when they cannot
// be read.
[[nodiscard]] std::optional<NetworkSnapshot> readNetwork();

// How long the machine has been suspended since it started: the boot-time clock less the
// monotonic clock, which stands still while the machine sleeps.
[[nodiscard]] qint64 suspendedMs();

// Follows the path to a tunnel's server and the machine's sleep, and says when the tunnel must be
// started again: once the changes of a moment have settled, packets to the server can leave
// outside the tunnel and either leave another way than when the tunnel came up (another address,
// gateway or interface) or go into the tunnel itself (the route the tunnel made to its server
// went with the old address); or the machine woke up. Changes that leave the path as it was (a
// link that went away and came back as it was) say nothing; while packets can leave nowhere, the
// next change is waited for. Timers are on the clock current at its making.
class UplinkWatcher final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        // Changes of the network that come together are looked at once, this long after the first.
        qint64 settleMs = 1000;
        // How often the clocks are compared, and the jump between them that counts as a sleep.
        qint64 wakeCheckMs = 2000;
        qint64 wakeJumpMs = 1000;
        // The suspended time (suspendedMs when none); the network as it is (readNetwork when none).
        std::function<qint64()> suspended;
        std::function<std::optional<NetworkSnapshot>()> network;
        // Whether changes of the network are listened for (the kernel's routing socket).
        bool listen = true;
    };
    struct Callbacks {
        std::function<void()> pathChanged;
        std::function<void()> woke;
    };

    UplinkWatcher(Settings settings, Callbacks callbacks, QObject* parent = nullptr);
    ~UplinkWatcher() override;
    Q_DISABLE_COPY_MOVE(UplinkWatcher)

    // Takes the path to `server` as it is now for the tunnel's; its own interface (the one that
    // holds `tunnelAddress`) does not count. Call when the tunnel is up, and again each time it is
    // up again.
    void follow(const QHostAddress& server, const std::optional<QHostAddress>& tunnelAddress);
    // Looks at the path now (as after a change of the network); true when it said it changed.
    bool lookAgain();

private:
    void openListener();
    void onNetworkEvents();
    void scheduleLook();
    bool look();
    void checkClocks();

    Settings m_settings;
    Callbacks m_callbacks;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    int m_listenFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHostAddress m_server;
    std::optional<QHostAddress> m_tunnelAddress;
    bool m_following = false;
    // The tunnel's path as it was when it came up, or when a change was last told.
    UplinkState m_taken;
    std::optional<common::coroutines::Clock::TimerId> m_lookTimer;
    std::optional<common::coroutines::Clock::TimerId> m_clockTimer;
    qint64 m_suspended = 0;
};

} // namespace tanvex::extension
