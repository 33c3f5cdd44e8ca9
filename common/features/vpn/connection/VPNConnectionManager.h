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
    // Stops the selected server's tunnel and returns once its handler says it is down (Idle or
    // Error), then clears the selection; until then the selection, and so the state, stays with
    // that handler. Cancelled, it leaves the selection as it is: the state goes on following the
    // handler, whose tunnel is still up, and goes down with it.
    virtual coroutines::Task<void> disconnectWhenDown() = 0;
    virtual coroutines::Task<void> reset() = 0;
    virtual void selectServer(std::optional<ServerModel> server) = 0;
    // What every handler tells the user about its tunnel, as it happens (none by default).
    [[nodiscard]] virtual coroutines::Flow<TunnelNotice> notices() const
    {
        return coroutines::flowOf<TunnelNotice>({});
    }
};

} // namespace tanvex::common::vpn
