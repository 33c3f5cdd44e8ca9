#pragma once

#include "common/core/accel/KeychainUtils.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/features/vpn/connection/VPNProtocolHandler.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/connection/ProtocolNotice.h"
#include "platform/vpnprofile/VPNProfileManager.h"

#include <memory>

namespace tanvex::common::vpn {

// The keychain item that holds the IKEv2 password.
inline constexpr const char* IKEV_KEY = "radiusPassword";

// The protocol handler of the IKEv2 servers, through the system VPN profile. `connect` never
// throws: an unusable configuration is IncompleteConfig, a keychain failure FailedConnection.
// It succeeds once the tunnel is Connected and fails as soon as a started tunnel falls back to
// Idle (the caller's time limit ends a tunnel that never moves). Failures of this computer's name
// their LocalCause: a start the helper refuses because strongSwan's charon is not available to it
// or does not answer is CharonUnavailable, and is told to `notice` as well; an operation the
// helper could not be reached for is HelperUnreachable, a PermissionDenied (as the OpenVPN handler
// tells a helper that gives no answer). What the profile store tells about the connection (what
// the helper could not set for it, a connection that ended because the helper stopped, or by itself
// and why) is passed on as the handler's notices. A connected tunnel that is being taken down
// ("disconnecting") stays Connected until it is down; one that was connecting again and ends is a
// failed connect (Error), unless why it ended was told.
class DefaultAccelProtocolHandler final : public VPNProtocolHandler {
public:
    static constexpr qint64 kStartDelayMs = 25;

    // `profileDescription`: the application's display name. The initial profile load runs in
    // a scope of the handler's own inside `scope` (the application scope in the program).
    DefaultAccelProtocolHandler(std::shared_ptr<AccountRepository> account, std::shared_ptr<ConfigStore> configs,
                                std::shared_ptr<platform::vpnprofile::VPNProfileManager> manager,
                                std::shared_ptr<accel::KeychainUtils> keychain, QString profileDescription,
                                coroutines::CoroutineScope scope, CredentialsSource credentials = {},
                                std::shared_ptr<ProtocolNotice> notice = nullptr);
    ~DefaultAccelProtocolHandler() override;

    [[nodiscard]] ServerTypeGroup group() const override { return ServerTypeGroup::Default; }
    [[nodiscard]] coroutines::StateFlow<VPNState> state() const override;
    [[nodiscard]] coroutines::Flow<TunnelNotice> notices() const override;
    coroutines::Task<Result<void>> connect(ServerModel server) override;
    void disconnect() override;
    coroutines::Task<void> reset() override;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
    std::shared_ptr<ConfigStore> m_configs;
    int m_observer = 0;
    int m_noticeObserver = 0;
    coroutines::OwnedScope m_scope; // the handler's work, inside `scope`; ends with the handler
};

} // namespace tanvex::common::vpn
