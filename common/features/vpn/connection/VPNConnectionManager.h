#pragma once

#include "common/features/vpn/connection/VPNProtocolHandler.h"

#include <optional>

namespace tanvex::common::vpn {

// Sends each connect to the handler of the server's group; its state follows the handler of
// the selected server.
class VPNConnectionManager {
public:
    virtual ~VPNConnectionManager() = default;
    [[nodiscard]] virtual VPNState currentState() const = 0;
    // Idle while no server is selected.
    [[nodiscard]] virtual coroutines::StateFlow<VPNState> state() const = 0;
    virtual coroutines::Task<Result<void>> connect(ServerModel server) = 0;
    // Clears the selection and stops the selected server's tunnel (without waiting for it).
    virtual coroutines::Task<void> disconnect() = 0;
    virtual coroutines::Task<void> reset() = 0;
    virtual void selectServer(std::optional<ServerModel> server) = 0;
    // What every handler tells the user about its tunnel, as it happens (none by default).
    [[nodiscard]] virtual coroutines::Flow<TunnelNotice> notices() const
    {
        return coroutines::flowOf<TunnelNotice>({});
    }
};

} // namespace tanvex::common::vpn
