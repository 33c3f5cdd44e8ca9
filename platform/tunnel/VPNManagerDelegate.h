#pragma once

#include "platform/tunnel/TunnelMessages.h"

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
    virtual void VpnManagerConnected() {}
    virtual void VpnManagerDisconnected() {}
    virtual void VpnManagerProfileSaved() {}
    virtual void VpnManagerPacketTransmitted(const BitRate& with) { (void)with; }
};

} // namespace tanvex::platform::tunnel
