#include "common/core/network/connectivity/InternetProbeImpl.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "tests/support/CaseText.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CoroutineScope;
using testing::FakeHandshaker;
using Plan = FakeHandshaker::Plan;

const QList<ProbeTarget> kTargets = {{QStringLiteral("10.0.0.1"), 443},
                                     {QStringLiteral("10.0.0.2"), 443},
                                     {QStringLiteral("10.0.0.3"), 53}};

class InternetProbeImplTest : public ::testing::Test {
protected:
    // Starts a check; the answer is read from `result` once it completed.
    void start(std::function<Plan(const QString&, quint16, bool)> plan)
    {
        handshaker = std::make_shared<FakeHandshaker>(std::move(plan));
        probe = std::make_unique<InternetProbeImpl>(kTargets, handshaker);
        result = scope.async(probe->check());
    }
    bool answer() { return tests::drive(result.await()); }

    coroutines::ScopedVirtualClock vclock;
    CoroutineScope scope = CoroutineScope::create(false);
    std::shared_ptr<FakeHandshaker> handshaker;
    std::unique_ptr<InternetProbeImpl> probe;
    coroutines::Deferred<bool> result;
};

TEST_F(InternetProbeImplTest, StartsSixHandshakesAtOncePhysicalFirst)
{
    start([](const QString&, quint16, bool) { return Plan{}; });
    const QList<FakeHandshaker::Start> expected = {{QStringLiteral("10.0.0.1"), 443, true},
                                                   {QStringLiteral("10.0.0.1"), 443, false},
                                                   {QStringLiteral("10.0.0.2"), 443, true},
                                                   {QStringLiteral("10.0.0.2"), 443, false},
                                                   {QStringLiteral("10.0.0.3"), 53, true},
                                                   {QStringLiteral("10.0.0.3"), 53, false}};
    EXPECT_EQ(handshaker->started, expected);
    scope.cancel();
}

TEST_F(InternetProbeImplTest, AllRefusedAnswersNoBeforeTheLimit)
{
    start([](const QString& host, quint16, bool) { return Plan{host == u"10.0.0.3" ? 20 : 0, false}; });
    vclock->advanceBy(20);
    ASSERT_TRUE(result.isCompleted());
    EXPECT_FALSE(answer());
    EXPECT_EQ(vclock->pendingTimers(), 0u);
}

TEST_F(InternetProbeImplTest, SilenceAnswersNoAtThreeSeconds)
{
    start([](const QString&, quint16, bool) { return Plan{}; });
    vclock->advanceBy(kProbeTimeoutMs - 1);
    EXPECT_FALSE(result.isCompleted());
    vclock->advanceBy(1);
    ASSERT_TRUE(result.isCompleted());
    EXPECT_FALSE(answer());
    EXPECT_EQ(handshaker->cancelled, 6);
}

struct WinnerCase {
    const char* name;
    const char* host;
    bool physicalOnly;
};

void PrintTo(const WinnerCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.host, os);
    if (c.physicalOnly)
        *os << " on physical interfaces only";
}

class InternetProbeWinner : public InternetProbeImplTest, public ::testing::WithParamInterface<WinnerCase> {};

TEST_P(InternetProbeWinner, OneHandshakeIsEnoughAndCancelsTheRest)
{
    const auto c = GetParam();
    start([c](const QString& host, quint16, bool physicalOnly) {
        if (host == QLatin1StringView(c.host) && physicalOnly == c.physicalOnly) {
            return Plan{100, true};
        }
        return Plan{};
    });
    vclock->advanceBy(100);
    ASSERT_TRUE(result.isCompleted());
    EXPECT_TRUE(answer());
    EXPECT_EQ(handshaker->cancelled, 5);
}

INSTANTIATE_TEST_SUITE_P(Handshakes, InternetProbeWinner,
                         ::testing::Values(WinnerCase{"physical_only", "10.0.0.2", true},
                                           WinnerCase{"default_route_only", "10.0.0.2", false},
                                           WinnerCase{"third_target", "10.0.0.3", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InternetProbeImplTest, FailuresDoNotEndTheRaceEarly)
{
    start([](const QString& host, quint16, bool) { return host == u"10.0.0.1" ? Plan{0, false} : Plan{500, true}; });
    EXPECT_FALSE(result.isCompleted());
    vclock->advanceBy(500);
    EXPECT_TRUE(answer());
}

TEST(InternetProbeStub, AnswersNoAtOnceWithoutLateAnswers)
{
    auto stub = InternetProbe::stub();
    EXPECT_FALSE(tests::drive(stub->check()));
    int events = 0;
    tests::drive(stub->lateAnswers().collect([&](std::monostate) { ++events; }));
    EXPECT_EQ(events, 0);
    InternetProbeImpl real;
    tests::drive(real.lateAnswers().collect([&](std::monostate) { ++events; }));
    EXPECT_EQ(events, 0);
}

// Real sockets on loopback; the virtual clock stands still, so every answer comes before the limit.
class SocketProbeTest : public ::testing::Test {
protected:
    static quint16 closedPort()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost);
        return s.serverPort();
    }
    std::shared_ptr<TcpHandshaker> handshaker = std::make_shared<SocketTcpHandshaker>(
        [](QAbstractSocket::NetworkLayerProtocol) { return std::optional<QString>(QStringLiteral("lo")); });
    coroutines::ScopedVirtualClock vclock;
};

TEST_F(SocketProbeTest, HandshakeSucceedsOnAListeningPortAndFailsOnAClosedOne)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    for (const bool physicalOnly : {true, false}) {
        EXPECT_TRUE(
            tests::drive(handshaker->handshakeOk(QStringLiteral("127.0.0.1"), listener.serverPort(), physicalOnly)));
        EXPECT_FALSE(tests::drive(handshaker->handshakeOk(QStringLiteral("127.0.0.1"), closedPort(), physicalOnly)));
    }
    EXPECT_FALSE(tests::drive(handshaker->handshakeOk(QStringLiteral("not an address"), 443, false)));
}

TEST_F(SocketProbeTest, AllRefusedGivesNoBeforeTheLimit)
{
    InternetProbeImpl probe({{QStringLiteral("127.0.0.1"), closedPort()},
                             {QStringLiteral("127.0.0.1"), closedPort()},
                             {QStringLiteral("::1"), closedPort()}},
                            handshaker);
    EXPECT_FALSE(tests::drive(probe.check()));
    EXPECT_EQ(vclock->monotonicMs(), 0);
}

TEST_F(SocketProbeTest, OneListeningTargetGivesYes)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    InternetProbeImpl probe({{QStringLiteral("127.0.0.1"), closedPort()},
                             {QStringLiteral("127.0.0.1"), listener.serverPort()}},
                            handshaker);
    EXPECT_TRUE(tests::drive(probe.check()));
}

} // namespace
} // namespace tanvex::common::network
