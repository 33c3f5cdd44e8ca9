#include "common/core/network/connectivity/ConnectivityManager.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CoroutineScope;
using coroutines::MutableStateFlow;
using testing::FakeConnectivity;
using testing::FakeProbe;

class ConnectivityManagerTest : public ::testing::Test {
protected:
    ConnectivityManagerTest() { makeManager({false}); }
    ~ConnectivityManagerTest() override
    {
        manager.reset();
        scope.cancel();
    }

    void makeManager(std::deque<bool> answers)
    {
        manager.reset();
        probe = std::make_shared<FakeProbe>(std::move(answers));
        manager = std::make_shared<ConnectivityManager>(connectivity, foreground.asFlow(), probe, scope);
    }

    // Advances virtual time to `t` ms after the test began.
    void at(qint64 t) { vclock->advanceBy(t - vclock->monotonicMs()); }
    std::optional<bool> verdict() { return manager->probedConnectionFlow().value(); }

    coroutines::ScopedVirtualClock vclock;
    CoroutineScope scope = CoroutineScope::create(true);
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>(true);
    MutableStateFlow<bool> foreground{true};
    std::shared_ptr<FakeProbe> probe;
    std::shared_ptr<ConnectivityManager> manager;
};

TEST_F(ConnectivityManagerTest, ConstructionStartsNothing)
{
    at(10000);
    EXPECT_TRUE(probe->checks.isEmpty());
}

TEST_F(ConnectivityManagerTest, FirstCyclePublishesAtOnceAfterSettling)
{
    EXPECT_EQ(verdict(), std::nullopt);
    at(499);
    EXPECT_EQ(verdict(), std::nullopt);
    at(500);
    EXPECT_EQ(verdict(), std::optional<bool>(false));
    EXPECT_EQ(probe->checks, QList<qint64>({500}));
}

TEST_F(ConnectivityManagerTest, OfflineBackoffIsOneAndAHalfThreeThenSixSeconds)
{
    (void)verdict();
    at(30000);
    EXPECT_EQ(probe->checks, QList<qint64>({500, 2000, 5000, 11000, 17000, 23000, 29000}));
}

TEST_F(ConnectivityManagerTest, OnlineRechecksEveryMinute)
{
    makeManager({true});
    (void)verdict();
    at(130000);
    EXPECT_EQ(probe->checks, QList<qint64>({500, 60500, 120500}));
    EXPECT_EQ(verdict(), std::optional<bool>(true));
}

TEST_F(ConnectivityManagerTest, OfflineIsPublishedOnlyAfterFourSecondsOfStreak)
{
    makeManager({true, false});
    (void)verdict();
    at(500);
    ASSERT_EQ(verdict(), std::optional<bool>(true));
    at(64999); // failed cycles at 60500 and 62000 publish nothing
    EXPECT_EQ(verdict(), std::optional<bool>(true));
    at(65000);
    EXPECT_EQ(verdict(), std::optional<bool>(false));
    EXPECT_EQ(probe->checks, QList<qint64>({500, 60500, 62000, 65000}));
}

TEST_F(ConnectivityManagerTest, GraceCountsFromTheEndOfTheFirstFailedCycle)
{
    makeManager({true, false});
    probe->checkDurationMs = 2000;
    (void)verdict();
    at(2500);
    ASSERT_EQ(verdict(), std::optional<bool>(true));
    at(72999); // failed cycles end at 64500 and 68000 (3.5 s into the streak)
    EXPECT_EQ(verdict(), std::optional<bool>(true));
    at(73000);
    EXPECT_EQ(verdict(), std::optional<bool>(false));
    EXPECT_EQ(probe->checks, QList<qint64>({500, 62500, 66000, 71000}));
}

TEST_F(ConnectivityManagerTest, KickResetsTheBackoffAfterSettling)
{
    (void)verdict();
    at(3000);
    manager->invalidate();
    manager->invalidate(); // conflated with the first
    at(9000);
    EXPECT_EQ(probe->checks, QList<qint64>({500, 2000, 3500, 5000, 8000}));
}

TEST_F(ConnectivityManagerTest, BurstOfKicksSettlesHalfASecondAfterTheLast)
{
    (void)verdict();
    at(1000);
    manager->invalidate();
    at(1400);
    manager->invalidate();
    at(1800);
    manager->invalidate();
    at(2299);
    EXPECT_EQ(probe->checks, QList<qint64>({500}));
    at(2300);
    EXPECT_EQ(probe->checks, QList<qint64>({500, 2300}));
}

TEST_F(ConnectivityManagerTest, PathChangeKicks)
{
    makeManager({true});
    (void)verdict();
    at(10000);
    connectivity->connected.setValue(false);
    at(10500);
    EXPECT_EQ(probe->checks, QList<qint64>({500, 10500}));
}

TEST_F(ConnectivityManagerTest, SecureResponseWhileOfflineGivesTrueWithoutHandshake)
{
    (void)verdict();
    at(1000);
    ASSERT_EQ(verdict(), std::optional<bool>(false));
    manager->reportInternetReached();
    at(1499);
    EXPECT_EQ(verdict(), std::optional<bool>(false));
    at(1500);
    EXPECT_EQ(verdict(), std::optional<bool>(true));
    EXPECT_EQ(probe->checks, QList<qint64>({500}));
}

TEST_F(ConnectivityManagerTest, FreshResponseStandsInForTheProbeForThirtySeconds)
{
    manager->reportInternetReached(); // no verdict yet: a kick waits for the loop
    (void)verdict();
    at(500);
    EXPECT_EQ(verdict(), std::optional<bool>(true));
    EXPECT_TRUE(probe->checks.isEmpty());
    at(60500);
    EXPECT_EQ(probe->checks, QList<qint64>({60500}));
}

TEST_F(ConnectivityManagerTest, SecureResponseWhileOnlineOnlyMovesTheMark)
{
    makeManager({true});
    (void)verdict();
    at(10000);
    manager->reportInternetReached();
    at(60499);
    EXPECT_EQ(probe->checks, QList<qint64>({500}));
    at(60500); // the response is 50.5 s old by now: the probe runs
    EXPECT_EQ(probe->checks, QList<qint64>({500, 60500}));
}

TEST_F(ConnectivityManagerTest, RepeatedVerdictsEmitOnce)
{
    makeManager({true});
    QList<std::optional<bool>> seen;
    auto collector = CoroutineScope::create(false);
    collector.launch(manager->probedConnectionFlow().collect([&](std::optional<bool> v) { seen.append(v); }));
    at(200000);
    EXPECT_EQ(seen, QList<std::optional<bool>>({std::nullopt, true}));
    collector.cancel();
}

TEST_F(ConnectivityManagerTest, BackgroundFreezesTheVerdictAndReturnSettlesFirst)
{
    makeManager({true, false});
    (void)verdict();
    at(1000);
    foreground.setValue(false);
    at(200000);
    EXPECT_EQ(probe->checks, QList<qint64>({500}));
    EXPECT_EQ(verdict(), std::optional<bool>(true));
    foreground.setValue(true);
    at(200499);
    EXPECT_EQ(probe->checks, QList<qint64>({500}));
    at(200500);
    EXPECT_EQ(probe->checks, QList<qint64>({500, 200500}));
    EXPECT_EQ(verdict(), std::optional<bool>(true)); // a verdict exists: grace applies
}

TEST_F(ConnectivityManagerTest, LateAnswersCountAsReached)
{
    (void)verdict();
    at(1000);
    ASSERT_TRUE(probe->late.tryEmit({}));
    at(1500);
    EXPECT_EQ(verdict(), std::optional<bool>(true));
    EXPECT_EQ(probe->checks, QList<qint64>({500}));
}

TEST_F(ConnectivityManagerTest, WaitReturnsAtOnceWhenThePathIsConnected)
{
    auto waiter = CoroutineScope::create(false);
    auto result = waiter.async(manager->waitAvailableNetwork());
    EXPECT_TRUE(result.isCompleted());
    at(10000);
    EXPECT_TRUE(probe->checks.isEmpty()); // the verdict pipeline was not started
}

TEST_F(ConnectivityManagerTest, WaitWithPathDownEndsAtTheFirstTrueVerdict)
{
    connectivity->connected.setValue(false);
    makeManager({false, true});
    auto waiter = CoroutineScope::create(false);
    auto result = waiter.async(manager->waitAvailableNetwork());
    EXPECT_EQ(manager->isConnectedFlow().value(), false);
    at(1999);
    EXPECT_FALSE(result.isCompleted());
    at(2000);
    EXPECT_TRUE(result.isCompleted());
}

TEST_F(ConnectivityManagerTest, WaitTrustsAnEarlierConnectedStateUntilACycleEnds)
{
    EXPECT_EQ(manager->isConnectedFlow().value(), true); // created while the path was connected
    connectivity->connected.setValue(false);
    auto waiter = CoroutineScope::create(false);
    auto result = waiter.async(manager->waitAvailableNetwork());
    EXPECT_TRUE(result.isCompleted());
}

TEST_F(ConnectivityManagerTest, StubBuiltInstanceNeverProbes)
{
    MutableStateFlow<bool> destroyed(false);
    ConnectivityManager inert(Connectivity::stub(), destroyed.asFlow(), InternetProbe::stub(), scope);
    at(1000000);
    EXPECT_EQ(inert.probedConnectionFlow().value(), std::nullopt);
    EXPECT_FALSE(inert.isNetworkReported());
    EXPECT_FALSE(inert.isConnectedFlow().value());
}

struct SchemeCase {
    const char* url;
    bool reports;
};

void PrintTo(const SchemeCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.url, os);
}

class InternetReachedReporterTest : public ConnectivityManagerTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(InternetReachedReporterTest, ReportsSecureResponsesOnly)
{
    (void)verdict();
    at(1000);
    const HttpResponseHook hook = internetReachedReporter(manager);
    HttpResponse response;
    response.url = QUrl(QString::fromLatin1(GetParam().url));
    response.status = 500;
    hook.onResponse(response);
    at(1500);
    EXPECT_EQ(hook.name, QStringLiteral("InternetReachedReporter"));
    EXPECT_EQ(verdict(), std::optional<bool>(GetParam().reports));
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, InternetReachedReporterTest,
    ::testing::Values(SchemeCase{"https://api.example/x", true}, SchemeCase{"wss://api.example/x", true},
                      SchemeCase{"http://api.example/x", false}, SchemeCase{"ftp://api.example/x", false}),
    [](const auto& info) { return QUrl(QString::fromLatin1(info.param.url)).scheme().toStdString(); });

} // namespace
} // namespace tanvex::common::network
