#pragma once

#include "extension/network/NameServers.h"
#include "extension/network/NetworkShortfall.h"
#include "extension/network/RouteGuard.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace tanvex::extension {

// What openvpn tells of its tunnel when it comes up: the environment of the "up" event on its
// management interface (the one a script would get; no script runs).
struct OpenVpnTunnelUp {
    QString device;
    // The server's "dhcp-option DNS" / "DNS6" (valid addresses only, in the order pushed) and
    // "DOMAIN" / "ADAPTER_DOMAIN_SUFFIX" / "DOMAIN-SEARCH" (valid names only).
    TunnelNameServers nameServers;
    // The server's address (trusted_ip or trusted_ip6).
    std::optional<QHostAddress> server;

    bool operator==(const OpenVpnTunnelUp&) const = default;
};

// From the names and values of the environment, as openvpn lists them.
[[nodiscard]] OpenVpnTunnelUp tunnelUpFrom(const QList<std::pair<QString, QString>>& environment);

// The machine's network settings that an OpenVPN tunnel needs beyond what openvpn does itself
// (it runs no script): its server's name servers (MachineNameServers); for a tunnel whose own routes
// take the IPv4 default route, the hold of the machine's traffic from its first up to its end,
// through every restart of openvpn's own (RouteGuard: nothing around the tunnel whatever the main
// table holds or gets, no IPv6 beside a tunnel that carries only IPv4's); and the server's route on the path the network
// gives once openvpn's own went with an earlier path. They are undone at every end of the tunnel,
// and at the helper's start for a helper that was killed; a host route to the server that openvpn
// made and could not take out (it was killed) goes at the end too.
class OpenVpnNetworkSettings final {
public:
    explicit OpenVpnNetworkSettings(QString stateFolder, std::shared_ptr<ResolvedLinks> resolved = systemResolved(),
                                    RouteGuard::Settings routes = {},
                                    QString resolverFile = QString::fromLatin1(MachineNameServers::kResolverFile));
    ~OpenVpnNetworkSettings() = default;
    OpenVpnNetworkSettings(const OpenVpnNetworkSettings&) = delete;
    OpenVpnNetworkSettings& operator=(const OpenVpnNetworkSettings&) = delete;

    // What could not be set while the tunnel is up (told once for each tunnel that comes up).
    void setShortfallHandler(std::function<void(NetworkShortfall)> handler);

    // openvpn is about to start: the host routes the machine has now are its own.
    void starting();
    // The tunnel is up (also again after a restart of openvpn's own), its routes in place.
    void up(const OpenVpnTunnelUp& tunnel);
    // The path to the server changed: openvpn's route to it went with the old one (or leads there
    // still), and it connects again on the tunnel's device as it is. The server is reached by a
    // route of the helper's on the network's path until the tunnel ends.
    void serverMoved();
    // The tunnel ended: everything as it was before it.
    void down();
    // What a helper that was killed left; call once at the start.
    void clearLeftovers();

private:
    void tell(NetworkShortfall shortfall);

    QString m_resolverFile;
    MachineNameServers m_nameServers;
    RouteGuard::Settings m_routeSettings; // where the guard's reads and writes go, and this class's
    RouteGuard m_routes;
    bool m_changed = false;
    std::optional<QHostAddress> m_server;
    // The machine's host routes (destination, protocol) before openvpn started.
    QList<std::pair<QHostAddress, unsigned char>> m_hostRoutesBefore;
    std::function<void(NetworkShortfall)> m_shortfall;
    QList<NetworkShortfall> m_told; // for the tunnel that is up
};

} // namespace tanvex::extension
