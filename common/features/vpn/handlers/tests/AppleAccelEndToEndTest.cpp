// The OpenVPN handler on real programs: an openvpn server in one network namespace, the
// packet-tunnel helper in another, joined by a veth pair; the handler drives the helper through a
// test adapter over the tunnel framework. Needs root; skips otherwise. Every wait is bounded.

#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/testing/VpnTestBed.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using tanvex::testing::waitUntil;
using namespace platform::tunnel;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";

// The tunnel adapter for this test, over the tunnel framework stand-in.
class TunnelAccel final : public accel::IOSAccelManager, public VPNManagerDelegate, public AppCommunication {
public:
    explicit TunnelAccel(const QString& socketPath) : m_manager(socketPath), m_ipc(socketPath)
    {
        m_manager.setDelegate(this);
    }
    [[nodiscard]] qint64 currentState() const override
    {
        const auto s = m_manager.vpnStatus();
        return s ? rawValue(*s) : 0;
    }
    [[nodiscard]] StatusCallback statusCallback() const override { return m_callback; }
    void setStatusCallback(StatusCallback c) override
    {
        m_callback = c;
        m_manager.setOnVPNStatusChange([c](VPNStatus s) { c(rawValue(s)); });
    }
    void addErrorLogger(Logger l) override { m_errorLogger = std::move(l); }
    void addLogger(Logger l) override { m_logger = std::move(l); }
    void configure(QString config, QString login, QString pass, std::function<void(bool)> callback) override
    {
        m_manager.setCredentials(VPNCredentials{login.toUtf8(), pass.toUtf8()});
        m_manager.configureVPN(config.toUtf8(), QStringLiteral("device"), QString(), std::move(callback));
    }
    void connect(std::function<void(std::optional<QString>)> onError) override
    {
        m_ipc.registerWithExtension(QString(), this, [](bool) {});
        m_manager.connectVPN(std::move(onError));
    }
    void disconnect(std::function<void()> callback) override { m_manager.disconnectVPN(std::move(callback)); }

    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        if (log && m_logger) {
            m_logger(*log);
        }
    }
    void VpnManagerConnectionFailed(const TunnelError&, const QString& description) override
    {
        if (m_errorLogger) {
            m_errorLogger(description);
        }
    }
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override
    {
        static const QRegularExpression breaks(QStringLiteral("[\\n\\v\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
        for (const QString& line : text.split(breaks, Qt::SkipEmptyParts)) {
            if (m_logger) {
                m_logger(line);
            }
        }
    }

private:
    platform::tunnel::VPNManager m_manager;
    IPCConnection m_ipc;
    StatusCallback m_callback;
    Logger m_logger;
    Logger m_errorLogger;
};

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

// Beds clear namespaces that other beds left; one may be gone by the time its processes are asked
// for. That must name no process at all: a stray 0 would make the clean-up kill the test runner.
TEST(TunnelTestbedNamespaces, ANamespaceThatIsGoneNamesNoProcess)
{
    EXPECT_TRUE(tanvex::testing::processesInNamespace(QStringLiteral("tvxq0")).isEmpty());
}

} // namespace
} // namespace tanvex::common::vpn
