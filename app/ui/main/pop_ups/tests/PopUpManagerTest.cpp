/*
 * Runs a real PopUpManager against a real settings file, a navigator harness and fakes for the
 * VPN, the configuration, the update offer and the network, all on a virtual clock. Bed wires
 * these together and records each change of the pop-up slot with its time, so tests can compare
 * order and spacing as well as what is shown at the end. A typical test sets an offer or a network
 * state, moves the clock with at() or settle(), and then reads shown(), history, storedTime() or
 * events(). The last test needs no Bed, because it only checks the lazy holder.
 */
#include "app/ui/main/pop_ups/PopUpManager.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "tests/support/CaseText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

namespace co = common::coroutines;
using common::remote_config::InAppUpdateModel;
using common::utils::Platform;
using Method = InAppUpdateModel::InAppUpdateMethod;
using navigation::testing::RouteHarness;

constexpr qint64 Day = PopUpManager::RegularPromptIntervalMs;

// A manager over a navigator with the splash screen on top, a settings file of its own, a
// connectivity manager over a fake path and probe, and a record of every change of the pop-up
// slot with its virtual time.
struct Bed {
    explicit Bed(Platform platform = Platform::MacOS, bool online = true)
        : identity(testing::useIdentity(platform)),
          connectivity(std::make_shared<common::network::testing::FakeConnectivity>(online)),
          probe(std::make_shared<common::network::testing::FakeProbe>(std::deque<bool>{online}))
    {
        // The connectivity manager, the tracker and then the manager are built in the body because
        // each takes objects made before it, and the fake path and probe exist only once the
        // initializer list has run.
        connectivityManager = std::make_shared<common::network::ConnectivityManager>(connectivity, foreground.asFlow(),
                                                                                     probe, connectivityScope);
        tracker =
            std::make_shared<NoInternetTracker>(std::make_shared<const common::tracking::UserActionAnalytics>(analytics,
                                                                                                              identity),
                                                connectivityManager, vpn);
        manager = std::make_unique<PopUpManager>(routes.navigator, settings, vpn, config, updates, connectivityManager,
                                                 tracker, launchCheck);
        // The collector gets the slot's current value first, so history opens with "0 -" before
        // anything is shown. Later entries look like "10500 SupportNewMessageArgs": monotonic
        // milliseconds, then the configuration or "-" for an empty slot.
        recorder->launch(routes.popUpSlot->value().asFlow().collect([this](const auto& slot) {
            history.append(QStringLiteral("%1 %2")
                               .arg(clock->monotonicMs())
                               .arg(slot.child ? slot.child->configuration->toString() : QStringLiteral("-")));
        }));
    }
    // The manager goes first, while the navigator and flows it observes still exist. The recorder
    // must be cancelled by hand: history is declared after it and so is destroyed before it, and a
    // late slot change would append to a dead list.
    ~Bed()
    {
        manager.reset();
        recorder->cancel();
        connectivityScope.cancel();
    }

    void settle() { co::settle(*clock); }
    // Takes an absolute virtual time, not a step: at(10'000) after at(999) advances by 9'001 ms.
    // The time must not lie before the current one.
    void at(qint64 t)
    {
        clock->advanceBy(t - clock->monotonicMs());
        settle();
    }
    // Replaces the whole stack, so the splash screen is no longer on top and waiting queued
    // pop-ups may come up.
    void leaveSplash()
    {
        routes.navigator->replaceStackWith(
            std::make_shared<const navigation::FaqArgs>(QStringLiteral("help@site.test")));
    }
    [[nodiscard]] QString shown() const { return routes.shownPopUp(); }

    template <class T>
    T await(co::Task<T> task)
    {
        return co::runTest(*clock, std::move(task));
    }
    // Reads through a property over the same store the manager was given, so it sees what the
    // manager wrote; nullopt means that no prompt was ever recorded.
    [[nodiscard]] std::optional<qint64> storedTime() { return await(lastDisplayTime->get()); }
    void storeTime(std::optional<qint64> time) { await(lastDisplayTime->set(time)); }

    // "action log" of every event sent.
    [[nodiscard]] QStringList events() const
    {
        QStringList out;
        for (qsizetype i = 0; i < analytics->calls.size(); ++i) {
            out.append(analytics->value(i, QStringLiteral("action")) + u' ' +
                       analytics->value(i, QStringLiteral("log")));
        }
        return out;
    }

    // Members are initialized in declaration order, so with this one first the process identity is
    // in place before the settings, navigator and managers below are built.
    std::shared_ptr<const testing::PlatformIdentity> identity;
    // Declared ahead of the objects that use time, so it is installed before them and outlives
    // them.
    co::ScopedVirtualClock clock;
    // Declared before the settings store so that the directory is removed only after the store is
    // gone.
    QTemporaryDir dir;
    std::shared_ptr<common::settings::SettingsStore> settings = std::make_shared<common::settings::SettingsStoreImpl>(
        std::make_shared<common::settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
    common::settings::ReadWriteSettingsPropertyPtr<std::optional<qint64>> lastDisplayTime =
        settings->property(PopUpManager::InAppUpdateLastDisplayTime());
    // The stack starts with the splash screen, so a test of queued pop-ups has to call
    // leaveSplash() before one can appear.
    RouteHarness routes{{navigation::CNSplashArgs::instance()}};
    std::shared_ptr<navigation::testing::FakeVPNManager> vpn = std::make_shared<navigation::testing::FakeVPNManager>();
    std::shared_ptr<navigation::testing::FakeConfigStore> config =
        std::make_shared<navigation::testing::FakeConfigStore>();
    std::shared_ptr<testing::FakeAppUpdateManager> updates = std::make_shared<testing::FakeAppUpdateManager>();
    co::CoroutineScope connectivityScope = co::CoroutineScope::create(true);
    co::MutableStateFlow<bool> foreground{true};
    std::shared_ptr<common::network::testing::FakeConnectivity> connectivity;
    std::shared_ptr<common::network::testing::FakeProbe> probe;
    std::shared_ptr<common::network::ConnectivityManager> connectivityManager;
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<NoInternetTracker> tracker;
    // Held by the Bed and not by the manager, so a second manager can be given the same record of
    // the finished check.
    std::shared_ptr<NoInternetLaunchCheck> launchCheck = std::make_shared<NoInternetLaunchCheck>();
    std::unique_ptr<PopUpManager> manager;
    co::OwnedScope recorder;
    QStringList history;
};

const QString Regular = QStringLiteral("InAppUpdateArgs(updateMethod=Regular)");
const QString Force = QStringLiteral("InAppUpdateArgs(updateMethod=Force)");

// The age of the stored time is judged when the offer arrives, not when the splash screen goes. In
// the second case the age is exactly 24 hours on arrival, which is not yet enough; the prompt
// stays away although five more seconds pass before the splash is left. One millisecond more on
// arrival lets it through. A stored time one minute ahead gives a negative age, which also counts
// as too recent.
TEST(PopUpManagerTest, ARegularOfferIsShownAfterTheSplashAtMostOnceADay)
{
    const struct {
        const char* name;
        std::optional<qint64> storedAgo; // how long before now the prompt was last shown
        bool shown;
    } cases[] = {
        {"never shown before", std::nullopt, true},
        {"shown exactly a day ago", Day, false},
        {"shown a day and a millisecond ago", Day + 1, true},
        {"shown in the future (clock set back)", -60'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Bed for each case brings an empty settings file, so no stored time carries over
        // from the case before.
        Bed bed;
        const qint64 start = bed.clock->wallMs();
        if (c.storedAgo) {
            bed.storeTime(start - *c.storedAgo);
        }
        bed.manager->observeInAppUpdate();
        bed.updates->offerUpdate(Method::Regular);
        bed.at(5000);
        EXPECT_EQ(bed.shown(), QStringLiteral("-")) << "never over the splash screen";

        bed.leaveSplash();
        // The clock stands still here: the prompt comes up at 5000 ms, as soon as the splash is
        // gone, and this moment is the time that gets stored.
        bed.settle();
        EXPECT_EQ(bed.shown(), c.shown ? Regular : QStringLiteral("-"));
        // The time of the prompt is stored when it shows; a prompt not shown leaves the old time.
        EXPECT_EQ(bed.storedTime(), c.shown
                                        ? std::optional<qint64>(start + 5000)
                                        : (c.storedAgo ? std::optional<qint64>(start - *c.storedAgo) : std::nullopt));
    }
}

// Both callers wait while the update prompt is up. Once it is dismissed at 10'000, the first
// pop-up shows at once and its pushSafe holds the lock until 10'500. The second then takes its
// turn, shows at 10'500 and returns at 11'000. Launch order decides which comes first.
TEST(PopUpManagerTest, QueuedPopUpsComeInTurnHalfASecondApartAndNeverOverAnUpdatePrompt)
{
    Bed bed;
    bed.leaveSplash();
    // Goes straight to the navigator, past the queue, so the lock is free and only the prompt on
    // screen holds the callers back.
    bed.routes.navigator->showPopUp(std::make_shared<const navigation::InAppUpdateArgs>(Method::Regular));
    bed.settle();
    // Drops the entries made by the setup, so that an empty history later proves that nothing
    // changed during the wait.
    bed.history.clear();

    // Declared after bed, so on leaving the test the callers end before the manager they call.
    co::OwnedScope callers;
    QStringList returned;
    for (const auto& config : std::vector<PopUpManager::PopUpConfig>{navigation::ReconnectReminderArgs::instance(),
                                                                     navigation::SupportNewMessageArgs::instance()}) {
        callers->launch([&bed, &returned, config]() -> co::Task<void> {
            co_await bed.manager->pushSafe(config);
            returned.append(QStringLiteral("%1 %2").arg(bed.clock->monotonicMs()).arg(config->toString()));
        });
    }
    bed.at(10'000);
    EXPECT_TRUE(bed.history.isEmpty()) << bed.history.join(u'|').toStdString();

    bed.routes.navigator->dismissPopUp();
    bed.at(20'000);
    EXPECT_EQ(bed.history, QStringList({QStringLiteral("10000 -"), QStringLiteral("10000 ReconnectReminderArgs"),
                                        QStringLiteral("10500 SupportNewMessageArgs")}));
    EXPECT_EQ(returned, QStringList({QStringLiteral("10500 ReconnectReminderArgs"),
                                     QStringLiteral("11000 SupportNewMessageArgs")}));
}

TEST(PopUpManagerTest, AForcedOfferShowsAtOnceComesBackWheneverRemovedAndGoesWithTheOffer)
{
    Bed bed;
    bed.routes.navigator->showPopUp(navigation::ReconnectReminderArgs::instance());
    bed.manager->observeInAppUpdate();
    bed.updates->offerUpdate(Method::Force);
    bed.settle();
    EXPECT_EQ(bed.shown(), Force) << "over the splash screen and over another pop-up";

    bed.at(1000);
    bed.routes.navigator->dismissPopUp();
    bed.settle();
    EXPECT_EQ(bed.shown(), Force);
    // The slot is seen empty and then filled again within the same millisecond: the prompt is
    // restored in answer to the removal, without a delay.
    EXPECT_EQ(bed.history.mid(bed.history.size() - 2),
              QStringList({QStringLiteral("1000 -"), QStringLiteral("1000 ") + Force}));

    // Withdrawing the offer takes the prompt down as well, with no dismissal by the test.
    bed.updates->offer.setValue(std::nullopt);
    bed.settle();
    EXPECT_EQ(bed.shown(), QStringLiteral("-"));
    // Showing and dismissing another pop-up makes the slot change twice more. If the forced prompt
    // were still being kept up, either change would bring it back.
    bed.routes.navigator->showPopUp(navigation::ReconnectReminderArgs::instance());
    bed.routes.navigator->dismissPopUp();
    bed.at(5000);
    EXPECT_EQ(bed.shown(), QStringLiteral("-")) << "no longer brought back";
}

// The new offer stops the forced prompt from being brought back but does not take it down. The
// regular prompt is queued and waits, since an update prompt is on screen. The dismissal therefore
// has two effects: the forced prompt stays away, and the regular one gets its turn at once.
TEST(PopUpManagerTest, ARegularOfferAfterAForcedOneWaitsBehindTheForcedPrompt)
{
    Bed bed;
    bed.leaveSplash();
    bed.manager->observeInAppUpdate();
    bed.updates->offerUpdate(Method::Force);
    bed.settle();
    bed.updates->offerUpdate(Method::Regular);
    bed.at(3000);
    EXPECT_EQ(bed.shown(), Force) << "nothing removes the forced prompt";
    // Queuing alone stores nothing; the daily interval starts only when the prompt is really
    // shown.
    EXPECT_EQ(bed.storedTime(), std::nullopt);

    bed.routes.navigator->dismissPopUp();
    bed.settle();
    EXPECT_EQ(bed.shown(), Regular);
    EXPECT_EQ(bed.storedTime(), std::optional<qint64>(bed.clock->wallMs()));
}

TEST(PopUpManagerTest, ARegularPromptThatIsNeverShownIsNotCountedAsShown)
{
    // Refused: a pop-up of higher priority is on screen when the prompt's turn comes.
    {
        Bed bed;
        bed.leaveSplash();
        // This prompt does not hold up the queue, as it is neither a splash screen nor an update
        // prompt. The regular prompt gets its turn, and it is the navigator's priority rule that
        // refuses it.
        bed.routes.navigator->showPopUp(navigation::NoInternetArgs::instance());
        bed.manager->observeInAppUpdate();
        bed.updates->offerUpdate(Method::Regular);
        bed.at(2000);
        EXPECT_EQ(bed.shown(), QStringLiteral("NoInternetArgs"));
        EXPECT_EQ(bed.storedTime(), std::nullopt);
    }
    // Cancelled: a new offer arrives while the prompt waits for the splash; the lock is free again.
    {
        Bed bed;
        bed.manager->observeInAppUpdate();
        bed.updates->offerUpdate(Method::Regular);
        bed.at(2000);
        // The empty offer replaces the regular one and cancels its wait inside pushSafe, so
        // leaving the splash later has nothing to release.
        bed.updates->offer.setValue(std::nullopt);
        bed.at(3000);
        bed.leaveSplash();
        bed.settle();
        EXPECT_EQ(bed.shown(), QStringLiteral("-"));
        EXPECT_EQ(bed.storedTime(), std::nullopt);

        // Had the cancelled wait kept the lock, this push would hang behind it. It shows without
        // the clock moving, so the lock was released.
        co::OwnedScope caller;
        caller->launch(bed.manager->pushSafe(navigation::ReconnectReminderArgs::instance()));
        bed.settle();
        EXPECT_EQ(bed.shown(), QStringLiteral("ReconnectReminderArgs"));
    }
}

// Two ways of showing a prompt are tried after onDestroy: leaving the splash would release the
// waiting regular prompt, and a forced offer would show at once. Neither happens, as both the
// waiting push and the observer ended with the scope. The Bed still destroys the manager
// afterwards, so destruction has to work after onDestroy too.
TEST(PopUpManagerTest, DestroyedItShowsNothingMore)
{
    Bed bed;
    bed.manager->observeInAppUpdate();
    bed.updates->offerUpdate(Method::Regular); // waits for the splash to go
    bed.at(1000);
    bed.manager->onDestroy();
    bed.leaveSplash();
    bed.updates->offerUpdate(Method::Force);
    bed.at(5000);
    EXPECT_EQ(bed.shown(), QStringLiteral("-"));
    EXPECT_EQ(bed.storedTime(), std::nullopt);
}

// The no-internet check runs on other platforms than Apple's.

TEST(PopUpManagerTest, OfflineTheNoInternetPromptStaysUntilTheNetworkComesBackAndIsReportedOnce)
{
    Bed bed(Platform::Android, false);
    bed.manager->observeNetworkConnection();
    // The prompt must not flash up in the first second of being offline. The test fixes no exact
    // moment, only that it is up by 10'000.
    bed.at(999);
    EXPECT_EQ(bed.shown(), QStringLiteral("-"));
    bed.at(10'000);
    ASSERT_EQ(bed.shown(), QStringLiteral("NoInternetArgs"));
    // Takes the time from the first history entry that names the prompt, since the prompt also
    // returns later and only the first sight opens the reported episode.
    const qint64 displayedAt =
        bed.history.filter(QStringLiteral("NoInternetArgs")).first().split(u' ').first().toLongLong();

    bed.routes.navigator->dismissPopUp(); // it comes back at once, without a second report
    bed.settle();
    EXPECT_EQ(bed.shown(), QStringLiteral("NoInternetArgs"));
    EXPECT_EQ(bed.events(), QStringList({QStringLiteral("no_internet_displayed os=offline blocked=false vpn=off")}));

    bed.at(displayedAt + 41'000);
    // The probe's answer is changed before the path, so a probe set off by the path change already
    // finds the network working.
    bed.probe->answers = {true};
    bed.connectivity->connected.setValue(true);
    // Moves in steps of 100 ms, for 60 s at most, because the moment of recovery is not fixed;
    // small steps keep the clock close to it.
    for (int i = 0; i < 600 && bed.shown() != QStringLiteral("-"); ++i) {
        bed.at(bed.clock->monotonicMs() + 100);
    }
    ASSERT_EQ(bed.shown(), QStringLiteral("-"));
    // The last entry is the one that emptied the slot. Dividing whole milliseconds cuts the
    // fraction: a prompt that goes 41'300 ms after it came is expected as offline=41s.
    const qint64 resolvedAt = bed.history.last().split(u' ').first().toLongLong();
    EXPECT_EQ(bed.events(), QStringList({QStringLiteral("no_internet_displayed os=offline blocked=false vpn=off"),
                                         QStringLiteral("no_internet_resolved offline=%1s by=network")
                                             .arg((resolvedAt - displayedAt) / 1000)}));
    EXPECT_TRUE(bed.launchCheck->done);

    // Done for the process: a later root does not check again.
    bed.connectivity->connected.setValue(false);
    bed.probe->answers = {false};
    // Shares launchCheck with the first manager, whose check is done. Even 30 s offline, with a
    // failing probe, brings no prompt.
    auto later = std::make_unique<PopUpManager>(bed.routes.navigator, bed.settings, bed.vpn, bed.config, bed.updates,
                                                bed.connectivityManager, bed.tracker, bed.launchCheck);
    later->observeNetworkConnection();
    bed.at(bed.clock->monotonicMs() + 30'000);
    EXPECT_EQ(bed.shown(), QStringLiteral("-"));
}

// In the second case the path is offline, yet a foreign VPN's tunnel is enough to end the check.
// The single "0 -" entry is the recorder's starting value, so the prompt did not appear even
// briefly. The check is marked done although no prompt was shown and no episode reported.
TEST(PopUpManagerTest, OnlineOrBehindAnotherVPNTheCheckEndsWithoutPromptOrReport)
{
    const struct {
        const char* name;
        bool online;
        bool foreignVpn;
    } cases[] = {{"online", true, false}, {"another VPN's tunnel", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bed bed(Platform::Android, c.online);
        bed.connectivity->vpn = c.foreignVpn;
        bed.manager->observeNetworkConnection();
        bed.at(30'000);
        EXPECT_EQ(bed.history, QStringList({QStringLiteral("0 -")}));
        EXPECT_TRUE(bed.events().isEmpty());
        EXPECT_TRUE(bed.launchCheck->done);
    }
}

// The network is down for a whole minute, so a running check would have raised the prompt. That
// done stays false tells a check that never started from one that ended quietly.
TEST(PopUpManagerTest, OnAppleIdentitiesTheNoInternetCheckNeverRuns)
{
    for (const Platform platform : {Platform::MacOS, Platform::IOS}) {
        Bed bed(platform, false);
        bed.manager->observeNetworkConnection();
        bed.at(60'000);
        EXPECT_EQ(bed.shown(), QStringLiteral("-"));
        EXPECT_FALSE(bed.launchCheck->done);
    }
}

// Neither building the holder nor asking isInitialized() calls the maker; the first value() does.
// A maker that gives null makes value() throw instead of handing out an empty pointer.
TEST(PopUpManagerLazyTest, AsksForTheManagerOnFirstUseOnly)
{
    int made = 0;
    PopUpManager::Lazy lazy([&]() -> std::shared_ptr<PopUpManager> {
        ++made;
        return nullptr;
    });
    EXPECT_FALSE(lazy.isInitialized());
    EXPECT_THROW((void)lazy.value(), std::logic_error);
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace tanvex::app
