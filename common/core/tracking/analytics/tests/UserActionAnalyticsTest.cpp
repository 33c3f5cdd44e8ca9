/*
 * Checks that UserActionAnalytics turns an action and its group into a TrackingEvent and hands it
 * to the analytics manager, here a fake that records calls and returns queued results. The tests
 * call invoke() or a Grouped, then read the table, parameters and flags back from the recorded
 * calls. TrackingEvent itself and the lazy manager holder are covered as well. An identity has to
 * be set before an event is built without an explicit app, since the event then takes that number
 * from it.
 */
#include "common/core/tracking/analytics/UserActionAnalytics.h"

#include "common/core/app/UninitializedPropertyError.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"
#include "common/core/utils/Platform.h"

#include <thread>

#include <gtest/gtest.h>

namespace tanvex::common::tracking {
namespace {

using testing::FakeAnalyticsManager;
using Group = UserActionAnalytics::Group;
using Params = UserActionAnalytics::Params;

class UserActionAnalyticsTest : public ::testing::Test {
protected:
    // Running before every test, this also restores the identity that
    // EventWithoutIdentityFailsNamingIt clears and leaves unset.
    void SetUp() override { utils::setIdentity(utils::AppIdentityPreview::instance()); }

    // Drives the task on the fixture's virtual clock and returns its result, so a test can call a
    // coroutine like a plain function.
    template <class T>
    T await(coroutines::Task<T> task)
    {
        return coroutines::runTest(*clock, std::move(task));
    }

    // Uses EXPECT because gtest's ASSERT does not compile in a function that returns a value.
    // first() needs a recorded call, so send before calling this. The reference points into the
    // manager's list and holds only until that list changes.
    [[nodiscard]] const TrackingEvent& onlyEvent() const
    {
        EXPECT_EQ(manager->calls.size(), 1);
        return manager->calls.first().event;
    }

    coroutines::ScopedVirtualClock clock;
    // Declared before `analytics`, whose initializer uses it: members are initialized in the order
    // of their declaration.
    std::shared_ptr<FakeAnalyticsManager> manager = std::make_shared<FakeAnalyticsManager>();
    UserActionAnalytics analytics{manager, utils::AppIdentityPreview::instance()};
};

TEST_F(UserActionAnalyticsTest, EventsTakeTheIdentitysProjectAndCompareByAllFields)
{
    const TrackingEvent event(QStringLiteral("install"), {{QStringLiteral("a"), QStringLiteral("1")}});
    EXPECT_EQ(event.app, 830);
    // Passing 830 outright gives the same event as taking it from the identity; below, 831 alone
    // is enough to make two events differ.
    const TrackingEvent reordered(QStringLiteral("install"), {{QStringLiteral("a"), QStringLiteral("1")}}, 830);
    EXPECT_EQ(event, reordered);
    // Equal events must hash alike, or hashed containers would not find them.
    EXPECT_EQ(qHash(event), qHash(reordered));
    EXPECT_FALSE(event == TrackingEvent(QStringLiteral("install"), event.trackingValues, 831));
}

TEST_F(UserActionAnalyticsTest, EventWithoutIdentityFailsNamingIt)
{
    utils::setIdentity(nullptr);
    try {
        (void)TrackingEvent(QStringLiteral("install"), {});
        // Reached only when the constructor did not throw; an error of another type passes the
        // catch and is reported by gtest as a failure.
        FAIL() << "no error";
    } catch (const app::UninitializedPropertyError& e) {
        EXPECT_NE(std::string(e.what()).find("identity"), std::string::npos);
    }
}

TEST_F(UserActionAnalyticsTest, WithPlatformReplacesInTheCopyOnly)
{
    const TrackingEvent event(QStringLiteral("t"), {{QStringLiteral("platform"), QStringLiteral("old")},
                                                    {QStringLiteral("x"), QStringLiteral("1")}});
    // An existing "platform" is overwritten rather than doubled, so the size stays 2, and the
    // source event keeps "old".
    const TrackingEvent copy = event.withPlatform();
    EXPECT_EQ(copy.trackingValues.value(u"platform"), QStringLiteral("android"));
    EXPECT_EQ(copy.trackingValues.size(), 2);
    EXPECT_EQ(event.trackingValues.value(u"platform"), QStringLiteral("old"));
    EXPECT_EQ(copy.table, event.table);
    EXPECT_EQ(copy.app, event.app);
}

TEST_F(UserActionAnalyticsTest, InvokeWithoutBuilderSendsOnlyActionAndGroup)
{
    analytics.invoke(QStringLiteral("passedCheckFromAppBackend"), Group::Config);
    const auto& call = manager->calls.first();
    EXPECT_TRUE(call.sendCommonParams);
    EXPECT_TRUE(call.retryFailure);
    const TrackingEvent& event = onlyEvent();
    EXPECT_EQ(event.table, QStringLiteral("UserActionandroid"));
    // Comparing the whole set, not single keys, proves that nothing is added besides the action
    // and its group.
    EXPECT_EQ(event.trackingValues, (Params{{QStringLiteral("action"), QStringLiteral("passedCheckFromAppBackend")},
                                            {QStringLiteral("actionGroup"), QStringLiteral("Config")}}));
}

TEST_F(UserActionAnalyticsTest, BuilderMayReplaceTheAction)
{
    // The builder gets the parameters with the action already in them, so its insert turns "a"
    // into "b". The group may also be given as text.
    analytics.invoke(QStringLiteral("a"), QStringLiteral("Custom"),
                     [](Params& p) { p.insert(QStringLiteral("action"), QStringLiteral("b")); });
    EXPECT_EQ(onlyEvent().trackingValues.value(u"action"), QStringLiteral("b"));
    EXPECT_EQ(onlyEvent().trackingValues.value(u"actionGroup"), QStringLiteral("Custom"));
}

TEST_F(UserActionAnalyticsTest, GroupKeysEqualEntryNames)
{
    // The rows are written out by hand: a group added to the enum is checked only once it has a
    // row here. These keys are what the "actionGroup" parameter carries.
    const std::vector<std::pair<Group, const char*>> table = {{Group::Main, "Main"},
                                                              {Group::Config, "Config"},
                                                              {Group::Share, "Share"},
                                                              {Group::Account, "Account"},
                                                              {Group::SignUp, "SignUp"},
                                                              {Group::SignIn, "SignIn"},
                                                              {Group::Restore, "Restore"},
                                                              {Group::ChangePhone, "ChangePhone"},
                                                              {Group::ChangeEmail, "ChangeEmail"},
                                                              {Group::ChangePassword, "ChangePassword"},
                                                              {Group::PopUp, "PopUp"},
                                                              {Group::Banner, "Banner"},
                                                              {Group::Logs, "Logs"},
                                                              {Group::Crash, "Crash"}};
    for (const auto& [group, key] : table) {
        EXPECT_EQ(UserActionAnalytics::key(group), QString::fromLatin1(key));
    }
}

TEST_F(UserActionAnalyticsTest, GroupedCommonParametersWinForActionAndActionAndWait)
{
    UserActionAnalytics::Grouped grouped(analytics, Group::PopUp);
    // Common parameters are merged over those of the call: "screen" becomes "common" despite the
    // call's "own", while "extra", which has no common counterpart, passes through.
    grouped.addCommonParams({{QStringLiteral("screen"), QStringLiteral("common")}});
    grouped.action(QStringLiteral("shown"), Params{{QStringLiteral("screen"), QStringLiteral("own")},
                                                   {QStringLiteral("extra"), QStringLiteral("1")}});
    // Queued after the first action, so that the failure is there for actionAndWait, the call
    // whose outcome is examined.
    manager->results.push_back(failure(ErrorKind::Network, QStringLiteral("down")));
    const Result<void> waited =
        await(grouped.actionAndWait(QStringLiteral("closed"), Params{{QStringLiteral("screen"), QStringLiteral("own")}},
                                    false));

    // ASSERT, because the reads of call 1 below need two recorded calls.
    ASSERT_EQ(manager->calls.size(), 2);
    EXPECT_EQ(manager->value(0, QStringLiteral("screen")), QStringLiteral("common"));
    EXPECT_EQ(manager->value(0, QStringLiteral("extra")), QStringLiteral("1"));
    EXPECT_EQ(manager->value(0, QStringLiteral("actionGroup")), QStringLiteral("PopUp"));
    EXPECT_EQ(manager->value(1, QStringLiteral("screen")), QStringLiteral("common"));
    // The trailing false given to actionAndWait arrives as retryFailure; a plain invoke() sends
    // true.
    EXPECT_FALSE(manager->calls.at(1).retryFailure);
    ASSERT_FALSE(waited.has_value());
    EXPECT_EQ(waited.error().message, QStringLiteral("down"));
}

TEST_F(UserActionAnalyticsTest, TwoGroupedOfOneGroupKeepSeparateCommonParameters)
{
    // withGroup returns a separate Grouped per call, so parameters added to `first` do not reach
    // `second` although both use Main.
    UserActionAnalytics::Grouped first = analytics.withGroup(Group::Main);
    UserActionAnalytics::Grouped second = analytics.withGroup(Group::Main);
    first.addCommonParams({{QStringLiteral("k"), QStringLiteral("v")}});
    second.action(QStringLiteral("a"));
    EXPECT_EQ(manager->value(0, QStringLiteral("k")), QStringLiteral("<absent>"));
}

TEST_F(UserActionAnalyticsTest, InvokeFromAnotherThreadIsSentOnTheMainThread)
{
    std::thread worker([this] { analytics.invoke(QStringLiteral("fromWorker"), Group::Logs); });
    worker.join();
    // join() ends the worker, but its event may still wait in the main thread's queue, so events
    // are processed until the call is recorded. ASSERT keeps the next line from reading a call
    // that never came.
    ASSERT_TRUE(coroutines::processEventsUntil([this] { return manager->calls.size() == 1; }));
    EXPECT_EQ(manager->value(0, QStringLiteral("action")), QStringLiteral("fromWorker"));
}

TEST_F(UserActionAnalyticsTest, LazyCreatesOnceAndServesTheNetworkLayer)
{
    int created = 0;
    auto holder = std::make_shared<AnalyticsManager::Lazy>([&created, this] {
        ++created;
        return std::static_pointer_cast<AnalyticsManager>(manager);
    });
    // Constructing the holder does not run the factory; the manager is created on first use.
    EXPECT_FALSE(holder->isInitialized());
    auto sender = eventSenderLazy(holder);
    sender()->track(QStringLiteral("accountApiEvents"), {{QStringLiteral("a"), QStringLiteral("1")}}, true);
    EXPECT_EQ(holder->value(), manager);
    EXPECT_TRUE(holder->isInitialized());
    // Both the sender and value() asked for the manager, yet the factory ran once, so the two
    // share one instance.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(onlyEvent().table, QStringLiteral("accountApiEvents"));
    EXPECT_EQ(onlyEvent().app, 830);
}

} // namespace
} // namespace tanvex::common::tracking
