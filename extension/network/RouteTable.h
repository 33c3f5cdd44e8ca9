#pragma once

// The kernel's routing tables and policy rules of the helper's network namespace, through
// rtnetlink: the way to a destination, and routes and rules the helper adds and takes out again.
// Every route and rule the helper adds carries a protocol mark of its own (the "proto" that `ip
// route` and `ip rule` show), by which it finds them again, also those of a helper that was killed.

#include "common/core/result/Error.h"
#include "extension/network/NetworkSnapshot.h"
#include "extension/network/PacketFilter.h"

#include <QHostAddress>

#include <memory>
#include <optional>

namespace tanvex::extension::routes {

// Where the kernel would send a packet for a destination now.
struct Path {
    int interfaceIndex = 0;
    std::optional<QHostAddress> gateway;
    unsigned int table = 0; // the table the route was found in (main: 254)
};

// The way to `destination` now; none when the kernel has none (no route, or an unreachable one).
[[nodiscard]] std::optional<Path> pathTo(const QHostAddress& destination);

// The routes below are of the table `route.table`, of protocol `route.protocol`: "unreachable"
// (answered at once with an ICMP error, nothing is sent), "throw" (the lookup goes on to the next
// rule's table), or through `route.ifindex` (via `route.gateway` when there is one, which is taken
// to be on the interface's link: the kernel does not look for a way to it), with its metric (0:
// the kernel's default, IPv6's 1024) and preferred source.

// Adds `route` beside those there (also beside one of the same destination and metric through
// another interface); the same route there already is a failure (EEXIST).
[[nodiscard]] common::Result<void> add(const RouteEntry& route);
// Puts `route` in place in its table: one that is there with the same destination and metric
// (one made on another path) is replaced by it.
[[nodiscard]] common::Result<void> put(const RouteEntry& route);
// Takes out `route`: the one of its table, destination, metric and interface; none is no failure.
[[nodiscard]] common::Result<void> remove(const RouteEntry& route);
// Adds a "throw" route to exactly `host` in the table `table` (lookups there go on to the next
// rule's table), of protocol `mark`; one that is there is left as it is.
[[nodiscard]] common::Result<void> addThrow(const QHostAddress& host, unsigned int table, unsigned char mark);

// Takes out every route of `family` (AF_INET or AF_INET6) whose protocol is `mark`, in any table;
// gives how many.
[[nodiscard]] common::Result<int> removeMarked(int family, unsigned char mark);

// Takes out the routes to exactly `destination`/`prefixLength` whose protocol is `mark`, in any
// table; gives how many.
[[nodiscard]] common::Result<int> removeMarkedRoute(const QHostAddress& destination, int prefixLength,
                                                    unsigned char mark);

// Takes out the "throw" routes to exactly `host` (a host route) whose protocol is `protocol`, in
// the table `table`; gives how many.
[[nodiscard]] common::Result<int> removeThrowRoutes(const QHostAddress& host, unsigned int table,
                                                    unsigned char protocol);

// Adds the policy rule `rule` (its protocol, priority, selectors and table or "unreachable"),
// also beside one that is the same but for its protocol; the same rule there already is a failure
// (EEXIST).
[[nodiscard]] common::Result<void> addRule(const RuleEntry& rule);
// Takes out the rule of `rule`'s family, priority, protocol, selectors and action; none is no
// failure.
[[nodiscard]] common::Result<void> removeRule(const RuleEntry& rule);
// Takes out every rule of `family` whose protocol is `mark`; gives how many.
[[nodiscard]] common::Result<int> removeMarkedRules(int family, unsigned char mark);

} // namespace tanvex::extension::routes

namespace tanvex::extension {

// Where the routes and rules of the helper's go: the kernel's (kernelRoutes), or a table of a
// test's.
class RouteWriter {
public:
    virtual ~RouteWriter() = default;
    // As routes::add, routes::put and routes::remove.
    [[nodiscard]] virtual common::Result<void> add(const RouteEntry& route) = 0;
    [[nodiscard]] virtual common::Result<void> put(const RouteEntry& route) = 0;
    [[nodiscard]] virtual common::Result<void> removeRoute(const RouteEntry& route) = 0;
    // As routes::removeMarkedRoute and routes::removeMarked (any table).
    [[nodiscard]] virtual common::Result<int> remove(const QHostAddress& destination, int prefixLength,
                                                     unsigned char mark) = 0;
    [[nodiscard]] virtual common::Result<int> removeMarked(int family, unsigned char mark) = 0;
    // As routes::addRule, routes::removeRule and routes::removeMarkedRules.
    [[nodiscard]] virtual common::Result<void> addRule(const RuleEntry& rule) = 0;
    [[nodiscard]] virtual common::Result<void> removeRule(const RuleEntry& rule) = 0;
    [[nodiscard]] virtual common::Result<int> removeMarkedRules(int family, unsigned char mark) = 0;
    // As filters::put and filters::remove.
    [[nodiscard]] virtual common::Result<void> putFilter(unsigned char mark, const FilterPlan& filter) = 0;
    [[nodiscard]] virtual common::Result<void> removeFilter(unsigned char mark) = 0;
};

// The kernel's routing tables and rules of the helper's network namespace.
[[nodiscard]] std::shared_ptr<RouteWriter> kernelRoutes();

} // namespace tanvex::extension
