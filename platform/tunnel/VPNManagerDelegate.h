#pragma once

#include "platform/tunnel/TunnelMessages.h"
#include "platform/tunnel/TunnelNotice.h"

#include <QString>

#include <optional>

namespace tanvex::platform::tunnel {

using ipc::TunnelError;

// Traffic counters reported with VpnManagerPacketTransmitted.
struct BitRate {
    std::int64_t bytesIn = 0;
    std::int64_t bytesOut = 0;
};

// Reports of the VPNManager, on its thread. Every member has an empty default.
class VPNManagerDelegate {
public:
    virtual ~VPNManagerDelegate() = default;
    // The framework's own log lines (a refused configuration, an unreachable helper).
    virtual void VpnManagerLogs(const std::optional<QString>& log) { (void)log; }
    // The tunnel ended without being asked to (authentication failure, server gone, helper stopped).
    virtual void VpnManagerConnectionFailed(const TunnelError& error, const QString& localizedDescription)
    {
        (void)error;
        (void)localizedDescription;
    }
    // Something to tell the user about the tunnel: what the helper could not set for the tunnel
    // that is up (the tunnel goes on), or that the tunnel ended because the helper stopped.
    virtual void VpnManagerNotice(TunnelNotice notice) { (void)notice; }
    virtual void VpnManagerConnected() {}
    virtual void VpnManagerDisconnected() {}
    virtual void VpnManagerProfileSaved() {}
    virtual void VpnManagerPacketTransmitted(const BitRate& with) { (void)with; }
};

} // namespace tanvex::platform::tunnel
