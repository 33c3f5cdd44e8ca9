/*
 * Checks what the tracker reports through a recording analytics fake: the group its actions carry,
 * and the pair of events around one stretch of the prompt being up. The second test runs on a
 * virtual clock, so the seconds in the log text are exact. The tracker takes the network's state
 * from the connectivity manager and the VPN's from the fake manager, and both end up in the text
 * of the displayed event.
 */
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

TEST(NoInternetTracker, SendsThePopUpsActionsInThePopUpGroup)
{
    testing::useIdentity(false);
    auto analytics = std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    // The connectivity and VPN managers may be null here because only analytics() and
    // displayedAt() are used, and no episode is opened or closed.
    NoInternetTracker
        tracker(std::make_shared<const common::tracking::UserActionAnalytics>(analytics, common::utils::identityPtr()),
                nullptr, nullptr);
    EXPECT_EQ(tracker.analytics().group(), common::tracking::UserActionAnalytics::Group::PopUp);
    EXPECT_FALSE(tracker.displayedAt());
    tracker.analytics().action(QStringLiteral("no_internet_retry"));
    ASSERT_EQ(analytics->calls.size(), 1);
    EXPECT_EQ(analytics->value(0, QStringLiteral("action")), QStringLiteral("no_internet_retry"));
    EXPECT_EQ(analytics->value(0, QStringLiteral("actionGroup")), QStringLiteral("PopUp"));
}

} // namespace
} // namespace tanvex::app

namespace tanvex::app {
namespace {

// An episode: opened by the first sight of the prompt, closed by the recovery, each reported once.
TEST(NoInternetTracker, ReportsAnEpisodeOnceWithWhatTheSystemSaidAndHowLongItLasted)
{
    const auto identity = testing::useIdentity(common::utils::Platform::Android);
    common::coroutines::ScopedVirtualClock clock;
    auto scope = common::coroutines::CoroutineScope::create(true);
    common::coroutines::MutableStateFlow<bool> foreground{true};
    // The path reports offline from the start, which gives os=offline in both displayed events
    // below.
    auto connectivity = std::make_shared<common::network::ConnectivityManager>(
        std::make_shared<common::network::testing::FakeConnectivity>(false), foreground.asFlow(),
        std::make_shared<common::network::testing::FakeProbe>(), scope);
    auto vpn = std::make_shared<navigation::testing::FakeVPNManager>();
    auto analytics = std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    NoInternetTracker tracker(std::make_shared<const common::tracking::UserActionAnalytics>(analytics, identity),
                              connectivity, vpn);
    const auto logs = [&] {
        QStringList out;
        for (qsizetype i = 0; i < analytics->calls.size(); ++i) {
            out.append(analytics->value(i, QStringLiteral("action")) + u' ' +
                       analytics->value(i, QStringLiteral("log")));
        }
        return out;
    };

    // With no episode open, a recovery must send nothing; a stray event would become the first
    // entry of logs().
    tracker.onResolved(NoInternetTracker::Recovery::Network); // no episode: nothing
    clock->advanceBy(1000);
    tracker.onDisplayed();
    clock->advanceBy(10'000);
    tracker.onDisplayed(); // shown again within the episode
    // The episode opened at 1000 ms and the clock now stands at 43'999, so it lasted 42'999 ms.
    // That is logged as 42s: the seconds are cut, not rounded, and the second onDisplayed at
    // 11'000 did not restart the count.
    clock->advanceBy(32'999);
    tracker.onResolved(NoInternetTracker::Recovery::Network);
    EXPECT_FALSE(tracker.displayedAt());
    // The episode is already closed, so this repeated recovery adds no event.
    tracker.onResolved(NoInternetTracker::Recovery::Network);

    // A VPN that is still connecting is logged as vpn=on.
    vpn->vpnState.setValue(common::vpn::VPNState::Connecting);
    tracker.onDisplayed();
    clock->advanceBy(999);
    tracker.onResolved(NoInternetTracker::Recovery::ForeignVpn);

    EXPECT_EQ(logs(), QStringList({QStringLiteral("no_internet_displayed os=offline blocked=false vpn=off"),
                                   QStringLiteral("no_internet_resolved offline=42s by=network"),
                                   QStringLiteral("no_internet_displayed os=offline blocked=false vpn=on"),
                                   QStringLiteral("no_internet_resolved offline=0s by=foreign_vpn")}));
    for (qsizetype i = 0; i < analytics->calls.size(); ++i) {
        EXPECT_EQ(analytics->value(i, QStringLiteral("actionGroup")), QStringLiteral("PopUp"));
    }
    // The test created this scope itself, so it also ends the work the connectivity manager runs
    // in it.
    scope.cancel();
}

} // namespace
} // namespace tanvex::app
