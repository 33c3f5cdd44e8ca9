/*
 * Waits within limits for the texts, the configuration and the account, then builds the ordered
 * list of first screens. setUp drives this through waitForServices, which on a first launch may
 * run its wait inside untilOffline. Running out of time is not treated as an error: setUp goes on
 * with what the services then give. m_initialised links setUp, which raises it, with
 * awaitInitialization, which waits for it. The image prefetch begun by the constructor runs beside
 * all this until the destructor cancels the scope.
 */
#include "common/presentation/setup/CNInitialSetUp.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/utils/Platform.h"

namespace tanvex::common::presentation {

using coroutines::Task;

CNInitialSetUp::CNInitialSetUp(std::shared_ptr<StringsManager> strings, std::shared_ptr<SetupConfigStore> configs,
                               std::shared_ptr<SetupConfigLoader> configsLoader,
                               std::shared_ptr<CNSetupNavigator> navigator,
                               std::shared_ptr<RemoteImagePrefetcher> prefetcher, std::shared_ptr<SetupAccount> account,
                               std::shared_ptr<utils::PlatformPermissionManager> permission,
                               std::shared_ptr<SetupConnectivity> connectivity,
                               std::shared_ptr<const utils::AppIdentity> identity,
                               const coroutines::CoroutineScope& scope)
    : m_strings(std::move(strings)),
      m_configs(std::move(configs)),
      m_configsLoader(std::move(configsLoader)),
      m_navigator(std::move(navigator)),
      m_prefetcher(std::move(prefetcher)),
      m_account(std::move(account)),
      m_permission(std::move(permission)),
      m_connectivity(std::move(connectivity)),
      m_identity(std::move(identity)),
      m_scope(coroutines::CoroutineScope::childOf(scope))
{
    // The image prefetcher: a new list cancels the prefetch of the one before.
    auto images = coroutines::distinctUntilChanged(m_configs->remoteImages());
    // Works on copies of the flow and the prefetcher, so the coroutine does not touch this object.
    m_scope.launch([images, prefetcher = m_prefetcher]() -> Task<void> {
        co_await coroutines::collectLatest(images, [prefetcher](QStringList urls) -> Task<void> {
            co_await prefetcher->prefetchWebImages(std::move(urls));
        });
    });
}

CNInitialSetUp::~CNInitialSetUp()
{
    m_scope.cancel();
}

const utils::AppIdentity& CNInitialSetUp::identity() const
{
    // A null identity, the constructor's default, falls back to the global one, which is looked up
    // at each call.
    return m_identity ? *m_identity : utils::identity();
}

Task<void> CNInitialSetUp::awaitInitialization()
{
    auto initialised = m_initialised;
    co_await initialised.waitUntil([](bool v) { return v; });
}

void CNInitialSetUp::setInitialDestination(ScreenConfiguration destination)
{
    m_destination = std::move(destination);
}

Task<void> CNInitialSetUp::untilOffline(std::function<Task<void>()> work)
{
    auto connected = m_connectivity->isConnected();
    co_await coroutines::coroutineScope([&](coroutines::CoroutineScope scope) -> Task<void> {
        coroutines::Job workJob = scope.launch(work);
        coroutines::Job watcher = scope.launch([&connected, &workJob]() -> Task<void> {
            // If the device is offline from the start, the condition holds at once and the work is
            // cancelled without waiting for a change.
            co_await connected.waitUntil([](bool c) { return !c; });
            workJob.cancel();
        });
        co_await workJob.join();
        // Without this, the enclosing scope would go on waiting for the watcher after the work is
        // done, for as long as the device stays online.
        watcher.cancel();
    });
}

Task<void> CNInitialSetUp::waitForServices(bool cohortStored)
{
    co_await m_strings->awaitInitialSetup();
    if (cohortStored) {
        co_await coroutines::withTimeout(AccountLimitMs, m_account->awaitUserFetching());
        co_return;
    }
    // The account is awaited only after the loader has finished, so the two waiting times add up.
    auto firstLaunch = [loader = m_configsLoader, account = m_account]() -> Task<void> {
        co_await loader->awaitInitialSetup();
        co_await account->awaitUserFetching();
    };
    if (identity().hasWhiteLogic()) {
        co_await firstLaunch();
    } else {
        co_await untilOffline(firstLaunch);
    }
}

Task<std::vector<ScreenConfiguration>> CNInitialSetUp::setUp()
{
    const bool cohortStored = co_await m_configs->hasMainCohort();
    co_await coroutines::withTimeout(WaitLimitMs, waitForServices(cohortStored));

    // Asked after the wait, when a first launch has had its chance to load the configuration.
    if (co_await m_configs->white()) {
        m_initialised.setValue(true);
        co_return std::vector<ScreenConfiguration>{co_await m_navigator->wwArgs()};
    }
    ScreenConfiguration main = co_await m_navigator->mainArgs();
    (void)co_await m_permission->requestTrackingPermission();
    // Releases the callers of awaitInitialization: after the tracking question is answered, but
    // before the sign-in screen and the destination are added to the list.
    m_initialised.setValue(true);

    std::vector<ScreenConfiguration> screens{std::move(main)};
    if (identity().isTv() && co_await m_account->accessTierIsNone()) {
        if (auto signIn = m_navigator->signInArgs()) {
            screens.push_back(std::move(*signIn));
        }
    }
    // Looked at this late, a destination that was set while setUp was still waiting is taken too.
    if (m_destination) {
        screens.push_back(m_navigator->remoteArgs(*m_destination));
    }
    co_return screens;
}

} // namespace tanvex::common::presentation
