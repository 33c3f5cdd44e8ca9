#pragma once

#include "extension/network/Ipv6Block.h"
#include "extension/network/NameServers.h"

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
// (it runs no script): its server's name servers (MachineNameServers), and no IPv6 around a tunnel
// that carries the IPv4 default route but not IPv6's (Ipv6Block). Both are undone at every end of
// the tunnel, and at the helper's start for a helper that was killed.
class OpenVpnNetworkSettings final {
public:
    explicit OpenVpnNetworkSettings(QString stateFolder, std::shared_ptr<ResolvedLinks> resolved = systemResolved());
    ~OpenVpnNetworkSettings() = default;
    OpenVpnNetworkSettings(const OpenVpnNetworkSettings&) = delete;
    OpenVpnNetworkSettings& operator=(const OpenVpnNetworkSettings&) = delete;

    // The tunnel is up (also again after a restart of openvpn's own), its routes in place.
    void up(const OpenVpnTunnelUp& tunnel);
    // The tunnel ended: everything as it was before it.
    void down();
    // What a helper that was killed left; call once at the start.
    void clearLeftovers();

private:
    MachineNameServers m_nameServers;
    Ipv6Block m_ipv6;
    bool m_changed = false;
};

} // namespace tanvex::extension
