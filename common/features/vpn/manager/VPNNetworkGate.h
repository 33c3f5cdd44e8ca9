#pragma once

#include "common/core/coroutines/Task.h"

#include <memory>

namespace tanvex::common::network {
class ConnectivityManager;
}

namespace tanvex::common::vpn {

// What the VPN manager asks of the connectivity manager.
class VPNNetworkGate {
public:
    virtual ~VPNNetworkGate() = default;
    [[nodiscard]] virtual bool isVpnTransportActive() const = 0;
    // Asks for a fresh verdict; returns at once.
    virtual void invalidate() = 0;
    // Returns once a network is available; no limit of its own.
    virtual coroutines::Task<void> waitAvailableNetwork() = 0;

    // The gate of the program, over its connectivity manager.
    [[nodiscard]] static std::shared_ptr<VPNNetworkGate> over(std::shared_ptr<network::ConnectivityManager> manager);
};

} // namespace tanvex::common::vpn
