/*
 * Blocks IPv6 with kernel routes that all carry one mark: two unreachable ones, plus a host route
 * for a tunnel server reached over IPv6. wouldLeak() reads the route table, block() adds the
 * routes and lift() removes them by mark alone, so it needs no list of what was added. m_active
 * records that block() ran, not that every route went in.
 */
#include "extension/network/Ipv6Block.h"

#include "extension/network/RouteTable.h"

#include <QLoggingCategory>

#include <sys/socket.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcIpv6Block, "tanvex.extension.ipv6")

Ipv6Block::Ipv6Block(unsigned char mark, QString owner) : m_mark(mark), m_owner(std::move(owner)) {}

QHostAddress Ipv6Block::publicIpv4()
{
    return QHostAddress(QStringLiteral("192.0.2.1"));
}

QHostAddress Ipv6Block::publicIpv6()
{
    return QHostAddress(QStringLiteral("2001:db8::1"));
}

bool Ipv6Block::wouldLeak(int tunnelInterface) const
{
    const std::optional<routes::Path> path = routes::pathTo(publicIpv6());
    // An index of 0 or below names no interface, so a match on it doesn't count as the tunnel's.
    if (path && path->interfaceIndex == tunnelInterface && tunnelInterface > 0) {
        return false; // the tunnel carries it
    }
    // In place, the block hides the way IPv6 would take: it stays until the tunnel carries IPv6.
    return m_active || path.has_value();
}

void Ipv6Block::block(const std::optional<QHostAddress>& server)
{
    if (m_active) {
        return;
    }
    // Set before any route goes in: a route that fails is only logged and the rest are still
    // tried.
    m_active = true;
    // The server's own route first, while the way to it is still there to copy.
    if (server && server->protocol() == QAbstractSocket::IPv6Protocol) {
        if (const std::optional<routes::Path> way = routes::pathTo(*server)) {
            // A /128 wins over the /1 routes below, so packets to the server keep their interface
            // and gateway.
            const routes::Route host{*server, 128, m_mark, false, way->interfaceIndex, way->gateway};
            if (auto added = routes::add(host); !added) {
                qCWarning(lcIpv6Block).noquote() << added.error().message;
            }
        }
    }
    // The first bit of an address picks its half: 2001:db8::1 begins with 0 and matches ::/1,
    // while an address such as 9000::1 begins with 1 and matches 8000::/1.
    for (const char* half : {"::", "8000::"}) {
        const routes::Route unreachable{QHostAddress(QLatin1String(half)), 1, m_mark, true, 0, std::nullopt};
        if (auto added = routes::add(unreachable); !added) {
            qCWarning(lcIpv6Block).noquote() << added.error().message;
        }
    }
    qCInfo(lcIpv6Block).noquote() << "the" << m_owner << "tunnel carries no IPv6: IPv6 is blocked while it is up";
}

void Ipv6Block::lift()
{
    const common::Result<int> removed = routes::removeMarked(AF_INET6, m_mark);
    if (!removed) {
        qCWarning(lcIpv6Block).noquote() << "cannot lift the IPv6 block of the" << m_owner
                                         << "tunnel:" << removed.error().message;
        // m_active keeps its value, so a block that was in place is still reported and lift() can
        // be tried again.
        return;
    }
    if (m_active || *removed > 0) {
        qCInfo(lcIpv6Block).noquote() << "IPv6 is no longer blocked for the" << m_owner << "tunnel";
    }
    m_active = false;
}

} // namespace tanvex::extension
