// The OpenVPN handler on real programs: an openvpn server in one network namespace, the
// packet-tunnel helper in another, joined by a veth pair; the handler drives the helper through a
// test adapter over the tunnel framework. Needs root; skips otherwise. Every wait is bounded.

#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/testing/VpnTestBed.h"
#include "platform/sysext/SystemExtensionManager.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/HelperAccel.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using tanvex::testing::waitUntil;
using namespace platform::tunnel;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";

// The tunnel adapter for this test, over the tunnel framework stand-in.
using TunnelAccel = tanvex::testing::HelperAccel;

class AppleAccelEndToEnd : public testing::VpnWiring {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        accel = std::make_shared<TunnelAccel>(bed.socketPath());
        handler = std::make_shared<AppleAccelProtocolHandler>(accel, nullptr, nullptr, logger, trackerHolder, servers,
                                                              nullptr, *scope,
                                                              [this]() -> Task<std::optional<RadiusCredentials>> {
                                                                  return read(credentials);
                                                              });
    }

    void TearDown() override
    {
        scope->cancel();
        handler.reset();
        accel.reset();
        bed.stop();
    }

    static Task<std::optional<RadiusCredentials>> read(RadiusCredentials c) { co_return c; }

    // Runs connect to the test server; true when it finished within the limit.
    bool connect()
    {
        ServerModel s = testing::server(QStringLiteral("e2e"), QStringLiteral("X"));
        s.ip = bed.serverAddress();
        s.config = QString::fromLatin1(bed.clientConfigBody());
        servers->ovpnConfig = QString::fromLatin1(bed.caBlock());
        scope->launch([this, s]() -> Task<void> { result = co_await handler->connect(s); });
        return waitUntil([this] { return result.has_value(); });
    }

    tanvex::testing::TunnelTestbed bed{{.serverLetter = 'd',
                                        .clientLetter = 'e',
                                        .subnet = 233,
                                        .user = kUser,
                                        .password = kPassword,
                                        .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};

    std::shared_ptr<testing::FakeServersRepository> servers = std::make_shared<testing::FakeServersRepository>();
    std::shared_ptr<testing::FakeVPNManager> vpnManager = std::make_shared<testing::FakeVPNManager>();
    std::shared_ptr<VPNLogger> logger = std::make_shared<VPNLogger>(store, userActions, analytics, *scope);
    std::shared_ptr<VPNConnectionTracker::Lazy> trackerHolder = std::make_shared<VPNConnectionTracker::Lazy>(
        [this]() { return std::make_shared<VPNConnectionTracker>(store, *vpnManager, analytics, servers, *scope); });
    RadiusCredentials credentials{QLatin1String(kUser), QLatin1String(kPassword)};
    std::shared_ptr<TunnelAccel> accel;
    std::shared_ptr<AppleAccelProtocolHandler> handler;
    std::optional<Result<void>> result;
};

TEST_F(AppleAccelEndToEnd, ReachesConnectedAndDisconnects)
{
    ASSERT_TRUE(connect()) << "connect did not finish";
    ASSERT_TRUE(*result) << result->error().message.toStdString();
    EXPECT_EQ(handler->state().value(), VPNState::Connected);
    handler->disconnect();
    EXPECT_TRUE(waitUntil([this] { return handler->state().value().isIdle(); }));
}

TEST_F(AppleAccelEndToEnd, AWrongPasswordFailsTheAttemptAndIsReportedAsRejectedCredentials)
{
    credentials.password = QStringLiteral("wrong");
    ASSERT_TRUE(connect()) << "connect did not finish";
    ASSERT_FALSE(*result);
    EXPECT_EQ(vpnErrorType(result->error()), VPNErrorType::OpenVPNConnectionFailure);
    EXPECT_TRUE(waitUntil([this] {
        return trackerHolder->value().sessionEvents().value().errors.contains(VPNErrorType::RadiusError);
    })) << "AUTH_FAILED never reached the connection tracker";
}

// The outcome of one "is the helper there" check, as the program asks it before a connect or a
// disconnect.
struct HelperCheck final : platform::sysext::SystemExtensionRequestDelegate {
    std::optional<bool> answered;
    void requestNeedsUserApproval() override { answered = false; }
    void requestDidFinishWithResult(platform::sysext::RequestResult) override { answered = true; }
    void requestDidFailWithError(const Error&) override { answered = false; }
    platform::sysext::ReplacementAction actionForReplacingExtension(const QString&, const QString&) override
    {
        return platform::sysext::ReplacementAction::Replace;
    }
};

// A tunnel is up and the helper is stopped (SIGSTOP): it still takes connections and the tunnel
// stays up. The check the program makes before a disconnect finds no answer within its limit (on
// the virtual clock), while the handler keeps the state the helper last reported. The restart
// command the program then offers ends the stopped helper and starts it again: the tunnel is down,
// and the handler shows what the restarted helper reports.
TEST_F(AppleAccelEndToEnd, AStoppedHelperFailsTheCheckKeepsItsTunnelShownAndItsRestartTakesTheTunnelDown)
{
    constexpr qint64 kCheckMs = 3000;
    ASSERT_TRUE(connect()) << "connect did not finish";
    ASSERT_TRUE(*result) << result->error().message.toStdString();
    ASSERT_TRUE(bed.tunnelExists());

    const auto stopped = pid_t(bed.helperProcessId());
    ASSERT_GT(stopped, 1);
    ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
    auto resume = qScopeGuard([&] {
        if (bed.helperProcessId() == stopped) {
            ::kill(stopped, SIGCONT);
        }
    });
    {
        coroutines::ScopedVirtualClock clock;
        auto check = std::make_shared<HelperCheck>();
        platform::sysext::HelperExtensionManager extensions([this](const QString&) { return bed.socketPath(); },
                                                            kCheckMs);
        extensions.submitActivationRequest(QStringLiteral("x.OpenVPN"), check);
        clock->advanceBy(kCheckMs);
        ASSERT_TRUE(waitUntil([&] { return check->answered.has_value(); }));
        EXPECT_FALSE(*check->answered) << "a stopped helper passed the check";
    }
    EXPECT_EQ(handler->state().value(), VPNState::Connected) << "what the helper last reported";
    EXPECT_TRUE(bed.tunnelExists()) << "the tunnel of the stopped helper is up";

    // Looked at before it runs: a command that ends other processes is not run here.
    const QString command =
        tanvex::testing::restartCommandFor(QStringLiteral(TANVEX_HELPER_PATH), bed.socketPath(), stopped);
    ASSERT_FALSE(command.isEmpty());
    QProcess terminal;
    auto stopTerminal = qScopeGuard([&] { tanvex::testing::stopProcessGroup(terminal); });
    ASSERT_NO_FATAL_FAILURE(
        tanvex::testing::startShellCommand(terminal, bed.clientNamespace(), command, bed.path("restart.log")));

    EXPECT_TRUE(waitUntil([&] { return bed.helperProcessId() == 0; })) << "the stopped helper still runs";
    // The program connects to the restarted helper by itself and shows the tunnel it reports.
    EXPECT_TRUE(waitUntil([&] {
        return accel->currentState() == platform::tunnel::rawValue(VPNStatus::disconnected) &&
               handler->state().value().isIdle();
    })) << "status " << accel->currentState();
    EXPECT_FALSE(bed.tunnelExists()) << "the tunnel outlived the helper's restart";
    EXPECT_EQ(bed.openvpnProcessesInTheClientNamespace(), 0);
}

// Beds clear namespaces that other beds left; one may be gone by the time its processes are asked
// for. That must name no process at all: a stray 0 would make the clean-up kill the test runner.
TEST(TunnelTestbedNamespaces, ANamespaceThatIsGoneNamesNoProcess)
{
    EXPECT_TRUE(tanvex::testing::processesInNamespace(QStringLiteral("tvxq0")).isEmpty());
}

} // namespace
} // namespace tanvex::common::vpn
