#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/TunnelProviderPreferences.h"
#include "platform/tunnel/VPNManager.h"
#include "platform/tunnel/tests/FakeHelper.h"

#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessageCodec.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tanvex::platform::tunnel {
namespace {

using testing::FakeHelper;

struct RecordingDelegate final : VPNManagerDelegate {
    std::vector<QString> logs;
    std::vector<QString> failures;
    std::vector<std::int64_t> failureCodes;
    std::vector<TunnelNotice> notices;
    int connected = 0;
    int disconnected = 0;
    int saved = 0;
    void VpnManagerLogs(const std::optional<QString>& log) override { logs.push_back(log.value_or(QString())); }
    void VpnManagerConnectionFailed(const TunnelError& error, const QString& description) override
    {
        failures.push_back(description);
        failureCodes.push_back(error.code);
    }
    void VpnManagerNotice(TunnelNotice notice) override { notices.push_back(notice); }
    void VpnManagerConnected() override { ++connected; }
    void VpnManagerDisconnected() override { ++disconnected; }
    void VpnManagerProfileSaved() override { ++saved; }
};

struct RecordingPartner final : AppCommunication {
    std::vector<QString> texts;
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override { texts.push_back(text); }
};

// Socket I/O with the fake takes a few event-loop turns; the bound only stops a broken test.
template <class P>
bool eventually(P done)
{
    return tanvex::testing::waitUntil(done);
}

class VPNManagerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("helper.sock"));
    std::unique_ptr<FakeHelper> helper = std::make_unique<FakeHelper>(path);
    RecordingDelegate delegate;
    std::vector<VPNStatus> statuses;
    VPNManager manager{path};

    void SetUp() override
    {
        ASSERT_TRUE(helper->isListening());
        manager.setDelegate(&delegate);
        manager.setOnVPNStatusChange([this](VPNStatus s) { statuses.push_back(s); });
    }

    bool configure(const QByteArray& config)
    {
        std::optional<bool> result;
        manager.configureVPN(config, QStringLiteral("device"), QString(),
                             [&](const auto& outcome) { result = outcome.stored(); });
        EXPECT_TRUE(eventually([&] { return result.has_value(); }));
        return result.value_or(false);
    }
};

TEST_F(VPNManagerTest, ConfigureHandsProfileAndCredentialsToTheHelper)
{
    manager.setCredentials(VPNCredentials{"alice", "pa ss\"word"});
    EXPECT_TRUE(configure("client\nremote 192.0.2.1\n"));
    ASSERT_EQ(helper->received().size(), 1U);
    const auto& sent = std::get<ipc::ConfigureRequest>(helper->received()[0]);
    EXPECT_EQ(sent.config, "client\nremote 192.0.2.1\n");
    EXPECT_EQ(sent.username, "alice");
    EXPECT_EQ(sent.password, "pa ss\"word");
    EXPECT_EQ(sent.deviceId, "device");
    EXPECT_EQ(delegate.saved, 1);
}

TEST_F(VPNManagerTest, AbsentConfigurationIsSentAsEmptyBytes)
{
    std::optional<bool> result;
    manager.configureVPN(std::nullopt, QStringLiteral("d"), QString(),
                         [&](const auto& outcome) { result = outcome.stored(); });
    ASSERT_TRUE(eventually([&] { return result.has_value(); }));
    EXPECT_TRUE(std::get<ipc::ConfigureRequest>(helper->received().at(0)).config.isEmpty());
}

TEST_F(VPNManagerTest, ARefusedConfigurationIsFalseWithTheReasonInTheLog)
{
    helper->setConfigureError(
        ipc::TunnelError{ipc::kTunnelErrorDomain, 1, "line 2: \"up\" is not allowed", std::nullopt});
    EXPECT_FALSE(configure("client\nup /bin/sh\n"));
    ASSERT_FALSE(delegate.logs.empty());
    EXPECT_TRUE(delegate.logs.back().contains(QLatin1String("\"up\" is not allowed")));
    EXPECT_EQ(delegate.saved, 0);
}

struct OutcomeCase {
    const char* name;
    // The helper's answer (none: stored); `gone`: no helper at all.
    std::optional<ipc::TunnelError> error;
    bool gone;
    ConfigureOutcome::Status status;
    const char* reason; // a part of the reason
};

class ConfigureOutcomeTest : public VPNManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The outcome says whether the helper answered, and if it did, whether it refused what it was
// sent or could not store it; the reason comes along.
TEST_P(ConfigureOutcomeTest, SaysWhetherTheHelperAnsweredRefusedOrCouldNotStore)
{
    const OutcomeCase& c = GetParam();
    helper->setConfigureError(c.error);
    if (c.gone) {
        helper.reset();
    }
    std::optional<ConfigureOutcome> outcome;
    manager.configureVPN(QByteArray("client\n"), QStringLiteral("device"), QString(),
                         [&](ConfigureOutcome o) { outcome = std::move(o); });
    ASSERT_TRUE(eventually([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->status, c.status);
    EXPECT_TRUE(outcome->reason.contains(QString::fromUtf8(c.reason))) << outcome->reason.toStdString();
    EXPECT_EQ(outcome->stored(), c.status == ConfigureOutcome::Status::Stored);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigureOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Stored", std::nullopt, false, ConfigureOutcome::Status::Stored, ""},
        OutcomeCase{"Refused",
                    ipc::TunnelError{ipc::kTunnelErrorDomain, 1, "line 2: \"up\" is not allowed", std::nullopt}, false,
                    ConfigureOutcome::Status::Refused, "is not allowed"},
        OutcomeCase{"NotStored",
                    ipc::TunnelError{ipc::kTunnelErrorDomain, 7,
                                     "cannot write /var/lib/x/openvpn.conf: No space left on device", std::nullopt},
                    false, ConfigureOutcome::Status::NotStored, "No space left on device"},
        OutcomeCase{"NoHelper", std::nullopt, true, ConfigureOutcome::Status::Unreachable, "no packet-tunnel helper"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VPNManagerTest, StatusIsUnknownUntilTheHandshakeThenFollowsThePushes)
{
    EXPECT_FALSE(manager.vpnStatus().has_value());
    std::vector<std::optional<QString>> errors;
    manager.connectVPN([&](std::optional<QString> e) { errors.push_back(e); });
    ASSERT_TRUE(eventually([&] { return statuses.size() >= 3; }));
    EXPECT_EQ(statuses, (std::vector{VPNStatus::disconnected, VPNStatus::connecting, VPNStatus::connected}));
    EXPECT_EQ(manager.vpnStatus(), VPNStatus::connected);
    EXPECT_EQ(delegate.connected, 1);
    EXPECT_TRUE(errors.empty()) << "a successful start calls no callback";

    bool done = false;
    manager.disconnectVPN([&] { done = true; });
    ASSERT_TRUE(eventually([&] { return done; }));
    EXPECT_EQ(statuses.size(), 5U);
    EXPECT_EQ(statuses[3], VPNStatus::disconnecting);
    EXPECT_EQ(statuses[4], VPNStatus::disconnected) << "the callback comes after the tunnel is down";
    EXPECT_EQ(delegate.disconnected, 2);
}

TEST_F(VPNManagerTest, RepeatedStatusIsNotAChange)
{
    manager.connectToHelper();
    ASSERT_TRUE(eventually([&] { return helper->registeredClients() == 1; }));
    ASSERT_TRUE(eventually([&] { return statuses.size() == 1; }));
    helper->push(ipc::StatusEvent{1});
    helper->push(ipc::StatusEvent{99});
    ASSERT_TRUE(eventually([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses[1], VPNStatus::invalid) << "a number that is no status reads as invalid";
}

TEST_F(VPNManagerTest, AFailedStartReachesTheCallbackWithItsText)
{
    helper->setConnectError(ipc::TunnelError{ipc::kTunnelErrorDomain, 2, "no profile is configured", std::nullopt});
    std::optional<std::optional<QString>> error;
    manager.connectVPN([&](std::optional<QString> e) { error = e; });
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    EXPECT_EQ(error->value_or(QString()), "no profile is configured");
}

TEST_F(VPNManagerTest, TunnelFailuresGoToTheDelegate)
{
    manager.connectToHelper();
    ASSERT_TRUE(eventually([&] { return helper->registeredClients() == 1; }));
    helper->push(
        ipc::FailureEvent{ipc::TunnelError{ipc::kTunnelErrorDomain, 4, "authentication failed", std::nullopt}});
    ASSERT_TRUE(eventually([&] { return !delegate.failures.empty(); }));
    EXPECT_EQ(delegate.failures[0], "authentication failed");
}

// What the helper could not set for the tunnel that is up reaches the delegate as the notice its id
// names, in the order told; an id of a newer helper's goes to the log, and the tunnel goes on.
TEST_F(VPNManagerTest, TheHelpersNoticesReachTheDelegateAndOneItDoesNotKnowTheLog)
{
    manager.connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::connected; }));
    const std::size_t logged = delegate.logs.size();
    for (const char* id : {ipc::kNoticeIpv6NotBlocked, "mtuTooSmall", ipc::kNoticeNameServersNotSet}) {
        helper->push(ipc::NoticeEvent{QString::fromLatin1(id)});
    }
    ASSERT_TRUE(eventually([&] { return delegate.notices.size() == 2; }));
    EXPECT_EQ(delegate.notices, (std::vector{TunnelNotice::Ipv6NotBlocked, TunnelNotice::NameServersNotSet}));
    ASSERT_EQ(delegate.logs.size(), logged + 1);
    EXPECT_TRUE(delegate.logs.back().contains(QLatin1String("mtuTooSmall"))) << delegate.logs.back().toStdString();
    EXPECT_EQ(manager.vpnStatus(), VPNStatus::connected);
    EXPECT_TRUE(delegate.failures.empty());
}

// The helper tells a tunnel's notices and failures to every connection of its user, the IKEv2
// profile store's too: with no tunnel up or on its way they are of the user's IKEv2 connection
// (what the helper could not set for it, the helper's stop that takes it down), and the delegate
// hears nothing of them.
TEST_F(VPNManagerTest, AnIkev2ConnectionsNoticesAndTheHelpersStopAreNotTheTunnels)
{
    manager.connectToHelper();
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::disconnected; }));
    helper->push(ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeNameServersNotSet)});
    helper->push(ipc::FailureEvent{ipc::TunnelError{ipc::kTunnelErrorDomain,
                                                    static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping),
                                                    "the packet-tunnel helper shuts down", std::nullopt}});
    // The IKEv2 connection that ended by itself.
    helper->push(
        ipc::FailureEvent{ipc::TunnelError{ipc::kProfileErrorDomain, 3, "the IKEv2 connection ended", std::nullopt}});
    // Answered after what was pushed before.
    std::optional<common::Result<ipc::LastDisconnectErrorReply>> answered;
    manager.fetchLastDisconnectError([&](auto r) { answered = std::move(r); });
    ASSERT_TRUE(eventually([&] { return answered.has_value(); }));
    EXPECT_TRUE(delegate.notices.empty());
    EXPECT_TRUE(delegate.failures.empty());
    EXPECT_EQ(manager.vpnStatus(), VPNStatus::disconnected);
}

TEST_F(VPNManagerTest, ALostHelperMakesTheStatusInvalid)
{
    manager.connectToHelper();
    ASSERT_TRUE(eventually([&] { return statuses.size() == 1; }));
    helper->dropClients();
    ASSERT_TRUE(eventually([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses[1], VPNStatus::invalid);
    EXPECT_FALSE(delegate.logs.empty());
    // The next call connects again.
    EXPECT_TRUE(configure("client\n"));
    EXPECT_EQ(helper->handshakes(), 2);
}

struct HelperEndCase {
    const char* name;
    // Pushed after the connect; none: nothing is connected (the helper is only registered with).
    std::vector<std::int64_t> connectStatuses;
    // What happens before the helper's connection ends.
    enum class Before { Nothing, DisconnectNotCarriedOut, DisconnectCarriedOut, HelperSaysItStops } before;
    bool told;
};

void PrintTo(const HelperEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelperEndTest : public VPNManagerTest, public ::testing::WithParamInterface<HelperEndCase> {};

// The connection to the helper ends (the helper was killed, or its socket closed) while the tunnel
// is up or on its way up: the delegate hears once that the tunnel ended because the helper stopped
// (a HelperStopping failure and the HelperStopped notice), also when the helper said so first as it
// shut down. Not after a disconnect that was asked for (carried out or not yet), nor without a
// tunnel.
TEST_P(HelperEndTest, ATunnelThatEndsWithTheHelpersConnectionIsToldOnce)
{
    const HelperEndCase& c = GetParam();
    manager.connectToHelper();
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::disconnected; }));
    if (!c.connectStatuses.empty()) {
        helper->setConnectStatuses(c.connectStatuses);
        manager.connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == vpnStatusFromRaw(c.connectStatuses.back()); }));
    }
    using Before = HelperEndCase::Before;
    if (c.before == Before::DisconnectNotCarriedOut || c.before == Before::DisconnectCarriedOut) {
        helper->setDisconnectStatuses(c.before == Before::DisconnectCarriedOut ? std::vector<std::int64_t>{5, 1}
                                                                               : std::vector<std::int64_t>{});
        bool answered = false;
        manager.disconnectVPN([&] { answered = true; });
        ASSERT_TRUE(eventually([&] { return answered; }));
    } else if (c.before == Before::HelperSaysItStops) {
        helper->push(ipc::FailureEvent{ipc::TunnelError{ipc::kTunnelErrorDomain,
                                                        static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping),
                                                        "the packet-tunnel helper shuts down", std::nullopt}});
        // Told at once; its connection ends before the tunnel's end was told (it was killed).
        ASSERT_TRUE(eventually([&] { return !delegate.notices.empty(); }));
    }
    helper->dropClients();
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::invalid; }));

    const auto stopping = static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping);
    EXPECT_EQ(delegate.notices, c.told ? std::vector{TunnelNotice::HelperStopped} : std::vector<TunnelNotice>{});
    EXPECT_EQ(std::count(delegate.failureCodes.begin(), delegate.failureCodes.end(), stopping), c.told ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelperEndTest,
    ::testing::Values(
        HelperEndCase{"WhileConnected", {2, 3}, HelperEndCase::Before::Nothing, true},
        HelperEndCase{"WhileConnecting", {2}, HelperEndCase::Before::Nothing, true},
        HelperEndCase{"WhileReasserting", {2, 3, 4}, HelperEndCase::Before::Nothing, true},
        HelperEndCase{"AfterTheHelperSaidItStops", {2, 3}, HelperEndCase::Before::HelperSaysItStops, true},
        HelperEndCase{"WhileADisconnectAskedForIsNotCarriedOut",
                      {2, 3},
                      HelperEndCase::Before::DisconnectNotCarriedOut,
                      false},
        HelperEndCase{"AfterADisconnectAskedFor", {2, 3}, HelperEndCase::Before::DisconnectCarriedOut, false},
        HelperEndCase{"WithoutATunnel", {}, HelperEndCase::Before::Nothing, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TunnelEndCase {
    const char* name;
    // Pushed after the connect, then the statuses of the end (5, 1) and the failure of `code`, as
    // the helper tells openvpn's end (its status first).
    std::vector<std::int64_t> connectStatuses;
    ipc::TunnelErrorCode code;
    bool disconnectAsked;
    bool told;
};

void PrintTo(const TunnelEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class TunnelEndTest : public VPNManagerTest, public ::testing::WithParamInterface<TunnelEndCase> {};

// openvpn ends by itself (killed, or on an error of its own) under a tunnel that had come up: the
// helper tells the tunnel down, then its failure; the delegate hears the failure and, once, that
// the tunnel ended. A connect that never came up is only its failure (its caller tells it), and so
// is a refused sign-in (the OpenVPN handler deals with it); after a disconnect asked for, nothing is
// told.
TEST_P(TunnelEndTest, ATunnelThatWasUpAndEndsByItselfIsToldOnce)
{
    const TunnelEndCase& c = GetParam();
    manager.connectToHelper();
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::disconnected; }));
    helper->setConnectStatuses(c.connectStatuses);
    manager.connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == vpnStatusFromRaw(c.connectStatuses.back()); }));
    if (c.disconnectAsked) {
        helper->setDisconnectStatuses({});
        bool answered = false;
        manager.disconnectVPN([&] { answered = true; });
        ASSERT_TRUE(eventually([&] { return answered; }));
    }
    const ipc::FailureEvent failure{ipc::TunnelError{ipc::kTunnelErrorDomain, static_cast<std::int64_t>(c.code),
                                                     "The tunnel ended: openvpn was killed", std::nullopt}};
    for (int end = 0; end < 2; ++end) { // the same end told twice is told once
        helper->push(ipc::StatusEvent{5});
        helper->push(ipc::StatusEvent{1});
        helper->push(failure);
    }
    ASSERT_TRUE(eventually([&] { return delegate.failures.size() == 2; }));
    EXPECT_EQ(delegate.notices, c.told ? std::vector{TunnelNotice::TunnelEnded} : std::vector<TunnelNotice>{});
    EXPECT_EQ(manager.vpnStatus(), VPNStatus::disconnected);

    // The next connect that comes up is told again when it ends so.
    helper->setConnectStatuses({2, 3});
    manager.connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::connected; }));
    delegate.notices.clear();
    helper->push(ipc::StatusEvent{1});
    helper->push(ipc::FailureEvent{ipc::TunnelError{ipc::kTunnelErrorDomain,
                                                    static_cast<std::int64_t>(ipc::TunnelErrorCode::TunnelFailed),
                                                    "ended", std::nullopt}});
    ASSERT_TRUE(eventually([&] { return delegate.failures.size() == 3; }));
    EXPECT_EQ(delegate.notices, std::vector{TunnelNotice::TunnelEnded});

    // One that could not be made again in its time is told as its server not answering.
    manager.connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::connected; }));
    delegate.notices.clear();
    helper->push(ipc::StatusEvent{4});
    helper->push(ipc::StatusEvent{1});
    helper->push(ipc::FailureEvent{ipc::TunnelError{
        ipc::kTunnelErrorDomain, static_cast<std::int64_t>(ipc::TunnelErrorCode::TunnelFailed), "ended",
        ipc::TunnelErrorCause{QStringLiteral("openvpn"), ipc::kCauseServerNotAnswering, QStringLiteral("SIGTERM")}}});
    ASSERT_TRUE(eventually([&] { return delegate.failures.size() == 4; }));
    EXPECT_EQ(delegate.notices, std::vector{TunnelNotice::ServerNotAnswering});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TunnelEndTest,
    ::testing::Values(
        TunnelEndCase{"WhileConnected", {2, 3}, ipc::TunnelErrorCode::TunnelFailed, false, true},
        TunnelEndCase{"WhileConnectingAgain", {2, 3, 4, 2}, ipc::TunnelErrorCode::TunnelFailed, false, true},
        TunnelEndCase{"BeforeItCameUp", {2}, ipc::TunnelErrorCode::TunnelFailed, false, false},
        TunnelEndCase{"OnARefusedSignIn", {2, 3}, ipc::TunnelErrorCode::AuthenticationFailed, false, false},
        TunnelEndCase{"AfterADisconnectAskedFor", {2, 3}, ipc::TunnelErrorCode::TunnelFailed, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each connection is told on its own: after a connect that comes up again, the helper's end is
// told again; a helper that was never reached is told as unreachable only.
TEST_F(VPNManagerTest, EachConnectionIsToldOfTheHelpersEndAndAHelperNeverReachedIsNot)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        manager.connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::connected; }));
        helper->dropClients();
        ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::invalid; }));
        EXPECT_EQ(delegate.notices.size(), std::size_t(round));
    }
    helper.reset();
    VPNManager alone(dir.filePath(QStringLiteral("nobody.sock")));
    RecordingDelegate heard;
    alone.setDelegate(&heard);
    std::optional<std::optional<QString>> error;
    alone.connectVPN([&](std::optional<QString> e) { error = e; });
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    EXPECT_TRUE(heard.notices.empty());
    EXPECT_TRUE(heard.failures.empty());
}

// The helper goes away under a connected program and comes back, at once or a minute later: the
// program connects again by itself, within the wait it has reached by then, and shows the state
// of the helper that is back (here: a tunnel it holds).
TEST(VPNManagerReconnect, AHelperThatComesBackIsFollowedAgain)
{
    struct Case {
        const char* name;
        qint64 awayMs;
        qint64 backWithinMs;
    };
    const Case cases[] = {
        {"RestartsAtOnce", 0, HelperClient::kFirstRetryMs},
        {"BackAfterAMinute", 60000, HelperClient::kLastRetryMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common::coroutines::ScopedVirtualClock clock;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("helper.sock"));
        auto helper = std::make_unique<FakeHelper>(path);
        VPNManager manager(path);
        RecordingDelegate delegate;
        manager.setDelegate(&delegate);
        manager.connectToHelper();
        ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::disconnected; }));

        helper.reset();
        ASSERT_TRUE(eventually([&] { return manager.vpnStatus() == VPNStatus::invalid; }));
        // Time goes on in steps; each attempt to connect (with no helper: it fails at once) runs
        // between them.
        for (qint64 t = 0; t < c.awayMs; t += 100) {
            clock->advanceBy(100);
            common::coroutines::settle(*clock);
        }
        EXPECT_EQ(manager.vpnStatus(), VPNStatus::invalid);

        helper = std::make_unique<FakeHelper>(path);
        helper->setStatus(3); // connected
        constexpr qint64 kStepMs = 10;
        qint64 waited = 0;
        while (manager.vpnStatus() != VPNStatus::connected && waited <= c.backWithinMs) {
            clock->advanceBy(kStepMs);
            waited += kStepMs;
            common::coroutines::settle(*clock);
            // Once the helper has the handshake, its answer is on its way.
            ASSERT_TRUE(
                eventually([&] { return helper->handshakes() == 0 || manager.vpnStatus() == VPNStatus::connected; }));
        }
        EXPECT_EQ(manager.vpnStatus(), VPNStatus::connected) << "not connected again " << waited << " ms after";
        EXPECT_EQ(helper->handshakes(), 1);
        EXPECT_EQ(delegate.connected, 1) << "the tunnel the helper holds is shown";
    }
}

// The waits of a client that keeps its connection, on the kit's clock. Each attempt reaches the
// fake helper (it counts the handshakes); the test then lets virtual time run to the next timer,
// the client's wait, so each wait is read off the time between two attempts.
class ReconnectSchedule : public ::testing::Test {
protected:
    // What the helper does with a handshake: refuses it, takes it and drops the connection at once
    // (the test drops it as soon as the client is registered), or takes it and keeps it.
    enum class Helper { Refuses, DropsAtOnce, Stays };

    void SetUp() override
    {
        ASSERT_TRUE(helper.isListening());
        setHelper(Helper::Refuses);
        client.keepConnected();
        ASSERT_NO_FATAL_FAILURE(attemptHandled(1));
    }

    void setHelper(Helper h)
    {
        behaviour = h;
        helper.setHandshake(h == Helper::Refuses ? FakeHelper::Handshake::Refuse : FakeHelper::Handshake::Accept);
    }

    // Lets the attempt that made the helper's `handshakes`-th handshake end: the client waits
    // again (its one timer), or stays registered.
    void attemptHandled(int handshakes)
    {
        const auto made = [&] { return helper.handshakes() == handshakes; };
        if (behaviour != Helper::Refuses) {
            ASSERT_TRUE(eventually([&] { return made() && client.isRegistered(); }));
            if (behaviour == Helper::Stays) {
                return;
            }
            helper.dropClients();
        }
        ASSERT_TRUE(eventually([&] { return made() && clock->pendingTimers() == 1; }))
            << "handshakes " << helper.handshakes() << ", timers " << clock->pendingTimers();
    }

    // The next `n` waits: nothing reaches the helper before each one has passed.
    std::vector<qint64> nextWaits(int n)
    {
        std::vector<qint64> waits;
        for (int i = 0; i < n; ++i) {
            const int made = helper.handshakes();
            const qint64 from = clock->monotonicMs();
            EXPECT_TRUE(clock->advanceToNext());
            waits.push_back(clock->monotonicMs() - from);
            EXPECT_EQ(helper.handshakes(), made) << "an attempt before its wait had passed";
            attemptHandled(made + 1);
            if (::testing::Test::HasFatalFailure()) {
                break;
            }
        }
        return waits;
    }

    common::coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("helper.sock"));
    FakeHelper helper{path};
    HelperClient client{path};
    Helper behaviour = Helper::Refuses;
};

// A helper that is not usable is tried less and less often, up to every five seconds.
TEST_F(ReconnectSchedule, TheWaitDoublesFromAQuarterSecondToFiveSeconds)
{
    EXPECT_EQ(nextWaits(7), (std::vector<qint64>{250, 500, 1000, 2000, 4000, 5000, 5000}));
}

// One that takes every handshake and drops the connection at once is not back: each registration
// ends before it lasted, so the wait keeps growing.
TEST_F(ReconnectSchedule, AHelperThatDropsEveryConnectionAtOnceIsTriedLessAndLessOften)
{
    setHelper(Helper::DropsAtOnce);
    EXPECT_EQ(nextWaits(7), (std::vector<qint64>{250, 500, 1000, 2000, 4000, 5000, 5000}));
    EXPECT_EQ(helper.handshakes(), 8);
}

// After a registration that lasted longer than the wait reached, the wait starts over at a
// quarter second; a shorter one leaves it where it was.
TEST_F(ReconnectSchedule, ARegistrationThatLastedLongerThanTheWaitStartsItOver)
{
    struct Case {
        const char* name;
        qint64 lastedMs;
        std::vector<qint64> then;
    };
    const Case cases[] = {
        {"LongerThanTheWait", 5001, {250, 500, 1000}},
        {"AsLongAsTheWait", 5000, {5000, 5000}},
        {"ASecond", 1000, {5000, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHelper(Helper::Refuses);
        ASSERT_EQ(nextWaits(6).back(), 5000) << "the wait has grown";
        setHelper(Helper::Stays);
        nextWaits(1);
        ASSERT_TRUE(client.isRegistered());
        clock->advanceBy(c.lastedMs);
        setHelper(Helper::Refuses);
        const int made = helper.handshakes();
        helper.dropClients();
        ASSERT_NO_FATAL_FAILURE(attemptHandled(made));
        EXPECT_EQ(nextWaits(int(c.then.size())), c.then);
    }
}

// Whatever listens at the helper's path but does not run as root gets nothing from the program:
// not a byte, so never the account's credentials. The listener is a child that becomes nobody; it
// answers the handshake as the helper would and looks for the password in what it is sent.
TEST(HelperPeerCheck, AListenerOfAnotherUserGetsNoCredentials)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("helper.sock"));
    const QByteArray native = QFile::encodeName(path);
    const QByteArray password = "the-account's-password";
    const QByteArray answer = ipc::frameMessage(
        ipc::encodeMessage(ipc::HelperEnvelope{1, ipc::RegisteredReply{ipc::kProtocolVersion, 1, 0}}));
    int ready[2];
    int report[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls. The node is made as root, in the test's folder; the
        // socket listens as nobody, which is whom its peers see.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::listen(fd, 1) != 0) {
            ::_exit(10);
        }
        [[maybe_unused]] auto w = ::write(ready[1], "1", 1);
        const int peer = ::accept(fd, nullptr, nullptr);
        char got[65536];
        std::size_t total = 0;
        bool answered = false;
        int sawPassword = 0;
        while (peer >= 0 && total < sizeof(got)) {
            const auto n = ::read(peer, got + total, sizeof(got) - total);
            if (n <= 0) {
                break;
            }
            total += std::size_t(n);
            if (!answered) {
                answered = true;
                [[maybe_unused]] auto a = ::send(peer, answer.constData(), std::size_t(answer.size()), MSG_NOSIGNAL);
            }
            if (::memmem(got, total, password.constData(), std::size_t(password.size())) != nullptr) {
                sawPassword = 1;
                break;
            }
        }
        const int result[2] = {int(total), sawPassword};
        [[maybe_unused]] auto r = ::write(report[1], result, sizeof(result));
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(report[1]);
    bool reaped = false;
    const auto reap = qScopeGuard([&] {
        ::close(ready[0]);
        ::close(report[0]);
        if (!reaped) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    });
    char c = 0;
    pollfd listening{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&listening, 1, tanvex::testing::kRealTimeLimitMs), 1);
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child could not listen as nobody";

    VPNManager manager(path);
    RecordingDelegate delegate;
    manager.setDelegate(&delegate);
    manager.setCredentials(VPNCredentials{"alice", password});
    std::optional<bool> stored;
    manager.configureVPN(QByteArray("client\n"), QStringLiteral("device"), QString(),
                         [&](const auto& outcome) { stored = outcome.stored(); });
    ASSERT_TRUE(eventually([&] { return stored.has_value(); }));
    EXPECT_FALSE(*stored);
    ASSERT_FALSE(delegate.logs.empty());
    EXPECT_TRUE(delegate.logs.back().contains(
        QStringLiteral("what listens at %1 is not the packet-tunnel helper: it runs as uid 65534, not as root")
            .arg(path)))
        << delegate.logs.back().toStdString();

    int result[2] = {-1, -1};
    pollfd reported{report[0], POLLIN, 0};
    ASSERT_EQ(::poll(&reported, 1, tanvex::testing::kRealTimeLimitMs), 1) << "the child did not report";
    ASSERT_EQ(::read(report[0], result, sizeof(result)), ssize_t(sizeof(result)));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    reaped = true;
    EXPECT_EQ(result[1], 0) << "the password reached the listener";
    EXPECT_EQ(result[0], 0) << "the listener was sent " << result[0] << " bytes";
}

struct NoHelperCase {
    const char* name;
    FakeHelper::Handshake handshake;
    bool helperRuns;
    const char* mentions;
    bool staleFile = false; // a file is left where the socket was
};

void PrintTo(const NoHelperCase& c, std::ostream* os)
{
    *os << c.name;
}

class VPNManagerWithoutUsableHelper : public ::testing::TestWithParam<NoHelperCase> {};

TEST_P(VPNManagerWithoutUsableHelper, EveryCallStillEndsWithAClearAnswer)
{
    const auto& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("helper.sock"));
    std::unique_ptr<FakeHelper> helper;
    if (c.helperRuns) {
        helper = std::make_unique<FakeHelper>(path);
        helper->setHandshake(c.handshake);
    } else if (c.staleFile) {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    VPNManager manager(path);
    RecordingDelegate delegate;
    manager.setDelegate(&delegate);

    std::optional<std::optional<QString>> startError;
    std::optional<bool> configured;
    bool disconnected = false;
    manager.connectVPN([&](std::optional<QString> e) { startError = e; });
    manager.configureVPN(QByteArray("client\n"), QString(), QString(),
                         [&](const auto& outcome) { configured = outcome.stored(); });
    manager.disconnectVPN([&] { disconnected = true; });
    ASSERT_TRUE(eventually([&] { return startError && configured && disconnected; }));
    ASSERT_TRUE(startError->has_value());
    EXPECT_TRUE((*startError)->contains(QLatin1String(c.mentions))) << (*startError)->toStdString();
    EXPECT_FALSE(*configured);
    EXPECT_FALSE(manager.vpnStatus().has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, VPNManagerWithoutUsableHelper,
                         ::testing::Values(NoHelperCase{"NotRunning", FakeHelper::Handshake::Accept, false,
                                                        "no packet-tunnel helper runs at /"},
                                           NoHelperCase{"StaleSocketFile", FakeHelper::Handshake::Accept, false,
                                                        "(nothing listens at its socket)", true},
                                           NoHelperCase{"Refuses", FakeHelper::Handshake::Refuse, true, "not allowed"},
                                           NoHelperCase{"OtherVersion", FakeHelper::Handshake::WrongVersion, true,
                                                        "protocol version"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VPNManagerShared, BeforeSetupCallsFailClearly)
{
    // Only this test touches the process-wide manager, and it never binds it.
    std::optional<std::optional<QString>> error;
    VPNManager::shared().connectVPN([&](std::optional<QString> e) { error = e; });
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    EXPECT_TRUE(error->value_or(QString()).contains(QLatin1String("setup")));
    EXPECT_EQ(VPNManager::defaultSocketPath(QStringLiteral("com.corvane.pyrelle.OpenVPN")),
              "/run/com.corvane.pyrelle.OpenVPN/tunnel.sock");
}

class IPCConnectionTest : public VPNManagerTest {};

TEST_F(IPCConnectionTest, RegisteredPartnerReceivesTheHelpersLines)
{
    IPCConnection ipc(path, QStringLiteral("com.corvane.pyrelle.OpenVPN"));
    RecordingPartner partner;
    std::optional<bool> accepted;
    ipc.registerWithExtension(QStringLiteral("com.corvane.pyrelle.OpenVPN"), &partner, [&](bool ok) { accepted = ok; });
    EXPECT_FALSE(accepted.has_value()) << "the completion never runs inside the call";
    ASSERT_TRUE(eventually([&] { return accepted.has_value(); }));
    EXPECT_TRUE(*accepted);
    helper->push(ipc::LogEvent{QStringLiteral("AUTH_FAILED")});
    helper->push(ipc::StatusEvent{2});
    helper->push(ipc::LogEvent{QStringLiteral("Initialization Sequence Completed")});
    ASSERT_TRUE(eventually([&] { return partner.texts.size() == 2; }));
    EXPECT_EQ(partner.texts[0], "AUTH_FAILED");

    std::optional<bool> again;
    ipc.registerWithExtension(QStringLiteral("com.corvane.pyrelle.OpenVPN"), &partner, [&](bool ok) { again = ok; });
    ASSERT_TRUE(eventually([&] { return again.has_value(); }));
    EXPECT_TRUE(*again);
    EXPECT_EQ(helper->handshakes(), 1) << "a registered connection is reused";
}

TEST_F(IPCConnectionTest, RegistrationFailsForAMissingHelperOrAnotherExtension)
{
    IPCConnection ours(path, QStringLiteral("com.corvane.pyrelle.OpenVPN"));
    std::optional<bool> other;
    ours.registerWithExtension(QStringLiteral("org.example.Other"), nullptr, [&](bool ok) { other = ok; });
    ASSERT_TRUE(eventually([&] { return other.has_value(); }));
    EXPECT_FALSE(*other);

    helper.reset();
    IPCConnection missing(path);
    std::optional<bool> accepted;
    missing.registerWithExtension(QStringLiteral("x"), nullptr, [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(eventually([&] { return accepted.has_value(); }));
    EXPECT_FALSE(*accepted);
}

class TunnelProviderPreferencesTest : public VPNManagerTest {
protected:
    TunnelProviderPreferencesImpl prefs{manager};
    std::optional<std::pair<std::vector<std::shared_ptr<TunnelProviderConnection>>, std::optional<TunnelError>>> loaded;
    void load()
    {
        prefs.loadAllFromPreferences(
            [this](auto profiles, auto error) { loaded.emplace(std::move(profiles), std::move(error)); });
        ASSERT_TRUE(eventually([&] { return loaded.has_value(); }));
    }
};

TEST_F(TunnelProviderPreferencesTest, NoStoredProfileGivesAnEmptyList)
{
    helper->setLastDisconnect(false, std::nullopt);
    load();
    EXPECT_TRUE(loaded->first.empty());
    EXPECT_FALSE(loaded->second.has_value());
}

TEST_F(TunnelProviderPreferencesTest, TheProfileTellsTheErrorThatEndedTheLastTunnel)
{
    const TunnelError reason{ipc::kTunnelErrorDomain, 4, "authentication failed",
                             ipc::TunnelErrorCause{"openvpn", 0, "auth-failure"}};
    helper->setLastDisconnect(true, reason);
    load();
    ASSERT_EQ(loaded->first.size(), 1U);
    ASSERT_TRUE(loaded->first[0]->supportsLastDisconnectError());
    std::optional<std::optional<TunnelError>> fetched;
    loaded->first[0]->fetchLastDisconnectError([&](std::optional<TunnelError> e) { fetched = e; });
    ASSERT_TRUE(eventually([&] { return fetched.has_value(); }));
    EXPECT_EQ(*fetched, reason);
}

TEST_F(TunnelProviderPreferencesTest, AMissingHelperIsALoadError)
{
    helper.reset();
    load();
    EXPECT_TRUE(loaded->first.empty());
    ASSERT_TRUE(loaded->second.has_value());
    EXPECT_EQ(loaded->second->code, static_cast<std::int64_t>(ipc::TunnelErrorCode::Unavailable));
}

} // namespace
} // namespace tanvex::platform::tunnel
