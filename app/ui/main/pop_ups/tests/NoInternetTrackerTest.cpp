#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

TEST(NoInternetTracker, SendsThePopUpsActionsInThePopUpGroup)
{
    testing::useIdentity(false);
    auto analytics = std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    NoInternetTracker tracker(std::make_shared<const common::tracking::UserActionAnalytics>(
                                  analytics, common::utils::identityPtr()),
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
