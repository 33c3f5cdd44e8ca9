#pragma once

namespace tanvex::common::vpn {

// Tells the user why no server of a protocol can be reached on this computer now: the
// packet-tunnel helper cannot use that protocol here. The attempt fails for a cause of this
// computer's (LocalCause), so the connect tries no other server of that protocol; the notice is
// what the user learns of it. Called on the main thread, once for each connect that meets it.
class ProtocolNotice {
public:
    virtual ~ProtocolNotice() = default;
    // The helper cannot make IKEv2 connections: strongSwan's charon is not available to it, or does
    // not answer it.
    virtual void ikev2Unavailable() = 0;
};

} // namespace tanvex::common::vpn
