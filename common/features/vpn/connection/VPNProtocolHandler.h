#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/result/Error.h"
#include "common/features/vpn/connection/VpnTypes.h"

namespace tanvex::common::vpn {

// One VPN protocol back end: serves the servers of one type group.
class VPNProtocolHandler {
public:
    virtual ~VPNProtocolHandler() = default;

    [[nodiscard]] virtual ServerTypeGroup group() const = 0;
    // The handler's view of its tunnel; always has a value.
    [[nodiscard]] virtual coroutines::StateFlow<VPNState> state() const = 0;
    // Starts a tunnel to `server`: success once started, a VPNError failure naming the cause
    // otherwise. Cancelling it abandons the attempt and asks the system to stop the tunnel.
    virtual coroutines::Task<Result<void>> connect(ServerModel server) = 0;
    // Asks the system to stop the tunnel; returns at once.
    virtual void disconnect() = 0;
    // Back to a clean starting point without connecting.
    virtual coroutines::Task<void> reset() = 0;
    // What to tell the user about the handler's tunnel beside its state, as it happens (a handler
    // that never has anything to tell: none).
    [[nodiscard]] virtual coroutines::Flow<TunnelNotice> notices() const
    {
        return coroutines::flowOf<TunnelNotice>({});
    }

    class TestStub;
};

// A stand-in handler: connects after 3 s, disconnects at once.
class VPNProtocolHandler::TestStub final : public VPNProtocolHandler {
public:
    explicit TestStub(ServerTypeGroup group) : m_group(group) {}
    [[nodiscard]] ServerTypeGroup group() const override { return m_group; }
    [[nodiscard]] coroutines::StateFlow<VPNState> state() const override { return m_state; }
    coroutines::Task<Result<void>> connect(ServerModel server) override;
    void disconnect() override { m_state.setValue(VPNState::Idle); }
    coroutines::Task<void> reset() override { co_return; }

private:
    ServerTypeGroup m_group;
    coroutines::MutableStateFlow<VPNState> m_state{VPNState::Idle};
};

} // namespace tanvex::common::vpn
