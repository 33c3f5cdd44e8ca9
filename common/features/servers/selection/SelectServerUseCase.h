#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/vpn/model/VPNState.h"

#include <memory>
#include <optional>

namespace tanvex::common::servers {

// Why a selection was refused.
enum class RejectReason { InvalidId };

// The pseudo-id of the optimal choice (no particular server).
inline constexpr const char* kOptimalServerId = "optimal";

// Makes a server (or the optimal choice) current; restarts an active connection so the new
// server takes effect.
class SelectServerUseCase {
public:
    // What the selection needs of the VPN manager.
    class VpnControl {
    public:
        virtual ~VpnControl() = default;
        [[nodiscard]] virtual coroutines::StateFlow<vpn::VPNState> state() const = 0;
        // Starts a disconnect and a new connect; returns at once.
        virtual void reconnect() = 0;
    };

    // `selectionScope`: where a begun store and reconnect run to their end; the application's
    // scope when none is given.
    SelectServerUseCase(std::shared_ptr<ServersRepository> serverRepository, std::shared_ptr<VpnControl> vpn,
                        coroutines::CoroutineScope selectionScope = {});

    // No id or "optimal": clears the current server. Otherwise InvalidId when no server has
    // the id; else stores it and reconnects while the VPN is active. Storing and reconnecting
    // run to their end once begun, also when the caller is cancelled or abandoned meanwhile.
    coroutines::Task<std::optional<RejectReason>> invoke(std::optional<QString> newId);

private:
    std::shared_ptr<ServersRepository> m_servers;
    std::shared_ptr<VpnControl> m_vpn;
    coroutines::CoroutineScope m_selectionScope;
};

} // namespace tanvex::common::servers
