// What a tunnel does to the machine's network beyond its own device, on real programs: the name
// servers its server pushes, and IPv6 beside a tunnel of IPv4. An openvpn server in one network
// namespace, the helper in another with an /etc of its own (an overlay in a mount namespace of the
// test's: the machine's resolver file is never written); the application side drives the helper
// over its socket. After each kind of end (a disconnect, openvpn's exit, the helper's stop, a
// helper killed and started again) everything is as before the tunnel. Needs root; skips otherwise.

#include "extension/network/NameServers.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/FileState.h"
#include "tests/support/tunnel_testbed/BedClients.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using namespace platform::tunnel;
using tanvex::testing::RunResult;
using tanvex::testing::TunnelTestbed;
using tanvex::testing::waitUntil;
using tanvex::testing::contentOf;
using tanvex::testing::describe;
using tanvex::testing::FileState;
using tanvex::testing::stateOf;
using tanvex::testing::Silent;
using tanvex::testing::Watcher;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";
// Stands for the internet over IPv6 in the beds: an address of the server's namespace, reached
// through the client's default IPv6 route (or through the tunnel, when it carries IPv6).
const QString kIpv6Host = QStringLiteral("2001:db8:beef::1");

// One connection of the application to the helper: configures the bed's profile and connects.
class Client {
public:
    explicit Client(const TunnelTestbed& bed) : m_manager(bed.socketPath()), m_ipc(bed.socketPath())
    {
        m_manager.setDelegate(&m_silent);
        std::optional<bool> registered;
        m_ipc.registerWithExtension(QString(), &m_silent, [&](bool ok) { registered = ok; });
        waitUntil([&] { return registered.has_value(); });
        m_manager.setCredentials(VPNCredentials{kUser, kPassword});
        std::optional<bool> stored;
        m_manager.configureVPN(bed.clientConfigBody() + bed.caBlock(), QStringLiteral("device"), QString(),
                               [&](const auto& outcome) { stored = outcome.stored(); });
        waitUntil([&] { return stored.has_value(); });
        m_configured = stored.value_or(false);
    }

    // Connects; true once the tunnel is up.
    bool connect()
    {
        if (!m_configured) {
            return false;
        }
        bool ended = false;
        m_manager.setOnVPNStatusChange([&](VPNStatus s) { ended = ended || s == VPNStatus::disconnected; });
        m_manager.connectVPN([&](std::optional<QString>) { ended = true; });
        waitUntil([&] { return m_manager.vpnStatus() == VPNStatus::connected || ended; });
        m_manager.setOnVPNStatusChange({});
        return m_manager.vpnStatus() == VPNStatus::connected;
    }
    // Disconnects; true once the tunnel is down.
    bool disconnect()
    {
        bool down = false;
        m_manager.disconnectVPN([&] { down = true; });
        return waitUntil([&] { return down; });
    }
    // What the helper told of what it could not set.
    [[nodiscard]] const std::vector<TunnelNotice>& notices() const { return m_silent.notices; }
    // Waits until the helper says the tunnel is down.
    bool waitUntilDown()
    {
        return waitUntil([&] { return m_manager.vpnStatus() == VPNStatus::disconnected; });
    }
    // Runs `cause` and waits until the tunnel has left "connected" and is connected again; true
    // once it is.
    bool connectedAgainAfter(const std::function<void()>& cause)
    {
        bool left = false;
        bool ended = false;
        m_manager.setOnVPNStatusChange([&](VPNStatus s) {
            left = left || s != VPNStatus::connected;
            ended = ended || s == VPNStatus::disconnected;
        });
        cause();
        waitUntil([&] { return ended || (left && m_manager.vpnStatus() == VPNStatus::connected); });
        m_manager.setOnVPNStatusChange({});
        return !ended && left && m_manager.vpnStatus() == VPNStatus::connected;
    }

private:
    Silent m_silent;
    VPNManager m_manager;
    IPCConnection m_ipc;
    bool m_configured = false;
};

// The ends of a tunnel after which the machine's settings must be as before it.
enum class End { Disconnect, OpenvpnExits, HelperStops, HelperKilled };

const char* nameOf(End end)
{
    switch (end) {
    case End::Disconnect: return "a disconnect";
    case End::OpenvpnExits: return "openvpn's exit";
    case End::HelperStops: return "the helper's stop";
    case End::HelperKilled: return "a killed helper's next start";
    }
    return "?";
}

// Ends the tunnel that `client` brought up in `bed` as `end` says, and waits for the end; with a
// helper that was stopped or killed, the helper is started again (and has done what it does at its
// start) when this returns. `whileKilled` runs while a killed helper is not running yet.
void endTunnel(TunnelTestbed& bed, std::unique_ptr<Client>& client, End end,
               const std::function<void()>& whileKilled = {})
{
    switch (end) {
    case End::Disconnect: ASSERT_TRUE(client->disconnect()); break;
    case End::OpenvpnExits: {
        const auto openvpns = tanvex::testing::processesInNamespace(bed.clientNamespace());
        for (const pid_t pid : openvpns) {
            if (contentOf(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() == "openvpn") {
                ::kill(pid, SIGKILL);
            }
        }
        ASSERT_TRUE(client->waitUntilDown());
        break;
    }
    case End::HelperStops:
        ASSERT_TRUE(bed.stopHelper());
        client.reset();
        ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
        break;
    case End::HelperKilled:
        // With its watch, which would take everything out at once: here the next start does. The
        // helper is held first, so that it starts no watch again.
        // Never 0 or 1: kill() would take those for this run's own process group or for every process.
        ASSERT_GT(pid_t(bed.helperProcessId()), 1);
        ::kill(pid_t(bed.helperProcessId()), SIGSTOP);
        for (const pid_t pid : tanvex::testing::processesInNamespace(bed.clientNamespace())) {
            if (contentOf(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains("--clean-up-after")) {
                ::kill(pid, SIGKILL);
            }
        }
        bed.killHelper();
        client.reset();
        ASSERT_TRUE(waitUntil([&] { return bed.openvpnProcessesInTheClientNamespace() == 0; }))
            << "openvpn outlived the helper";
        if (whileKilled) {
            whileKilled();
        }
        ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
        break;
    }
}

// systemd-resolved as the helper sees it: its name on a bus of the test's own, which the helper
// takes for the system bus. Nobody answers its calls; that it runs is enough to be asked.
class ResolvedOnItsOwnBus {
public:
    explicit ResolvedOnItsOwnBus(QString address) : m_address(std::move(address)) {}
    ~ResolvedOnItsOwnBus()
    {
        QDBusConnection::disconnectFromBus(kConnection);
        tanvex::testing::stopProcess(m_daemon);
    }
    // Uses gtest assertions: call it as ASSERT_NO_FATAL_FAILURE(resolved.start()).
    void start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address",
                                                       QStringLiteral("--address=") + m_address});
        ASSERT_TRUE(m_daemon.waitForStarted());
        // It prints its address once it listens.
        ASSERT_TRUE(waitUntil([&] { return m_daemon.canReadLine() || m_daemon.state() == QProcess::NotRunning; }));
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, kConnection);
        ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.resolve1")));
    }

private:
    static inline const QString kConnection = QStringLiteral("tvx-fake-resolved");
    QString m_address;
    QProcess m_daemon;
};

class TunnelNameServers : public ::testing::Test {
protected:
    static constexpr int kSubnet = 225;
    // The helper's system bus: one of the test's own, where nothing listens unless a test starts
    // it (never the machine's, whose services the helper would change).
    QTemporaryDir busFolder;
    const QString busAddress = QStringLiteral("unix:path=") + busFolder.filePath(QStringLiteral("system_bus_socket"));
    TunnelTestbed bed{{.serverLetter = 'n',
                       .clientLetter = 'p',
                       .subnet = kSubnet,
                       .user = kUser,
                       .password = kPassword,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .serverLines = QStringLiteral("push \"dhcp-option DNS 10.%1.0.1\"\n"
                                                     "push \"dhcp-option DOMAIN tunnel.test\"\n"
                                                     "push \"dhcp-option DOMAIN-SEARCH corp.test\"\n")
                                          .arg(kSubnet + 1)
                                          .toUtf8(),
                       .privateEtc = true,
                       .helperEnvironment = {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + busAddress}}};
    Watcher nameServer;
    QString resolver;
    FileState before;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(nameServer.start(bed.serverNamespace(),
                                                 {QStringLiteral(TANVEX_PYTHON_PATH), QStringLiteral(TANVEX_TINY_DNS),
                                                  QStringLiteral("10.%1.0.0/24").arg(kSubnet + 1)}));
        // The machine's resolver, on the local network outside the tunnel; a mode and group of its
        // own, so that putting it back must keep them.
        resolver = bed.etcPath(QStringLiteral("resolv.conf"));
        ASSERT_TRUE(testing::writeFile(resolver, QStringLiteral("# the local network's resolver\n"
                                                                "nameserver 10.%1.0.1\nsearch outside.test\n"
                                                                "options timeout:2 attempts:2\n")
                                                     .arg(kSubnet)
                                                     .toUtf8()));
        ASSERT_EQ(::chmod(QFile::encodeName(resolver).constData(), 0640), 0);
        ASSERT_EQ(::chown(QFile::encodeName(resolver).constData(), 0, 1), 0);
        before = stateOf(resolver);
    }

    // Where a lookup of "host" went: "inside" or "outside" (by the answer), and the name asked.
    std::pair<QString, QByteArray> lookUp()
    {
        const qsizetype from = nameServer.size();
        const RunResult r = bed.runInClient({"getent", "ahostsv4", "host"});
        if (r.code == 0) {
            nameServer.waitFor(from, "side\n"); // the name server's line of the question it answered
        }
        const QString where = r.output.startsWith(QLatin1String("198.51.100.2 "))   ? QStringLiteral("inside")
                              : r.output.startsWith(QLatin1String("198.51.100.1 ")) ? QStringLiteral("outside")
                                                                                    : r.output;
        return {where, nameServer.since(from)};
    }

    // The resolver file the pushed name servers make.
    [[nodiscard]] static QByteArray tunnelsFile()
    {
        return QStringLiteral("# The name servers of the VPN tunnel. The file that was here comes back when the "
                              "tunnel ends.\nnameserver 10.%1.0.1\nsearch tunnel.test corp.test\n")
            .arg(kSubnet + 1)
            .toUtf8();
    }

    // Runs `change` while no helper runs (what it mounts in the helper's mount namespace reaches
    // only helpers started after it); the helper is started again afterwards.
    void whileNoHelperRuns(const std::function<void()>& change)
    {
        ASSERT_TRUE(bed.stopHelper());
        change();
        ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    }

    // Runs the shell command `script` in the helper's mount namespace; `argument` is its $1.
    void shellInHelpersMounts(const QString& script, const QString& argument = {})
    {
        const RunResult r = bed.runInPrivateEtc({"sh", "-c", script, "sh", argument});
        ASSERT_EQ(r.code, 0) << script.toStdString() << ": " << r.output.toStdString();
    }
};

TEST_F(TunnelNameServers, ThePushedNameServersTakeTheLookupsWhileUpAndTheResolverFileIsBackAfterEveryEnd)
{
    ASSERT_EQ(lookUp().first, QStringLiteral("outside")) << "the bed's own resolver answers";
    for (const End end : {End::Disconnect, End::OpenvpnExits, End::HelperStops, End::HelperKilled}) {
        SCOPED_TRACE(nameOf(end));
        auto client = std::make_unique<Client>(bed);
        ASSERT_TRUE(client->connect());
        EXPECT_EQ(contentOf(resolver), QStringLiteral("# The name servers of the VPN tunnel. The file that was here "
                                                      "comes back when the tunnel ends.\n"
                                                      "nameserver 10.%1.0.1\nsearch tunnel.test corp.test\n")
                                           .arg(kSubnet + 1)
                                           .toUtf8());
        const auto [where, asked] = lookUp();
        EXPECT_EQ(where, QStringLiteral("inside")) << "the lookup went around the tunnel";
        EXPECT_TRUE(asked.startsWith("host.tunnel.test inside")) << asked.toStdString();
        EXPECT_FALSE(asked.contains("outside")) << asked.toStdString();

        ASSERT_NO_FATAL_FAILURE(endTunnel(bed, client, end, [&] {
            EXPECT_NE(stateOf(resolver), before) << "a killed helper puts nothing back";
        }));
        EXPECT_EQ(stateOf(resolver), before) << describe(stateOf(resolver));
        EXPECT_EQ(lookUp().first, QStringLiteral("outside"));
        EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/name-servers.json")));
    }
}

TEST_F(TunnelNameServers, AMountedResolverFileIsWrittenInPlaceWhileUpAndIsBackInPlaceAfterTheEnd)
{
    // As in a container: the resolver file is a file of elsewhere mounted on /etc/resolv.conf,
    // which no rename can replace. It has the mode and group of the bed's own resolver file.
    const QString mounted = bed.etcPath(QStringLiteral("host-resolv.conf"));
    ASSERT_TRUE(testing::writeFile(mounted, contentOf(resolver)));
    ASSERT_EQ(::chmod(QFile::encodeName(mounted).constData(), 0640), 0);
    ASSERT_EQ(::chown(QFile::encodeName(mounted).constData(), 0, 1), 0);
    ASSERT_NO_FATAL_FAILURE(whileNoHelperRuns([&] {
        ASSERT_NO_FATAL_FAILURE(
            shellInHelpersMounts(QStringLiteral("mount --bind /etc/host-resolv.conf /etc/resolv.conf")));
    }));
    ASSERT_EQ(stateOf(resolver), before);
    ASSERT_EQ(lookUp().first, QStringLiteral("outside"));
    for (const End end : {End::Disconnect, End::HelperKilled}) {
        SCOPED_TRACE(nameOf(end));
        auto client = std::make_unique<Client>(bed);
        ASSERT_TRUE(client->connect());
        EXPECT_EQ(contentOf(resolver), tunnelsFile());
        EXPECT_EQ(contentOf(mounted), tunnelsFile()) << "not written into the mounted file";
        EXPECT_EQ(lookUp().first, QStringLiteral("inside")) << "the lookup went around the tunnel";

        ASSERT_NO_FATAL_FAILURE(endTunnel(bed, client, end));
        EXPECT_EQ(stateOf(resolver), before) << describe(stateOf(resolver));
        EXPECT_EQ(stateOf(mounted), before) << "not the mounted file itself: " << describe(stateOf(mounted));
        EXPECT_EQ(lookUp().first, QStringLiteral("outside"));
        EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/name-servers.json")));
    }
}

TEST_F(TunnelNameServers, ALinkToResolvedsFileOfTheUplinksNameServersIsReplacedWhileUpAndIsBackAfterTheEnd)
{
    // resolved runs (as far as the helper can tell) and writes the uplink's name servers to its
    // folder, which the resolver file links to: lookups go to those, never through resolved.
    ResolvedOnItsOwnBus resolved(busAddress);
    ASSERT_NO_FATAL_FAILURE(resolved.start());
    if (IsSkipped()) {
        return;
    }
    // A tmpfs of the helper's mount namespace only, on resolved's folder where it is, else on
    // systemd's run folder: nothing of the machine's /run is written.
    if (!QFileInfo(QStringLiteral("/run/systemd")).isDir()) {
        GTEST_SKIP() << "no /run/systemd to lay resolved's folder over";
    }
    ASSERT_NO_FATAL_FAILURE(whileNoHelperRuns([&] {
        ASSERT_NO_FATAL_FAILURE(
            shellInHelpersMounts(QStringLiteral(
                                     "folder=/run/systemd/resolve; [ -d $folder ] || folder=/run/systemd; "
                                     "mount -t tmpfs tvx-resolve $folder && mkdir -p /run/systemd/resolve && "
                                     "printf '%s' \"$1\" > /run/systemd/resolve/resolv.conf && "
                                     "ln -sfn ../run/systemd/resolve/resolv.conf /etc/resolv.conf"),
                                 QStringLiteral("# resolved's file of the uplink's name servers\nnameserver 10.%1.0.1\n"
                                                "options timeout:2 attempts:2\n")
                                     .arg(kSubnet)));
    }));
    const FileState link = stateOf(resolver);
    ASSERT_TRUE(S_ISLNK(link.mode)) << describe(link);
    ASSERT_EQ(lookUp().first, QStringLiteral("outside")) << "the uplink's name server answers through the link";

    auto client = std::make_unique<Client>(bed);
    ASSERT_TRUE(client->connect());
    EXPECT_EQ(contentOf(resolver), tunnelsFile()) << "the tunnel's name servers were given to resolved alone";
    EXPECT_FALSE(QFileInfo(resolver).isSymLink()) << "the link itself is replaced, not what it names";
    EXPECT_EQ(lookUp().first, QStringLiteral("inside")) << "the lookup went around the tunnel";
    ASSERT_TRUE(client->disconnect());
    EXPECT_EQ(stateOf(resolver), link) << describe(stateOf(resolver));
    EXPECT_EQ(bed.runInPrivateEtc({"readlink", "/etc/resolv.conf"}).output.trimmed(),
              QStringLiteral("../run/systemd/resolve/resolv.conf"));
    EXPECT_EQ(lookUp().first, QStringLiteral("outside"));
    EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/name-servers.json")));
}

TEST_F(TunnelNameServers, AFileReplacedWhileUpIsTheTunnelsAgainAfterAReconnectAndIsTheOneBackAtTheEnd)
{
    for (const End end : {End::Disconnect, End::HelperKilled}) {
        SCOPED_TRACE(nameOf(end));
        auto client = std::make_unique<Client>(bed);
        ASSERT_TRUE(client->connect());
        // The machine moved to another network meanwhile: its manager writes that network's file
        // and renames it over the tunnel's.
        const QString written = bed.etcPath(QStringLiteral("resolv.conf.new"));
        ASSERT_TRUE(
            testing::writeFile(written, QStringLiteral("# the new network's resolver (%1)\nnameserver 10.%2.0.1\n"
                                                       "options timeout:2 attempts:2\n")
                                            .arg(QLatin1String(nameOf(end)))
                                            .arg(kSubnet)
                                            .toUtf8()));
        ASSERT_EQ(::chmod(QFile::encodeName(written).constData(), 0644), 0);
        ASSERT_EQ(::chown(QFile::encodeName(written).constData(), 0, 2), 0);
        ASSERT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(resolver).constData()), 0);
        const FileState newer = stateOf(resolver);

        // openvpn starts over: the tunnel's name servers are set again once it is connected.
        const QList<pid_t> openvpn = bed.clientOpenvpnProcesses();
        ASSERT_EQ(openvpn.size(), 1);
        ASSERT_TRUE(client->connectedAgainAfter([&] { ASSERT_EQ(::kill(openvpn.front(), SIGUSR1), 0); }));
        EXPECT_EQ(contentOf(resolver), tunnelsFile());
        EXPECT_EQ(lookUp().first, QStringLiteral("inside")) << "the lookup went around the tunnel";

        ASSERT_NO_FATAL_FAILURE(endTunnel(bed, client, end));
        EXPECT_EQ(stateOf(resolver), newer) << "not the new network's file: " << describe(stateOf(resolver));
        EXPECT_EQ(lookUp().first, QStringLiteral("outside"));
        EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/name-servers.json")));
    }
}

TEST_F(TunnelNameServers, AResolverFileWrittenAnewWhileUpHasTheTunnelsNameServersBackWithinSecondsAndStaysAtTheEnd)
{
    auto client = std::make_unique<Client>(bed);
    ASSERT_TRUE(client->connect());
    ASSERT_EQ(contentOf(resolver), tunnelsFile());
    const QByteArray networks = QStringLiteral("# the local network's resolver, written anew\nnameserver 10.%1.0.1\n"
                                               "options timeout:2 attempts:2\n")
                                    .arg(kSubnet)
                                    .toUtf8();
    const auto tunnelsAgain = [&] {
        return tanvex::testing::soon([&] { return contentOf(resolver) == tunnelsFile(); }, 5000);
    };

    // Written in place, as a DHCP client's script does at a renewal.
    {
        QFile file(resolver);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(networks), networks.size());
    }
    EXPECT_TRUE(tunnelsAgain()) << "the network's name servers stayed:\n" << contentOf(resolver).toStdString();
    EXPECT_EQ(lookUp().first, QStringLiteral("inside")) << "the lookup went around the tunnel";

    // A folder in its place: the program is told that the tunnel's name servers are not the machine's.
    ASSERT_TRUE(QFile::remove(resolver));
    ASSERT_TRUE(QDir().mkdir(resolver));
    ASSERT_TRUE(waitUntil([&] { return !client->notices().empty(); })) << "the program was not told";
    EXPECT_EQ(client->notices(), std::vector<TunnelNotice>{TunnelNotice::NameServersNotSet});
    ASSERT_TRUE(QDir().rmdir(resolver));

    // Renamed over, as a network manager puts a new network's file in place.
    const QString written = bed.etcPath(QStringLiteral("resolv.conf.new"));
    ASSERT_TRUE(testing::writeFile(written, "# the new network's resolver\n" + networks));
    ASSERT_EQ(::chmod(QFile::encodeName(written).constData(), 0644), 0);
    ASSERT_EQ(::chown(QFile::encodeName(written).constData(), 0, 2), 0);
    const FileState newer = stateOf(written);
    ASSERT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(resolver).constData()), 0);
    EXPECT_TRUE(tunnelsAgain()) << "the network's name servers stayed:\n" << contentOf(resolver).toStdString();
    EXPECT_EQ(lookUp().first, QStringLiteral("inside")) << "the lookup went around the tunnel";

    ASSERT_TRUE(client->disconnect());
    EXPECT_EQ(stateOf(resolver), newer) << "not the network's file: " << describe(stateOf(resolver));
    EXPECT_EQ(lookUp().first, QStringLiteral("outside"));
    EXPECT_EQ(client->notices().size(), 1u);
    EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/name-servers.json")));
}

// Another program that puts its own file back each time it finds the tunnel's (a resolvconf hook, a
// second VPN program) looking every 50 ms: the helper puts the tunnel's back a few times only,
// then leaves that file in place and the program is told, once.
TEST_F(TunnelNameServers, AProgramThatPutsItsOwnFileBackEachTimeIsLeftInPlaceAfterAFewAndTheProgramIsTold)
{
    auto client = std::make_unique<Client>(bed);
    ASSERT_TRUE(client->connect());
    ASSERT_EQ(contentOf(resolver), tunnelsFile());
    const QByteArray theirs =
        QStringLiteral("# the other program's resolver\nnameserver 10.%1.0.1\n").arg(kSubnet).toUtf8();
    const QString written = bed.etcPath(QStringLiteral("resolv.conf.other"));
    int found = 0; // the tunnel's file found in place
    const bool told = tanvex::testing::soon(
        [&] {
            if (contentOf(resolver) == tunnelsFile()) {
                ++found;
                EXPECT_TRUE(testing::writeFile(written, theirs));
                EXPECT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(resolver).constData()), 0);
            }
            return !client->notices().empty();
        },
        30000);
    ASSERT_TRUE(told) << "the program was not told; the tunnel's file was found " << found << " times";
    EXPECT_EQ(found, 1 + MachineNameServers::kMostPutBacks) << "the connect's, then each put back";
    EXPECT_EQ(client->notices(), std::vector<TunnelNotice>{TunnelNotice::NameServersNotSet});
    EXPECT_EQ(contentOf(resolver), theirs);

    const FileState left = stateOf(resolver);
    ASSERT_TRUE(client->disconnect());
    EXPECT_EQ(stateOf(resolver), left) << "the other program's file did not stay: " << describe(stateOf(resolver));
    EXPECT_EQ(client->notices().size(), 1u);
    EXPECT_FALSE(QFile::exists(bed.path("helper-state") + QStringLiteral("/name-servers.json")));
}

// A resolver file that cannot be replaced (a folder in its place): the tunnel comes up all the same,
// and the program is told that its name servers are not the machine's, once.
// A server that takes the default route and pushes no name server, the resolver file naming the
// LAN's name server (as a DHCP lease gives it): while the tunnel holds the traffic, lookups still
// reach that name server, outside the tunnel (they would go nowhere otherwise), the program is
// told that they do, and the resolver file is left as it is; no other lookup leaves outside.
class TunnelWithoutNameServers : public ::testing::Test {
protected:
    static constexpr int kSubnet = 229;
    QTemporaryDir busFolder;
    const QString busAddress = QStringLiteral("unix:path=") + busFolder.filePath(QStringLiteral("system_bus_socket"));
    TunnelTestbed bed{{.serverLetter = 'w',
                       .clientLetter = 'x',
                       .subnet = kSubnet,
                       .user = kUser,
                       .password = kPassword,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .serverLines = "push \"redirect-gateway def1\"\n",
                       .routed = true,
                       .privateEtc = true,
                       .helperEnvironment = {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + busAddress}}};
    Watcher nameServer;
    QString resolver;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(nameServer.start(bed.serverNamespace(),
                                                 {QStringLiteral(TANVEX_PYTHON_PATH), QStringLiteral(TANVEX_TINY_DNS),
                                                  QStringLiteral("10.%1.0.0/24").arg(kSubnet + 1)}));
        resolver = bed.etcPath(QStringLiteral("resolv.conf"));
        ASSERT_TRUE(testing::writeFile(resolver, QStringLiteral("nameserver 10.%1.0.1\noptions timeout:2 attempts:1\n")
                                                     .arg(kSubnet)
                                                     .toUtf8()));
    }
};

TEST_F(TunnelWithoutNameServers, LookupsReachTheLansNameServerAndTheProgramIsTold)
{
    const QByteArray file = contentOf(resolver);
    auto client = std::make_unique<Client>(bed);
    ASSERT_TRUE(client->connect());
    EXPECT_EQ(contentOf(resolver), file) << "nothing to put in the resolver file";
    ASSERT_TRUE(bed.runInClient({"ip", "route", "get", "192.0.2.1"}).output.contains(QLatin1String(" dev tun")))
        << "the tunnel takes the traffic";
    const qsizetype from = nameServer.size();
    const RunResult r = bed.runInClient({"getent", "ahostsv4", "host"});
    EXPECT_TRUE(r.output.startsWith(QLatin1String("198.51.100.1 "))) << "not answered: " << r.output.toStdString();
    EXPECT_TRUE(nameServer.waitFor(from, " outside\n")) << "asked from inside the tunnel: " << nameServer.since(from).toStdString();
    ASSERT_TRUE(waitUntil([&] { return !client->notices().empty(); })) << "the program was not told";
    EXPECT_EQ(client->notices(), std::vector<TunnelNotice>{TunnelNotice::NameServersNotGiven});
    ASSERT_TRUE(client->disconnect());
    EXPECT_EQ(contentOf(resolver), file);
}

TEST_F(TunnelNameServers, NameServersThatCannotBeSetAreToldToTheProgram)
{
    ASSERT_TRUE(QFile::remove(resolver));
    ASSERT_TRUE(QDir().mkdir(resolver));
    auto client = std::make_unique<Client>(bed);
    ASSERT_TRUE(client->connect());
    ASSERT_TRUE(waitUntil([&] { return !client->notices().empty(); })) << "the program was not told";
    EXPECT_EQ(client->notices(), std::vector<TunnelNotice>{TunnelNotice::NameServersNotSet});
    ASSERT_TRUE(client->disconnect());
    EXPECT_TRUE(QFileInfo(resolver).isDir()) << "the folder in its place was touched";
}

class TunnelIpv6 : public ::testing::Test {
protected:
    // Two namespaces with IPv6 on their link beside IPv4: the client reaches kIpv6Host through its
    // default IPv6 route, as a laptop reaches the IPv6 internet on its network. The server pushes
    // `redirect` (its default route) and takes `serverLines`.
    static TunnelTestbed makeBed(char server, char client, int subnet, const QByteArray& redirect,
                                 const QByteArray& serverLines = {})
    {
        const auto pid = ::getpid();
        const QString serverNs = QStringLiteral("tvx%1%2").arg(QLatin1Char(server)).arg(pid);
        const QString clientNs = QStringLiteral("tvx%1%2").arg(QLatin1Char(client)).arg(pid);
        const QString serverVeth = QStringLiteral("tvx%1v%2").arg(QLatin1Char(server)).arg(pid);
        const QString clientVeth = QStringLiteral("tvx%1v%2").arg(QLatin1Char(client)).arg(pid);
        const QString net = QStringLiteral("fd00:%1::").arg(subnet);
        return TunnelTestbed(
            {.serverLetter = server,
             .clientLetter = client,
             .subnet = subnet,
             .user = kUser,
             .password = kPassword,
             .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
             .serverLines = "push \"" + redirect + "\"\n" + serverLines,
             .links = {{"-n", serverNs, "addr", "add", kIpv6Host + QStringLiteral("/128"), "dev", "lo"},
                       {"-n", serverNs, "-6", "addr", "add", net + QStringLiteral("1/64"), "dev", serverVeth, "nodad"},
                       {"-n", clientNs, "-6", "addr", "add", net + QStringLiteral("2/64"), "dev", clientVeth, "nodad"},
                       {"-n", clientNs, "-6", "route", "add", "default", "via", net + QStringLiteral("1")},
                       {"-n", clientNs, "route", "add", "default", "via", QStringLiteral("10.%1.0.1").arg(subnet)}},
             .privateEtc = true});
    }

    // Whether a ping from the client to `host` is answered.
    static bool pings(const TunnelTestbed& bed, const QString& host)
    {
        return bed.runInClient({"ping", "-6", "-c", "1", "-W", "2", host}).code == 0;
    }
    // A ping and a TCP connection to kIpv6Host from the client (neither needs an answer).
    static void reachOutOverIpv6(const TunnelTestbed& bed)
    {
        (void)bed.runInClient({"ping", "-6", "-c", "2", "-i", "0.2", "-W", "1", kIpv6Host});
        (void)bed.runInClient({"bash", "-c", QStringLiteral("exec 3<>/dev/tcp/%1/80").arg(kIpv6Host)});
    }
    // The client's IPv6 routes (in any table) and rules that the helper added.
    static QString helperRoutes(const TunnelTestbed& bed)
    {
        QString out = bed.runInClient({"ip", "-6", "route", "show", "table", "all", "proto", "166"}).output;
        for (const QString& rule : bed.runInClient({"ip", "-6", "rule", "show"}).output.split(u'\n')) {
            if (rule.contains(QLatin1String(" proto 166"))) {
                out += rule + u'\n';
            }
        }
        return out.trimmed();
    }
    // What the watch of the uplink saw from `from` on, up to a ping from the client to the server's
    // address on the link (which stays on the link, so it passes in any case): everything before it
    // has been seen by then.
    static QByteArray seenUpToAPingOnTheLink(const TunnelTestbed& bed, Watcher& uplink, qsizetype from, int subnet)
    {
        const QString onLink = QStringLiteral("fd00:%1::1").arg(subnet);
        EXPECT_TRUE(pings(bed, onLink)) << "the local network's IPv6 is not reachable";
        const QByteArray marker = "-> " + onLink.toLatin1() + " ";
        EXPECT_TRUE(uplink.waitFor(from, marker));
        const QByteArray seen = uplink.since(from);
        return seen.left(seen.indexOf(marker));
    }
};

TEST_F(TunnelIpv6, AnIpv4OnlyServerLetsNoIpv6PacketOutOnTheUplinkAndIpv6IsBackAfterEveryEnd)
{
    constexpr int kSubnet = 227;
    TunnelTestbed bed = makeBed('g', 'j', kSubnet, "redirect-gateway def1");
    ASSERT_NO_FATAL_FAILURE(bed.start());
    if (IsSkipped()) {
        return;
    }
    Watcher uplink;
    ASSERT_NO_FATAL_FAILURE(
        uplink.start(bed.serverNamespace(),
                     {QStringLiteral(TANVEX_PYTHON_PATH), QStringLiteral(TANVEX_COUNT_IPV6), QStringLiteral("tvx")}));
    ASSERT_TRUE(pings(bed, kIpv6Host)) << "the bed's uplink carries IPv6";
    ASSERT_TRUE(uplink.waitFor(0, "-> " + kIpv6Host.toLatin1())) << "the watch sees IPv6 on the uplink";

    for (const End end : {End::Disconnect, End::OpenvpnExits, End::HelperStops, End::HelperKilled}) {
        SCOPED_TRACE(nameOf(end));
        auto client = std::make_unique<Client>(bed);
        ASSERT_TRUE(client->connect());
        const qsizetype from = uplink.size();
        reachOutOverIpv6(bed);
        EXPECT_FALSE(pings(bed, kIpv6Host)) << "IPv6 went around the tunnel";
        const QByteArray whileUp = seenUpToAPingOnTheLink(bed, uplink, from, kSubnet);
        EXPECT_FALSE(whileUp.contains(kIpv6Host.toLatin1())) << "IPv6 left on the uplink while connected:\n"
                                                             << whileUp.toStdString();

        ASSERT_NO_FATAL_FAILURE(endTunnel(bed, client, end, [&] {
            EXPECT_NE(helperRoutes(bed), QString()) << "a killed helper lifts nothing";
        }));
        EXPECT_EQ(helperRoutes(bed), QString());
        EXPECT_TRUE(pings(bed, kIpv6Host)) << "IPv6 is not back";
    }
}

TEST_F(TunnelIpv6, ADualStackServerCarriesIpv6ThroughTheTunnel)
{
    constexpr int kSubnet = 229;
    TunnelTestbed bed = makeBed('u', 'v', kSubnet, "redirect-gateway def1 ipv6", "server-ipv6 fd00:230::/64\n");
    ASSERT_NO_FATAL_FAILURE(bed.start());
    if (IsSkipped()) {
        return;
    }
    Watcher uplink;
    ASSERT_NO_FATAL_FAILURE(
        uplink.start(bed.serverNamespace(),
                     {QStringLiteral(TANVEX_PYTHON_PATH), QStringLiteral(TANVEX_COUNT_IPV6), QStringLiteral("tvx")}));
    auto client = std::make_unique<Client>(bed);
    ASSERT_TRUE(client->connect());
    const qsizetype from = uplink.size();
    EXPECT_TRUE(pings(bed, kIpv6Host)) << "IPv6 does not go through the tunnel";
    EXPECT_TRUE(bed.runInClient({"ip", "-6", "route", "get", kIpv6Host}).output.contains(QLatin1String(" dev tun")))
        << "IPv6 is blocked though the tunnel carries it";
    const QByteArray whileUp = seenUpToAPingOnTheLink(bed, uplink, from, kSubnet);
    EXPECT_FALSE(whileUp.contains(kIpv6Host.toLatin1())) << "the ping went on the uplink instead of the tunnel:\n"
                                                         << whileUp.toStdString();
    ASSERT_TRUE(client->disconnect());
    EXPECT_TRUE(pings(bed, kIpv6Host));
}

} // namespace
} // namespace tanvex::extension
