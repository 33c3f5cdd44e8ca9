#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/network/ip/IpDataLoader.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/vpn/connection/VPNConnectionManager.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/features/vpn/manager/VPNNetworkGate.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"

#include <memory>

namespace tanvex::common::vpn {

// The controller of the user's connection: the session server list, the cascade of attempts,
// the shown state, disconnect, reconnect and the start-up restore. Main thread only. While an
// attempt runs, the packet-tunnel helper is asked every kHelperWatchMs whether it still answers
// (the permission manager's extension check, on its own time limit), and an attempt that runs out
// of its time asks once more: a helper that does not answer (stopped, hung, also after it started
// the tunnel) ends the attempt at once and the cascade as a denied permission. An attempt whose
// handler failed for a cause of this computer's (LocalCause: the helper not reachable, strongSwan's
// charon not available) is not made again in that cascade for any server the cause rules out (every
// server, or the IKEv2 ones): the cascade goes on with the others, or ends at once when none is left.
class VPNManagerImpl final : public VPNManager, public utils::StartUpTask {
public:
    static constexpr int kSessionServers = 10;
    static constexpr qint64 kNetworkWaitMs = 10000;
    static constexpr qint64 kServerListWaitMs = 15000;
    static constexpr qint64 kAttemptMs = 13000;
    static constexpr qint64 kDisconnectPauseMs = 200;
    // How long a disconnect waits for the handler to say the tunnel is down. When it is still up
    // then, the state follows the handler again (a disconnect the user asked for tells
    // DisconnectPending).
    static constexpr qint64 kDisconnectWaitMs = 10000;
    // The pause between two checks of the helper while an attempt runs.
    static constexpr qint64 kHelperWatchMs = 1000;

    // `switchCountriesAllowed`: the app settings' switch-countries property.
    // All work runs in a scope of the manager's own inside `scope` (the application scope in the
    // program); it ends with the manager.
    VPNManagerImpl(std::shared_ptr<network::IpDataLoader> ip, std::shared_ptr<VPNNetworkGate> connectivity,
                   std::shared_ptr<AccountRepository> account, std::shared_ptr<ServersRepository> serversRepository,
                   std::shared_ptr<VPNConnectionManager> vpnConnection,
                   std::shared_ptr<VPNConnectionTracker::Lazy> cMetrics,
                   std::shared_ptr<settings::SettingsStore> settings, std::shared_ptr<VPNLogger> logger,
                   settings::ReadSettingsPropertyPtr<bool> switchCountriesAllowed,
                   std::shared_ptr<utils::PlatformPermissionManager> permission, coroutines::CoroutineScope scope);

    [[nodiscard]] coroutines::StateFlow<std::optional<ServerModel>> currentServer() const override
    {
        return m_currentServer;
    }
    [[nodiscard]] coroutines::StateFlow<VPNState> state() const override { return m_state; }
    void connect() override;
    void disconnect(bool silently) override;
    void reconnect() override;
    // The connection manager's (every handler's), and a disconnect the tunnel outlasted.
    [[nodiscard]] coroutines::Flow<TunnelNotice> notices() const override { return m_notices.asFlow(); }
    coroutines::Task<void> execute() override;

private:
    // HelperSilent: the attempt ran out of time and the packet-tunnel helper does not answer
    // (stopped, hung), so no other server would be answered either.
    enum class CascadeResult { Connected, Failed, HelperSilent };
    // How an attempt ended, and, when it failed for a cause of this computer's, which.
    struct Attempted {
        CascadeResult result = CascadeResult::Failed;
        std::optional<LocalCause> local;
    };

    coroutines::Task<void> requestConnect();
    coroutines::Task<void> connectWork();
    // `reconnecting`: a connect follows (reconnect): the state says Connecting from the moment the old
    // tunnel starts to go. The work waits up to kDisconnectWaitMs for the handler to say the tunnel
    // is down; a connect asked for meanwhile runs after it.
    void startDisconnect(bool silently, bool reconnecting);
    coroutines::Task<void> disconnectWork(bool silently, bool reconnecting);
    coroutines::Task<bool> awaitNetwork();
    coroutines::Task<QList<ServerModel>> sessionServers();
    coroutines::Task<QList<ServerModel>> awaitServerList();
    coroutines::Task<void> runCascadeSession(QList<ServerModel> servers);
    coroutines::Task<Attempted> connectToServer(ServerModel server);
    coroutines::Task<Attempted> attempt(ServerModel server);
    // The attempt while the helper is watched: HelperSilent (and `silent` set) once it stops answering.
    coroutines::Task<Attempted> watchedAttempt(ServerModel server, std::shared_ptr<bool> silent);
    coroutines::Task<void> handleConnectionError(std::optional<Error> failure);
    coroutines::Task<void> showError();
    coroutines::Task<void> observePlatformState();
    coroutines::Task<void> restore();
    [[nodiscard]] VPNConnectionTracker& tracker() { return m_cMetrics->value(); }

    std::shared_ptr<network::IpDataLoader> m_ip;
    std::shared_ptr<VPNNetworkGate> m_connectivity;
    std::shared_ptr<AccountRepository> m_account;
    std::shared_ptr<ServersRepository> m_serversRepository;
    std::shared_ptr<VPNConnectionManager> m_vpnConnection;
    std::shared_ptr<VPNConnectionTracker::Lazy> m_cMetrics;
    std::shared_ptr<settings::SettingsStore> m_settings;
    std::shared_ptr<VPNLogger> m_logger;
    settings::ReadSettingsPropertyPtr<bool> m_switchCountriesAllowed;
    std::shared_ptr<utils::PlatformPermissionManager> m_permission;

    coroutines::MutableStateFlow<VPNState> m_state{VPNState::Idle};
    coroutines::MutableStateFlow<std::optional<ServerModel>> m_currentServer{std::nullopt};
    coroutines::MutableStateFlow<bool> m_followPlatformState{false};
    coroutines::MutableSharedFlow<TunnelNotice> m_notices{0, 16};
    coroutines::Job m_connectJob;
    coroutines::Job m_disconnectJob;
    bool m_vpnTransportActiveAtStart = false;
    coroutines::OwnedScope m_scope; // last: its work uses the members above
};

} // namespace tanvex::common::vpn
