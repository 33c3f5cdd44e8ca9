#pragma once

// A packet filter of the helper's own beside a tunnel that holds the machine's traffic: what leaves
// the machine by an interface that is not a tunnel's. Routing alone cannot keep a socket bound to
// the uplink (SO_BINDTODEVICE, IP_UNICAST_IF, IPV6_UNICAST_IF) from going around the tunnel: the
// kernel sends such a packet out of that interface also where no route leads there. The filter is
// an nftables table of the helper's (one for each kind of tunnel), written whole in one
// transaction and found again by its name, also one that a helper that was killed left.

#include "common/core/result/Error.h"
#include "extension/network/NetworkSnapshot.h"

#include <QHostAddress>
#include <QString>

#include <vector>

namespace tanvex::extension {

// What may leave by an interface that is not a tunnel's; everything else is refused at once
// (an ICMP error to the sender, nothing on the wire).
struct FilterPlan {
    // The interfaces by which anything may leave: the loopback and the tunnels'.
    std::vector<int> openInterfaces;
    // The tunnel's own packets: those of sockets with this mark (openvpn's; 0: none).
    quint32 socketMark = 0;
    // An IKEv2 tunnel's own packets: charon's IKE (UDP from ports 500 and 4500), ESP, and what the
    // kernel's IPsec takes into the tunnel.
    bool ipsec = false;
    // The local network (its prefixes of both families), whose hosts are reached outside the
    // tunnel; the link's own multicast and broadcast come with it.
    std::vector<Prefix> local;
    // What the tunnel routes within the local network: not reached outside it.
    std::vector<Prefix> tunnelWithinLocal;
    // Name servers of the network's that lookups may reach outside the tunnel (where the tunnel
    // gives none); any other lookup (port 53) is refused.
    std::vector<QHostAddress> resolvers;

    friend bool operator==(const FilterPlan&, const FilterPlan&) = default;
};

namespace filters {

// The name of the table of the tunnel kind of `mark` (its routes' protocol mark).
[[nodiscard]] QString tableName(unsigned char mark);

// How the table is put in place: made where there is none (failing where there is one), or, one
// that is there, emptied of its rules and set elements, or deleted whole.
enum class Replace { Made, Emptied, Deleted };

// The nftables script that puts `plan` in place as the table of `mark` (the table there before
// replaced in the same transaction).
[[nodiscard]] QByteArray scriptFor(unsigned char mark, const FilterPlan& plan, Replace replace = Replace::Deleted);

// Puts `plan` in place as the filter of `mark`, replacing whatever table of that name is there.
[[nodiscard]] common::Result<void> put(unsigned char mark, const FilterPlan& plan);
// Takes out the filter of `mark`; none there is no failure.
[[nodiscard]] common::Result<void> remove(unsigned char mark);

} // namespace filters

} // namespace tanvex::extension
