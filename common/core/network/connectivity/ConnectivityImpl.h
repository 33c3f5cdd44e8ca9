#pragma once

#include "common/core/network/connectivity/Connectivity.h"
#include "common/core/network/connectivity/PathMonitor.h"

#include <atomic>

namespace tanvex::common::network {

// Connectivity over a path monitor. Starts optimistic (connected, no tunnel) and corrects
// itself with the monitor's first update; the monitor runs for the object's life.
class ConnectivityImpl final : public Connectivity {
public:
    explicit ConnectivityImpl(std::unique_ptr<PathMonitor> monitor);

    [[nodiscard]] bool isBlockedForApp() const override { return false; }
    [[nodiscard]] coroutines::StateFlow<bool> isConnected() const override { return m_connectedState; }
    [[nodiscard]] bool isVpnTransportActive() const override { return m_vpnTransportActive.load(); }

private:
    void onPath(const NetworkPath& path);

    std::unique_ptr<PathMonitor> m_pathMonitor;
    coroutines::MutableStateFlow<bool> m_connectedState{true};
    std::atomic<bool> m_vpnTransportActive{false};
};

} // namespace tanvex::common::network
