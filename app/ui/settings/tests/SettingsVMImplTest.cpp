/*
 * Drives SettingsVMImpl against fake navigation and VPN, a settings file and a virtual clock. Bed
 * builds the screen for a test: it starts a registry that makes the platform rows, resumes the
 * lifecycle and then creates the view model. The tests send actions or change the fake VPN state,
 * call later() so that the launched work runs, and then compare the screen's state, the stored
 * settings and the pop-up on show.
 */
#include "app/ui/settings/SettingsVMImpl.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "common/core/app/App.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/di/Registry.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/presentation/component/ComponentContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::app::ui::settings {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using common::vpn::VPNState;

// The platform's rows as the registry makes them here: what they were made with.
class RecordingPlatformSettings final : public PlatformSettingsVM {
public:
    // The base class gets the context and a default state; the navigator is kept here so that a
    // test can compare the pointer it was made with.
    RecordingPlatformSettings(std::shared_ptr<common::component::ComponentContext> context,
                              std::shared_ptr<navigation::TanvexNavigator> navigator)
        : PlatformSettingsVM(std::move(context), [] { return PlatformSettingsState{}; }),
          navigator(std::move(navigator))
    {
    }
    void sendAction(PlatformSettingsAction) override {}
    std::shared_ptr<navigation::TanvexNavigator> navigator;
};

// A settings screen on top of the main screen, over a real settings file.
struct Bed {
    // The first two flags are the values the screen is opened with, not the stored ones. An empty
    // settingsPath means a new file in this bed's own directory, so the stored values start at
    // their defaults.
    explicit Bed(bool argsCountries = true, bool argsWebsites = false, const QString& settingsPath = {})
        : store(std::make_shared<common::settings::SettingsStoreImpl>(
              std::make_shared<common::settings::ObservableSettings>(
                  settingsPath.isEmpty() ? dir.filePath(QStringLiteral("settings.ini")) : settingsPath))),
          appSettings(std::make_shared<common::servers::AppSettings>(store)),
          args(std::make_shared<const navigation::SettingsArgs>(argsCountries, argsWebsites))
    {
        // The context and the navigator are looked up by type among the parameters given when the
        // rows are requested, so they come from the caller and not from this module.
        auto module = common::di::Module::create([](common::di::Module& m) {
            m.factory<PlatformSettingsVM>([](common::di::Registry&, const common::di::Parameters& p) {
                return std::static_pointer_cast<PlatformSettingsVM>(
                    common::presentation::makeViewModel<RecordingPlatformSettings>(
                        p.find<common::component::ComponentContext>(), p.find<navigation::TanvexNavigator>()));
            });
        });
        // The registry has to be in place before the view model is made, since the platform rows
        // come from it.
        common::app::setKoinApp(common::di::Registry::start({module}));
        lifecycle->onResume();
        // The reminder shares the bed's VPN fake, navigator and store, so a test can set the
        // connection and see the resulting pop-up in `routes`.
        auto reminder = std::make_shared<SettingsReconnectReminder>(vpn, routes.navigator, store);
        vm = common::presentation::makeViewModel<SettingsVMImpl>(
            std::make_shared<common::component::DefaultComponentContext>(lifecycle), args, appSettings,
            routes.navigator, reminder);
        // Runs what the constructor launched without moving the time, so a test starts at 0 ms
        // with the opening values still showing.
        co::settle(*clock);
    }
    // Destroying the lifecycle and settling happen in the body, before any member goes, so work
    // that is being wound up can still reach the store, the navigator and the clock.
    ~Bed()
    {
        lifecycle->onDestroy();
        co::settle(*clock);
    }
    // later(0) runs the work that is due now and leaves the time where it is.
    void later(qint64 ms)
    {
        clock->advanceBy(ms);
        co::settle(*clock);
    }
    // Reads the setting through its property and not through the screen's state, so a test can
    // tell a write from a mere change of the switch.
    [[nodiscard]] bool stored(const common::settings::ReadWriteSettingsPropertyPtr<bool>& p)
    {
        return co::runTest(*clock, p->get());
    }
    [[nodiscard]] SettingsState state() const { return vm->stateValue(); }

    // Members are built in this order and destroyed in reverse: the clock outlives everything that
    // runs on it, and `dir` must exist before the store's initializer asks it for a path.
    co::ScopedVirtualClock clock;
    QTemporaryDir dir;
    std::shared_ptr<common::settings::SettingsStore> store;
    std::shared_ptr<common::servers::AppSettings> appSettings;
    std::shared_ptr<const navigation::SettingsArgs> args;
    std::shared_ptr<nt::FakeVPNManager> vpn = std::make_shared<nt::FakeVPNManager>();
    // The main screen with the settings screen on top. These args only fill the stack; the view
    // model gets the bed's own `args`.
    nt::RouteHarness routes{{std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(false)),
                             std::make_shared<const navigation::SettingsArgs>(true, false)}};
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>();
    std::shared_ptr<SettingsVMImpl> vm;
};

TEST(SettingsVMImplTest, ShowsTheValuesItWasOpenedWithThenTheStoredOnesFromHalfASecondOn)
{
    // Stored: countries true (the default), websites false (the default); opened with the opposite.
    Bed bed(false, true);
    // The toolbar's text is put in from the same state, so this checks the three flags and the
    // format, not the toolbar's content.
    EXPECT_EQ(bed.state().toString(),
              QStringLiteral("SettingsState(toolbar=%1, hideOptions=false, switchCountriesAllowed=false, "
                             "showWebsitesAfterSuccessfulConnection=true)")
                  .arg(common::presentation::toString(bed.state().toolbar)));
    // 499 ms still shows the opening values; 1 ms more makes 500 and the stored ones take over.
    bed.later(499);
    EXPECT_FALSE(bed.state().switchCountriesAllowed);
    bed.later(1);
    EXPECT_TRUE(bed.state().switchCountriesAllowed);
    EXPECT_FALSE(bed.state().showWebsitesAfterSuccessfulConnection);
    EXPECT_FALSE(bed.state().hideOptions);
}

TEST(SettingsVMImplTest, ThePlatformRowsAreAChildMadeByTheRegistryWithTheNavigator)
{
    Bed bed;
    // The cast gives null unless the rows were made by the factory registered in Bed.
    auto platform = std::dynamic_pointer_cast<RecordingPlatformSettings>(bed.vm->platformSettingsVM());
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->navigator, bed.routes.navigator);
}

TEST(SettingsVMImplTest, AToggleFlipsTheStoredValueAndTheSwitchFollowsIt)
{
    Bed bed;
    // Gets past the first half second, so that from here on the switches follow the store; the
    // later(0) calls below then suffice to see each change.
    bed.later(500);
    bed.vm->sendAction(SettingsAction::ToggleShowWebsitesAfterSuccessfulConnection);
    bed.later(0);
    EXPECT_TRUE(bed.stored(bed.appSettings->showWebsitesAfterSuccessfulConnection()));
    EXPECT_TRUE(bed.state().showWebsitesAfterSuccessfulConnection);
    bed.vm->sendAction(SettingsAction::ToggleSwitchCountriesAllowed);
    bed.later(0);
    EXPECT_FALSE(bed.stored(bed.appSettings->switchCountriesAllowed()));
    EXPECT_FALSE(bed.state().switchCountriesAllowed);
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-")) << "not connected: no reminder";
}

// Countries start at true, so two flips give true, false, true. Had both toggles read the same old
// value, the result would be false.
TEST(SettingsVMImplTest, TwoQuickTogglesOfOneSettingFlipItTwice)
{
    Bed bed;
    bed.later(500);
    bed.vm->send(int(SettingsAction::ToggleSwitchCountriesAllowed));
    bed.vm->send(int(SettingsAction::ToggleSwitchCountriesAllowed));
    // An unknown number must change neither setting, which is why the websites value is checked as
    // well.
    bed.vm->send(42); // no action of the screen
    bed.later(0);
    EXPECT_TRUE(bed.stored(bed.appSettings->switchCountriesAllowed()));
    EXPECT_TRUE(bed.state().switchCountriesAllowed);
    EXPECT_FALSE(bed.stored(bed.appSettings->showWebsitesAfterSuccessfulConnection()));
}

TEST(SettingsVMImplTest, AToggleWhileConnectedAsksTheReminderWhichShowsItOnce)
{
    Bed bed;
    bed.vpn->vpnState.setValue(VPNState::Connected);
    bed.vm->sendAction(SettingsAction::ToggleSwitchCountriesAllowed);
    bed.later(0);
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("ReconnectReminderArgs"));
    // The first reminder is dismissed so that a second one would be visible as a new pop-up.
    bed.routes.navigator->dismissPopUp();
    bed.vm->sendAction(SettingsAction::ToggleShowWebsitesAfterSuccessfulConnection);
    bed.later(1000);
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-")) << "within the day of the first reminder";
    // The reminder being held back does not hold back the write.
    EXPECT_TRUE(bed.stored(bed.appSettings->showWebsitesAfterSuccessfulConnection()));
}

TEST(SettingsVMImplTest, BackLeavesTheScreenOnlyWhenAnotherIsBelow)
{
    Bed bed;
    ASSERT_EQ(bed.routes.screens().size(), 2);
    // Uses the action held in the toolbar state, as a press of the back button would: two screens
    // become one, and the second press leaves that one.
    bed.state().toolbar.leadingAction->action();
    bed.later(0);
    EXPECT_EQ(bed.routes.screens().size(), 1);
    bed.state().toolbar.leadingAction->action();
    bed.later(0);
    EXPECT_EQ(bed.routes.screens().size(), 1) << "the last screen stays";
}

TEST(SettingsVMImplTest, AFailingToggleEndsAloneAndTheSwitchKeepsTheStoredValue)
{
    // A settings file under a regular file can never be written.
    QTemporaryDir blocked;
    QFile blocker(blocked.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Bed bed(true, false, blocked.filePath(QStringLiteral("blocker/settings.ini")));
    // Connected, so that a missing reminder can be put down to the failed write and not to the VPN
    // being off.
    bed.vpn->vpnState.setValue(VPNState::Connected);
    bed.later(500);
    bed.vm->sendAction(SettingsAction::ToggleSwitchCountriesAllowed);
    // A second toggle after the first one failed: neither may end the scope they share.
    bed.vm->sendAction(SettingsAction::ToggleSwitchCountriesAllowed);
    bed.later(1000);
    EXPECT_TRUE(bed.state().switchCountriesAllowed);
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-")) << "no reminder after a failed write";
    EXPECT_TRUE(bed.vm->viewModelScope().isActive()) << "the screen goes on";
}

} // namespace
} // namespace tanvex::app::ui::settings
