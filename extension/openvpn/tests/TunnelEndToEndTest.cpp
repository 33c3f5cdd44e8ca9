// The whole tunnel on real programs: an openvpn server with a test PKI and user name/password
// checking in one network namespace, the helper in another, joined by a veth pair; the
// application side drives the helper over its socket. Needs root (CI runs as root); skips
// otherwise. Every wait is bounded and everything is cleaned up, also after a failure.

#include "extension/network/NetworkSnapshot.h"
#include "extension/openvpn/OpenVpnSession.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/TunnelProviderPreferences.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <QDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using namespace platform::tunnel;
using tanvex::testing::waitUntil;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret \"pass\\word";

struct Recorder final : VPNManagerDelegate, AppCommunication {
    std::vector<QString> frameworkLogs;
    std::vector<QString> failures;
    std::vector<QString> lines;
    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        frameworkLogs.push_back(log.value_or(QString()));
    }
    void VpnManagerConnectionFailed(const TunnelError&, const QString& d) override { failures.push_back(d); }
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override { lines.push_back(text); }
    [[nodiscard]] bool sawLine(const QString& needle) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(needle); });
    }
};

// Whether a ping from the client's namespace reaches the server's end of the tunnel (a few tries).
bool pingsAcross(const testing::TunnelTestbed& bed)
{
    bool pinged = false;
    for (int attempt = 0; attempt < 5 && !pinged; ++attempt) {
        pinged = testing::run(QStringLiteral("ip"), {"netns", "exec", bed.clientNamespace(), "ping", "-c", "1", "-W",
                                                     "2", bed.serverTunnelAddress()})
                     .code == 0;
    }
    return pinged;
}

// Configures `config` with the test's credentials and connects; fails the test unless the tunnel
// is up.
void connectWith(VPNManager& manager, const Recorder& rec, const QByteArray& config)
{
    manager.setCredentials(VPNCredentials{kUser, kPassword});
    std::optional<bool> configured;
    manager.configureVPN(config, QStringLiteral("device"), QString(),
                         [&](const auto& outcome) { configured = outcome.stored(); });
    ASSERT_TRUE(waitUntil([&] { return configured.has_value(); }));
    ASSERT_TRUE(*configured);
    manager.connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() == VPNStatus::connected || !rec.failures.empty(); }));
    ASSERT_EQ(manager.vpnStatus(), VPNStatus::connected);
}

class TunnelEndToEnd : public ::testing::Test {
protected:
    testing::TunnelTestbed bed{{.serverLetter = 's',
                                .clientLetter = 'c',
                                .subnet = 231,
                                .user = kUser,
                                .password = kPassword,
                                .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};
    const QString& socketPath = bed.socketPath();

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(bed.start()); }
    void TearDown() override { bed.stop(); }

    QByteArray clientConfig(const QByteArray& extra = {}) const { return bed.clientConfigBody(extra) + bed.caBlock(); }

    std::optional<bool> configure(VPNManager& m, const QByteArray& config)
    {
        std::optional<bool> result;
        m.configureVPN(config, QStringLiteral("device"), QString(),
                       [&](const auto& outcome) { result = outcome.stored(); });
        waitUntil([&] { return result.has_value(); });
        return result;
    }

    bool tunnelExists() const { return bed.tunnelExists(); }
};

TEST_F(TunnelEndToEnd, ConnectsPingsAcrossAndDisconnects)
{
    VPNManager manager(socketPath);
    IPCConnection ipc(socketPath);
    Recorder rec;
    manager.setDelegate(&rec);
    std::vector<VPNStatus> statuses;
    manager.setOnVPNStatusChange([&](VPNStatus s) { statuses.push_back(s); });
    std::optional<bool> registered;
    ipc.registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
    ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
    ASSERT_TRUE(*registered);

    manager.setCredentials(VPNCredentials{kUser, kPassword});
    ASSERT_EQ(configure(manager, clientConfig()), true);
    std::optional<std::optional<QString>> startError;
    const auto before = statuses.size();
    manager.connectVPN([&](std::optional<QString> e) { startError = e; });
    const bool connected = waitUntil([&] {
        return manager.vpnStatus() == VPNStatus::connected ||
               (manager.vpnStatus() == VPNStatus::disconnected && statuses.size() > before + 1);
    });
    ASSERT_TRUE(connected && manager.vpnStatus() == VPNStatus::connected)
        << "start error: " << (startError && *startError ? (*startError)->toStdString() : "none");
    EXPECT_FALSE(startError.has_value());
    ASSERT_GT(statuses.size(), before + 1);
    EXPECT_EQ(statuses[before], VPNStatus::connecting) << "the tunnel goes through connecting first";
    EXPECT_TRUE(tunnelExists());
    EXPECT_TRUE(pingsAcross(bed)) << "no ping across the tunnel";
    EXPECT_TRUE(rec.sawLine(QStringLiteral("Initialization Sequence Completed")))
        << "openvpn's log reaches the application";

    bool down = false;
    const auto connectedAt = statuses.size();
    manager.disconnectVPN([&] { down = true; });
    ASSERT_TRUE(waitUntil([&] { return down; }));
    ASSERT_GE(statuses.size(), connectedAt + 2);
    EXPECT_EQ(statuses[statuses.size() - 2], VPNStatus::disconnecting);
    EXPECT_EQ(statuses.back(), VPNStatus::disconnected);
    EXPECT_FALSE(tunnelExists());
    EXPECT_TRUE(rec.failures.empty()) << "a requested stop is no failure";

    TunnelProviderPreferencesImpl prefs(manager);
    std::optional<std::optional<TunnelError>> last;
    prefs.loadAllFromPreferences([&](auto profiles, auto error) {
        ASSERT_FALSE(error.has_value());
        ASSERT_EQ(profiles.size(), 1U);
        profiles[0]->fetchLastDisconnectError([&](std::optional<TunnelError> e) { last = e; });
    });
    ASSERT_TRUE(waitUntil([&] { return last.has_value(); }));
    EXPECT_FALSE(last->has_value()) << "a requested stop leaves no disconnect error";
}

TEST_F(TunnelEndToEnd, AWrongPasswordGivesAuthFailedAndAFailedAttempt)
{
    VPNManager manager(socketPath);
    IPCConnection ipc(socketPath);
    Recorder rec;
    manager.setDelegate(&rec);
    std::vector<VPNStatus> statuses;
    manager.setOnVPNStatusChange([&](VPNStatus s) { statuses.push_back(s); });
    std::optional<bool> registered;
    ipc.registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
    ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));

    manager.setCredentials(VPNCredentials{kUser, "wrong"});
    ASSERT_EQ(configure(manager, clientConfig()), true);
    const auto before = statuses.size();
    manager.connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(waitUntil([&] { return statuses.size() > before && manager.vpnStatus() == VPNStatus::disconnected; }))
        << "the failed attempt did not end";
    EXPECT_TRUE(std::find(statuses.begin() + static_cast<long>(before), statuses.end(), VPNStatus::connected) ==
                statuses.end());
    EXPECT_TRUE(rec.sawLine(QStringLiteral("AUTH_FAILED")));
    ASSERT_FALSE(rec.failures.empty());

    std::optional<common::Result<ipc::LastDisconnectErrorReply>> last;
    manager.fetchLastDisconnectError([&](auto r) { last = r; });
    ASSERT_TRUE(waitUntil([&] { return last.has_value(); }));
    ASSERT_TRUE(*last && (*last)->error);
    EXPECT_EQ((*last)->error->code, static_cast<std::int64_t>(ipc::TunnelErrorCode::AuthenticationFailed));
}

TEST_F(TunnelEndToEnd, AConfigurationWithAnUpDirectiveIsRefusedBeforeOpenvpnRuns)
{
    VPNManager manager(socketPath);
    Recorder rec;
    manager.setDelegate(&rec);
    manager.setCredentials(VPNCredentials{kUser, kPassword});
    ASSERT_EQ(configure(manager, clientConfig("up /bin/sh\n")), false);
    ASSERT_FALSE(rec.frameworkLogs.empty());
    EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String("\"up\""))) << rec.frameworkLogs.back().toStdString();
    EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/openvpn-0.conf")));

    std::optional<std::optional<QString>> startError;
    manager.connectVPN([&](std::optional<QString> e) { startError = e; });
    ASSERT_TRUE(waitUntil([&] { return startError.has_value(); }));
    EXPECT_TRUE(startError->value_or(QString()).contains(QLatin1String("\"up\""))) << "not the refusal's reason";
    EXPECT_FALSE(tunnelExists());
}

// The configurations that once took openvpn past the checker: a block line longer than openvpn
// reads at once ends the <ca> block early for openvpn, so the lines the checker took for key
// material became directives (a plugin to load as root, a root-only file to read).
TEST_F(TunnelEndToEnd, ConfigurationsThatSmuggleDirectivesPastTheBlockEndAreRefusedAtConfigure)
{
    const QByteArray plugin = bed.path("plugin.so").toUtf8();
    const auto smuggling = [&](const QByteArray& payload, bool ignoreUnknown) {
        return (ignoreUnknown ? QByteArray("ignore-unknown-option /ca\n") : QByteArray()) + bed.clientConfigBody() +
               "<ca>\n" + QByteArray(255, 'A') + "</ca>\n" + payload + "\n</ca>\n" + "verb 3" + QByteArray(240, ' ') +
               "<//ca>\n" + bed.caBlock();
    };
    const std::vector<std::pair<const char*, QByteArray>> configurations{
        {"plugin", smuggling("plugin " + plugin, true)},
        {"config", smuggling("config /etc/shadow", true)},
        {"plugin without ignore-unknown-option", smuggling("plugin " + plugin, false)},
    };
    VPNManager manager(socketPath);
    Recorder rec;
    manager.setDelegate(&rec);
    manager.setCredentials(VPNCredentials{kUser, kPassword});
    for (const auto& [name, config] : configurations) {
        SCOPED_TRACE(name);
        rec.frameworkLogs.clear();
        ASSERT_EQ(configure(manager, config), false);
        ASSERT_FALSE(rec.frameworkLogs.empty());
        const QString& refusal = rec.frameworkLogs.back();
        EXPECT_TRUE(refusal.contains(QLatin1String("The OpenVPN configuration was refused: line ")))
            << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QLatin1String("shadow")) || refusal.contains(QLatin1String("plugin.so")) ||
                     refusal.contains(QLatin1String("AAAA")))
            << "the refusal quotes the configuration: " << refusal.toStdString();
        EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/openvpn-0.conf")));

        std::optional<std::optional<QString>> startError;
        manager.connectVPN([&](std::optional<QString> e) { startError = e; });
        ASSERT_TRUE(waitUntil([&] { return startError.has_value(); }));
        EXPECT_TRUE(startError->value_or(QString()).contains(QLatin1String("The OpenVPN configuration was refused")))
            << "not the refusal's reason";
        EXPECT_EQ(bed.openvpnProcessesInTheClientNamespace(), 0) << "openvpn never runs for it";
        EXPECT_FALSE(tunnelExists());
    }
}

// Static-key mode: no TLS, no server certificate, and with "auth none" no integrity either. Such a
// profile is refused when it is configured, and one that reached the helper's store some other
// way never starts openvpn. So is a TLS profile that turns packet authentication off.
TEST_F(TunnelEndToEnd, AStaticKeyProfileNeverStartsOpenvpn)
{
    QByteArray key = "-----BEGIN OpenVPN Static key V1-----\n";
    for (int i = 0; i < 16; ++i) {
        key +=
            QByteArray::number(0x0123456789abcdefULL + std::uint64_t(i), 16).rightJustified(16, '0').repeated(2) + "\n";
    }
    key += "-----END OpenVPN Static key V1-----\n";
    const QByteArray staticKey = "dev tun\nremote " + bed.serverAddress().toLatin1() + " 1194\n<secret>\n" + key +
                                 "</secret>\ncipher AES-256-CBC\nauth none\n";
    const std::vector<std::pair<const char*, QByteArray>> configurations{
        {"static key", staticKey},
        {"no packet authentication", clientConfig("cipher AES-256-CBC\nauth none\n")},
    };
    VPNManager manager(socketPath);
    Recorder rec;
    manager.setDelegate(&rec);
    manager.setCredentials(VPNCredentials{kUser, kPassword});
    const QString stored = bed.path("helper-state") + QStringLiteral("/openvpn-0.conf");
    for (const auto& [name, config] : configurations) {
        SCOPED_TRACE(name);
        rec.frameworkLogs.clear();
        ASSERT_EQ(configure(manager, config), false);
        ASSERT_FALSE(rec.frameworkLogs.empty());
        EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String("The OpenVPN configuration was refused: line ")))
            << rec.frameworkLogs.back().toStdString();
        EXPECT_FALSE(QFile::exists(stored));

        // As if an older helper had stored it, over one configured.
        ASSERT_EQ(configure(manager, clientConfig()), true);
        ASSERT_NO_FATAL_FAILURE(bed.expectStoredProfileRefusedAtStart(manager, config));
    }
}

// The server renews the session's keys every 10 s. Profiles' "reneg-sec 0" is left out, so every
// tunnel renegotiates now (hourly by openvpn's default): after three renegotiations the tunnel
// still carries packets, and the helper has answered openvpn's credential request each time
// (openvpn keeps no password). At verb 4 openvpn logs each answer; none of its lines holds the
// credentials.
class TunnelRenegotiationEndToEnd : public ::testing::Test {
protected:
    testing::TunnelTestbed bed{{.serverLetter = 'k',
                                .clientLetter = 'l',
                                .subnet = 237,
                                .user = kUser,
                                .password = kPassword,
                                .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                                .serverLines = "reneg-sec 10\n"}};

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(bed.start()); }
    void TearDown() override { bed.stop(); }
};

TEST_F(TunnelRenegotiationEndToEnd, TheTunnelStillPingsAfterThreeRenegotiations)
{
    VPNManager manager(bed.socketPath());
    IPCConnection ipc(bed.socketPath());
    Recorder rec;
    manager.setDelegate(&rec);
    std::optional<bool> registered;
    ipc.registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
    ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
    ASSERT_TRUE(*registered);
    ASSERT_NO_FATAL_FAILURE(connectWith(manager, rec, bed.clientConfigBody("verb 4\n") + bed.caBlock()));
    const auto count = [&](const char* text) {
        return std::count_if(rec.lines.begin(), rec.lines.end(),
                             [&](const QString& l) { return l.contains(QLatin1String(text)); });
    };
    // Each TLS handshake, the first and every renegotiation, is one line of openvpn's.
    const auto handshakes = [&] { return count("Control Channel: TLS"); };
    const bool renegotiated = waitUntil(
        [&] { return handshakes() >= 4 || manager.vpnStatus() != VPNStatus::connected || !rec.failures.empty(); });
    ASSERT_TRUE(renegotiated && handshakes() >= 4) << handshakes() << " handshakes";
    EXPECT_EQ(manager.vpnStatus(), VPNStatus::connected);
    EXPECT_GE(count("MANAGEMENT: CMD 'password [...]'"), 4) << "the password was asked for at each handshake";
    EXPECT_TRUE(rec.failures.empty()) << rec.failures.front().toStdString();
    EXPECT_TRUE(pingsAcross(bed)) << "no ping across the tunnel after the renegotiations";

    bool down = false;
    manager.disconnectVPN([&] { down = true; });
    ASSERT_TRUE(waitUntil([&] { return down; }));
    EXPECT_TRUE(rec.sawLine(QStringLiteral("MANAGEMENT: CMD 'username [...]'")));
    for (const QString& line : rec.lines) {
        EXPECT_FALSE(line.contains(QLatin1String(kUser)) || line.contains(QLatin1String("s3cret")))
            << line.toStdString();
    }
}

// openvpn restarts by itself (a signal, its ping timer after the server went away) and waits in a
// hold each time: the helper releases it, answers the credentials again, and the tunnel is up
// again with the same openvpn, without a new connect. Until then the status says reasserting.
class TunnelRestartEndToEnd : public ::testing::Test {
protected:
    testing::TunnelTestbed bed{{.serverLetter = 'h',
                                .clientLetter = 'j',
                                .subnet = 221,
                                .user = kUser,
                                .password = kPassword,
                                .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};
    std::optional<VPNManager> manager;
    std::optional<IPCConnection> ipc;
    Recorder rec;
    std::vector<VPNStatus> statuses;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        manager.emplace(bed.socketPath());
        manager->setDelegate(&rec);
        manager->setOnVPNStatusChange([this](VPNStatus s) { statuses.push_back(s); });
        ipc.emplace(bed.socketPath());
        std::optional<bool> registered;
        ipc->registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
        ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
        ASSERT_NO_FATAL_FAILURE(connectWith(*manager, rec, bed.clientConfigBody() + bed.caBlock()));
        ASSERT_TRUE(pingsAcross(bed));
        ASSERT_EQ(bed.clientOpenvpnProcesses().size(), 1);
        openvpn = bed.clientOpenvpnProcesses().front();
    }

    void TearDown() override
    {
        if (manager) {
            bool down = false;
            manager->disconnectVPN([&] { down = true; });
            waitUntil([&] { return down; });
        }
        bed.stop();
    }

    // The tunnel leaves connected, then comes back to it by itself, with the same openvpn.
    void expectBackByItself()
    {
        const auto from = statuses.size();
        ASSERT_TRUE(waitUntil([&] { return manager->vpnStatus() != VPNStatus::connected; }));
        ASSERT_TRUE(waitUntil([&] {
            return manager->vpnStatus() == VPNStatus::connected || manager->vpnStatus() == VPNStatus::disconnected;
        }));
        ASSERT_EQ(manager->vpnStatus(), VPNStatus::connected)
            << "the tunnel did not come back; failures: " << rec.failures.size();
        EXPECT_NE(std::find(statuses.begin() + long(from), statuses.end(), VPNStatus::reasserting), statuses.end());
        EXPECT_TRUE(rec.failures.empty());
        EXPECT_EQ(bed.clientOpenvpnProcesses(), QList<pid_t>{openvpn}) << "the same openvpn, not a new connect";
        EXPECT_TRUE(pingsAcross(bed)) << "no ping across the tunnel once it is back";
    }

    pid_t openvpn = 0;
};

TEST_F(TunnelRestartEndToEnd, OpenvpnRestartedBySignalIsUpAgainWithoutANewConnect)
{
    ASSERT_EQ(::kill(openvpn, SIGUSR1), 0);
    ASSERT_NO_FATAL_FAILURE(expectBackByItself());
    // And again: every hold is released, not only the first of a run.
    ASSERT_EQ(::kill(openvpn, SIGUSR1), 0);
    ASSERT_NO_FATAL_FAILURE(expectBackByItself());
}

TEST_F(TunnelRestartEndToEnd, AServerThatStopsAndComesBackHasTheTunnelUpAgain)
{
    ASSERT_NO_FATAL_FAILURE(bed.stopServer());
    // openvpn's ping timer (the server pushes ping-restart 10) restarts it; it holds meanwhile.
    ASSERT_TRUE(waitUntil([&] { return manager->vpnStatus() == VPNStatus::reasserting; }));
    ASSERT_NO_FATAL_FAILURE(bed.startServerAgain());
    ASSERT_TRUE(waitUntil([&] {
        return manager->vpnStatus() == VPNStatus::connected || manager->vpnStatus() == VPNStatus::disconnected;
    }));
    ASSERT_EQ(manager->vpnStatus(), VPNStatus::connected) << "the tunnel did not come back";
    EXPECT_TRUE(rec.failures.empty());
    EXPECT_EQ(bed.clientOpenvpnProcesses(), QList<pid_t>{openvpn}) << "the same openvpn, not a new connect";
    EXPECT_TRUE(pingsAcross(bed)) << "no ping across the tunnel once it is back";
}

// The route packets to `address` take from the client's namespace, as `ip route get` says it.
// Where openvpn's own packets to `address` go (its socket carries the helper's mark).
QString routeTo(const testing::TunnelTestbed& bed, const QString& address)
{
    return testing::run(QStringLiteral("ip"), {"-n", bed.clientNamespace(), "route", "get", address, "mark",
                                               QString::number(extension::kOpenVpnSocketMark)})
        .output.trimmed();
}

// The uplink's address moves (a laptop given another address on its network): the route openvpn
// made to its server through the old one is gone with it, and the tunnel's own packets would go
// into the tunnel. The helper sees the path change and has openvpn start over, its routes made
// anew: the tunnel is up again in seconds, not after openvpn's ping timer (five minutes here).
// The server is behind the client's gateway and redirects the default route; the profile keeps
// the device across openvpn's restarts, as the service's profiles do.
class TunnelPathEndToEnd : public ::testing::Test {
protected:
    testing::TunnelTestbed bed{{.serverLetter = 'q',
                                .clientLetter = 'v',
                                .subnet = 225,
                                .user = kUser,
                                .password = kPassword,
                                .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                                .serverLines = "push \"redirect-gateway def1\"\nkeepalive 10 300\n",
                                .routed = true}};

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(bed.start()); }
    void TearDown() override { bed.stop(); }
};

TEST_F(TunnelPathEndToEnd, AMovedAddressHasTheTunnelUpAgainWithItsRoutesMadeAnew)
{
    VPNManager manager(bed.socketPath());
    Recorder rec;
    manager.setDelegate(&rec);
    std::vector<VPNStatus> statuses;
    manager.setOnVPNStatusChange([&](VPNStatus s) { statuses.push_back(s); });
    ASSERT_NO_FATAL_FAILURE(connectWith(manager, rec, bed.clientConfigBody("persist-tun\n") + bed.caBlock()));
    ASSERT_TRUE(pingsAcross(bed));
    const QString uplink = routeTo(bed, bed.serverAddress());
    ASSERT_FALSE(uplink.contains(QLatin1String("tun")))
        << "openvpn routes its server around the tunnel: " << uplink.toStdString();

    const auto before = statuses.size();
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(3));
    ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() != VPNStatus::connected; }))
        << "the tunnel still counts as up; packets to the server go "
        << routeTo(bed, bed.serverAddress()).toStdString();
    ASSERT_TRUE(waitUntil(
        [&] { return manager.vpnStatus() == VPNStatus::connected || manager.vpnStatus() == VPNStatus::disconnected; }));
    ASSERT_EQ(manager.vpnStatus(), VPNStatus::connected);
    EXPECT_NE(std::find(statuses.begin() + long(before), statuses.end(), VPNStatus::reasserting), statuses.end());
    EXPECT_TRUE(rec.failures.empty());
    const QString moved = routeTo(bed, bed.serverAddress());
    EXPECT_TRUE(!moved.contains(QLatin1String("tun")) && moved.contains(QLatin1String("src 10.225.0.3")))
        << "packets to the server go " << moved.toStdString();
    EXPECT_TRUE(pingsAcross(bed)) << "no ping across the tunnel once it is back";

    bool down = false;
    manager.disconnectVPN([&] { down = true; });
    ASSERT_TRUE(waitUntil([&] { return down; }));
    EXPECT_FALSE(bed.tunnelExists());
}

// The machine sleeps and wakes (here: the boot-time clock jumps ahead of the monotonic one, as a
// suspend makes it, through the session's clock source) while the server forgot the tunnel (it
// was started again). The session has openvpn connect again at once: the tunnel is up again and
// carries packets, long before openvpn's ping timer would notice. The session runs in this
// process, in the client's network namespace, with a real openvpn.
class TunnelWakeEndToEnd : public ::testing::Test {
protected:
    testing::TunnelTestbed bed{{.serverLetter = 'y',
                                .clientLetter = 'z',
                                .subnet = 227,
                                .user = kUser,
                                .password = kPassword,
                                .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                                .serverLines = "keepalive 10 300\n"}};
    int home = -1; // this thread's own network namespace

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(home, 0);
        const QByteArray there = "/run/netns/" + bed.clientNamespace().toLatin1();
        const int client = ::open(there.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(client, 0) << there.toStdString();
        // This thread's sockets and the processes it starts are in the client's namespace now.
        const int entered = ::setns(client, CLONE_NEWNET);
        ::close(client);
        ASSERT_EQ(entered, 0) << std::strerror(errno);
    }

    void TearDown() override
    {
        if (home >= 0) {
            EXPECT_EQ(::setns(home, CLONE_NEWNET), 0);
            ::close(home);
        }
        bed.stop();
    }
};

TEST_F(TunnelWakeEndToEnd, AWakeHasOpenvpnConnectAgainAtOnce)
{
    const QString profile = bed.path("wake-profile.conf");
    ASSERT_TRUE(testing::writeFile(profile, bed.clientConfigBody() + bed.caBlock()));
    const QString runFolder = bed.path("wake-run");
    ASSERT_TRUE(QDir().mkpath(runFolder));
    qint64 suspended = 0;
    OpenVpnSettings settings;
    settings.runFolder = runFolder;
    settings.uplink.suspended = [&] { return suspended; };
    std::vector<std::int64_t> statuses;
    std::optional<OpenVpnSession::Ended> ended;
    OpenVpnSession::Callbacks callbacks;
    callbacks.status = [&](std::int64_t s) { statuses.push_back(s); };
    callbacks.ended = [&](const OpenVpnSession::Ended& e) { ended = e; };
    auto owned = std::make_unique<OpenVpnSession>(settings, profile, TunnelCredentials{kUser, kPassword}, callbacks);
    OpenVpnSession& session = *owned;
    std::optional<std::optional<platform::tunnel::ipc::TunnelError>> started;
    session.start([&](auto error) { started = error; });
    ASSERT_TRUE(waitUntil([&] { return started.has_value(); }));
    ASSERT_FALSE(started->has_value());
    ASSERT_TRUE(waitUntil([&] { return session.status() == 3 || ended.has_value(); }));
    ASSERT_EQ(session.status(), 3);
    ASSERT_TRUE(pingsAcross(bed));

    ASSERT_NO_FATAL_FAILURE(bed.stopServer());
    ASSERT_NO_FATAL_FAILURE(bed.startServerAgain());
    const auto before = statuses.size();
    suspended += 180'000; // three minutes asleep
    ASSERT_TRUE(waitUntil([&] { return session.status() != 3; })) << "nothing came of the wake";
    ASSERT_TRUE(waitUntil([&] { return session.status() == 3 || ended.has_value(); }));
    ASSERT_EQ(session.status(), 3);
    EXPECT_NE(std::find(statuses.begin() + long(before), statuses.end(), 4), statuses.end());
    EXPECT_TRUE(pingsAcross(bed)) << "no ping across the tunnel after the wake";

    session.stop();
    ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }));
    EXPECT_TRUE(ended->requested);
    owned.reset();
    EXPECT_TRUE(QDir(runFolder).isEmpty()) << "the session's files stay behind";
}

// openvpn runs as root for the helper: whatever the profile says, it is a client that reaches out
// to its server and listens for no peer. Profiles that would make it a server (a server's
// protocol, no remote to reach) never start it; a "tls-client" profile that would bind openvpn's
// port is composed with nobind; a "client" profile binds no port of its own and still connects.
// Checked with the sockets openvpn holds, as `ss` lists them in the client's namespace.

// One socket of openvpn's as `ss` lists it.
struct Socket {
    QString kind; // tcp or udp
    QString state; // LISTEN, UNCONN, ESTAB, ...
    int localPort = 0;
    QString line;
};

std::vector<Socket> openvpnSockets(const QString& ns)
{
    const auto r = testing::run(QStringLiteral("ip"), {"netns", "exec", ns, "ss", "-H", "-t", "-u", "-a", "-n", "-p"});
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
    std::vector<Socket> out;
    for (const QString& line : r.output.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.contains(QLatin1String("\"openvpn\""))) {
            continue;
        }
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (fields.size() < 5) {
            ADD_FAILURE() << "unreadable: " << line.toStdString();
            continue;
        }
        out.push_back({fields[0], fields[1], fields[4].section(u':', -1).toInt(), line});
    }
    return out;
}

// The ports the kernel picks for a socket bound to none (the namespace's own range).
std::pair<int, int> ephemeralPorts(const QString& ns)
{
    const auto r =
        testing::run(QStringLiteral("ip"), {"netns", "exec", ns, "cat", "/proc/sys/net/ipv4/ip_local_port_range"});
    const QStringList bounds = r.output.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(bounds.size(), 2) << r.output.toStdString();
    return bounds.size() == 2 ? std::pair{bounds[0].toInt(), bounds[1].toInt()} : std::pair{0, 0};
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ListeningProfileEndToEnd : public TunnelEndToEnd {
protected:
    const QString stored = bed.path("helper-state") + QStringLiteral("/openvpn-0.conf");
    std::optional<VPNManager> manager;
    std::optional<IPCConnection> ipc;
    Recorder rec;
    std::vector<VPNStatus> statuses;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TunnelEndToEnd::SetUp());
        if (IsSkipped()) {
            return;
        }
        manager.emplace(socketPath);
        manager->setDelegate(&rec);
        manager->setOnVPNStatusChange([this](VPNStatus s) { statuses.push_back(s); });
        manager->setCredentials(VPNCredentials{kUser, kPassword});
    }

    std::optional<bool> configure(const QByteArray& config) { return TunnelEndToEnd::configure(*manager, config); }

    // openvpn's lines reach `rec.lines` from now on.
    void registerForLines()
    {
        ipc.emplace(socketPath);
        std::optional<bool> registered;
        ipc->registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
        ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
        ASSERT_TRUE(*registered);
    }

    // Connects and waits until `reached` holds or the attempt has ended.
    template <class P>
    void connectUntil(P reached)
    {
        const auto before = statuses.size();
        manager->connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(waitUntil([&] {
            return reached() || (manager->vpnStatus() == VPNStatus::disconnected && statuses.size() > before + 1);
        }));
        ASSERT_TRUE(reached()) << "the attempt ended";
    }

    void disconnect()
    {
        bool down = false;
        manager->disconnectVPN([&] { down = true; });
        ASSERT_TRUE(waitUntil([&] { return down; }));
        EXPECT_FALSE(bed.tunnelExists());
    }

    // Every socket openvpn holds now is one the kernel gave a port of its own choosing; none
    // listens.
    void expectNoSocketOfItsOwn()
    {
        const auto [low, high] = ephemeralPorts(bed.clientNamespace());
        const std::vector<Socket> sockets = openvpnSockets(bed.clientNamespace());
        EXPECT_FALSE(sockets.empty()) << "openvpn holds no socket: it was not reaching out";
        for (const Socket& s : sockets) {
            EXPECT_NE(s.state, QStringLiteral("LISTEN")) << s.line.toStdString();
            EXPECT_TRUE(s.localPort >= low && s.localPort <= high)
                << "openvpn bound a port of its own: " << s.line.toStdString();
        }
    }
};

// What made the helper's openvpn listen as root: a TCP server with the profile's own key and
// certificate, a tls-client without a remote (waiting for any peer on UDP 1194), a remote as a
// TCP server. Refused at configure; stored by some other way, refused at start: openvpn never
// runs and nothing listens.
TEST_F(ListeningProfileEndToEnd, ServerSideProfilesNeverStartOpenvpn)
{
    const QByteArray ca = bed.caBlock();
    const QByteArray identity = "<cert>\n" + readFile(bed.path("server.crt")) + "</cert>\n<key>\n" +
                                readFile(bed.path("server.key")) + "</key>\n";
    ASSERT_GT(identity.size(), 100);
    const QByteArray server = bed.serverAddress().toLatin1();
    const std::vector<std::pair<const char*, QByteArray>> configurations{
        {"tls-client as a TCP server", "tls-client\ndev tun\nproto tcp-server\nverb 3\n" + ca + identity},
        {"tls-client without a remote", "tls-client\ndev tun\nproto udp\nverb 3\n" + ca + identity},
        {"a TCP server with a remote", "tls-client\ndev tun\nremote " + server + " 1194\nproto tcp4-server\n" + ca},
        {"a remote as a TCP server", "client\ndev tun\nremote " + server + " 1194 tcp-server\nauth-user-pass\n" + ca},
        {"a connection without a remote", "client\ndev tun\nauth-user-pass\n<connection>\nremote " + server +
                                              " 1194\n</connection>\n"
                                              "<connection>\nproto udp\n</connection>\n" +
                                              ca},
    };
    for (const auto& [name, config] : configurations) {
        SCOPED_TRACE(name);
        rec.frameworkLogs.clear();
        ASSERT_EQ(configure(config), false);
        ASSERT_FALSE(rec.frameworkLogs.empty());
        EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String("The OpenVPN configuration was refused: ")))
            << rec.frameworkLogs.back().toStdString();
        EXPECT_FALSE(QFile::exists(stored));

        // As if an older helper had stored it, over one configured.
        ASSERT_EQ(configure(clientConfig()), true);
        ASSERT_NO_FATAL_FAILURE(bed.expectStoredProfileRefusedAtStart(*manager, config));
        EXPECT_TRUE(openvpnSockets(bed.clientNamespace()).empty());
    }
}

// A "tls-client" profile without "pull" would bind openvpn's port, 1194, and take packets there:
// it is composed with nobind, and openvpn reaches out from a port the kernel picks.
TEST_F(ListeningProfileEndToEnd, ATlsClientProfileBindsNoPortOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(registerForLines());
    // Without "pull", openvpn takes no user name and password and asks for a certificate of the
    // client's own (the server's stands in for one).
    const QByteArray identity = "<cert>\n" + readFile(bed.path("server.crt")) + "</cert>\n<key>\n" +
                                readFile(bed.path("server.key")) + "</key>\n";
    ASSERT_EQ(configure("tls-client\ndev tun\nproto udp\nremote " + bed.serverAddress().toLatin1() +
                        " 1194\nremote-cert-tls server\nverb 3\n" + bed.caBlock() + identity),
              true);
    EXPECT_TRUE(readFile(stored).startsWith("nobind\ntls-client\n")) << readFile(stored).left(200).toStdString();

    // The server has answered: openvpn holds the socket it reaches out from.
    ASSERT_NO_FATAL_FAILURE(connectUntil([&] { return rec.sawLine(QStringLiteral("TLS: Initial packet from")); }));
    EXPECT_FALSE(rec.sawLine(QStringLiteral("link local (bound)")));
    expectNoSocketOfItsOwn();
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

// "client" pulls its settings, and openvpn binds no port of its own for it: the profile is kept as
// it is, connects, carries packets, and openvpn's socket has a port the kernel picked.
TEST_F(ListeningProfileEndToEnd, AClientProfileWithoutNobindBindsNoPortAndConnects)
{
    ASSERT_NO_FATAL_FAILURE(registerForLines());
    const QByteArray config = "client\ndev tun\nproto udp\nremote " + bed.serverAddress().toLatin1() +
                              " 1194\nremote-cert-tls server\nauth-user-pass\nverb 3\n" + bed.caBlock();
    ASSERT_EQ(configure(config), true);
    EXPECT_EQ(readFile(stored), config) << "composed as it was given";

    ASSERT_NO_FATAL_FAILURE(connectUntil([&] { return manager->vpnStatus() == VPNStatus::connected; }));
    EXPECT_TRUE(pingsAcross(bed)) << "no ping across the tunnel";
    EXPECT_FALSE(rec.sawLine(QStringLiteral("link local (bound)")));
    expectNoSocketOfItsOwn();
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

} // namespace
} // namespace tanvex::extension
