#pragma once

namespace tanvex::common::vpn {

// What the user is told about the tunnel beside its state, as it happens.
enum class TunnelNotice {
    // The tunnel is up, but its name servers could not be made the computer's: name lookups may
    // go around it.
    NameServersNotSet,
    // The tunnel is up, but IPv6 could not be blocked beside it: IPv6 traffic may go around it.
    Ipv6NotBlocked,
    // The tunnel is up and gives no name servers: name lookups go to the network's own, outside it.
    NameServersNotGiven,
    // The tunnel is up, but another program's routing rules come before its hold: some traffic may
    // go around it.
    HoldNotExclusive,
    // The tunnel ended because the packet-tunnel helper stopped.
    HelperStopped,
    // The IKEv2 tunnel ended because strongSwan's charon stopped or no longer answered.
    CharonStopped,
    // The IKEv2 tunnel ended because its server no longer answered.
    ServerNotAnswering,
    // The tunnel that was up ended by itself (its program ended), the helper still running.
    TunnelEnded,
    // A disconnect waited its time for the tunnel to go down and it is still up (an IKEv2 tunnel
    // while strongSwan's charon does not answer): it goes down once its handler says so.
    DisconnectPending,
};

} // namespace tanvex::common::vpn
