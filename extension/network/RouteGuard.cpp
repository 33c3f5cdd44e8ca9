#include "extension/network/RouteGuard.h"

#include "extension/network/RouteTable.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <sys/socket.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcRouteGuard, "tanvex.extension.routes")

namespace {

struct Half {
    const char* network;
    bool ipv6;
};
// The two halves of each family's address space.
constexpr std::array<Half, 4> kHalves{{{"::", true}, {"8000::", true}, {"0.0.0.0", false}, {"128.0.0.0", false}}};

int hostPrefix(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
}

// This mark's route to exactly `destination`/`prefix` in the main table, if there is one.
const RouteEntry* ownRoute(const NetworkSnapshot& network, const QHostAddress& destination, int prefix,
                           unsigned char mark)
{
    for (const RouteEntry& r : network.routes) {
        if (r.protocol == mark && r.prefixLength == prefix && r.destination == destination) {
            return &r;
        }
    }
    return nullptr;
}

class KernelRoutes final : public RouteWriter {
public:
    common::Result<void> add(const routes::Route& route) override { return routes::add(route); }
    common::Result<void> put(const routes::Route& route) override { return routes::put(route); }
    common::Result<int> remove(const QHostAddress& destination, int prefixLength, unsigned char mark) override
    {
        return routes::removeMarkedRoute(destination, prefixLength, mark);
    }
    common::Result<int> removeMarked(int family, unsigned char mark) override
    {
        return routes::removeMarked(family, mark);
    }
};

} // namespace

std::shared_ptr<RouteWriter> kernelRoutes()
{
    return std::make_shared<KernelRoutes>();
}

RouteGuard::RouteGuard(unsigned char mark, QString owner, Settings settings, QObject* parent)
    : QObject(parent), m_mark(mark), m_owner(std::move(owner)), m_settings(std::move(settings))
{
    if (!m_settings.network) {
        m_settings.network = readNetwork;
    }
    if (!m_settings.writer) {
        m_settings.writer = kernelRoutes();
    }
}

RouteGuard::~RouteGuard() = default;

QHostAddress RouteGuard::publicIpv4()
{
    return QHostAddress(QStringLiteral("192.0.2.1"));
}

QHostAddress RouteGuard::publicIpv6()
{
    return QHostAddress(QStringLiteral("2001:db8::1"));
}

bool RouteGuard::carriesIpv6(int tunnelInterface)
{
    const std::optional<routes::Path> path = routes::pathTo(publicIpv6());
    return tunnelInterface > 0 && path && path->interfaceIndex == tunnelInterface;
}

void RouteGuard::setServer(const std::optional<QHostAddress>& server, int tunnelInterface)
{
    if (server == m_server && tunnelInterface == m_tunnelInterface) {
        return;
    }
    m_server = server && !server->isNull() ? server : std::nullopt;
    m_tunnelInterface = tunnelInterface;
    apply();
}

void RouteGuard::setIpv6Blocked(bool blocked)
{
    if (blocked == m_ipv6Blocked) {
        return;
    }
    m_ipv6Blocked = blocked;
    m_ipv6ShortfallTold = false;
    if (blocked) {
        qCInfo(lcRouteGuard).noquote() << "the" << m_owner << "tunnel carries no IPv6: IPv6 is blocked while it is up";
    } else {
        qCInfo(lcRouteGuard).noquote() << "IPv6 is no longer blocked for the" << m_owner << "tunnel";
    }
    apply();
}

void RouteGuard::setHeld(bool held)
{
    if (held == m_held) {
        return;
    }
    m_held = held;
    if (held) {
        qCInfo(lcRouteGuard).noquote() << "the" << m_owner << "tunnel connects again: nothing goes around it meanwhile";
    }
    apply();
}

void RouteGuard::keepServerRoute()
{
    m_keepServerRoute = true;
    apply();
}

void RouteGuard::clear()
{
    m_ipv6Blocked = false;
    m_held = false;
    m_keepServerRoute = false;
    stopFollowing();
    for (const int family : {AF_INET, AF_INET6}) {
        const common::Result<int> removed = m_settings.writer->removeMarked(family, m_mark);
        if (!removed) {
            qCWarning(lcRouteGuard).noquote()
                << "cannot take out the routes of the" << m_owner << "tunnel:" << removed.error().message;
        }
    }
}

bool RouteGuard::wantsServerRoute() const
{
    if (!m_server) {
        return false;
    }
    const bool ipv4 = m_server->protocol() == QAbstractSocket::IPv4Protocol;
    return m_keepServerRoute || m_held || (!ipv4 && m_ipv6Blocked);
}

bool RouteGuard::wantsAnything() const
{
    return m_ipv6Blocked || m_held || wantsServerRoute();
}

void RouteGuard::apply()
{
    if (wantsAnything() && !m_changes) {
        m_changes = std::make_unique<NetworkChanges>(m_settings.settleMs, [this]() { apply(); }, m_settings.listen);
    }
    const std::optional<NetworkSnapshot> network = m_settings.network();
    if (!network) {
        qCWarning(lcRouteGuard) << "cannot read the routing table";
        return;
    }
    // The server's route first: once the halves are in place, the way to it is theirs.
    if (m_server) {
        const int prefix = hostPrefix(*m_server);
        const RouteEntry* own = ownRoute(*network, *m_server, prefix, m_mark);
        if (wantsServerRoute()) {
            // None while the network has no way there: what is in place stays until it has one.
            if (const std::optional<UplinkPath> path = networkPathTo(*m_server, *network, m_tunnelInterface);
                path && (!own || own->ifindex != path->ifindex || own->gateway != path->gateway)) {
                const routes::Route route{*m_server,
                                          prefix,
                                          m_mark,
                                          false,
                                          path->ifindex,
                                          path->gateway.isNull() ? std::nullopt : std::optional(path->gateway)};
                if (auto put = m_settings.writer->put(route); !put) {
                    qCWarning(lcRouteGuard).noquote() << put.error().message;
                }
            }
        } else if (own) {
            if (auto removed = m_settings.writer->remove(*m_server, prefix, m_mark); !removed) {
                qCWarning(lcRouteGuard).noquote() << removed.error().message;
            }
        }
    }
    bool ipv6Missing = false;
    for (const Half& half : kHalves) {
        const QHostAddress network0(QLatin1String(half.network));
        // Never a hold that would take the tunnel's own packets to its server: it waits for the server.
        const bool wanted = (m_held && m_server) || (half.ipv6 && m_ipv6Blocked);
        const bool there = ownRoute(*network, network0, 1, m_mark) != nullptr;
        if (wanted && !there) {
            const routes::Route unreachable{network0, 1, m_mark, true, 0, std::nullopt};
            if (auto added = m_settings.writer->add(unreachable); !added) {
                if (!half.ipv6 || !m_ipv6ShortfallTold) { // an IPv6 block that fails is told once
                    qCWarning(lcRouteGuard).noquote() << added.error().message;
                }
                ipv6Missing = ipv6Missing || half.ipv6;
            }
        } else if (!wanted && there) {
            if (auto removed = m_settings.writer->remove(network0, 1, m_mark); !removed) {
                qCWarning(lcRouteGuard).noquote() << removed.error().message;
            }
        }
    }
    // Told only where IPv6 could go somewhere: a machine without IPv6 (or without routes of it) has
    // none to go around the tunnel, and the block is tried again at the next change.
    const bool ipv6Goes = std::any_of(network->routes.begin(), network->routes.end(), [](const RouteEntry& r) {
        return r.leadsSomewhere && r.destination.protocol() == QAbstractSocket::IPv6Protocol &&
               !r.destination.isLinkLocal() && r.protocol != kOpenVpnRouteMark && r.protocol != kIkev2RouteMark;
    });
    if (ipv6Missing && ipv6Goes && !m_ipv6ShortfallTold) {
        m_ipv6ShortfallTold = true;
        qCWarning(lcRouteGuard).noquote()
            << "IPv6 could not be blocked beside the" << m_owner << "tunnel: IPv6 may go around it";
        if (m_shortfall) {
            m_shortfall(NetworkShortfall::Ipv6NotBlocked);
        }
    }
    if (!wantsAnything()) {
        stopFollowing();
    }
}

void RouteGuard::stopFollowing()
{
    // Perhaps from the listener's own call: it goes once that has returned.
    if (m_changes) {
        m_changes.release()->deleteLater();
    }
}

} // namespace tanvex::extension
