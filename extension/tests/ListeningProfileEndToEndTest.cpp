// openvpn runs as root for the helper: whatever the profile says, it is a client that reaches out
// to its server and listens for no peer. Profiles that would make it a server (a server's
// protocol, no remote to reach) never start it; a "tls-client" profile that would bind openvpn's
// port is composed with nobind; a "client" profile binds no port of its own and still connects.
// Checked on the real openvpn in the test bed: the sockets it holds, as `ss` lists them in the
// client's namespace. Needs root; skips otherwise.

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace tanvex::extension {
namespace {

using namespace platform::tunnel;
using tanvex::testing::waitUntil;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret";

struct Recorder final : VPNManagerDelegate, AppCommunication {
    std::vector<QString> frameworkLogs;
    std::vector<QString> lines;
    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        frameworkLogs.push_back(log.value_or(QString()));
    }
    void VpnManagerConnectionFailed(const TunnelError&, const QString&) override {}
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override { lines.push_back(text); }
    [[nodiscard]] bool sawLine(const QString& needle) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(needle); });
    }
};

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

class ListeningProfileEndToEnd : public ::testing::Test {
protected:
    testing::TunnelTestbed bed{{.serverLetter = 'y',
                                .clientLetter = 'z',
                                .subnet = 251,
                                .user = kUser,
                                .password = kPassword,
                                .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}};
    const QString stored = bed.path("helper-state") + QStringLiteral("/openvpn.conf");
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
        manager->setCredentials(VPNCredentials{kUser, kPassword});
    }
    void TearDown() override { bed.stop(); }

    std::optional<bool> configure(const QByteArray& config)
    {
        std::optional<bool> result;
        manager->configureVPN(config, QStringLiteral("device"), QString(), [&](bool ok) { result = ok; });
        waitUntil([&] { return result.has_value(); });
        return result;
    }

    // openvpn's lines reach `rec.lines` from now on.
    void registerForLines()
    {
        ipc.emplace(bed.socketPath());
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
    bool pinged = false;
    for (int attempt = 0; attempt < 5 && !pinged; ++attempt) {
        pinged = testing::run(QStringLiteral("ip"), {"netns", "exec", bed.clientNamespace(), "ping", "-c", "1", "-W",
                                                     "2", bed.serverTunnelAddress()})
                     .code == 0;
    }
    EXPECT_TRUE(pinged) << "no ping across the tunnel";
    EXPECT_FALSE(rec.sawLine(QStringLiteral("link local (bound)")));
    expectNoSocketOfItsOwn();
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

} // namespace
} // namespace tanvex::extension
