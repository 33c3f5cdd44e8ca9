#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/cache/settings/tests/FileSizeLimit.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/manager/VPNManagerImpl.h"
#include "common/features/vpn/testing/VpnTestBed.h"
#include "tests/support/LoggedMessages.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using testing::FakeServersRepository;
using testing::ScriptedHandler;
using testing::server;

struct Change {
    qint64 at;
    VPNState state;
};

// Whether the packet-tunnel helper answers, as the extension check tells it.
class HelperCheck final : public utils::PlatformPermissionManager::Adapter {
public:
    bool answers = true;
    int asked = 0;
    coroutines::Task<bool> requestSystemExtensionPermission() override
    {
        ++asked;
        co_return answers;
    }
};

class VPNManagerTest : public testing::VpnVirtualTimeTest {
protected:
    VPNManagerTest()
    {
        testing::installTestIdentity();
        openVpn = std::make_shared<ScriptedHandler>(ServerTypeGroup::OpenVpn);
        ikev2 = std::make_shared<ScriptedHandler>(ServerTypeGroup::Default);
        connection = std::make_shared<VPNConnectionManagerImpl>(
            VPNConnectionManagerImpl::Providers{{ServerTypeGroup::OpenVpn, openVpn}, {ServerTypeGroup::Default, ikev2}},
            *scope);
        logger = std::make_shared<VPNLogger>(store, userActions, analytics, *scope);
        auto lazy = std::make_shared<VPNConnectionTracker::Lazy>(
            [this]() { return std::make_shared<VPNConnectionTracker>(store, *manager, analytics, servers, *scope); });
        trackerHolder = lazy;
        manager = std::make_shared<VPNManagerImpl>(nullptr, gate, account, servers, connection, lazy, store, logger,
                                                   switchAllowed, helperCheck, *scope);
        scope->launch([this]() -> Task<void> {
            co_await manager->state().collect([this](VPNState s) { changes.push_back({clock->monotonicMs(), s}); });
        });
    }

    ~VPNManagerTest() override { scope->cancel(); }

    VPNConnectionTracker& tracker() { return trackerHolder->value(); }

    // Three OpenVPN servers in country "X": the stored one first.
    void threeServers()
    {
        servers->catalogue = {server(QStringLiteral("a"), QStringLiteral("X")),
                              server(QStringLiteral("b"), QStringLiteral("X")),
                              server(QStringLiteral("c"), QStringLiteral("X"))};
        servers->current->value.setValue(servers->catalogue.first());
        switchAllowed->value.setValue(false);
    }

    QList<VPNState> states() const
    {
        QList<VPNState> out;
        for (const auto& c : changes) {
            out.append(c.state);
        }
        return out;
    }

    std::shared_ptr<FakeServersRepository> servers = std::make_shared<FakeServersRepository>();
    std::shared_ptr<account::testing::FakeAccountRepository> account =
        std::make_shared<account::testing::FakeAccountRepository>();
    std::shared_ptr<testing::ValueProperty<bool>> switchAllowed = std::make_shared<testing::ValueProperty<bool>>(true);
    std::shared_ptr<testing::FakeNetworkGate> gate = std::make_shared<testing::FakeNetworkGate>();
    std::shared_ptr<HelperCheck> helperCheck = std::make_shared<HelperCheck>();
    std::shared_ptr<ScriptedHandler> openVpn;
    std::shared_ptr<ScriptedHandler> ikev2;
    std::shared_ptr<VPNConnectionManagerImpl> connection;
    std::shared_ptr<VPNLogger> logger;
    std::shared_ptr<VPNConnectionTracker::Lazy> trackerHolder;
    std::shared_ptr<VPNManagerImpl> manager;
    std::vector<Change> changes;
};

TEST_F(VPNManagerTest, ThreeServersThatNeverConnectTakeThirteenSecondsEach)
{
    threeServers();
    await(tracker().touchConnect());
    manager->connect();
    advance(13000 * 3 - 1);
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    advance(1);
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::ConnectionTimeout));
    advance(3000);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);

    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[1].state, VPNState::Connecting);
    EXPECT_EQ(changes[1].at, 0);
    EXPECT_EQ(changes[2].at, 39000);
    EXPECT_EQ(changes[3].at, 42000);
    EXPECT_EQ(openVpn->connects, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(openVpn->cancelled, 3);
    // Each attempt watched the helper every second while it ran (twelve times), and asked once
    // more when its time ran out.
    EXPECT_EQ(helperCheck->asked, 3 * int(VPNManagerImpl::kAttemptMs / VPNManagerImpl::kHelperWatchMs));

    const QList<VPNErrorType> errors = tracker().sessionEvents().value().errors;
    EXPECT_EQ(errors.count(VPNErrorType::ConnectionTimeout), 3);
    EXPECT_EQ(errors.last(), VPNErrorType::FailedConnection);

    const auto events = analytics->table(QStringLiteral("ConnectionStatusNew"));
    ASSERT_FALSE(events.isEmpty());
    const QString cascade = events.first().trackingValues.value(u"cascadeConnectionId");
    EXPECT_EQ(cascade.size(), 30);
    QStringList attemptIds;
    for (const auto& e : events) {
        EXPECT_EQ(e.trackingValues.value(u"cascadeConnectionId"), cascade);
        if (e.trackingValues.value(u"status") == QStringLiteral("connecting")) {
            attemptIds.append(e.trackingValues.value(u"connectionId"));
        }
    }
    ASSERT_EQ(attemptIds.size(), 3);
    EXPECT_EQ(attemptIds[0], events.first().trackingValues.value(u"connectionId")); // the touch's id
    EXPECT_NE(attemptIds[1], attemptIds[0]);
    EXPECT_NE(attemptIds[2], attemptIds[1]);

    const auto parcels = analytics->actions(QStringLiteral("ConnectFail"));
    ASSERT_EQ(parcels.size(), 2); // header and one excerpt part
    EXPECT_TRUE(parcels[0].trackingValues.value(u"log").endsWith(QStringLiteral("servers=3 error=connection_timeout")))
        << parcels[0].trackingValues.value(u"log").toStdString();
    EXPECT_TRUE(parcels[0].trackingValues.value(u"log").contains(QStringLiteral("reason=connect_fail conn=")));
}

// The helper stopped answering while the connect ran (stopped, hung): the attempt that ran out of
// time finds it silent, so no other server is tried and the cascade ends as a denied permission
// (what the connect screen tells as its hung-helper check does).
// The helper stops answering while an attempt runs (after it started the tunnel, say): the
// attempt ran its 13 s first. The watch of the attempt ends it at its first check.
TEST_F(VPNManagerTest, AnAttemptTheHelperDoesNotAnswerEndsTheCascadeAsADeniedPermission)
{
    threeServers();
    helperCheck->answers = false;
    await(tracker().touchConnect());
    manager->connect();
    advance(VPNManagerImpl::kHelperWatchMs - 1);
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    EXPECT_EQ(helperCheck->asked, 0);
    advance(1);
    EXPECT_EQ(helperCheck->asked, 1);
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::PermissionDenied));
    EXPECT_EQ(openVpn->cancelled, 1) << "the attempt under way was ended";
    const QList<VPNErrorType> errors = tracker().sessionEvents().value().errors;
    EXPECT_FALSE(errors.contains(VPNErrorType::ConnectionTimeout)) << "told as a silent helper, not a time-out";
    EXPECT_EQ(openVpn->connects, QStringList{QStringLiteral("a")});
    advance(3000);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
    EXPECT_EQ(openVpn->connects, QStringList{QStringLiteral("a")});
}

TEST_F(VPNManagerTest, AManagerDestroyedMidConnectRunsNoMoreOfItsWork)
{
    threeServers();
    await(tracker().touchConnect());
    manager->connect();
    advance(5000);
    ASSERT_EQ(manager->state().value(), VPNState::Connecting);
    ASSERT_EQ(openVpn->connects, QStringList{QStringLiteral("a")});
    manager.reset(); // its scope lives inside the fixture's, which goes on
    advance(13000 * 3 + 3000);
    EXPECT_EQ(openVpn->connects, QStringList{QStringLiteral("a")}); // no further server was tried
    EXPECT_EQ(openVpn->cancelled, 1); // the attempt under way was ended with the manager
}

TEST_F(VPNManagerTest, EveryServerDeniedIsTriedAndTheDenialIsShown)
{
    threeServers();
    openVpn->script = {ScriptedHandler::fail(VPNErrorType::PermissionDenied)};
    await(tracker().touchConnect());
    manager->connect();
    settle();
    EXPECT_EQ(openVpn->connects.size(), 3);
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::PermissionDenied));
    advance(3000);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
}

struct LocalCauseCase {
    const char* name;
    ScriptedHandler::Behaviour ikev2; // the IKEv2 handler's first answer; the next ones fail for their server
    ScriptedHandler::Behaviour openVpn;
    QStringList ikev2Tried;
    QStringList openVpnTried;
    VPNState shown;
};

void PrintTo(const LocalCauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class VPNManagerLocalCauseTest : public VPNManagerTest, public ::testing::WithParamInterface<LocalCauseCase> {};

// An attempt whose handler failed for a cause of this computer's is not made again in that cascade
// for a server the cause rules out: a helper that cannot be reached serves no server, so the cascade
// ends at once and shows what the handler said; without strongSwan's charon no IKEv2 server can be
// reached, and the cascade goes on with the OpenVPN servers only. A failure of the server's own
// walks the list as before.
TEST_P(VPNManagerLocalCauseTest, TriesNoServerTheCauseRulesOut)
{
    const LocalCauseCase& c = GetParam();
    const auto ike = [](const char* id) { return server(QLatin1String(id), QStringLiteral("X"), ServerType::IKEV2); };
    servers->catalogue = {ike("i1"), server(QStringLiteral("a"), QStringLiteral("X")), ike("i2"),
                          server(QStringLiteral("b"), QStringLiteral("X")), ike("i3")};
    servers->current->value.setValue(servers->catalogue.first());
    switchAllowed->value.setValue(false);
    ikev2->script = {c.ikev2, ScriptedHandler::fail(VPNErrorType::FailedConnection)};
    openVpn->script = {c.openVpn};
    await(tracker().touchConnect());
    manager->connect();
    settle();
    EXPECT_EQ(ikev2->connects, c.ikev2Tried);
    EXPECT_EQ(openVpn->connects, c.openVpnTried);
    EXPECT_EQ(manager->state().value(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VPNManagerLocalCauseTest,
    ::testing::Values(
        LocalCauseCase{"HelperUnreachable",
                       ScriptedHandler::failHere(VPNErrorType::PermissionDenied, LocalCause::HelperUnreachable),
                       ScriptedHandler::fail(VPNErrorType::OpenVPNConnectionFailure),
                       {QStringLiteral("i1")},
                       {},
                       VPNState::Error(VPNErrorType::PermissionDenied)},
        LocalCauseCase{"CharonUnavailable",
                       ScriptedHandler::failHere(VPNErrorType::FailedConnection, LocalCause::CharonUnavailable),
                       ScriptedHandler::fail(VPNErrorType::OpenVPNConnectionFailure),
                       {QStringLiteral("i1")},
                       {QStringLiteral("a"), QStringLiteral("b")},
                       VPNState::Error(VPNErrorType::OpenVPNConnectionFailure)},
        LocalCauseCase{"CharonUnavailableAnOpenVpnServerConnects",
                       ScriptedHandler::failHere(VPNErrorType::FailedConnection, LocalCause::CharonUnavailable),
                       ScriptedHandler::connectsAtOnce(),
                       {QStringLiteral("i1")},
                       {QStringLiteral("a")},
                       VPNState::Connected},
        LocalCauseCase{"TheServersOwnFailure",
                       ScriptedHandler::fail(VPNErrorType::FailedConnection),
                       ScriptedHandler::fail(VPNErrorType::OpenVPNConnectionFailure),
                       {QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("i3")},
                       {QStringLiteral("a"), QStringLiteral("b")},
                       VPNState::Error(VPNErrorType::OpenVPNConnectionFailure)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VPNManagerTest, AFirstConnectedServerEndsTheCascadeAndIsSelected)
{
    threeServers();
    openVpn->script = {ScriptedHandler::fail(VPNErrorType::OpenVPNConnectionFailure),
                       ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_EQ(openVpn->connects, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(servers->selected, (QList<std::optional<QString>>{QStringLiteral("b")}));
    EXPECT_EQ(manager->currentServer().value()->id, QStringLiteral("b"));

    // The tunnel drops afterwards: the state follows it.
    openVpn->stateFlow.setValue(VPNState::Idle);
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
}

TEST_F(VPNManagerTest, ReconnectWhileConnectedNeverShowsIdle)
{
    threeServers();
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    ASSERT_EQ(manager->state().value(), VPNState::Connected);
    changes.clear();
    manager->reconnect();
    // The old tunnel goes at once: from then on the state says Connecting, never Connected over no
    // tunnel, until the new one is up after the pause.
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    EXPECT_EQ(openVpn->connects.size(), 1) << "the new connect waits for the pause";
    advance(199);
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    advance(1);
    advance(0);
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_EQ(openVpn->connects.size(), 2);
    EXPECT_EQ(states(), (QList<VPNState>{VPNState::Connecting, VPNState::Connected}));
    EXPECT_EQ(changes.front().at, 0);
    EXPECT_EQ(changes.back().at, 200);
}

TEST_F(VPNManagerTest, DisconnectDuringTheCascadeCancelsItAndWaitsForItsCleanUp)
{
    threeServers();
    manager->connect();
    advance(5000);
    manager->disconnect(false);
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
    EXPECT_EQ(openVpn->cancelled, 1);
    advance(60000);
    EXPECT_EQ(openVpn->connects.size(), 1);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);

    // Nothing of the cancelled work is left: a new connect starts a new cascade.
    manager->connect();
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    EXPECT_EQ(openVpn->connects.size(), 2);
}

TEST_F(VPNManagerTest, ConnectPressedDuringADisconnectRunsAfterIt)
{
    threeServers();
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    changes.clear();
    manager->disconnect(false);
    manager->connect();
    manager->connect();
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
    advance(200);
    EXPECT_EQ(states(), (QList<VPNState>{VPNState::Idle, VPNState::Connecting, VPNState::Connected}));
    EXPECT_EQ(changes[1].at, 200);
    EXPECT_EQ(openVpn->connects.size(), 2);
}

// A disconnect of a connected tunnel says Idle only once the handler says the tunnel is down, within
// the wait or after it: the IKEv2 handler keeps it Connected while charon does not let go of it.
struct DisconnectCase {
    const char* name;
    bool stopsAtOnce;
    qint64 downAt; // when the handler says the tunnel is down, after the press
    bool pendingTold; // the wait ran out first
};

void PrintTo(const DisconnectCase& c, std::ostream* os)
{
    *os << c.name;
}

class VPNManagerDisconnectTest : public VPNManagerTest, public ::testing::WithParamInterface<DisconnectCase> {};

TEST_P(VPNManagerDisconnectTest, SaysIdleOnlyOnceTheHandlerSaysTheTunnelIsDown)
{
    const DisconnectCase& c = GetParam();
    threeServers();
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    ASSERT_EQ(manager->state().value(), VPNState::Connected);
    std::vector<std::pair<qint64, TunnelNotice>> told;
    scope->launch([this, &told]() -> Task<void> {
        co_await manager->notices().collect(
            [this, &told](const TunnelNotice& n) { told.emplace_back(clock->monotonicMs(), n); });
    });
    openVpn->stopsAtOnce = c.stopsAtOnce;
    settle();
    changes.clear();
    const qint64 start = clock->monotonicMs();
    manager->disconnect(false);
    settle();
    EXPECT_EQ(openVpn->disconnects, 1);
    if (c.downAt > 0) {
        advance(c.downAt - 1);
        EXPECT_EQ(manager->state().value(), VPNState::Connected);
        advance(1);
        openVpn->stateFlow.setValue(VPNState::Idle);
    }
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
    advance(VPNManagerImpl::kDisconnectWaitMs * 3);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
    ASSERT_EQ(changes.size(), 1u) << "nothing between Connected and Idle";
    EXPECT_EQ(changes[0].state, VPNState::Idle);
    EXPECT_EQ(changes[0].at - start, c.downAt);
    ASSERT_EQ(told.size(), c.pendingTold ? 1u : 0u);
    if (c.pendingTold) {
        EXPECT_EQ(told[0].first - start, VPNManagerImpl::kDisconnectWaitMs);
        EXPECT_EQ(told[0].second, TunnelNotice::DisconnectPending);
    }
    EXPECT_EQ(openVpn->connects.size(), 1) << "nothing connects by itself";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VPNManagerDisconnectTest,
    ::testing::Values(DisconnectCase{"QuickStop", true, 0, false},
                      DisconnectCase{"DownWithinTheWait", false, 4000, false},
                      DisconnectCase{"DownJustBeforeTheWaitIsOver", false, VPNManagerImpl::kDisconnectWaitMs - 1,
                                     false},
                      // The state is the handler's again once the wait is over (Connected), Idle when it goes down.
                      DisconnectCase{"DownAfterTheWait", false, VPNManagerImpl::kDisconnectWaitMs + 15000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The tunnel still up when the wait is over is not told as down, and the state follows the handler
// again: what it says next (connecting again, an error) shows as it would for a tunnel that is up.
TEST_F(VPNManagerTest, ATunnelStillUpAfterTheDisconnectsWaitIsFollowedAgain)
{
    threeServers();
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    openVpn->stopsAtOnce = false;
    changes.clear();
    manager->disconnect(false);
    advance(VPNManagerImpl::kDisconnectWaitMs);
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    openVpn->stateFlow.setValue(VPNState::Connecting);
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    openVpn->stateFlow.setValue(VPNState::Error(VPNErrorType::FailedConnection));
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::FailedConnection));
    advance(3000);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
    EXPECT_EQ(states(),
              (QList<VPNState>{VPNState::Connecting, VPNState::Error(VPNErrorType::FailedConnection), VPNState::Idle}));
}

// A connect pressed while a disconnect waits for the tunnel to go down runs once it is down, or once
// the wait is over, never later.
TEST_F(VPNManagerTest, AConnectPressedWhileADisconnectWaitsRunsAtTheLatestWhenTheWaitIsOver)
{
    threeServers();
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    openVpn->stopsAtOnce = false;
    manager->disconnect(false);
    manager->connect();
    advance(VPNManagerImpl::kDisconnectWaitMs - 1);
    EXPECT_EQ(openVpn->connects.size(), 1) << "the connect waits for the disconnect";
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    advance(1);
    advance(VPNManagerImpl::kDisconnectPauseMs);
    EXPECT_EQ(openVpn->connects.size(), 2);
    EXPECT_EQ(manager->state().value(), VPNState::Connected);

    // Down within the wait: the connect runs after it, with the pause.
    changes.clear();
    const qint64 start = clock->monotonicMs();
    manager->disconnect(false);
    manager->connect();
    advance(3000);
    openVpn->stateFlow.setValue(VPNState::Idle);
    advance(VPNManagerImpl::kDisconnectPauseMs);
    EXPECT_EQ(openVpn->connects.size(), 3);
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(states(), (QList<VPNState>{VPNState::Idle, VPNState::Connecting, VPNState::Connected}));
    EXPECT_EQ(changes[0].at - start, 3000);
    EXPECT_EQ(changes[1].at - start, 3000 + VPNManagerImpl::kDisconnectPauseMs);
}

// Reconnect goes through the same wait: the state says Connecting all along, the new connect runs
// when the old tunnel is down or the wait is over, and nothing is told.
TEST_F(VPNManagerTest, AReconnectWhoseOldTunnelOutlastsTheWaitStaysConnectingAndTellsNothing)
{
    threeServers();
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    int told = 0;
    scope->launch([this, &told]() -> Task<void> {
        co_await manager->notices().collect([&told](const TunnelNotice&) { ++told; });
    });
    openVpn->stopsAtOnce = false;
    changes.clear();
    manager->reconnect();
    advance(VPNManagerImpl::kDisconnectWaitMs - 1);
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    EXPECT_EQ(openVpn->connects.size(), 1);
    advance(1);
    advance(VPNManagerImpl::kDisconnectPauseMs);
    EXPECT_EQ(openVpn->connects.size(), 2);
    EXPECT_EQ(states(), (QList<VPNState>{VPNState::Connecting, VPNState::Connected}));
    EXPECT_EQ(told, 0);
}

TEST_F(VPNManagerTest, DisconnectDuringTheErrorHoldGoesToIdleAtOnce)
{
    threeServers();
    openVpn->script = {ScriptedHandler::fail(VPNErrorType::PermissionDenied)};
    manager->connect();
    settle();
    ASSERT_TRUE(manager->state().value().isError());
    manager->disconnect(true);
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
}

TEST_F(VPNManagerTest, OfflineShowsTheErrorAfterTenSecondsAndTriesNoServer)
{
    threeServers();
    gate->available = false;
    manager->connect();
    advance(9999);
    EXPECT_EQ(manager->state().value(), VPNState::Connecting);
    advance(1);
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::FailedConnection));
    EXPECT_TRUE(openVpn->connects.isEmpty());
    EXPECT_TRUE(tracker().sessionEvents().value().errors.contains(VPNErrorType::NoInternetConnection));
    advance(3000);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
}

TEST_F(VPNManagerTest, AnActiveVpnTransportSkipsTheNetworkWait)
{
    threeServers();
    gate->available = false;
    gate->vpnActive = true;
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_FALSE(tracker().sessionEvents().value().errors.contains(VPNErrorType::NoInternetConnection));
}

TEST_F(VPNManagerTest, AnEmptyCatalogueWaitsFifteenSecondsForTheList)
{
    servers->fetchHangs = true;
    manager->connect();
    advance(15000);
    EXPECT_EQ(servers->fetches, 1);
    EXPECT_FALSE(manager->currentServer().value().has_value());
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::FailedConnection));
    const auto parcels = analytics->actions(QStringLiteral("ConnectFail"));
    ASSERT_EQ(parcels.size(), 2);
    EXPECT_TRUE(parcels[0].trackingValues.value(u"log").endsWith(QStringLiteral("servers=0 error=failed_connect")));
    EXPECT_TRUE(parcels[1].trackingValues.value(u"log").contains(
        QStringLiteral("[xpl] no servers cached, waited for the list: timedOut=true servers=0")));
}

TEST_F(VPNManagerTest, AHandlerThatThrowsFailsOnlyItsAttempt)
{
    threeServers();
    openVpn->script = {ScriptedHandler::throws(), ScriptedHandler::connectsAtOnce()};
    manager->connect();
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_EQ(openVpn->connects.size(), 2);
}

// The disk fills up during a connect: what the connect stores on the way (the session's logs,
// the mark of a RADIUS refusal) cannot be saved, and the connect still ends as the tunnel does.
struct FullDiskCase {
    const char* name;
    std::deque<ScriptedHandler::Behaviour> script;
    QString unsaved; // what the log says was not saved
    QStringList tried;
};

void PrintTo(const FullDiskCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullDiskConnectTest : public VPNManagerTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskConnectTest, EndsConnectedAndStaysSo)
{
    threeServers();
    openVpn->script = GetParam().script;
    await(tracker().touchConnect());
    logger->addLog(QStringLiteral("[xpl] tunnel output"), VPNLogLevel::Info); // the session is not blank
    const tests::LoggedMessages log;
    {
        // No write that makes the file longer lands; the connection ids keep their length.
        const settings::testing::FileSizeLimit full(rlim_t(QFileInfo(dir.filePath("settings.ini")).size()));
        manager->connect();
        settle();
    }
    EXPECT_EQ(log.containing(GetParam().unsaved).size(), 1) << log.all().join(u'\n').toStdString();
    EXPECT_EQ(openVpn->connects, GetParam().tried);
    advance(10000);
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_EQ(states(), (QList<VPNState>{VPNState::Idle, VPNState::Connecting, VPNState::Connected}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskConnectTest,
                         ::testing::Values(FullDiskCase{"LastLogs",
                                                        {ScriptedHandler::connectsAtOnce()},
                                                        QStringLiteral("\"LastLogs\" was not stored"),
                                                        {QStringLiteral("a")}},
                                           FullDiskCase{"RadiusRefusal",
                                                        {ScriptedHandler::fail(VPNErrorType::RadiusError),
                                                         ScriptedHandler::connectsAtOnce()},
                                                        QStringLiteral("The RADIUS refusal was not stored"),
                                                        {QStringLiteral("a"), QStringLiteral("b")}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VPNManagerTest, RestoreFollowsATunnelTheSystemStillRuns)
{
    threeServers();
    openVpn->stateFlow.setValue(VPNState::Connected);
    await(manager->execute());
    settle();
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_FALSE(manager->currentServer().value().has_value());

    // A mirrored error is held 3 s, then Idle.
    openVpn->stateFlow.setValue(VPNState::Error(VPNErrorType::RadiusError));
    advance(2999);
    EXPECT_EQ(manager->state().value(), VPNState::Error(VPNErrorType::RadiusError));
    advance(1);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
}

// The session list: the stored server, servers of its country, then of other countries.
struct SessionListCase {
    const char* name;
    bool personal;
    bool switchAllowed;
    int expected;
};

void PrintTo(const SessionListCase& c, std::ostream* os)
{
    *os << c.name;
}

class SessionListTest : public VPNManagerTest, public ::testing::WithParamInterface<SessionListCase> {};

TEST_P(SessionListTest, BuildsTheListInOrder)
{
    const SessionListCase c = GetParam();
    ServerModel current = server(QStringLiteral("vip-x"), QStringLiteral("X"));
    current.accessTier = AccessTier::Vip;
    current.isPersonal = c.personal;
    QList<ServerModel> others;
    for (int i = 0; i < 20; ++i) {
        others.append(server(QStringLiteral("o%1").arg(i), QStringLiteral("Y")));
    }
    servers->catalogue = others.mid(0, 10);
    for (int i = 0; i < 3; ++i) {
        servers->catalogue.append(server(QStringLiteral("x%1").arg(i), QStringLiteral("X")));
    }
    servers->catalogue += others.mid(10);
    servers->current->value.setValue(current);
    switchAllowed->value.setValue(c.switchAllowed);
    openVpn->script = {ScriptedHandler::fail(VPNErrorType::FailedConnection)};
    manager->connect();
    settle();

    QStringList expected = {QStringLiteral("vip-x")};
    if (!(c.personal && !c.switchAllowed)) {
        expected += {QStringLiteral("x0"), QStringLiteral("x1"), QStringLiteral("x2")};
        if (c.switchAllowed) {
            for (int i = 0; i < 6; ++i) {
                expected.append(QStringLiteral("o%1").arg(i));
            }
        }
    }
    ASSERT_EQ(expected.size(), c.expected);
    EXPECT_EQ(openVpn->connects, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionListTest,
                         ::testing::Values(SessionListCase{"SwitchOn", false, true, 10},
                                           SessionListCase{"SwitchOff", false, false, 4},
                                           SessionListCase{"PersonalSwitchOff", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VPNManagerTest, WithoutAStoredServerTenRandomServersAreTried)
{
    for (int i = 0; i < 12; ++i) {
        servers->catalogue.append(server(QStringLiteral("r%1").arg(i), QStringLiteral("Z")));
    }
    openVpn->script = {ScriptedHandler::fail(VPNErrorType::FailedConnection)};
    manager->connect();
    settle();
    EXPECT_EQ(openVpn->connects.size(), 10);
    ASSERT_EQ(servers->queries.size(), 1);
    EXPECT_EQ(servers->queries[0].name, QStringLiteral("random"));
    EXPECT_EQ(servers->queries[0].size, 10);
    EXPECT_EQ(manager->currentServer().value()->id, QStringLiteral("r9"));
}

// What either handler tells about its tunnel reaches the manager's collectors as it comes, whichever
// server is selected (the OpenVPN handler's from the tunnel adapter, the IKEv2 handler's from the
// profile store).
TEST_F(VPNManagerTest, EveryHandlersNoticesReachTheManagersCollectorsInTheirOrder)
{
    QList<TunnelNotice> heard;
    scope->launch([this, &heard]() -> Task<void> {
        co_await manager->notices().collect([&heard](const TunnelNotice& n) { heard.append(n); });
    });
    settle();
    openVpn->noticeFlow.tryEmit(TunnelNotice::NameServersNotSet);
    ikev2->noticeFlow.tryEmit(TunnelNotice::Ipv6NotBlocked);
    settle();
    openVpn->noticeFlow.tryEmit(TunnelNotice::HelperStopped);
    settle();
    EXPECT_EQ(heard,
              (QList{TunnelNotice::NameServersNotSet, TunnelNotice::Ipv6NotBlocked, TunnelNotice::HelperStopped}));
    EXPECT_EQ(manager->state().value(), VPNState::Idle) << "a notice changes no state";
}

} // namespace
} // namespace tanvex::common::vpn
