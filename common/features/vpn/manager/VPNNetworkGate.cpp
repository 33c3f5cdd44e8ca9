/*
 * Adapts the program's connectivity manager to the narrow gate the VPN manager uses, forwarding
 * each call unchanged.
 */
#include "common/features/vpn/manager/VPNNetworkGate.h"

#include "common/core/network/connectivity/ConnectivityManager.h"

namespace tanvex::common::vpn {

namespace {

class ConnectivityGate final : public VPNNetworkGate {
public:
    explicit ConnectivityGate(std::shared_ptr<network::ConnectivityManager> manager) : m_manager(std::move(manager)) {}
    [[nodiscard]] bool isVpnTransportActive() const override { return m_manager->isVpnTransportActive(); }
    void invalidate() override { m_manager->invalidate(); }
    coroutines::Task<void> waitAvailableNetwork() override { return wait(m_manager); }

private:
    // Static, with the manager passed by value: the coroutine's frame then shares ownership of it
    // and does not use `this`, so a suspended wait does not depend on the gate still existing.
    static coroutines::Task<void> wait(std::shared_ptr<network::ConnectivityManager> manager)
    {
        co_await manager->waitAvailableNetwork();
    }
    std::shared_ptr<network::ConnectivityManager> m_manager;
};

} // namespace

std::shared_ptr<VPNNetworkGate> VPNNetworkGate::over(std::shared_ptr<network::ConnectivityManager> manager)
{
    return std::make_shared<ConnectivityGate>(std::move(manager));
}

} // namespace tanvex::common::vpn
