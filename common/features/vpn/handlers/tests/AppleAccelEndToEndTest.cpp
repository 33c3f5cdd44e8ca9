// The OpenVPN handler on real programs: an openvpn server in one network namespace, the
// packet-tunnel helper in another, joined by a veth pair; the handler drives the helper through a
// test adapter over the tunnel framework. Needs root; skips otherwise. Every wait is bounded.

#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/vpn/handlers/AppleAccelProtocolHandler.h"
#include "common/features/vpn/testing/VpnFakes.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::processEventsUntil;
using coroutines::Task;
using namespace platform::tunnel;

constexpr const char* kServerAddress = "10.233.0.1";
constexpr const char* kClientAddress = "10.233.0.2";
constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";

struct RunResult {
    int code = -1;
    QString output;
};

RunResult run(const QString& program, const QStringList& args, int limitMs = 20000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
        return {-1, QStringLiteral("cannot start %1").arg(program)};
    }
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished(2000);
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning) {
        return;
    }
    p.terminate();
    if (!p.waitForFinished(8000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

void removeNamespace(const QString& ns)
{
    const auto pids = run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("pids"), ns});
    for (const auto& pid : pids.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        ::kill(pid.trimmed().toInt(), SIGKILL);
    }
    run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("del"), ns});
}

// Namespaces of earlier test processes that died.
void removeStaleNamespaces()
{
    static const QRegularExpression ours(QStringLiteral("^tvx[de](\\d+)$"));
    const auto list = run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("list")});
    for (const auto& line : list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        const auto m = ours.match(name);
        if (m.hasMatch() && !QFile::exists(QStringLiteral("/proc/%1").arg(m.captured(1)))) {
            removeNamespace(name);
        }
    }
}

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

class AppleAccelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to create network namespaces";
        }
        if (!QFile::exists(QStringLiteral("/usr/sbin/openvpn")) || !QFile::exists(QStringLiteral("/dev/net/tun"))) {
            GTEST_SKIP() << "needs /usr/sbin/openvpn and /dev/net/tun";
        }
        removeStaleNamespaces();
        if (run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), serverNs}).code != 0) {
            GTEST_SKIP() << "cannot create network namespaces here";
        }
        namespacesMade = true;
        ASSERT_EQ(run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), clientNs}).code, 0);
        const QList<QStringList> links{
            {"link", "add", vethServer, "type", "veth", "peer", "name", vethClient},
            {"link", "set", vethServer, "netns", serverNs},
            {"link", "set", vethClient, "netns", clientNs},
            {"-n", serverNs, "addr", "add", QStringLiteral("%1/24").arg(kServerAddress), "dev", vethServer},
            {"-n", clientNs, "addr", "add", QStringLiteral("%1/24").arg(kClientAddress), "dev", vethClient},
            {"-n", serverNs, "link", "set", vethServer, "up"},
            {"-n", clientNs, "link", "set", vethClient, "up"},
            {"-n", serverNs, "link", "set", "lo", "up"},
            {"-n", clientNs, "link", "set", "lo", "up"},
        };
        for (const auto& args : links) {
            const auto r = run(QStringLiteral("ip"), args);
            if (r.code != 0) {
                GTEST_SKIP() << "cannot join the namespaces: " << r.output.toStdString();
            }
        }
        ASSERT_NO_FATAL_FAILURE(makePki());
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(startHelper());
    }

    void TearDown() override
    {
        scope->cancel();
        handler.reset();
        accel.reset();
        stopProcess(helper);
        stopProcess(server);
        if (namespacesMade) {
            removeNamespace(serverNs);
            removeNamespace(clientNs);
        }
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    void makePki()
    {
        const QString openssl = QStringLiteral("openssl");
        ASSERT_EQ(run(openssl,
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       path("ca.key"), "-out", path("ca.crt"), "-days", "2", "-subj", "/CN=Test CA", "-addext",
                       "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
                      .code,
                  0);
        ASSERT_EQ(run(openssl, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                                path("server.key"), "-out", path("server.csr"), "-subj", "/CN=server"})
                      .code,
                  0);
        QFile ext(path("server.ext"));
        ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
        ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
        ext.close();
        ASSERT_EQ(
            run(openssl, {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.crt"), "-CAkey", path("ca.key"),
                          "-CAcreateserial", "-out", path("server.crt"), "-days", "2", "-extfile", path("server.ext")})
                .code,
            0);
        QFile ca(path("ca.crt"));
        ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
        caPem = QString::fromLatin1(ca.readAll());
    }

    void startServer()
    {
        QFile check(path("check.sh"));
        ASSERT_TRUE(check.open(QIODevice::WriteOnly));
        check.write(
            QStringLiteral("#!/bin/sh\n"
                           "[ \"$(sed -n 1p \"$1\")\" = '%1' ] && [ \"$(sed -n 2p \"$1\")\" = '%2' ] && exit 0\n"
                           "exit 1\n")
                .arg(QLatin1String(kUser), QLatin1String(kPassword))
                .toUtf8());
        check.close();
        check.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile conf(path("server.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("dev tun\nproto udp\nlocal %1\nport 1194\ntopology subnet\n"
                                  "server 10.234.0.0 255.255.255.0\nca %2\ncert %3\nkey %4\ndh none\n"
                                  "verify-client-cert none\nusername-as-common-name\n"
                                  "auth-user-pass-verify %5 via-file\nscript-security 2\ntmp-dir %6\n"
                                  "keepalive 2 10\nverb 3\n")
                       .arg(QLatin1String(kServerAddress), path("ca.crt"), path("server.crt"), path("server.key"),
                            path("check.sh"), dir.path())
                       .toUtf8());
        conf.close();
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("ip"),
                     {"netns", "exec", serverNs, "/usr/sbin/openvpn", "--config", path("server.conf")});
        ASSERT_TRUE(server.waitForStarted(5000));
        QByteArray log;
        const bool ready = processEventsUntil(
            [&] {
                log += server.readAll();
                return log.contains("Initialization Sequence Completed") || server.state() == QProcess::NotRunning;
            },
            20000);
        ASSERT_TRUE(ready && log.contains("Initialization Sequence Completed")) << log.toStdString();
    }

    void startHelper()
    {
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QStringLiteral("ip"),
                     {"netns", "exec", clientNs, QStringLiteral(TANVEX_HELPER_PATH), "--allow-user", "0", "--socket",
                      socketPath, "--state-dir", path("helper-state"), "--run-dir", path("helper-run")});
        ASSERT_TRUE(helper.waitForStarted(5000));
        ASSERT_TRUE(processEventsUntil(
            [&] { return QFile::exists(socketPath) || helper.state() == QProcess::NotRunning; }, 10000));
        ASSERT_TRUE(QFile::exists(socketPath)) << "the helper did not start listening";
        accel = std::make_shared<TunnelAccel>(socketPath);
        handler = std::make_shared<AppleAccelProtocolHandler>(
            accel, nullptr, nullptr, logger, trackerHolder, servers, nullptr, *scope,
            [this]() -> Task<std::optional<RadiusCredentials>> { return read(credentials); });
    }

    static Task<std::optional<RadiusCredentials>> read(RadiusCredentials c) { co_return c; }

    // Runs connect to the test server; true when it finished within the limit.
    bool connect()
    {
        ServerModel s = testing::server(QStringLiteral("e2e"), QStringLiteral("X"));
        s.ip = QLatin1String(kServerAddress);
        s.config = QStringLiteral("client\ndev tun\nproto udp\nremote %1 1194\nnobind\nremote-cert-tls server\n"
                                  "auth-user-pass\nverb 3\n")
                       .arg(QLatin1String(kServerAddress));
        servers->ovpnConfig = QStringLiteral("<ca>\n") + caPem + QStringLiteral("</ca>\n");
        scope->launch([this, s]() -> Task<void> { result = co_await handler->connect(s); });
        return processEventsUntil([this] { return result.has_value(); }, 60000);
    }

    testing::IdentityInstalled identity;
    QTemporaryDir dir;
    QString serverNs = QStringLiteral("tvxd%1").arg(::getpid());
    QString clientNs = QStringLiteral("tvxe%1").arg(::getpid());
    QString vethServer = QStringLiteral("tvxf%1").arg(::getpid() % 100000);
    QString vethClient = QStringLiteral("tvxg%1").arg(::getpid() % 100000);
    QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    QProcess server;
    QProcess helper;
    QString caPem;
    bool namespacesMade = false;

    coroutines::OwnedScope scope;
    std::shared_ptr<settings::SettingsStore> store = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
    std::shared_ptr<testing::FakeAnalyticsManager> analytics = std::make_shared<testing::FakeAnalyticsManager>();
    std::shared_ptr<tracking::UserActionAnalytics> userActions =
        std::make_shared<tracking::UserActionAnalytics>(analytics, utils::identityPtr());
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
    EXPECT_TRUE(processEventsUntil([this] { return handler->state().value().isIdle(); }, 20000));
}

TEST_F(AppleAccelEndToEnd, AWrongPasswordFailsTheAttemptAndIsReportedAsRejectedCredentials)
{
    credentials.password = QStringLiteral("wrong");
    ASSERT_TRUE(connect()) << "connect did not finish";
    ASSERT_FALSE(*result);
    EXPECT_EQ(vpnErrorType(result->error()), VPNErrorType::OpenVPNConnectionFailure);
    EXPECT_TRUE(processEventsUntil(
        [this] { return trackerHolder->value().sessionEvents().value().errors.contains(VPNErrorType::RadiusError); },
        10000));
}

} // namespace
} // namespace tanvex::common::vpn
