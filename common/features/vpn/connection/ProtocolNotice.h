#pragma once

#include "common/features/servers/model/ServerModel.h"

namespace tanvex::common::vpn {

// Tells the user of a server that cannot be reached over its protocol on this computer because
// the packet-tunnel helper lacks that protocol. The connect goes on to the next server; the
// notice only keeps it from happening without a word. Called on the main thread.
class ProtocolNotice {
public:
    virtual ~ProtocolNotice() = default;
    // The helper has no IKEv2 here (strongSwan's charon is not available).
    virtual void ikev2Unavailable(const servers::ServerModel& server) = 0;
};

} // namespace tanvex::common::vpn
