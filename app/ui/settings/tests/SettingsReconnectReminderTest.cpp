/*
 * Checks when the reconnect reminder appears: while the VPN is connected, and strictly later than
 * one interval after the last reminder. A Bed joins a real settings file, a fake VPN manager and a
 * navigator under one virtual clock. Its remind() runs the reminder to the end, after which a test
 * looks at two results, the pop-up shown and the time stored. The table of cases places the stored
 * time around kNow, while the interval test moves the clock instead.
 */
#include "app/ui/settings/SettingsReconnectReminder.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "common/core/cache/settings/CNKeys.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/result/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace tanvex::app::ui::settings {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using common::settings::CNKeys;
using common::vpn::VPNState;

constexpr qint64 kNow = 1'700'000'000'000; // the virtual clock's wall time at its start
// In milliseconds, 86,400 s × 1000, whereas the interval setting is in seconds.
constexpr qint64 kDay = 86'400'000;

// A reminder over a real settings file, a fake VPN and a navigator over real stacks.
struct Bed {
    // An empty path means a new file in the bed's own temporary folder; `dir` is declared before
    // `settings`, so it exists by then.
    explicit Bed(const QString& settingsPath = {})
        : settings(std::make_shared<common::settings::SettingsStoreImpl>(
              std::make_shared<common::settings::ObservableSettings>(
                  settingsPath.isEmpty() ? dir.filePath(QStringLiteral("settings.ini")) : settingsPath)))
    {
        // Reminders may appear in this state, so the bed starts in it and the cases without a
        // connection replace it.
        vpn->vpnState.setValue(VPNState::Connected);
    }
    void store(qint64 shownAt) { co::runTest(*clock, settings->set(ReconnectHintShownAt(), shownAt)); }
    void storeInterval(qint32 seconds)
    {
        co::runTest(*clock, settings->set(CNKeys::ReconnectHintIntervalSeconds(), seconds));
    }
    [[nodiscard]] qint64 stored() { return co::runTest(*clock, settings->get(ReconnectHintShownAt())); }
    // A failure inside the reminder comes out of here as an exception, which the test of the
    // failed write relies on.
    void remind() { co::runTest(*clock, reminder.maybeShowReconnectReminder()); }

    co::ScopedVirtualClock clock;
    QTemporaryDir dir;
    std::shared_ptr<common::settings::SettingsStore> settings;
    std::shared_ptr<nt::FakeVPNManager> vpn = std::make_shared<nt::FakeVPNManager>();
    nt::RouteHarness routes{{std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(false))}};
    // Stays the last member, because it is built from `vpn`, `routes` and `settings`.
    SettingsReconnectReminder reminder{vpn, routes.navigator, settings};
};

TEST(ReconnectHintShownAtTest, IsALongNamedAfterTheReminderThatStartsAtZero)
{
    EXPECT_EQ(ReconnectHintShownAt().key(), QStringLiteral("reconnect_hint_shown_at"));
    // A default of 0 makes a fresh installation due at once: 0 plus 86,400,000 ms is far below
    // kNow.
    EXPECT_EQ(ReconnectHintShownAt().defaultValue(), std::optional<qint64>(0));
    EXPECT_EQ(CNKeys::ReconnectHintIntervalSeconds().defaultValue(), std::optional<qint32>(86400));
}

struct DueCase {
    const char* name;
    std::optional<qint64> shownAt; // none: never stored
    std::optional<qint32> intervalSeconds; // none: the default day
    bool shown;
};

class ReminderDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(ReminderDueTest, WhileConnectedRemindsOnlyOnceTheIntervalHasPassedStrictly)
{
    const DueCase& c = GetParam();
    Bed bed;
    if (c.shownAt) {
        bed.store(*c.shownAt);
    }
    if (c.intervalSeconds) {
        bed.storeInterval(*c.intervalSeconds);
    }
    bed.remind();
    EXPECT_EQ(bed.routes.shownPopUp(), c.shown ? QStringLiteral("ReconnectReminderArgs") : QStringLiteral("-"));
    // A reminder moves the stored time to kNow. Without one it stays as it was, and reads as the
    // default 0 when nothing was stored.
    EXPECT_EQ(bed.stored(), c.shown ? kNow : c.shownAt.value_or(0)) << "the time is stored only with a reminder";
}

// A reminder is due when the stored time plus interval × 1000 is less than now. Exactly a day ago
// the sum equals kNow and nothing shows; one millisecond earlier it is kNow - 1 and the reminder
// comes. An hour is 3,600,000 ms, so 3,600,001 ms ago is just past it. In the last case the sum
// would exceed 64 bits and has to count as not due; wrapped to a negative number, it would look
// long past.
INSTANTIATE_TEST_SUITE_P(Cases, ReminderDueTest,
                         ::testing::Values(DueCase{"FreshInstallation", std::nullopt, std::nullopt, true},
                                           DueCase{"StoredZero", 0, std::nullopt, true},
                                           DueCase{"WithinTheDay", kNow - kDay + 1, std::nullopt, false},
                                           DueCase{"ExactlyADayAgo", kNow - kDay, std::nullopt, false},
                                           DueCase{"ADayAndAMillisecondAgo", kNow - kDay - 1, std::nullopt, true},
                                           DueCase{"ClockSetBack", kNow + 5000, std::nullopt, false},
                                           DueCase{"ClockSetBackFarBeyondTheInterval", kNow + 10 * kDay, std::nullopt,
                                                   false},
                                           DueCase{"IntervalOfAnHourPassed", kNow - 3'600'001, 3600, true},
                                           DueCase{"IntervalZeroSameMillisecond", kNow, 0, false},
                                           DueCase{"IntervalZeroOneMillisecondLater", kNow - 1, 0, true},
                                           DueCase{"SumPastTheLargestTimeNeverFallsDue",
                                                   std::numeric_limits<qint64>::max() - 10, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IdleCase {
    const char* name;
    VPNState state;
};

class ReminderNotConnectedTest : public ::testing::TestWithParam<IdleCase> {};

TEST_P(ReminderNotConnectedTest, StoresNothingAndShowsNothing)
{
    // Nothing is stored, so a connected VPN would bring the reminder at once; its absence is due
    // to the state.
    Bed bed;
    bed.vpn->vpnState.setValue(GetParam().state);
    bed.remind();
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-"));
    EXPECT_EQ(bed.stored(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, ReminderNotConnectedTest,
                         ::testing::Values(IdleCase{"Idle", VPNState::Idle},
                                           IdleCase{"Connecting", VPNState::Connecting},
                                           IdleCase{"Error", VPNState::Error()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsReconnectReminderTest, TheIntervalCountsFromTheLastReminderNotFromTheLastToggle)
{
    Bed bed;
    bed.remind();
    ASSERT_EQ(bed.stored(), kNow);
    // Takes the first pop-up away, so that a new reminder can be told from the old one.
    bed.routes.navigator->dismissPopUp();
    co::settle(*bed.clock);

    // The attempts come 43,200,000, 86,400,000 and 86,400,001 ms after the first reminder. The two
    // that show nothing must not move the stored time, or the third would not be due.
    bed.clock->advanceBy(kDay / 2);
    bed.remind();
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-"));
    bed.clock->advanceBy(kDay / 2);
    bed.remind();
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-")) << "exactly a day after the reminder";
    bed.clock->advanceBy(1);
    bed.remind();
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("ReconnectReminderArgs"));
    EXPECT_EQ(bed.stored(), kNow + kDay + 1);
}

TEST(SettingsReconnectReminderTest, APopUpOfHigherPriorityKeepsItsPlaceButTheTimeIsStored)
{
    Bed bed;
    bed.routes.navigator->showPopUp(
        std::make_shared<const navigation::InAppUpdateArgs>(navigation::InAppUpdateArgs::Method::Force));
    co::settle(*bed.clock);
    // Remembered to show that the reminder does not replace the forced update. The time is stored
    // all the same, so the next interval counts from this attempt.
    const QString update = bed.routes.shownPopUp();
    bed.remind();
    EXPECT_EQ(bed.routes.shownPopUp(), update);
    EXPECT_EQ(bed.stored(), kNow);
}

TEST(SettingsReconnectReminderTest, AFailedWriteEndsWithTheFailureAndAsksForNoPopUp)
{
    // A settings file under a regular file can never be written.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Bed bed(dir.filePath(QStringLiteral("blocker/settings.ini")));
    // The time has to be stored before the pop-up is asked for: when the write fails, the call
    // ends there.
    EXPECT_THROW(bed.remind(), common::ErrorException);
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-"));
}

} // namespace
} // namespace tanvex::app::ui::settings
