/*
 * Decides when pop-ups may enter the navigator's slot. Queued pop-ups go through push, which takes
 * turns under a mutex and waits for a suitable screen. Update offers arrive through
 * observeInAppUpdate: a forced prompt skips the queue and is put back when it vanishes, while a
 * regular one queues and is limited by the stored time of its last display.
 * observeNetworkConnection runs the no-internet check until the first recovery, then marks it
 * done. The observers' tasks work on Shared, in a scope that onDestroy and the destructor cancel.
 */
#include "app/ui/main/pop_ups/PopUpManager.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/utils/Platform.h"
#include "common/core/utils/TimeUtils.h"
#include "common/features/vpn/connection/VPNManager.h"

#include <QLoggingCategory>

#include <stdexcept>
#include <typeinfo>

namespace tanvex::app {

namespace {

Q_LOGGING_CATEGORY(lcPopUps, "tanvex.ui.popups")

namespace co = common::coroutines;
using navigation::InAppUpdateArgs;
using navigation::NoInternetArgs;
using navigation::PopUpVMArgs;
using navigation::ScreenVMArgs;
using Method = InAppUpdateArgs::Method;
using PopUpSlot = common::navigation::ChildSlotState<PopUpVMArgs>;
using ScreenStack = common::navigation::ChildStackState<ScreenVMArgs>;
using Update = std::optional<common::remote_config::InAppUpdateModel>;
using Recovery = NoInternetTracker::Recovery;

// Compares the dynamic type exactly, so a class derived from T does not match, as it would with a
// dynamic cast. A null config matches nothing.
template <class T>
bool isExactly(const std::shared_ptr<const PopUpVMArgs>& config)
{
    if (!config) {
        return false;
    }
    const PopUpVMArgs& shown = *config;
    return typeid(shown) == typeid(T);
}

bool showsUpdatePrompt(const PopUpSlot& slot)
{
    return slot.child && isExactly<InAppUpdateArgs>(slot.child->configuration);
}

// The top screen is one a queued pop-up may cover: not a splash screen, not the WW root.
bool topAllowsPopUps(const ScreenStack& stack)
{
    if (stack.items.empty()) {
        return false;
    }
    const ScreenVMArgs& top = *stack.items.back().configuration;
    return typeid(top) != typeid(navigation::CNSplashArgs) && typeid(top) != typeid(navigation::WWSplashArgs) &&
           typeid(top) != typeid(navigation::WWRootArgs);
}

std::shared_ptr<const InAppUpdateArgs> updateArgs(Method method)
{
    return std::make_shared<const InAppUpdateArgs>(method);
}

} // namespace

// The static coroutines take this block as a shared_ptr by value, so a suspended task keeps what
// it uses alive even if the manager is destroyed meanwhile; a captured this could dangle.
struct PopUpManager::Shared {
    std::shared_ptr<navigation::TanvexNavigator> navigator;
    std::shared_ptr<common::vpn::VPNManager> vpnManager;
    std::shared_ptr<const common::remote_config::ConfigStore> configStore;
    std::shared_ptr<common::remote_config::AppUpdateManager> updateManager;
    std::shared_ptr<common::network::ConnectivityManager> connectivityManager;
    std::shared_ptr<NoInternetTracker> tracker;
    std::shared_ptr<NoInternetLaunchCheck> launchCheck;
    common::settings::ReadWriteSettingsPropertyPtr<std::optional<qint64>> lastDisplayTime;
    co::Mutex lock;
    // The manager's scope, for work that callbacks start.
    co::CoroutineScope scope;

    // The pop-up slot and the screen stack as streams of their values (each new value at once,
    // equal ones once).
    [[nodiscard]] co::Flow<PopUpSlot> popUpFlow() const { return navigator->popUp().value().asFlow(); }
    [[nodiscard]] co::Flow<ScreenStack> stackFlow() const { return navigator->stack().value().asFlow(); }

    // pushSafe; `onShown` runs when the navigator puts the pop-up in the slot (not when it
    // refuses it for a pop-up of higher priority).
    static co::Task<void> push(std::shared_ptr<Shared> s, PopUpConfig config, std::function<void()> onShown = {});
    static co::Task<void> handleUpdate(std::shared_ptr<Shared> s, Update update);
    static co::Task<void> keepForcedPromptShown(std::shared_ptr<Shared> s);
    static co::Task<void> offerRegularPrompt(std::shared_ptr<Shared> s);
    static co::Task<void> observeNetwork(std::shared_ptr<Shared> s);
    static co::Task<void> keepNoInternetShown(std::shared_ptr<Shared> s);
};

co::Task<void> PopUpManager::Shared::push(std::shared_ptr<Shared> s, PopUpConfig config, std::function<void()> onShown)
{
    // The guard is held until the closing delay ends, so the next push neither starts its wait nor
    // shows anything until PushSpacingMs after this showPopUp.
    co::Mutex::Guard guard = co_await s->lock.lock();
    auto pairs = co::combine(s->popUpFlow(), s->stackFlow(), [](PopUpSlot slot, ScreenStack stack) {
        return !showsUpdatePrompt(slot) && topAllowsPopUps(stack);
    });
    // Checked again as the slot or the stack changes, until both allow it; a pop-up other than an
    // update prompt in the slot does not hold the push back.
    co_await co::first(std::move(pairs), [](bool free) { return free; });
    s->navigator->showPopUp(config, std::move(onShown));
    co_await co::delay(PushSpacingMs);
}

co::Task<void> PopUpManager::Shared::handleUpdate(std::shared_ptr<Shared> s, Update update)
{
    if (!update) {
        s->navigator->dismissPopUpWithType<InAppUpdateArgs>();
        co_return;
    }
    switch (update->type) {
    case Method::Force:
        // Shown here and not left to the loop below, because that loop accepts either kind of
        // update prompt: with a regular one in the slot it would not ask for the forced one. The
        // call takes neither the lock nor the wait of push.
        s->navigator->showPopUp(updateArgs(Method::Force));
        co_await keepForcedPromptShown(s);
        break;
    case Method::Regular: co_await offerRegularPrompt(s); break;
    }
}

co::Task<void> PopUpManager::Shared::keepForcedPromptShown(std::shared_ptr<Shared> s)
{
    co_await s->popUpFlow().collect([s](PopUpSlot slot) {
        if (!showsUpdatePrompt(slot)) {
            s->navigator->showPopUp(updateArgs(Method::Force));
        }
    });
}

co::Task<void> PopUpManager::Shared::offerRegularPrompt(std::shared_ptr<Shared> s)
{
    const std::optional<qint64> last = co_await s->lastDisplayTime->get();
    if (last) {
        // Saturating: a stored time near the end of the range stays in the future.
        const qint64 due = *last > std::numeric_limits<qint64>::max() - RegularPromptIntervalMs
                               ? std::numeric_limits<qint64>::max()
                               : *last + RegularPromptIntervalMs;
        // The interval must have fully passed: if it were 50 and the last display 100, the prompt
        // would be held back at 150 and offered at 151. With nothing stored it goes straight to
        // the queue.
        if (due >= common::utils::now()) {
            co_return;
        }
    }
    // The time is stored when the prompt is really shown: a wait cancelled by a newer offer, or a
    // prompt the navigator refuses for a pop-up of higher priority, does not count as shown.
    co_await push(s, updateArgs(Method::Regular), [property = s->lastDisplayTime, scope = s->scope]() {
        // Storing is a coroutine but this callback is not, so it is launched in the manager's
        // scope, where a newer update that cancels the push does not cancel the write.
        scope.launch(property->set(std::optional<qint64>(common::utils::now())));
    });
}

co::Task<void> PopUpManager::Shared::observeNetwork(std::shared_ptr<Shared> s)
{
    co_await co::delay(1000);
    // Empty verdicts are dropped, so an undecided connection counts neither as online nor as
    // offline.
    co::Flow<bool> verdicts =
        co::map(co::filter(s->connectivityManager->probedConnectionFlow().asFlow(),
                           [](const std::optional<bool>& verdict) { return verdict.has_value(); }),
                [](const std::optional<bool>& verdict) { return *verdict; });
    auto pairs = co::combine(std::move(verdicts), s->configStore->white()->flow(),
                             [](bool online, bool white) { return std::pair<bool, bool>{online, white}; });
    // Each new pair cancels the flow of the one before, which is how the pop-up loop stops once
    // the verdict or the flag changes. The first recovery ends the whole check.
    auto recoveries = co::flatMapLatest(std::move(pairs), [s](std::pair<bool, bool> pair) -> co::Flow<Recovery> {
        const auto [online, white] = pair;
        if (online) {
            return co::flowOf<Recovery>({Recovery::Network});
        }
        if (white) {
            return co::flowOf<Recovery>({});
        }
        if (s->connectivityManager->isVpnTransportActive() && !s->vpnManager->state().value().isActive()) {
            return co::flowOf<Recovery>({Recovery::ForeignVpn});
        }
        // This flow ignores its collector and emits nothing; it only runs the loop, so the wait
        // for a recovery cannot end from here and goes on until another pair arrives.
        return co::Flow<Recovery>([s](co::Collector<Recovery>) { return keepNoInternetShown(s); });
    });
    const Recovery recovery = co_await co::first(std::move(recoveries));
    // Also reached when the first verdict is online and no pop-up was shown; the tracker then has
    // no open episode and sends nothing.
    s->tracker->onResolved(recovery);
    s->navigator->dismissPopUpWithType<NoInternetArgs>();
    s->launchCheck->done = true;
}

co::Task<void> PopUpManager::Shared::keepNoInternetShown(std::shared_ptr<Shared> s)
{
    // The flow starts with the current slot, so an empty one is filled at once and a dismissed
    // pop-up is asked for again. Showing it changes the slot, which brings the next value here and
    // opens the tracker's episode; further sightings are ignored there.
    co_await s->popUpFlow().collect([s](PopUpSlot slot) {
        if (slot.child && *slot.child->configuration == *NoInternetArgs::instance()) {
            s->tracker->onDisplayed();
        } else {
            s->navigator->showPopUp(NoInternetArgs::instance());
        }
    });
}

PopUpManager::PopUpManager(std::shared_ptr<navigation::TanvexNavigator> navigator,
                           std::shared_ptr<const common::settings::SettingsStore> settingsStore,
                           std::shared_ptr<common::vpn::VPNManager> vpnManager,
                           std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                           std::shared_ptr<common::remote_config::AppUpdateManager> updateManager,
                           std::shared_ptr<common::network::ConnectivityManager> connectivityManager,
                           std::shared_ptr<NoInternetTracker> noInternetTracker,
                           std::shared_ptr<NoInternetLaunchCheck> noInternetLaunchCheck)
    : m_shared(std::make_shared<Shared>(Shared{std::move(navigator),
                                               std::move(vpnManager),
                                               std::move(configStore),
                                               std::move(updateManager),
                                               std::move(connectivityManager),
                                               std::move(noInternetTracker),
                                               std::move(noInternetLaunchCheck),
                                               settingsStore->property(InAppUpdateLastDisplayTime()),
                                               {},
                                               common::app::tanvexScope()})),
      m_scope(m_shared->scope)
{
}

PopUpManager::~PopUpManager()
{
    m_scope.cancel();
}

// The string is the name the time is stored under, so changing it makes the regular prompt forget
// its last display.
const common::settings::NullableSettingsKey<qint64>& PopUpManager::InAppUpdateLastDisplayTime()
{
    static const auto key = common::settings::nullableSettingsKey<qint64>(QStringLiteral("InAppUpdateLastDisplayTime"));
    return key;
}

co::Task<void> PopUpManager::pushSafe(PopUpConfig config)
{
    return Shared::push(m_shared, std::move(config));
}

void PopUpManager::observeInAppUpdate()
{
    auto s = m_shared;
    // A newer update cancels the handler still running for the one before. That is what ends the
    // forced prompt's endless loop, or a regular prompt's wait in the queue.
    m_scope.launch(co::collectLatest(s->updateManager->inAppUpdate().asFlow(),
                                     [s](Update update) { return Shared::handleUpdate(s, std::move(update)); }));
}

void PopUpManager::observeNetworkConnection()
{
    if (common::utils::isApple(common::utils::identity().platform()) || m_shared->launchCheck->done) {
        return;
    }
    qCDebug(lcPopUps) << "Checking the connection for the no-internet prompt";
    m_scope.launch(Shared::observeNetwork(m_shared));
}

co::Task<void> PopUpManager::keepNoInternetShown()
{
    return Shared::keepNoInternetShown(m_shared);
}

void PopUpManager::onDestroy()
{
    m_scope.cancel();
}

// The lock is held while m_make runs, so callers on several threads get the same single manager.
// When m_make is empty or returns null, m_value stays null and a later call tries again. The
// reference points at the member, so it is valid only as long as the Lazy.
const std::shared_ptr<PopUpManager>& PopUpManager::Lazy::value()
{
    std::lock_guard lock(m_lock);
    if (!m_value) {
        m_value = m_make ? m_make() : nullptr;
        if (!m_value) {
            throw std::logic_error("PopUpManager::Lazy: no manager was made");
        }
    }
    return m_value;
}

bool PopUpManager::Lazy::isInitialized() const
{
    std::lock_guard lock(m_lock);
    return m_value != nullptr;
}

} // namespace tanvex::app
