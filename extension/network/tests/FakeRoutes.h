#pragma once

// Routing tables and rules of a test's for RouteGuard: the routes and rules it writes land in
// `network`, which the guard reads back, and which the test changes as the machine's network would.
// where() says what the kernel would do with a packet there, by the rules and tables as they are.

#include "extension/network/RouteGuard.h"
#include "extension/network/RouteTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>

namespace tanvex::extension {

// A route of the main table's, as the kernel lists one.
inline RouteEntry route(const char* network, int prefix, int ifindex, const char* gateway = nullptr,
                        quint32 metric = 0)
{
    RouteEntry r;
    r.destination = QHostAddress(QLatin1String(network));
    r.prefixLength = prefix;
    r.ifindex = ifindex;
    if (gateway) {
        r.gateway = QHostAddress(QLatin1String(gateway));
    }
    r.metric = metric;
    return r;
}

// A packet as FakeRoutes::where takes it: beyond its destination, what the rules may select by.
struct RoutedPacket {
    unsigned char ipProtocol = 0;
    quint16 port = 0; // its destination port
    quint16 sourcePort = 0;
    quint32 mark = 0; // its socket's mark
    QString outputInterface; // the interface its socket named (a bound socket, the kernel's gateway check)
};

class FakeRoutes final : public RouteWriter {
public:
    // network.routes is the main table, network.helperRoutes every other table's routes of the
    // helper's marks, network.otherRoutes those of tables that are not the helper's (charon's 220,
    // for example), network.rules every rule but the main table's own (looked at last).
    NetworkSnapshot network;
    int writes = 0; // routes and rules added, replaced or taken out
    bool refuse = false; // every add and replace fails, as without the right to change routes
    // The packet filters in place, by the mark of their tunnel kind.
    std::map<unsigned char, FilterPlan> filters;
    bool refuseFilters = false; // every filter that is put in place fails, as without nftables

    common::Result<void> add(const RouteEntry& route) override
    {
        if (refuse) {
            return refused();
        }
        auto& table = tableFor(route.table);
        const RouteEntry entry = entryOf(route);
        if (std::any_of(table.begin(), table.end(), [&](const RouteEntry& r) { return same(r, entry); })) {
            return common::failure(common::ErrorKind::Io, QStringLiteral("File exists"), EEXIST);
        }
        table.push_back(entry);
        ++writes;
        return {};
    }
    common::Result<void> put(const RouteEntry& route) override
    {
        if (refuse) {
            return refused();
        }
        auto& table = tableFor(route.table);
        const RouteEntry entry = entryOf(route);
        std::erase_if(table, [&](const RouteEntry& r) {
            return r.table == entry.table && r.destination == entry.destination &&
                   r.prefixLength == entry.prefixLength && r.metric == entry.metric;
        });
        table.push_back(entry);
        ++writes;
        return {};
    }
    common::Result<void> removeRoute(const RouteEntry& route) override
    {
        const RouteEntry entry = entryOf(route);
        writes += int(std::erase_if(tableFor(route.table), [&](const RouteEntry& r) { return same(r, entry); }));
        return {};
    }
    common::Result<int> remove(const QHostAddress& destination, int prefixLength, unsigned char mark) override
    {
        const auto matches = [&](const RouteEntry& r) {
            return r.destination == destination && r.prefixLength == prefixLength && r.protocol == mark;
        };
        return int(std::erase_if(network.routes, matches) + std::erase_if(network.helperRoutes, matches));
    }
    common::Result<int> removeMarked(int family, unsigned char mark) override
    {
        const auto protocol = family == AF_INET ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
        const auto matches = [&](const RouteEntry& r) {
            return r.protocol == mark && r.destination.protocol() == protocol;
        };
        return int(std::erase_if(network.routes, matches) + std::erase_if(network.helperRoutes, matches));
    }
    common::Result<void> addRule(const RuleEntry& rule) override
    {
        if (refuse) {
            return refused();
        }
        network.rules.push_back(rule);
        ++writes;
        return {};
    }
    common::Result<void> removeRule(const RuleEntry& rule) override
    {
        const auto it = std::find(network.rules.begin(), network.rules.end(), rule);
        if (it != network.rules.end()) {
            network.rules.erase(it);
            ++writes;
        }
        return {};
    }
    common::Result<int> removeMarkedRules(int family, unsigned char mark) override
    {
        return int(
            std::erase_if(network.rules, [&](const RuleEntry& r) { return r.family == family && r.protocol == mark; }));
    }
    common::Result<void> putFilter(unsigned char mark, const FilterPlan& filter) override
    {
        if (refuseFilters) {
            return refused();
        }
        filters[mark] = filter;
        ++writes;
        return {};
    }
    common::Result<void> removeFilter(unsigned char mark) override
    {
        filters.erase(mark);
        return {};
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

    // charon's rule (priority 220, table 220), as charon puts it in at its start.
    void addCharonsRule()
    {
        for (const int family : {AF_INET, AF_INET6}) {
            RuleEntry r;
            r.family = family;
            r.priority = 220;
            r.table = 220;
            r.protocol = 4; // static
            network.rules.push_back(r);
        }
    }

    using Packet = RoutedPacket;

    // What the kernel would do with a packet to `destination` (of `ipProtocol` to `port`, when given)
    // from this machine, by the rules in the order of their priority and the main table last:
    // "unreachable", or the interface and gateway it leaves through ("dev 2 via 10.77.0.1", "dev 2"),
    // with the table it was found in when that is not the main table (" (table 16601)"); "none" where
    // no table has a route.
    [[nodiscard]] std::string where(const QString& destination, unsigned char ipProtocol = 0, quint16 port = 0) const
    {
        return where(destination, Packet{ipProtocol, port});
    }
    [[nodiscard]] std::string where(const QString& destination, const Packet& packet) const
    {
        const unsigned char ipProtocol = packet.ipProtocol;
        const quint16 port = packet.port;
        const QHostAddress to(destination);
        const int family = to.protocol() == QAbstractSocket::IPv4Protocol ? AF_INET : AF_INET6;
        // Rules of one priority in the order they came, as the kernel keeps them.
        std::vector<std::pair<std::size_t, RuleEntry>> rules;
        for (const RuleEntry& r : network.rules) {
            if (r.family == family) {
                rules.emplace_back(rules.size(), r);
            }
        }
        RuleEntry main;
        main.family = family;
        main.priority = 32766;
        main.table = kMainTable;
        rules.emplace_back(rules.size(), main);
        std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
            return std::pair(a.second.priority, a.first) < std::pair(b.second.priority, b.first);
        });
        quint32 goneOnTo = 0; // a goto passed every rule before this priority
        for (const auto& [order, rule] : rules) {
            if (rule.priority < goneOnTo) {
                continue;
            }
            if ((rule.ipProtocol != 0 && rule.ipProtocol != ipProtocol) ||
                (rule.destinationPort != 0 && rule.destinationPort != port) ||
                (rule.sourcePort != 0 && rule.sourcePort != packet.sourcePort) ||
                (rule.firewallMark != 0 && rule.firewallMark != packet.mark) ||
                (!rule.outputInterface.isEmpty() && rule.outputInterface != packet.outputInterface)) {
                continue;
            }
            if (rule.unreachable) {
                return "unreachable";
            }
            if (rule.gotoPriority != 0) {
                goneOnTo = rule.gotoPriority;
                continue;
            }
            const RouteEntry* best = nullptr;
            const std::vector<RouteEntry> table = routesOf(rule.table);
            for (const RouteEntry& r : table) {
                // A socket that names its interface finds only routes through it.
                const bool byInterface = packet.outputInterface.isEmpty() || !r.leadsSomewhere ||
                                         interfaceName(r.ifindex) == packet.outputInterface;
                if (byInterface && r.destination.protocol() == to.protocol() &&
                    to.isInSubnet(r.destination, r.prefixLength) &&
                    (!best || r.prefixLength > best->prefixLength ||
                     (r.prefixLength == best->prefixLength && r.metric < best->metric))) {
                    best = &r;
                }
            }
            if (!best || best->throws) {
                continue; // a throw goes on to the next rule
            }
            if (!best->leadsSomewhere) {
                return "unreachable";
            }
            std::string out = "dev " + std::to_string(best->ifindex);
            if (!best->gateway.isNull()) {
                out += " via " + best->gateway.toString().toStdString();
            }
            if (rule.table != kMainTable) {
                out += " (table " + std::to_string(rule.table) + ")";
            }
            return out;
        }
        return "none";
    }

    // Whether nothing of `mark`'s is left: no route in any table, no rule.
    [[nodiscard]] bool nothingOf(unsigned char mark) const
    {
        const auto ours = [&](const RouteEntry& r) { return r.protocol == mark; };
        return std::none_of(network.routes.begin(), network.routes.end(), ours) &&
               std::none_of(network.helperRoutes.begin(), network.helperRoutes.end(), ours) &&
               std::none_of(network.rules.begin(), network.rules.end(),
                            [&](const RuleEntry& r) { return r.protocol == mark; });
    }

    // Whether the packet filter of `mark` lets a packet to `destination` of this machine's, which
    // the routing sends out of `ifindex`, leave (`packet` as for where()).
    [[nodiscard]] bool filterLets(unsigned char mark, const QString& destination, int ifindex,
                                  const Packet& packet = {}) const
    {
        const auto found = filters.find(mark);
        if (found == filters.end()) {
            return true;
        }
        const FilterPlan& f = found->second;
        const QHostAddress to(destination);
        const auto in = [&](const std::vector<Prefix>& prefixes) {
            return std::any_of(prefixes.begin(), prefixes.end(),
                               [&](const Prefix& p) { return to.isInSubnet(p.network, p.length); });
        };
        if (std::find(f.openInterfaces.begin(), f.openInterfaces.end(), ifindex) != f.openInterfaces.end() ||
            (f.socketMark != 0 && packet.mark == f.socketMark)) {
            return true;
        }
        if (packet.ipProtocol == IPPROTO_UDP && ((packet.sourcePort == 68 && packet.port == 67) ||
                                                 (packet.sourcePort == 546 && packet.port == 547))) {
            return true;
        }
        if (packet.port == 53 && (packet.ipProtocol == IPPROTO_UDP || packet.ipProtocol == IPPROTO_TCP)) {
            return std::find(f.resolvers.begin(), f.resolvers.end(), to) != f.resolvers.end();
        }
        return !in(f.tunnelWithinLocal) && in(f.local);
    }

    // The name of the interface `ifindex` ("if<index>" where the table's links do not name it).
    [[nodiscard]] QString interfaceName(int ifindex) const
    {
        for (const LinkEntry& l : network.links) {
            if (l.ifindex == ifindex && !l.name.isEmpty()) {
                return l.name;
            }
        }
        return QStringLiteral("if%1").arg(ifindex);
    }

private:
    static common::Result<void> refused()
    {
        return common::failure(common::ErrorKind::Io, QStringLiteral("refused"), EPERM);
    }
    static RouteEntry entryOf(const RouteEntry& route)
    {
        RouteEntry e = route;
        if (!e.leadsSomewhere) {
            e.ifindex = 0;
            e.gateway = QHostAddress();
            e.preferredSource = QHostAddress();
        }
        // As the kernel does: IPv6 has no metric 0.
        e.metric =
            route.metric == 0 && route.destination.protocol() == QAbstractSocket::IPv6Protocol ? 1024 : route.metric;
        return e;
    }
    static bool same(const RouteEntry& a, const RouteEntry& b)
    {
        return a.table == b.table && a.destination == b.destination && a.prefixLength == b.prefixLength &&
               a.metric == b.metric && a.ifindex == b.ifindex && a.gateway == b.gateway && a.throws == b.throws;
    }
    std::vector<RouteEntry>& tableFor(quint32 table)
    {
        return table == kMainTable ? network.routes : network.helperRoutes;
    }
    [[nodiscard]] std::vector<RouteEntry> routesOf(quint32 table) const
    {
        if (table == kMainTable) {
            return network.routes;
        }
        std::vector<RouteEntry> out;
        for (const auto* routes : {&network.helperRoutes, &network.otherRoutes}) {
            std::copy_if(routes->begin(), routes->end(), std::back_inserter(out),
                         [&](const RouteEntry& r) { return r.table == table; });
        }
        return out;
    }
};

} // namespace tanvex::extension
