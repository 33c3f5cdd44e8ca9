#pragma once

#include "common/core/app/App.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/presentation/setup/InitialSetup.h"
#include "common/presentation/setup/SetupServices.h"
#include "common/presentation/text/StringsManager.h"

#include <memory>
#include <optional>

namespace tanvex::common::presentation {

// The initial set-up of this product. setUp waits at most 60 s in all: for the texts, then
// either (a cohort is stored) at most 3 s for the account fetch, or (first launch) for the
// configuration loader and the account fetch, cut short when the device goes offline unless the
// identity has the "white" logic. Then: the `white` flag gives the other flavour's first screen
// alone; otherwise the main screen (after asking for the tracking permission), the sign-in
// screen on a TV without an account, and the stored destination last.
// From construction on it keeps the images the remote configuration names prefetched.
class CNInitialSetUp final : public InitialSetup {
public:
    static constexpr qint64 WaitLimitMs = 60'000;
    static constexpr qint64 AccountLimitMs = 3'000;

    CNInitialSetUp(std::shared_ptr<StringsManager> strings, std::shared_ptr<SetupConfigStore> configs,
                   std::shared_ptr<SetupConfigLoader> configsLoader, std::shared_ptr<CNSetupNavigator> navigator,
                   std::shared_ptr<RemoteImagePrefetcher> prefetcher, std::shared_ptr<SetupAccount> account,
                   std::shared_ptr<utils::PlatformPermissionManager> permission,
                   std::shared_ptr<SetupConnectivity> connectivity,
                   std::shared_ptr<const utils::AppIdentity> identity = nullptr,
                   const coroutines::CoroutineScope& scope = app::applicationScope());
    ~CNInitialSetUp() override;

    coroutines::Task<void> awaitInitialization() override;
    void setInitialDestination(ScreenConfiguration destination) override;
    coroutines::Task<std::vector<ScreenConfiguration>> setUp() override;

    // Runs `work`, and ends early (the work cancelled) as soon as the device has no connection.
    coroutines::Task<void> untilOffline(std::function<coroutines::Task<void>()> work);

private:
    coroutines::Task<void> waitForServices(bool cohortStored);
    [[nodiscard]] const utils::AppIdentity& identity() const;

    std::shared_ptr<StringsManager> m_strings;
    std::shared_ptr<SetupConfigStore> m_configs;
    std::shared_ptr<SetupConfigLoader> m_configsLoader;
    std::shared_ptr<CNSetupNavigator> m_navigator;
    std::shared_ptr<RemoteImagePrefetcher> m_prefetcher;
    std::shared_ptr<SetupAccount> m_account;
    std::shared_ptr<utils::PlatformPermissionManager> m_permission;
    std::shared_ptr<SetupConnectivity> m_connectivity;
    std::shared_ptr<const utils::AppIdentity> m_identity;
    std::optional<ScreenConfiguration> m_destination;
    coroutines::MutableStateFlow<bool> m_initialised{false};
    coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::common::presentation
