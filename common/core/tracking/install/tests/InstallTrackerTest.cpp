#include "common/core/tracking/install/InstallTracker.h"

#include "common/core/cache/settings/WWKeys.h"
#include "common/core/cache/settings/tests/TempSettings.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"
#include "common/core/utils/Platform.h"

#include <gtest/gtest.h>

namespace tanvex::common::tracking {
namespace {

using testing::FakeAnalyticsManager;

class InstallTrackerTest : public settings::testing::TempSettings {
protected:
    void SetUp() override
    {
        utils::setIdentity(utils::AppIdentityPreview::instance());
        await(store->set(settings::WWKeys::TrackingDomains(), QStringList{"https://a.example", "https://b.example"}));
    }

    void start() { tracker.execute(); }

    // The virtual times of the calls whose "event" is `event`.
    [[nodiscard]] QList<qint64> timesOf(const char* event) const
    {
        QList<qint64> out;
        for (const auto& c : manager->calls) {
            if (c.event.trackingValues.value(u"event") == QLatin1String(event)) {
                out << c.atMs;
            }
        }
        return out;
    }

    bool flag(const settings::SettingsKey<bool>& key) { return await(store->get(key)); }

    std::shared_ptr<FakeAnalyticsManager> manager = std::make_shared<FakeAnalyticsManager>();
    InstallTracker tracker{store, manager, *scope};
};

TEST_F(InstallTrackerTest, AlreadyTrackedSendsNothing)
{
    await(store->set(InstallTracker::InstallTracked(), true));
    start();
    m_clock->advanceBy(600000);
    EXPECT_TRUE(manager->calls.isEmpty());
}

TEST_F(InstallTrackerTest, FirstSuccessSendsOneEventAndMarksTheInstallation)
{
    start();
    ASSERT_EQ(manager->calls.size(), 1);
    const auto& call = manager->calls.first();
    EXPECT_EQ(call.event.table, QStringLiteral("install"));
    EXPECT_EQ(call.event.trackingValues,
              (TrackingValues{{QStringLiteral("event"), QStringLiteral("success")},
                              {QStringLiteral("domains"), QStringLiteral("[https://a.example, https://b.example]")},
                              {QStringLiteral("platform"), QStringLiteral("android")}}));
    EXPECT_TRUE(call.sendCommonParams);
    EXPECT_TRUE(call.retryFailure);
    EXPECT_TRUE(flag(InstallTracker::InstallTracked()));
    m_clock->advanceBy(600000);
    EXPECT_EQ(manager->calls.size(), 1);
}

TEST_F(InstallTrackerTest, FailuresBackOffAndReportTheThirdFailureOnce)
{
    manager->failAlways = true;
    start();
    m_clock->advanceBy(915000);
    EXPECT_EQ(timesOf("success"), (QList<qint64>{0, 5000, 15000, 35000, 75000, 155000, 315000, 615000, 915000}));
    EXPECT_EQ(timesOf("failed_three_times"), QList<qint64>{15000});
    // The failure event comes right after the third attempt, before its pause.
    ASSERT_GE(manager->calls.size(), 4);
    EXPECT_EQ(manager->calls.at(3).event.trackingValues.value(u"event"), QStringLiteral("failed_three_times"));
    EXPECT_FALSE(manager->calls.at(3).retryFailure);
    EXPECT_TRUE(manager->calls.at(0).retryFailure);
    EXPECT_FALSE(manager->calls.at(1).retryFailure);
    EXPECT_TRUE(flag(InstallTracker::FailureEventSent()));
    EXPECT_FALSE(flag(InstallTracker::InstallTracked()));

    manager->failAlways = false;
    m_clock->advanceBy(300000);
    EXPECT_TRUE(flag(InstallTracker::InstallTracked()));
}

TEST_F(InstallTrackerTest, FailureEventOfAnEarlierLaunchIsNotSentAgain)
{
    await(store->set(InstallTracker::FailureEventSent(), true));
    await(store->set(settings::WWKeys::TrackingDomains(), QStringList{}));
    manager->failAlways = true;
    start();
    m_clock->advanceBy(100000);
    EXPECT_TRUE(timesOf("failed_three_times").isEmpty());
    EXPECT_EQ(manager->value(0, QStringLiteral("domains")), QStringLiteral("[]"));
}

} // namespace
} // namespace tanvex::common::tracking
