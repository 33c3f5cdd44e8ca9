#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/features/vpn/connection/VpnTypes.h"

#include <optional>

namespace tanvex::common::vpn {

// The user's VPN connection as screens, the server selection and the tracker see it.
class VPNManager {
public:
    virtual ~VPNManager() = default;
    // The server of the running or last connect attempt.
    [[nodiscard]] virtual coroutines::StateFlow<std::optional<ServerModel>> currentServer() const = 0;
    [[nodiscard]] virtual coroutines::StateFlow<VPNState> state() const = 0;
    virtual void connect() = 0;
    // Stops the tunnel; the state says Idle once its handler says it is down. One still up after a
    // bounded wait is not told as down: the state follows the handler again and DisconnectPending
    // is told. `silently` leaves the state unchanged and tells nothing.
    virtual void disconnect(bool silently) = 0;
    virtual void reconnect() = 0;
    // What to tell the user about the tunnel beside its state, as it happens: collectors hear what
    // comes while they collect (none by default).
    [[nodiscard]] virtual coroutines::Flow<TunnelNotice> notices() const
    {
        return coroutines::flowOf<TunnelNotice>({});
    }
};

} // namespace tanvex::common::vpn
