#pragma once

// The kernel's routing table of the helper's network namespace, through rtnetlink: the way to a
// destination, and routes the helper adds and takes out again. Every route the helper adds carries
// a protocol mark of its own (the "proto" that `ip route` shows), by which it finds its routes
// again, also those of a helper that was killed.

#include "common/core/result/Error.h"

#include <QHostAddress>

#include <optional>

namespace tanvex::extension::routes {

// Where the kernel would send a packet for a destination now.
struct Path {
    int interfaceIndex = 0;
    std::optional<QHostAddress> gateway;
    unsigned int table = 0; // the table the route was found in (main: 254)
};

// A route of the main table: "unreachable" (answered at once with an ICMP error, nothing is sent),
// or through `interfaceIndex` (via `gateway` when there is one).
struct Route {
    QHostAddress destination;
    int prefixLength = 0;
    unsigned char mark = 0; // the route's protocol
    bool unreachable = false;
    int interfaceIndex = 0;
    std::optional<QHostAddress> gateway;
};

// The way to `destination` now; none when the kernel has none (no route, or an unreachable one).
[[nodiscard]] std::optional<Path> pathTo(const QHostAddress& destination);

// Adds `route`; one that is there already (the same destination and priority) is left as it is.
[[nodiscard]] common::Result<void> add(const Route& route);
// Puts `route` in place: one that is there with the same destination and priority (another's, or
// one made on another path) is replaced by it.
[[nodiscard]] common::Result<void> put(const Route& route);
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

} // namespace tanvex::extension::routes
