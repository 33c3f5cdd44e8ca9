#pragma once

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
    // `silently` leaves the state unchanged.
    virtual void disconnect(bool silently) = 0;
    virtual void reconnect() = 0;
};

} // namespace tanvex::common::vpn
