#pragma once

namespace tanvex::extension {

// Something a tunnel that is up could not do to the machine's network, so that some traffic may
// go around it: its user is told (the tunnel itself goes on).
enum class NetworkShortfall {
    // The server's name servers are not the machine's: lookups go to the network's own.
    NameServersNotSet,
    // IPv6 is not blocked beside a tunnel that carries only IPv4.
    Ipv6NotBlocked,
    // The tunnel gives no name servers: lookups go to the network's own, on the local network,
    // outside the tunnel.
    NameServersNotGiven,
    // Another program's routing rule comes before the hold's end and leads somewhere: some traffic
    // may go around the tunnel.
    HoldNotExclusive,
};

} // namespace tanvex::extension
