#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/ui/main/pop_ups/NoInternetLaunchCheck.h"
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Sync.h"
#include "common/presentation/component/InstanceKeeper.h"

#include <functional>
#include <memory>
#include <mutex>

namespace tanvex::common::network {
class ConnectivityManager;
}
namespace tanvex::common::remote_config {
class AppUpdateManager;
class ConfigStore;
} // namespace tanvex::common::remote_config
namespace tanvex::common::vpn {
class VPNManager;
}

namespace tanvex::app {

// Raises the pop-ups no screen asks for: the update prompts and the no-internet prompt.
//
// Queued pop-ups (pushSafe) pass one FIFO lock: each waits until the top screen is no splash
// (nor the WW root) and no update prompt is on screen, is shown, and keeps the lock 0.5 s longer,
// so queued pop-ups come up at least 0.5 s apart. A forced update offer shows its prompt at once
// and brings it back whenever something removes or replaces it; a regular offer is queued at most
// once a day (InAppUpdateLastDisplayTime, the time the prompt was last shown). The no-internet
// check runs once per process, never on Apple platforms.
//
// Everything runs in the manager's own scope (the application scope's dispatcher and failure
// handler, a supervisor job without parent); onDestroy, or destroying the manager, ends it with
// every observer and waiting pushSafe. The root keeps it as a retained instance.
class PopUpManager final : public common::component::InstanceKeeper::Instance {
public:
    using PopUpConfig = std::shared_ptr<const navigation::PopUpVMArgs>;
    class Lazy;

    PopUpManager(std::shared_ptr<navigation::TanvexNavigator> navigator,
                 std::shared_ptr<const common::settings::SettingsStore> settingsStore,
                 std::shared_ptr<common::vpn::VPNManager> vpnManager,
                 std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                 std::shared_ptr<common::remote_config::AppUpdateManager> updateManager,
                 std::shared_ptr<common::network::ConnectivityManager> connectivityManager,
                 std::shared_ptr<NoInternetTracker> noInternetTracker,
                 std::shared_ptr<NoInternetLaunchCheck> noInternetLaunchCheck);
    ~PopUpManager() override;
    PopUpManager(const PopUpManager&) = delete;
    PopUpManager& operator=(const PopUpManager&) = delete;

    // "InAppUpdateLastDisplayTime": epoch milliseconds of the last regular update prompt shown.
    [[nodiscard]] static const common::settings::NullableSettingsKey<qint64>& InAppUpdateLastDisplayTime();
    // How long a regular prompt stays away after it was shown.
    static constexpr qint64 RegularPromptIntervalMs = 24LL * 60 * 60 * 1000;
    // How long pushSafe keeps the lock after showing its pop-up.
    static constexpr qint64 PushSpacingMs = 500;

    // Waits under the lock until `config` may be shown, shows it (the navigator's priority rule
    // still applies), and returns 0.5 s later, when the lock has been released. Cancelled, it
    // shows nothing more and releases the lock.
    [[nodiscard]] common::coroutines::Task<void> pushSafe(PopUpConfig config);
    // Starts following the update offer.
    void observeInAppUpdate();
    // Starts the no-internet check, unless the platform is an Apple one or the check has already
    // ended with a recovery in this process.
    void observeNetworkConnection();
    // Keeps NoInternetArgs in the pop-up slot; never returns on its own.
    [[nodiscard]] common::coroutines::Task<void> keepNoInternetShown();

    void onDestroy() override;

    [[nodiscard]] const common::coroutines::CoroutineScope& scope() const { return m_scope; }

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    common::coroutines::CoroutineScope m_scope;
};

// The root's holder: the manager the registry gives, asked for on first use.
class PopUpManager::Lazy {
public:
    explicit Lazy(std::function<std::shared_ptr<PopUpManager>()> make) : m_make(std::move(make)) {}

    // Made now when it was not yet; throws std::logic_error when the maker gives nothing.
    [[nodiscard]] const std::shared_ptr<PopUpManager>& value();
    [[nodiscard]] bool isInitialized() const;

private:
    std::function<std::shared_ptr<PopUpManager>()> m_make;
    std::shared_ptr<PopUpManager> m_value;
    mutable std::mutex m_lock;
};

} // namespace tanvex::app
