#pragma once

// What the tunnel's own packets to its server ride on: the uplink's addresses and routes, and
// whether the machine has slept. A tunnel whose path to its server changed (another address, the
// route through another gateway or interface, the route gone) or that slept is dead as it is, and
// openvpn's ping timer would notice only a minute later.

#include "common/core/coroutines/Clock.h"
#include "extension/network/NetworkChanges.h"
#include "extension/network/NetworkSnapshot.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tanvex::extension {

// How long the machine has been suspended since it started: the boot-time clock less the
// monotonic clock, which stands still while the machine sleeps.
[[nodiscard]] qint64 suspendedMs();

// Follows the path to a tunnel's server and the machine's sleep, and says when the tunnel must be
// started again: once the changes of a moment have settled, packets to the server can leave
// outside the tunnel and either leave another way than when the tunnel came up (another address,
// gateway or interface) or go into the tunnel itself (the route the tunnel made to its server
// went with the old address); or the machine woke up. Changes that leave the path as it was (a
// link that went away and came back as it was) say nothing. When packets to the server can leave
// nowhere, and still cannot a settle time later, the path is lost (the tunnel carries nothing
// meanwhile); the next path seen then counts as a change, whatever it is. Timers are on the clock
// current at its making.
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
        std::function<void()> pathLost;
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
    // Whether packets to the server can leave outside the tunnel now (true while nothing is
    // followed, or the network cannot be read).
    [[nodiscard]] bool hasPath() const;

private:
    bool look();
    void checkClocks();

    Settings m_settings;
    Callbacks m_callbacks;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    std::unique_ptr<NetworkChanges> m_changes;
    QHostAddress m_server;
    std::optional<QHostAddress> m_tunnelAddress;
    bool m_following = false;
    // The tunnel's path as it was when it came up, or when a change was last told.
    UplinkState m_taken;
    // Whether the last look found no way out; whether the path was told lost since.
    bool m_missing = false;
    bool m_lost = false;
    std::optional<common::coroutines::Clock::TimerId> m_clockTimer;
    qint64 m_suspended = 0;
};

} // namespace tanvex::extension
