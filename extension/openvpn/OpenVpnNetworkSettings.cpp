#include "extension/openvpn/OpenVpnNetworkSettings.h"

#include "extension/network/RouteTable.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcTunnelNetwork, "tanvex.extension.network")

namespace {

// An address as a name server may be given: a plain IPv4 or IPv6 address, no scope, no wildcard.
std::optional<QHostAddress> nameServerAddress(const QString& text, QAbstractSocket::NetworkLayerProtocol family)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Fa-f:.]{2,45}$"));
    if (!plain.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QHostAddress address(text);
    if (address.protocol() != family || address.isNull() || address == QHostAddress::AnyIPv4 ||
        address == QHostAddress::AnyIPv6) {
        return std::nullopt;
    }
    return address;
}

} // namespace

OpenVpnTunnelUp tunnelUpFrom(const QList<std::pair<QString, QString>>& environment)
{
    OpenVpnTunnelUp up;
    std::map<int, QString> foreign; // in the order the server pushed them
    static const QRegularExpression foreignName(QStringLiteral("^foreign_option_([0-9]{1,4})$"));
    for (const auto& [name, value] : environment) {
        if (name == QLatin1String("dev")) {
            up.device = value;
        } else if (name == QLatin1String("trusted_ip")) {
            up.server = nameServerAddress(value, QAbstractSocket::IPv4Protocol);
        } else if (name == QLatin1String("trusted_ip6") && !up.server) {
            up.server = nameServerAddress(value, QAbstractSocket::IPv6Protocol);
        } else if (const auto m = foreignName.match(name); m.hasMatch()) {
            foreign[m.captured(1).toInt()] = value;
        }
    }
    for (const auto& [index, option] : foreign) {
        const QStringList words = option.split(u' ', Qt::SkipEmptyParts);
        if (words.size() != 3 || words[0] != QLatin1String("dhcp-option")) {
            continue;
        }
        const QString& kind = words[1];
        if (kind == QLatin1String("DNS") || kind == QLatin1String("DNS6")) {
            const auto address =
                nameServerAddress(words[2], kind == QLatin1String("DNS") ? QAbstractSocket::IPv4Protocol
                                                                         : QAbstractSocket::IPv6Protocol);
            if (address && !up.nameServers.servers.contains(*address)) {
                up.nameServers.servers.append(*address);
            }
        } else if (kind == QLatin1String("DOMAIN") || kind == QLatin1String("ADAPTER_DOMAIN_SUFFIX") ||
                   kind == QLatin1String("DOMAIN-SEARCH")) {
            QString domain = words[2];
            if (domain.endsWith(u'.')) {
                domain.chop(1);
            }
            if (isSearchDomain(domain) && !up.nameServers.domains.contains(domain, Qt::CaseInsensitive)) {
                up.nameServers.domains.append(domain);
            }
        }
    }
    return up;
}

namespace {

// The settings with their defaults filled in: the settings' own reads and writes go where the
// guard's do.
RouteGuard::Settings withDefaults(RouteGuard::Settings settings)
{
    if (!settings.network) {
        settings.network = readNetwork;
    }
    if (!settings.writer) {
        settings.writer = kernelRoutes();
    }
    return settings;
}

} // namespace

OpenVpnNetworkSettings::OpenVpnNetworkSettings(QString stateFolder, std::shared_ptr<ResolvedLinks> resolved,
                                               RouteGuard::Settings routes, QString resolverFile)
    : m_resolverFile(resolverFile),
      m_nameServers(std::move(stateFolder), std::move(resolverFile), std::move(resolved)),
      m_routeSettings(withDefaults(std::move(routes))),
      m_routes(kOpenVpnRouteMark, QStringLiteral("OpenVPN"), m_routeSettings)
{
    m_routes.setShortfallHandler([this](NetworkShortfall shortfall) { tell(shortfall); });
    m_nameServers.setShortfallHandler([this](NetworkShortfall shortfall) { tell(shortfall); });
}

void OpenVpnNetworkSettings::setShortfallHandler(std::function<void(NetworkShortfall)> handler)
{
    m_shortfall = std::move(handler);
}

void OpenVpnNetworkSettings::tell(NetworkShortfall shortfall)
{
    if (m_told.contains(shortfall)) {
        return;
    }
    m_told.append(shortfall);
    if (m_shortfall) {
        m_shortfall(shortfall);
    }
}

namespace {

// systemd-resolved's list of the network's own name servers, which its stub forwards to.
constexpr const char* kResolvedUpstreamFile = "/run/systemd/resolve/resolv.conf";

// The name servers a resolver file names ("nameserver" lines), in its order.
std::vector<QHostAddress> nameServersIn(const QString& path)
{
    std::vector<QHostAddress> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return out;
    }
    constexpr qint64 kMostBytes = 64 * 1024;
    for (const QByteArray& line : file.read(kMostBytes).split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words[0] == "nameserver") {
            const QHostAddress address(QString::fromLatin1(words[1]));
            if (!address.isNull() && std::find(out.begin(), out.end(), address) == out.end()) {
                out.push_back(address);
            }
        }
    }
    return out;
}

// The network's own name servers: those of the resolver file, or where it sends lookups to
// systemd-resolved's stub, those resolved forwards them to.
std::vector<QHostAddress> networkNameServers(const QString& resolverFile)
{
    std::vector<QHostAddress> servers = nameServersIn(resolverFile);
    const bool stub = !servers.empty() && std::all_of(servers.begin(), servers.end(), [](const QHostAddress& a) {
        return a == QHostAddress(QStringLiteral("127.0.0.53")) || a == QHostAddress(QStringLiteral("127.0.0.54"));
    });
    return stub ? nameServersIn(QString::fromLatin1(kResolvedUpstreamFile)) : servers;
}

// The host routes (to one address) of the main table: destination and protocol.
QList<std::pair<QHostAddress, unsigned char>> hostRoutes(const std::optional<NetworkSnapshot>& network)
{
    QList<std::pair<QHostAddress, unsigned char>> out;
    if (network) {
        for (const RouteEntry& r : network->routes) {
            const int host = r.destination.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
            if (r.prefixLength == host) {
                out.append({r.destination, r.protocol});
            }
        }
    }
    return out;
}

} // namespace

void OpenVpnNetworkSettings::starting()
{
    m_hostRoutesBefore = hostRoutes(m_routeSettings.network());
}

void OpenVpnNetworkSettings::up(const OpenVpnTunnelUp& tunnel)
{
    const int tun = tunnel.device.isEmpty() ? 0 : QNetworkInterface::interfaceIndexFromName(tunnel.device);
    if (tun <= 0) {
        qCWarning(lcTunnelNetwork).noquote() << "the tunnel's device is not known: its name servers and IPv6 are "
                                                "left as they are";
        return;
    }
    m_changed = true;
    m_server = tunnel.server;
    if (!m_nameServers.apply(tunnel.nameServers, tunnel.device, tun)) {
        tell(NetworkShortfall::NameServersNotSet);
    }
    const bool heldAlready = m_routes.held();
    m_routes.setServer(tunnel.server, tun);
    // Whether the tunnel takes the machine's traffic is the tunnel's own say: the routes openvpn put
    // through its device (the default route, its two halves, whatever adds up to it), never a lookup
    // that a route of the network's could answer. A tunnel that takes it holds the machine's traffic
    // from then until it ends (through every restart of openvpn's, with its device or a new one, and
    // whatever routes the network hands out meanwhile), and takes IPv6's too, or IPv6 goes nowhere:
    // also when the uplink has no IPv6 now, as it may get some while the tunnel is up.
    std::vector<Prefix> tunnelRoutes;
    if (const std::optional<NetworkSnapshot> network = m_routeSettings.network()) {
        for (const RouteEntry& r : network->routes) {
            if (r.ifindex == tun && r.leadsSomewhere) {
                tunnelRoutes.push_back({r.destination, r.prefixLength});
            }
        }
    }
    const bool held = heldAlready || takesIpv4Internet(tunnelRoutes);
    // A tunnel that gives no name server leaves the lookups to the network's own name servers:
    // those on the local network are reached outside the tunnel (port 53 only), and the user is
    // told; the others are reached through it, as everything beyond the local network is.
    m_routes.setNetworkResolvers(held && tunnel.nameServers.servers.isEmpty() ? networkNameServers(m_resolverFile)
                                                                              : std::vector<QHostAddress>{});
    m_routes.setHeld(held);
    m_routes.setIpv6Blocked(held && !takesIpv6Internet(tunnelRoutes));
    if (heldAlready) {
        m_routes.lookAgain(); // openvpn started over: its routes are back (on a new device, perhaps)
    }
}

void OpenVpnNetworkSettings::serverMoved()
{
    if (m_changed) {
        m_routes.keepServerRoute();
    }
}

void OpenVpnNetworkSettings::down()
{
    m_told.clear();
    if (m_server) {
        // A host route to the server that was not there before openvpn started, and that openvpn
        // left (it was killed before it could take it out), is openvpn's.
        for (const auto& [destination, protocol] : hostRoutes(m_routeSettings.network())) {
            if (destination == *m_server && protocol != kOpenVpnRouteMark &&
                !m_hostRoutesBefore.contains(std::pair{destination, protocol})) {
                const int prefix = destination.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
                if (auto removed = m_routeSettings.writer->remove(destination, prefix, protocol); !removed) {
                    qCWarning(lcTunnelNetwork).noquote() << removed.error().message;
                }
            }
        }
        m_server.reset();
    }
    m_hostRoutesBefore.clear();
    if (!m_changed) {
        return;
    }
    m_changed = false;
    m_nameServers.restore();
    m_routes.clear();
}

void OpenVpnNetworkSettings::clearLeftovers()
{
    m_nameServers.restore();
    m_routes.clear();
    m_changed = false;
}

} // namespace tanvex::extension
