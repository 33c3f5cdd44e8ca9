#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/features/vpn/connection/VpnTypes.h"
#include "common/features/vpn/tracker/SessionInfo.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace tanvex::common::vpn {

// Keys of the tracker's stored marker of rejected VPN credentials (read by the support area).
struct VPNTrackerKeys {
    static const settings::SettingsKey<bool>& HadRadiusError(); // "radius_error", false
    static const settings::SettingsKey<qint64>& RadiusErrorTime(); // "radius_error_time", 0
};

// Records cascades, connections and sessions and reports them as "ConnectionStatusNew" events.
class VPNConnectionTracker {
public:
    // Reads `connection`'s state and current server streams (taken here); the state watch runs
    // in a scope of the tracker's own inside `scope` (the application scope in the program), and
    // ends with the tracker.
    VPNConnectionTracker(std::shared_ptr<settings::SettingsStore> settingsStore, const VPNManager& connection,
                         std::shared_ptr<tracking::AnalyticsManager> metric, std::shared_ptr<ServersRepository> servers,
                         coroutines::CoroutineScope scope);

    coroutines::Task<void> touchConnect();
    coroutines::Task<void> touchDisconnect();
    coroutines::Task<void> newCascade(qint32 connectionIndex);
    coroutines::Task<void> event(VPNEvent event, VPNState connectionStatus);
    coroutines::Task<void> event(QString event, VPNState connectionStatus);
    coroutines::Task<void> error(VPNErrorType error);
    coroutines::Task<void> error(QString error);
    coroutines::Task<QString> failureMeta(qint32 serversTried);
    void markAppDisconnect() { m_marks->app = true; }

    [[nodiscard]] coroutines::StateFlow<SessionInfo> sessionEvents() const { return m_session; }
    [[nodiscard]] coroutines::StateFlow<std::optional<std::chrono::milliseconds>> connectionTime() const
    {
        return m_connectionTime;
    }

    // Creates the tracker on first use; the VPN manager and the OpenVPN handler hold this.
    class Lazy {
    public:
        explicit Lazy(std::function<std::shared_ptr<VPNConnectionTracker>()> make) : m_make(std::move(make)) {}
        [[nodiscard]] VPNConnectionTracker& value();
        [[nodiscard]] std::shared_ptr<VPNConnectionTracker> shared();
        [[nodiscard]] bool isInitialized() const;

    private:
        std::function<std::shared_ptr<VPNConnectionTracker>()> m_make;
        std::shared_ptr<VPNConnectionTracker> m_value;
        mutable std::mutex m_lock;
    };

private:
    struct Marks {
        bool user = false;
        bool app = false;
    };
    coroutines::Task<void> newCascadeSession();
    coroutines::Task<std::optional<ServerModel>> server();

    std::shared_ptr<settings::SettingsStore> m_settings;
    coroutines::StateFlow<VPNState> m_vpnState;
    coroutines::StateFlow<std::optional<ServerModel>> m_vpnServer;
    std::shared_ptr<tracking::AnalyticsManager> m_metric;
    std::shared_ptr<ServersRepository> m_servers;
    coroutines::MutableStateFlow<SessionInfo> m_session{SessionInfo::newSession()};
    coroutines::MutableStateFlow<std::optional<std::chrono::milliseconds>> m_connectionTime{std::nullopt};
    std::shared_ptr<Marks> m_marks = std::make_shared<Marks>();
    coroutines::OwnedScope m_scope; // last: its work uses the members above
};

} // namespace tanvex::common::vpn
