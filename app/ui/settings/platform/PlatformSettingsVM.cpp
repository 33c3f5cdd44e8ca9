/*
 * Keeps the run-at-login switch in step with a stored flag and the desktop's login items. State
 * flows one way: the collector started in the constructor copies the stored property into the view
 * model's state, while a toggle writes the property and not the state. Toggles run as coroutines
 * in the view model's scope and share one mutex, so that reading the flag, storing its opposite,
 * asking the desktop and setting it back form one step.
 */
#include "app/ui/settings/platform/PlatformSettingsVM.h"

#include "platform/loginitem/LoginItems.h"

#include <cstdio>

namespace tanvex::app::ui::settings {

using common::coroutines::Task;

const common::settings::SettingsKey<bool>& RunOnMain()
{
    static const auto key = common::settings::settingsKey<bool>(QStringLiteral("run_on_main_enabled"), false);
    return key;
}

QString toString(const PlatformSettingsAction&)
{
    return QStringLiteral("ToggleRunOnMain");
}

PlatformSettingsVMImpl::PlatformSettingsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                                               std::shared_ptr<const common::settings::SettingsStore> settingsStore,
                                               std::shared_ptr<platform::loginitem::LoginItems> loginItems)
    : PlatformSettingsVM(std::move(componentContext), [] { return PlatformSettingsState{}; }),
      m_runOnMainProperty(settingsStore->property(RunOnMain())),
      m_loginItems(std::move(loginItems))
{
    // The stored value arrives at once (the store answers on this thread), then every change.
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_runOnMainProperty->flow().collect(
            [this](bool enabled) { setStateValue(PlatformSettingsState{.runOnStartUpEnabled = enabled}); });
    });
}

void PlatformSettingsVMImpl::sendAction(PlatformSettingsAction action)
{
    std::visit([this](ToggleRunOnMain) { viewModelScope().launch([this]() { return toggle(this); }); }, action);
}

Task<void> PlatformSettingsVMImpl::toggle(PlatformSettingsVMImpl* self)
{
    // Held until the coroutine ends, the undo below included. Without it two quick taps could both
    // read false and both store true, instead of true and then false.
    auto turn = co_await self->m_toggles.lock();
    const bool enabled = !(co_await self->m_runOnMainProperty->get());
    co_await self->m_runOnMainProperty->set(enabled);
    // With no login items object the call is skipped and `done` is false, so the flag is set back
    // as after a refusal.
    const bool done =
        self->m_loginItems && self->m_loginItems->setEnabled(QString::fromLatin1(kLauncherBundleIdentifier), enabled);
    std::printf("SMLoginItemSetEnabled: %s Hello!\n", done ? "true" : "false");
    // Standard output is usually buffered in blocks when it goes to a pipe or a file; the flush
    // lets the line out at once.
    std::fflush(stdout);
    if (!done) {
        // Nothing was registered (or removed): the switch shows what the desktop has.
        co_await self->m_runOnMainProperty->set(!enabled);
    }
}

PlatformSettingsVMTest::PlatformSettingsVMTest()
    : PlatformSettingsVM(common::component::contextStub(), [] { return PlatformSettingsState{}; })
{
}

const std::shared_ptr<PlatformSettingsVMTest>& PlatformSettingsVMTest::instance()
{
    static const std::shared_ptr<PlatformSettingsVMTest> vm =
        common::presentation::makeViewModel<PlatformSettingsVMTest>();
    return vm;
}

} // namespace tanvex::app::ui::settings
