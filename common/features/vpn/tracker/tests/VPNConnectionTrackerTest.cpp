/*
 * Checks the failure cause on bare SessionInfo values and the tracker against fake VPN, server and
 * analytics objects on a virtual clock. The tracker tests push a state into the fake manager, let
 * the coroutines settle and then read the recorded events as "status/connectionStatus" strings.
 * The fixture's tracker is already watching when a test body begins, so tests clear the recorded
 * calls just before the step they want to judge.
 */
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/vpn/testing/VpnTestBed.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using E = VPNErrorType;

struct CauseCase {
    const char* name;
    QList<VPNErrorType> errors;
    std::optional<VPNErrorType> cause;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const CauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailureCauseTest : public ::testing::TestWithParam<CauseCase> {
protected:
    testing::IdentityInstalled identity;
};

TEST_P(FailureCauseTest, IsTheLastCauseOfAFailedSession)
{
    SessionInfo s;
    s.errors = GetParam().errors;
    // An end 100 ms after the start gives the session a duration well below the two-second limit
    // in failureCause(). The denied case still expects PermissionDenied, which shows that a short
    // duration alone does not change the cause.
    s.endTime = s.startTime + 100;
    EXPECT_EQ(s.failureCause(), GetParam().cause);
}

// The cases cover both ways to get no cause: FailedConnection with nothing else beside it, and a
// real error without FailedConnection. LastBeforeFailures has two trailing failures, so the search
// must step over both and stop at ConnectionTimeout, not at the older RadiusError.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureCauseTest,
    ::testing::Values(CauseCase{"TimeoutThenFailed", {E::ConnectionTimeout, E::FailedConnection}, E::ConnectionTimeout},
                      CauseCase{"LastBeforeFailures",
                                {E::RadiusError, E::ConnectionTimeout, E::FailedConnection, E::FailedConnection},
                                E::ConnectionTimeout},
                      CauseCase{"FailedAlone", {E::FailedConnection}, std::nullopt},
                      CauseCase{"NotFailedAsAWhole", {E::RadiusError}, std::nullopt},
                      CauseCase{"DeniedOnMacOS", {E::PermissionDenied, E::FailedConnection}, E::PermissionDenied}),
    [](const auto& info) { return std::string(info.param.name); });

class VPNConnectionTrackerTest : public testing::VpnVirtualTimeTest {
protected:
    // Runs before the members below are destroyed. The base destructor cancels the same scope, but
    // only after the tracker and the fakes are gone.
    ~VPNConnectionTrackerTest() override { scope->cancel(); }
    QList<QString> statuses() const
    {
        QList<QString> out;
        for (const auto& e : analytics->table(QStringLiteral("ConnectionStatusNew"))) {
            out.append(e.trackingValues.value(u"status") + u'/' + e.trackingValues.value(u"connectionStatus"));
        }
        return out;
    }
    void setState(VPNState s)
    {
        vpn->vpnState.setValue(s);
        // Gives the watch its turn after each state, so that it handles Connected before a test
        // moves on to Idle.
        settle();
    }

    std::shared_ptr<testing::FakeServersRepository> servers = std::make_shared<testing::FakeServersRepository>();
    std::shared_ptr<testing::FakeVPNManager> vpn = std::make_shared<testing::FakeVPNManager>();
    // Declared last because it is built from the fakes above, and so it is also destroyed before
    // them.
    VPNConnectionTracker tracker{store, *vpn, analytics, servers, *scope};
};

struct DisconnectCase {
    const char* name;
    bool user;
    bool app;
    const char* status;
};

void PrintTo(const DisconnectCase& c, std::ostream* os)
{
    *os << c.name;
}

class DisconnectAttributionTest : public VPNConnectionTrackerTest,
                                  public ::testing::WithParamInterface<DisconnectCase> {};

TEST_P(DisconnectAttributionTest, NamesWhoEndedTheConnection)
{
    const DisconnectCase c = GetParam();
    // Has to precede the marks: entering Connected clears the app mark, and only a step from
    // Connected to Idle produces the event under test.
    setState(VPNState::Connected);
    if (c.user) {
        await(tracker.touchDisconnect());
    }
    if (c.app) {
        tracker.markAppDisconnect();
    }
    // touchDisconnect() has sent an event of its own by now; without this the list would hold two
    // entries in the user cases.
    analytics->calls.clear();
    setState(VPNState::Idle);
    EXPECT_EQ(statuses(), QList<QString>{QString::fromUtf8(c.status) + QStringLiteral("/disconnected")});
}

// "Both" pins the precedence: a user's request outranks the app's mark.
INSTANTIATE_TEST_SUITE_P(Cases, DisconnectAttributionTest,
                         ::testing::Values(DisconnectCase{"User", true, false, "user_disconnected"},
                                           DisconnectCase{"App", false, true, "app_forced_disconnect"},
                                           DisconnectCase{"Both", true, true, "user_disconnected"},
                                           DisconnectCase{"Neither", false, false, "server_forced_disconnect"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VPNConnectionTrackerTest, ATrackerThatIsGoneWatchesTheStateNoMore)
{
    auto gone = std::make_unique<VPNConnectionTracker>(store, *vpn, analytics, servers, *scope);
    // The watch runs in a scope owned by the tracker, so destroying the tracker ends it although
    // the outer scope is still active. A surviving watch would add a second disconnect entry
    // below.
    gone.reset(); // the scope it was given lives on
    setState(VPNState::Connected);
    analytics->calls.clear();
    setState(VPNState::Idle);
    // Only the tracker that is still there reports.
    EXPECT_EQ(statuses(), QList<QString>{QStringLiteral("server_forced_disconnect/disconnected")});
}

TEST_F(VPNConnectionTrackerTest, AnErrorBeforeIdleSendsNoDisconnectEventButEndsTheSession)
{
    setState(VPNState::Connected);
    EXPECT_TRUE(tracker.connectionTime().value().has_value());
    setState(VPNState::Error(E::RadiusError));
    EXPECT_FALSE(tracker.connectionTime().value().has_value());
    EXPECT_FALSE(tracker.sessionEvents().value().active);
    analytics->calls.clear();
    // The step is now Error to Idle, so the watch has no connection to attribute and the list
    // stays empty.
    setState(VPNState::Idle);
    EXPECT_TRUE(statuses().isEmpty());
}

TEST_F(VPNConnectionTrackerTest, TouchConnectRenewsTheIdsAndNewCascadeOnlyTheConnection)
{
    await(tracker.touchConnect());
    EXPECT_EQ(statuses(), QList<QString>{QStringLiteral("touch_connect/connecting")});
    // The ids are taken from the recorded event, not from the store, which also proves that they
    // were renewed before the event was sent.
    const auto first = analytics->calls.last().event.trackingValues;
    const QString cascade = first.value(u"cascadeConnectionId");
    const QString connection = first.value(u"connectionId");
    EXPECT_EQ(connection.size(), 30);
    EXPECT_EQ(connection, connection.toLower());

    // Index 0 must leave the connection id alone and index 1 must replace it, while the cascade id
    // stays equal throughout. A plain event follows each call because newCascade() sends nothing
    // itself.
    await(tracker.newCascade(0));
    await(tracker.event(VPNEvent::Connecting, VPNState::Connecting));
    EXPECT_EQ(analytics->calls.last().event.trackingValues.value(u"connectionId"), connection);
    await(tracker.newCascade(1));
    await(tracker.event(VPNEvent::Connecting, VPNState::Connecting));
    EXPECT_NE(analytics->calls.last().event.trackingValues.value(u"connectionId"), connection);
    EXPECT_EQ(analytics->calls.last().event.trackingValues.value(u"cascadeConnectionId"), cascade);
}

TEST_F(VPNConnectionTrackerTest, EventsCarryTheServerOrEmptyValues)
{
    // Neither the manager nor the repository has a server yet, so the server fields come out empty
    // while the platform and app values are still filled in.
    await(tracker.event(VPNEvent::Connected, VPNState::Connected));
    auto values = analytics->calls.last().event.trackingValues;
    EXPECT_EQ(values.value(u"IPAddress"), QString());
    EXPECT_EQ(values.value(u"serverType"), QString());
    EXPECT_EQ(values.value(u"platform"), QStringLiteral("MacOS"));
    EXPECT_EQ(analytics->calls.last().event.app, 77);

    // Only the repository gets a server here, so the values below arrive through the fallback in
    // server().
    servers->current->value.setValue(testing::server(QStringLiteral("s1"), QStringLiteral("DE")));
    await(tracker.event(VPNEvent::Connected, VPNState::Connected));
    values = analytics->calls.last().event.trackingValues;
    EXPECT_EQ(values.value(u"guid"), QStringLiteral("s1"));
    EXPECT_EQ(values.value(u"serverLocation"), QStringLiteral("DE"));
    EXPECT_EQ(values.value(u"serverType"), QStringLiteral("openvpn_xor"));
}

TEST_F(VPNConnectionTrackerTest, RejectedCredentialsLeaveAMarker)
{
    await(tracker.error(E::RadiusError));
    // The second refusal writes the marker again and adds a second entry to the session, since
    // equal errors are not merged.
    await(tracker.error(E::RadiusError));
    EXPECT_TRUE(await(store->get(VPNTrackerKeys::HadRadiusError())));
    // Can be compared exactly because the time comes from the virtual clock, which this test does
    // not advance.
    EXPECT_EQ(await(store->get(VPNTrackerKeys::RadiusErrorTime())), clock->wallMs());
    EXPECT_EQ(tracker.sessionEvents().value().errors, (QList<E>{E::RadiusError, E::RadiusError}));
    EXPECT_EQ(statuses().last(), QStringLiteral("radius_error/invalid"));
}

TEST_F(VPNConnectionTrackerTest, FailureMetaNamesWhatIsKnown)
{
    // Without touchConnect() no ids are stored, and no server is set, so those fields keep their
    // names with nothing after the equals sign. The session holds no error, hence the fallback
    // cause, written as failed_connect.
    EXPECT_EQ(await(tracker.failureMeta(0)),
              QStringLiteral("conn= cascade= server= type= servers=0 error=failed_connect"));
}

} // namespace
} // namespace tanvex::common::vpn
