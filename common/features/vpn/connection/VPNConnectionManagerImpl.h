#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/features/vpn/connection/VPNConnectionManager.h"

#include <map>
#include <memory>
#include <vector>

namespace tanvex::common::vpn {

class VPNConnectionManagerImpl final : public VPNConnectionManager {
public:
    using Providers = std::map<ServerTypeGroup, std::shared_ptr<VPNProtocolHandler>>;

    // The state is derived, and the handlers' notices gathered, in `scope` (the application scope
    // in the program) for the manager's lifetime. A selected server whose group has no handler reads
    // as Idle.
    explicit VPNConnectionManagerImpl(Providers providers, coroutines::CoroutineScope scope);
    ~VPNConnectionManagerImpl() override;

    [[nodiscard]] VPNState currentState() const override { return m_state.value(); }
    [[nodiscard]] coroutines::StateFlow<VPNState> state() const override { return m_state; }
    coroutines::Task<Result<void>> connect(ServerModel server) override;
    coroutines::Task<void> disconnect() override;
    coroutines::Task<void> disconnectWhenDown() override;
    coroutines::Task<void> reset() override;
    void selectServer(std::optional<ServerModel> server) override { m_selected.setValue(std::move(server)); }
    [[nodiscard]] coroutines::Flow<TunnelNotice> notices() const override { return m_notices.asFlow(); }

private:
    Providers m_providers;
    coroutines::MutableStateFlow<std::optional<ServerModel>> m_selected{std::nullopt};
    coroutines::StateFlow<VPNState> m_state;
    // Every handler's notices, whichever server is selected.
    coroutines::MutableSharedFlow<TunnelNotice> m_notices{0, 16};
    std::vector<coroutines::Job> m_gathering;
};

} // namespace tanvex::common::vpn
