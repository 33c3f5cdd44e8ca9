#pragma once

// A routing table of a test's for RouteGuard: the routes it writes land in `network`, which the
// guard reads back, and which the test changes as the machine's network would.

#include "extension/network/RouteGuard.h"
#include "extension/network/RouteTable.h"

#include <algorithm>
#include <memory>

#include <sys/socket.h>

namespace tanvex::extension {

class FakeRoutes final : public RouteWriter {
public:
    NetworkSnapshot network;
    int writes = 0; // routes added or replaced
    bool refuse = false; // every add and replace fails, as without the right to change routes

    common::Result<void> add(const routes::Route& route) override
    {
        if (refuse) {
            return common::failure(common::ErrorKind::Io, QStringLiteral("refused"));
        }
        if (find(route.destination, route.prefixLength) == network.routes.end()) {
            network.routes.push_back(entryOf(route));
            ++writes;
        }
        return {};
    }
    common::Result<void> put(const routes::Route& route) override
    {
        if (refuse) {
            return common::failure(common::ErrorKind::Io, QStringLiteral("refused"));
        }
        if (const auto it = find(route.destination, route.prefixLength); it != network.routes.end()) {
            network.routes.erase(it);
        }
        network.routes.push_back(entryOf(route));
        ++writes;
        return {};
    }
    common::Result<int> remove(const QHostAddress& destination, int prefixLength, unsigned char mark) override
    {
        return int(std::erase_if(network.routes, [&](const RouteEntry& r) {
            return r.destination == destination && r.prefixLength == prefixLength && r.protocol == mark;
        }));
    }
    common::Result<int> removeMarked(int family, unsigned char mark) override
    {
        const auto protocol = family == AF_INET ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
        return int(std::erase_if(network.routes, [&](const RouteEntry& r) {
            return r.protocol == mark && r.destination.protocol() == protocol;
        }));
    }

    // The guard's settings on this table, with no listening (changes are told with the clock).
    [[nodiscard]] static RouteGuard::Settings settingsFor(const std::shared_ptr<FakeRoutes>& table)
    {
        RouteGuard::Settings settings;
        settings.listen = false;
        settings.writer = table;
        settings.network = [table] { return std::optional(table->network); };
        return settings;
    }

    // The route of `mark` to exactly `destination`/`prefix`, if there is one.
    [[nodiscard]] const RouteEntry* route(const QString& destination, int prefix, unsigned char mark) const
    {
        for (const RouteEntry& r : network.routes) {
            if (r.destination == QHostAddress(destination) && r.prefixLength == prefix && r.protocol == mark) {
                return &r;
            }
        }
        return nullptr;
    }

private:
    static RouteEntry entryOf(const routes::Route& route)
    {
        RouteEntry e;
        e.destination = route.destination;
        e.prefixLength = route.prefixLength;
        e.protocol = route.mark;
        e.leadsSomewhere = !route.unreachable;
        e.ifindex = route.unreachable ? 0 : route.interfaceIndex;
        e.gateway = route.gateway.value_or(QHostAddress());
        return e;
    }
    std::vector<RouteEntry>::iterator find(const QHostAddress& destination, int prefix)
    {
        return std::find_if(network.routes.begin(), network.routes.end(), [&](const RouteEntry& r) {
            return r.destination == destination && r.prefixLength == prefix && r.metric == 0;
        });
    }
};

} // namespace tanvex::extension
