#include "common/core/network/connectivity/ConnectivityImpl.h"

namespace tanvex::common::network {

namespace {

class StubConnectivity final : public Connectivity {
public:
    [[nodiscard]] bool isBlockedForApp() const override { return false; }
    [[nodiscard]] coroutines::StateFlow<bool> isConnected() const override { return m_state; }
    [[nodiscard]] bool isVpnTransportActive() const override { return false; }

private:
    coroutines::MutableStateFlow<bool> m_state{false};
};

} // namespace

std::shared_ptr<Connectivity> Connectivity::stub()
{
    static const auto instance = std::make_shared<StubConnectivity>();
    return instance;
}

ConnectivityImpl::ConnectivityImpl(std::unique_ptr<PathMonitor> monitor) : m_pathMonitor(std::move(monitor))
{
    m_pathMonitor->start([this](const NetworkPath& path) { onPath(path); });
}

void ConnectivityImpl::onPath(const NetworkPath& path)
{
    // The state first, then the tunnel flag: a reader may briefly see the new state with the
    // previous flag.
    m_connectedState.setValue(path.status == PathStatus::Satisfied);
    m_vpnTransportActive.store(path.usesTunnel);
}

} // namespace tanvex::common::network
