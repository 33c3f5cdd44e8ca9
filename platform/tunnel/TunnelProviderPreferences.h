#pragma once

#include "platform/tunnel/TunnelMessages.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tanvex::platform::tunnel {

class VPNManager;

using ipc::TunnelError;

// The connection of one saved tunnel profile, as far as the last-disconnect-error query goes.
class TunnelProviderConnection {
public:
    virtual ~TunnelProviderConnection() = default;
    // Whether fetchLastDisconnectError is offered.
    [[nodiscard]] virtual bool supportsLastDisconnectError() const = 0;
    // `done` once: the error that ended the last tunnel, none when it ended without one.
    virtual void fetchLastDisconnectError(std::function<void(std::optional<TunnelError>)> done) = 0;
};

// The saved tunnel profiles of the system.
class TunnelProviderPreferences {
public:
    virtual ~TunnelProviderPreferences() = default;
    // `done` once, with the connections of the saved profiles (empty: none saved) and the
    // error that stopped the load, if any.
    virtual void loadAllFromPreferences(
        std::function<void(std::vector<std::shared_ptr<TunnelProviderConnection>>, std::optional<TunnelError>)>
            done) = 0;
};

// The profile that the packet-tunnel helper keeps, reached through `manager` (not owned).
class TunnelProviderPreferencesImpl final : public TunnelProviderPreferences {
public:
    explicit TunnelProviderPreferencesImpl(VPNManager& manager) : m_manager(manager) {}
    void loadAllFromPreferences(
        std::function<void(std::vector<std::shared_ptr<TunnelProviderConnection>>, std::optional<TunnelError>)> done)
        override;

private:
    VPNManager& m_manager;
};

} // namespace tanvex::platform::tunnel
