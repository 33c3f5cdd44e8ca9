#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/network/connectivity/Connectivity.h"
#include "common/core/network/connectivity/InternetProbe.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/utils/StartUpTaskManager.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace tanvex::common::network {

inline constexpr qint64 kOfflineGraceMs = 4000;
inline constexpr std::array<qint64, 3> kOfflineBackoffMs = {1500, 3000, 6000};
inline constexpr qint64 kOnlineRecheckIntervalMs = 60000;
inline constexpr qint64 kSettleWindowMs = 500;
inline constexpr qint64 kReachFreshnessMs = 30000;

// The one online verdict of the program, from the path state, the internet probe and secure
// responses the HTTP clients receive. While the application is in the foreground a probe loop
// re-checks reachability on path changes, on request (kicks) and on a timer; in the background
// nothing runs and the verdict keeps its last value.
//
// `lifecycle` is the application's life cycle seen as "in the foreground": true for the
// Started and Resumed states, false for Destroyed, Initialized and Created (the wiring maps the
// life-cycle holder's state stream). The verdict streams live in `scope` (the application
// scope). Main thread, except reportInternetReached and invalidate, which any thread may call.
// It is the start-up task manager's NetworkAvailability.
class ConnectivityManager final : public utils::NetworkAvailability {
public:
    ConnectivityManager(std::shared_ptr<Connectivity> connectivity, coroutines::Flow<bool> lifecycle,
                        std::shared_ptr<InternetProbe> probe, coroutines::CoroutineScope scope);
    ~ConnectivityManager() override;
    ConnectivityManager(const ConnectivityManager&) = delete;
    ConnectivityManager& operator=(const ConnectivityManager&) = delete;

    [[nodiscard]] const std::shared_ptr<Connectivity>& connectivity() const;
    // The path monitor's current connected state.
    [[nodiscard]] bool isNetworkReported() const;
    [[nodiscard]] bool isBlockedForApp() const;
    [[nodiscard]] bool isVpnTransportActive() const;

    // The probed verdict: none until the first probe cycle ends. The first access starts the
    // verdict pipeline.
    [[nodiscard]] coroutines::StateFlow<std::optional<bool>> probedConnectionFlow();
    // The probed verdict without the none; starts from the path state at its creation.
    [[nodiscard]] coroutines::StateFlow<bool> isConnectedFlow();

    // Asks for a fresh probe (a kick). Never waits or fails.
    void invalidate();
    // Records that a secure response arrived just now.
    void reportInternetReached();
    // True once a network is available: at once when the path is connected, else at the first
    // true verdict. Never false; no time limit of its own.
    [[nodiscard]] coroutines::Task<bool> waitAvailableNetwork() override;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    coroutines::Flow<bool> m_lifecycle;
    coroutines::CoroutineScope m_scope;
    std::mutex m_lazyLock;
    std::optional<coroutines::StateFlow<std::optional<bool>>> m_probed;
    std::optional<coroutines::StateFlow<bool>> m_isConnected;
};

// The response hook "InternetReachedReporter": every response to an "https" or "wss" request
// reports the internet reached to `connectivity`; other schemes report nothing.
[[nodiscard]] HttpResponseHook internetReachedReporter(std::weak_ptr<ConnectivityManager> connectivity);

// True once `connectivity` reports the path connected (at once when it already does).
[[nodiscard]] coroutines::Task<bool> waitAvailableNetwork(std::shared_ptr<Connectivity> connectivity);

} // namespace tanvex::common::network
