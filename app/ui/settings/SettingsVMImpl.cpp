/*
 * Keeps the settings screen in step with the stored settings and carries out its toggles. Data
 * runs in a circle: a toggle only writes to the store, and the constructor's collectors bring the
 * new value back into the state. The same scope runs collectors and toggles.
 */
#include "app/ui/settings/SettingsVMImpl.h"

#include "common/features/servers/selection/AppSettings.h"

namespace tanvex::app::ui::settings {

namespace {

using common::coroutines::Task;
using common::presentation::onEachVM;
using common::presentation::updateState;

using Screens = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;

// The back of the toolbar: the top screen leaves when the stack holds more than one.
common::presentation::Callback backOf(const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    // The toolbar state holds this callback, so a weak pointer keeps it from prolonging the
    // navigator's life; once the navigator is gone, a tap does nothing.
    return common::presentation::Callback([weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
        if (auto n = weak.lock()) {
            // A stack of [A, B] becomes [A], while [A] is returned unchanged, so the stack is
            // never emptied.
            n->navigate(
                [](const Screens& stack) { return stack.size() > 1 ? Screens(stack.begin(), stack.end() - 1) : stack; },
                {});
        }
    });
}

} // namespace

// The base is built first, while the navigator parameter is still intact, and the parameter is
// moved into its member afterwards. The child is made from m_navigator, so that member must stay
// declared before m_platform.
SettingsVMImpl::SettingsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                               const std::shared_ptr<const navigation::SettingsArgs>& args,
                               const std::shared_ptr<common::servers::AppSettings>& appSettings,
                               std::shared_ptr<navigation::TanvexNavigator> navigator,
                               std::shared_ptr<SettingsReconnectReminder> reminder)
    : SettingsVM(std::move(componentContext),
                 [state = SettingsState::initial(*args, backOf(navigator))] { return state; }),
      m_navigator(std::move(navigator)),
      m_reminder(std::move(reminder)),
      m_showWebsitesAfterSuccessfulConnection(
          std::make_shared<Toggle>(Toggle{appSettings->showWebsitesAfterSuccessfulConnection(), {}})),
      m_switchCountriesAllowed(std::make_shared<Toggle>(Toggle{appSettings->switchCountriesAllowed(), {}})),
      m_platform(getChild<PlatformSettingsVM>(QStringLiteral("child"), m_navigator))
{
    auto platformShown = onEachVM(m_platform->state().asFlow(), [this](const PlatformSettingsState&) -> Task<void> {
        co_await updateState(*this, [](SettingsState s) {
            s.hideOptions = false;
            return s;
        });
    });
    // Each update changes one field of the state it is given and returns the rest untouched, so
    // the three observers don't undo one another's work.
    auto websites = onEachVM(m_showWebsitesAfterSuccessfulConnection->property->flow(), [this](bool on) -> Task<void> {
        co_await updateState(*this, [on](SettingsState s) {
            s.showWebsitesAfterSuccessfulConnection = on;
            return s;
        });
    });
    auto countries = onEachVM(m_switchCountriesAllowed->property->flow(), [this](bool on) -> Task<void> {
        co_await updateState(*this, [on](SettingsState s) {
            s.switchCountriesAllowed = on;
            return s;
        });
    });
    // Nothing is observed until collect runs; each flow gets its own coroutine, so none waits for
    // another to end.
    viewModelScope().launch([platformShown]() -> Task<void> { co_await platformShown.collect([](auto) {}); });
    viewModelScope().launch([websites]() -> Task<void> { co_await websites.collect([](auto) {}); });
    viewModelScope().launch([countries]() -> Task<void> { co_await countries.collect([](auto) {}); });
}

void SettingsVMImpl::sendAction(SettingsAction action)
{
    const std::shared_ptr<Toggle>& setting = action == SettingsAction::ToggleSwitchCountriesAllowed
                                                 ? m_switchCountriesAllowed
                                                 : m_showWebsitesAfterSuccessfulConnection;
    viewModelScope().launch(toggle(setting, m_reminder));
}

Task<void> SettingsVMImpl::toggle(std::shared_ptr<Toggle> setting, std::shared_ptr<SettingsReconnectReminder> reminder)
{
    {
        // The lock spans both read and write. From a stored false, two quick taps store true, then
        // false; without it both could read false and store true.
        auto guard = co_await setting->order.lock();
        const bool stored = co_await setting->property->get();
        co_await setting->property->set(!stored);
    }
    // Outside the block, so the lock is already free and the next toggle needn't wait for the
    // reminder. A failed read or write leaves before this line.
    co_await reminder->maybeShowReconnectReminder();
}

} // namespace tanvex::app::ui::settings
