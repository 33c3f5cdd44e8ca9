#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/network/connectivity/PathMonitor.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QString>

#include <optional>

namespace tanvex::common::network {

// The path monitor of this platform: QNetworkInformation for reachability where a backend
// exists (without one the path counts as satisfied), and "uses a tunnel" from the kernel's
// routes for a public IPv4 and a public IPv6 destination (a default route over tun*, wg*, ppp* or
// ipsec*, split default routes and policy routing included): both families, so that IPv6 going
// around a tunnel of IPv4 does not count as protected. Updates come on every reachability or
// transport change and from a light poll of the route.
class SystemPathMonitor final : public PathMonitor {
public:
    static constexpr qint64 kRoutePollMs = 2000;

    SystemPathMonitor();
    ~SystemPathMonitor() override;
    SystemPathMonitor(const SystemPathMonitor&) = delete;
    SystemPathMonitor& operator=(const SystemPathMonitor&) = delete;

    void start(std::function<void(const NetworkPath&)> onUpdate) override;

private:
    void update(bool onlyChanges);
    void schedulePoll(qint64 ms);

    std::function<void(const NetworkPath&)> m_onUpdate;
    std::optional<NetworkPath> m_last;
    std::optional<coroutines::Clock::TimerId> m_timer;
    QList<QMetaObject::Connection> m_connections;
};

// Satisfied unless the backend reports no network; no backend at all counts as satisfied.
[[nodiscard]] PathStatus pathStatusFor(std::optional<QNetworkInformation::Reachability> reachability);

// tun*, wg*, ppp*, ipsec*.
[[nodiscard]] bool isTunnelInterfaceName(QStringView name);

// The interface the kernel would send packets to `destination` through (no packet is sent);
// none when there is no route.
[[nodiscard]] std::optional<QString> routeInterfaceFor(const QHostAddress& destination);

// Whether the routes to the public internet run over a tunnel interface: those of both families
// (routesUseTunnel of the two routes).
[[nodiscard]] bool defaultRouteUsesTunnel();

// Whether traffic to the public internet goes through a tunnel when IPv4 takes `ipv4` and IPv6
// `ipv6` (the interfaces of the routes; none: the family has no route): every family that has a
// route takes a tunnel interface, and at least one has a route.
[[nodiscard]] bool routesUseTunnel(const std::optional<QString>& ipv4, const std::optional<QString>& ipv6);

// The first interface that is up, not loopback and not a tunnel, with an address of `protocol`.
[[nodiscard]] std::optional<QString> physicalInterfaceName(QAbstractSocket::NetworkLayerProtocol protocol);

} // namespace tanvex::common::network
