#pragma once

#include "common/core/accel/IOSAccelManager.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/features/vpn/connection/VPNProtocolHandler.h"
#include "common/features/vpn/connection/VpnTypes.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"
#include "platform/tunnel/TunnelProviderPreferences.h"

#include <memory>

namespace tanvex::common::vpn {

// The VPN (RADIUS) credentials of the stored account; an absent part is the empty text.
struct RadiusCredentials {
    QString login;
    QString password;

    bool operator==(const RadiusCredentials&) const = default;
};
// Reads the credentials of the stored account; none while no account is stored.
using CredentialsSource = std::function<coroutines::Task<std::optional<RadiusCredentials>>()>;
[[nodiscard]] CredentialsSource accountCredentials(std::shared_ptr<AccountRepository> account);
// Fetches the account from the service, then reads its credentials; none when the fetch failed or
// no account is stored.
[[nodiscard]] CredentialsSource refreshedAccountCredentials(std::shared_ptr<AccountRepository> account);

// The protocol handler of the OpenVPN servers, over the native tunnel adapter.
//
// A server that refuses the VPN sign-in (openvpn's AUTH_FAILED), at a connect or at a
// renegotiation of a tunnel that is up, makes the handler fetch the account once: when its VPN
// credentials changed, the tunnel is configured with them and the connect is tried once more; when
// that fails too, or nothing changed, the attempt fails as RadiusError (a tunnel that was up shows
// Error(RadiusError) for the error hold). Meanwhile a tunnel that was up shows Connecting. The
// account is fetched again for a refusal only after a tunnel came up.
class AppleAccelProtocolHandler final : public VPNProtocolHandler {
public:
    static constexpr qint64 kTeardownLimitMs = 3000;
    static constexpr qint64 kTeardownPollMs = 100;
    static constexpr qint64 kStartWindowMs = 5000;
    static constexpr qint64 kLastErrorLimitMs = 500;

    // `credentials` defaults to the stored account's (accountCredentials), `refreshed` to the account fetched anew
    // (refreshedAccountCredentials; without an account: none). `profiles` answers the last-disconnect-error query
    // (none: the system offers none). Background work and tracker reports run in a scope of the handler's own inside
    // `scope` (the application scope in the program).
    AppleAccelProtocolHandler(std::shared_ptr<accel::IOSAccelManager> manager,
                              std::shared_ptr<AccountRepository> account, std::shared_ptr<ConfigStore> configs,
                              std::shared_ptr<VPNLogger> logger, std::shared_ptr<VPNConnectionTracker::Lazy> metrics,
                              std::shared_ptr<ServersRepository> servers,
                              std::shared_ptr<platform::tunnel::TunnelProviderPreferences> profiles,
                              coroutines::CoroutineScope scope, CredentialsSource credentials = {},
                              CredentialsSource refreshed = {});
    ~AppleAccelProtocolHandler() override;

    [[nodiscard]] ServerTypeGroup group() const override { return ServerTypeGroup::OpenVpn; }
    [[nodiscard]] coroutines::StateFlow<VPNState> state() const override;
    // The adapter's notices (what the helper could not set for the tunnel that is up, a tunnel that
    // ended because the helper stopped); an IKEv2 connection's are the IKEv2 handler's.
    [[nodiscard]] coroutines::Flow<TunnelNotice> notices() const override;
    coroutines::Task<Result<void>> connect(ServerModel server) override;
    void disconnect() override;
    coroutines::Task<void> reset() override;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
    std::shared_ptr<ConfigStore> m_configs;
    coroutines::OwnedScope m_scope; // the handler's work, inside `scope`; ends with the handler
};

} // namespace tanvex::common::vpn
