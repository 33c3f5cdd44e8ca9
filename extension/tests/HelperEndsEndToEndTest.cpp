// What a helper that ends without taking its tunnel out leaves, on real programs in the tunnel
// beds: nothing, within seconds, whichever way it ends. An OpenVPN tunnel's helper killed (its watch
// cleans up: the resolver file back, the IPv6 block gone, the run folder's profile copy gone),
// also after its watch was killed and started again, and a watch that its helper's end reached
// before it was ready; an IKEv2 connection's helper and its watch killed together, after which
// the service's clean-up (the unit's ExecStopPost, run as the unit runs it) leaves no route, rule or
// SA of the helper's, and refuses to touch a helper that serves, also when given another socket, as
// another helper's start leaves that one's tunnel alone. Needs root; skips otherwise.

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/tunnel_testbed/Ikev2Profile.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using namespace platform::tunnel;
using tanvex::testing::RunResult;
using tanvex::testing::TunnelTestbed;
using tanvex::testing::waitUntil;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";
// How soon what a killed helper left must be gone.
constexpr int kWithinSecondsMs = 10000;
const QString kIpv6Host = QStringLiteral("2001:db8:beef::1");

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The words a process was started with (its program first).
QStringList commandLineOf(pid_t pid)
{
    QStringList words;
    for (const QByteArray& word : contentOf(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0')) {
        words.append(QString::fromUtf8(word));
    }
    if (!words.isEmpty() && words.last().isEmpty()) {
        words.removeLast();
    }
    return words;
}

// The helper's processes in the namespace `ns`: the helper itself and its watches (the helper's
// program with --clean-up-after).
struct HelperProcesses {
    QList<pid_t> helpers;
    QList<pid_t> watches;
};

HelperProcesses helperProcessesIn(const QString& ns)
{
    HelperProcesses found;
    const QString program = QFileInfo(QStringLiteral(TANVEX_HELPER_PATH)).fileName();
    for (const pid_t pid : testing::processesInNamespace(ns)) {
        const QStringList words = commandLineOf(pid);
        if (words.isEmpty() || QFileInfo(words.first()).fileName() != program) {
            continue;
        }
        (words.contains(QLatin1String("--clean-up-after")) ? found.watches : found.helpers).append(pid);
    }
    return found;
}

// The helper and its watches killed at once, as the end of a stop that ran out of time does: the
// helper is held (SIGSTOP) first, so that it starts no watch again meanwhile.
void killHelperAndWatch(const QString& ns)
{
    const HelperProcesses processes = helperProcessesIn(ns);
    for (const pid_t helper : processes.helpers) {
        ::kill(helper, SIGSTOP);
    }
    for (const pid_t watch : processes.watches) {
        ::kill(watch, SIGKILL);
    }
    for (const pid_t helper : processes.helpers) {
        ::kill(helper, SIGKILL);
    }
}

// The service's command `key` (ExecStart, ExecStopPost) as the unit holds it.
QString unitCommand(const char* key)
{
    QFile f(QStringLiteral(TANVEX_HELPER_UNIT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << TANVEX_HELPER_UNIT;
    const QByteArray prefix = QByteArray(key) + '=';
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return QString::fromUtf8(line.mid(prefix.size()));
        }
    }
    ADD_FAILURE() << "the unit has no " << key;
    return {};
}

// Runs the unit's command `key` as systemd would (its environment: HELPER, ALLOW), with the bed's
// helper in the namespace `ns` on the folders and sockets that `helperArguments` name.
RunResult runUnitCommand(const char* key, const QString& folder, const QString& ns, const QStringList& helperArguments)
{
    const QString helper = QDir(folder).filePath(QStringLiteral("unit-helper"));
    QString script = QStringLiteral("#!/bin/sh\nexec ip netns exec '%1' '%2' \"$@\"").arg(ns, TANVEX_HELPER_PATH);
    for (const QString& word : helperArguments) {
        script += QStringLiteral(" '%1'").arg(word);
    }
    EXPECT_TRUE(testing::writeFile(helper, script.toUtf8() + '\n'));
    EXPECT_EQ(::chmod(QFile::encodeName(helper).constData(), 0700), 0);
    return testing::run(QStringLiteral("env"), {QStringLiteral("HELPER=") + helper, QStringLiteral("ALLOW=0"),
                                                QStringLiteral("/bin/sh"), QStringLiteral("-c"), unitCommand(key)});
}

// `arguments` (a helper's) with the socket `socket` in place of the one they name.
QStringList onSocket(QStringList arguments, const QString& socket)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--socket"));
    EXPECT_TRUE(at >= 0 && at + 1 < arguments.size()) << arguments.join(' ').toStdString();
    if (at >= 0 && at + 1 < arguments.size()) {
        arguments[at + 1] = socket;
    }
    return arguments;
}

// What the kernel tells of the routes and rules of the namespace `ns` from start() on (`ip
// monitor`): those taken out. A route of a table nothing looks at, added and taken out again,
// marks the start and the end: what comes between is all heard.
class RoutingEvents {
public:
    explicit RoutingEvents(QString ns) : m_ns(std::move(ns)) {}
    ~RoutingEvents() { testing::stopProcess(m_monitor); }
    RoutingEvents(const RoutingEvents&) = delete;
    RoutingEvents& operator=(const RoutingEvents&) = delete;

    // Returns once the monitor hears. Uses gtest assertions.
    void start()
    {
        m_monitor.setProcessChannelMode(QProcess::MergedChannels);
        m_monitor.start(QStringLiteral("ip"), {"-n", m_ns, "monitor", "rule", "route"});
        ASSERT_TRUE(m_monitor.waitForStarted());
        ASSERT_TRUE(mark(QStringLiteral("192.0.2.201"))) << "the monitor hears nothing:\n" << m_heard.toStdString();
    }
    // The routes and rules taken out since start(), as the monitor writes them (a line each).
    [[nodiscard]] std::string takenOut()
    {
        EXPECT_TRUE(mark(QStringLiteral("192.0.2.202"))) << "the monitor stopped hearing";
        std::string out;
        for (const QByteArray& line : m_heard.split('\n')) {
            if (line.startsWith("Deleted") && !line.contains(" table " + QByteArray(kMarkTable))) {
                out += line.toStdString() + '\n';
            }
        }
        return out;
    }

private:
    static constexpr const char* kMarkTable = "3171";

    // Adds and takes out the mark's route until the monitor tells it taken out.
    bool mark(const QString& address)
    {
        for (int tries = 0; tries < 50; ++tries) {
            for (const char* change : {"add", "del"}) {
                testing::run(QStringLiteral("ip"),
                             {"-n", m_ns, "route", change, "unreachable", address + "/32", "table", kMarkTable});
            }
            if (waitUntil(
                    [&] {
                        m_heard += m_monitor.readAll();
                        return m_heard.contains("Deleted unreachable " + address.toLatin1());
                    },
                    200)) {
                return true;
            }
        }
        return false;
    }

    QString m_ns;
    QProcess m_monitor;
    QByteArray m_heard;
};

// The application's side of an OpenVPN tunnel: configures the bed's profile and connects.
class OpenVpnClient {
public:
    explicit OpenVpnClient(const TunnelTestbed& bed) : m_manager(bed.socketPath()), m_ipc(bed.socketPath())
    {
        m_manager.setDelegate(&m_silent);
        std::optional<bool> registered;
        m_ipc.registerWithExtension(QString(), &m_silent, [&](bool ok) { registered = ok; });
        waitUntil([&] { return registered.has_value(); });
        m_manager.setCredentials(VPNCredentials{kUser, kPassword});
        std::optional<bool> stored;
        m_manager.configureVPN(bed.clientConfigBody("persist-tun\n") + bed.caBlock(), QStringLiteral("device"),
                               QString(), [&](const auto& outcome) { stored = outcome.stored(); });
        waitUntil([&] { return stored.has_value(); });
        m_configured = stored.value_or(false);
    }
    // Connects; true once the tunnel is up.
    bool connect()
    {
        bool failed = false;
        m_manager.connectVPN([&](std::optional<QString> error) { failed = error.has_value(); });
        return m_configured && waitUntil([&] { return m_manager.vpnStatus() == VPNStatus::connected || failed; }) &&
               !failed;
    }

private:
    struct Silent final : VPNManagerDelegate, AppCommunication {
        void VpnManagerLogs(const std::optional<QString>&) override {}
        void VpnManagerConnectionFailed(const TunnelError&, const QString&) override {}
        void promptUserWithAboutFlow(const QString&, std::function<void(bool)>) override {}
    } m_silent;
    VPNManager m_manager;
    IPCConnection m_ipc;
    bool m_configured = false;
};

// An OpenVPN bed whose server pushes name servers and the IPv4 default route, with IPv6 on the
// uplink beside it: while the tunnel is up the resolver file is the tunnel's, IPv6 is blocked, and
// the run folder holds the profile's copy. The helper has an /etc of its own.
class HelperEndsOpenVpn : public ::testing::Test {
protected:
    static constexpr int kSubnet = 187;

    static TunnelTestbed makeBed()
    {
        const auto pid = ::getpid();
        const QString serverNs = QStringLiteral("tvxa%1").arg(pid);
        const QString clientNs = QStringLiteral("tvxb%1").arg(pid);
        const QString net = QStringLiteral("fd00:%1::").arg(kSubnet);
        return TunnelTestbed(
            {.serverLetter = 'a',
             .clientLetter = 'b',
             .subnet = kSubnet,
             .user = kUser,
             .password = kPassword,
             .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
             .serverLines = QStringLiteral("push \"redirect-gateway def1\"\npush \"dhcp-option DNS 10.%1.0.1\"\n")
                                .arg(kSubnet + 1)
                                .toUtf8(),
             .links = {{"-n", serverNs, "addr", "add", kIpv6Host + QStringLiteral("/128"), "dev", "lo"},
                       {"-n", serverNs, "-6", "addr", "add", net + QStringLiteral("1/64"), "dev",
                        QStringLiteral("tvxav%1").arg(pid), "nodad"},
                       {"-n", clientNs, "-6", "addr", "add", net + QStringLiteral("2/64"), "dev",
                        QStringLiteral("tvxbv%1").arg(pid), "nodad"},
                       {"-n", clientNs, "-6", "route", "add", "default", "via", net + QStringLiteral("1")},
                       {"-n", clientNs, "route", "add", "default", "via", QStringLiteral("10.%1.0.1").arg(kSubnet)}},
             .privateEtc = true});
    }

    TunnelTestbed bed = makeBed();
    QString resolver;
    QByteArray before;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        resolver = bed.etcPath(QStringLiteral("resolv.conf"));
        before = QStringLiteral("# the local network's resolver\nnameserver 10.%1.0.1\n").arg(kSubnet).toUtf8();
        ASSERT_TRUE(testing::writeFile(resolver, before));
        ASSERT_TRUE(pingsIpv6()) << "the bed's uplink carries IPv6";
    }

    [[nodiscard]] bool pingsIpv6() const
    {
        return bed.runInClient({"ping", "-6", "-c", "1", "-W", "2", kIpv6Host}).code == 0;
    }
    // The IPv6 half of the tunnel's hold: the helper's IPv6 rules and routes (in any table).
    [[nodiscard]] QString blockRoutes() const
    {
        QString out = bed.runInClient({"ip", "-6", "route", "show", "table", "all", "proto", "166"}).output;
        for (const QString& line :
             bed.runInClient({"ip", "-6", "rule", "show"}).output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.contains(QLatin1String(" proto 166"))) {
                out += line + u'\n';
            }
        }
        return out.trimmed();
    }
    [[nodiscard]] QStringList runFiles() const
    {
        return QDir(bed.path("helper-run")).entryList(QDir::Files | QDir::System | QDir::Hidden);
    }
    [[nodiscard]] bool nameServersNoted() const
    {
        return QFile::exists(bed.path("helper-state") + QStringLiteral("/name-servers.json"));
    }
    // Whether what the tunnel put on the machine is there: all of it (true) or none of it (false).
    [[nodiscard]] bool tunnelsSettings(bool there) const
    {
        const bool ours = contentOf(resolver) != before;
        const bool blocked = !blockRoutes().isEmpty();
        const bool copy = !runFiles().filter(QRegularExpression(QStringLiteral("^profile-.*\\.conf$"))).isEmpty();
        return there ? ours && blocked && copy && nameServersNoted()
                     : !ours && !blocked && !copy && !nameServersNoted();
    }
    [[nodiscard]] std::string state() const
    {
        return "resolver file:\n" + contentOf(resolver).toStdString() + "IPv6 block: " + blockRoutes().toStdString() +
               "\nrun folder: " + runFiles().join(' ').toStdString();
    }

    // Connected, with the tunnel's settings in place and its watch running; gives the helper's
    // command line.
    QStringList connectWithItsWatch(std::unique_ptr<OpenVpnClient>& client)
    {
        client = std::make_unique<OpenVpnClient>(bed);
        EXPECT_TRUE(client->connect());
        EXPECT_TRUE(testing::soon([&] { return tunnelsSettings(true); })) << state();
        EXPECT_FALSE(pingsIpv6()) << "IPv6 went around the tunnel";
        EXPECT_TRUE(testing::soon([&] { return helperProcessesIn(bed.clientNamespace()).watches.size() == 1; }))
            << "no watch runs beside the tunnel";
        return commandLineOf(pid_t(bed.helperProcessId()));
    }
};

// The helper killed (SIGKILL) with the tunnel up, also after its watch was killed meanwhile: what
// the tunnel put on the machine is gone within seconds, and IPv6 answers again, with no helper
// started again.
TEST_F(HelperEndsOpenVpn, AKilledHelpersTunnelSettingsGoWithinSecondsAlsoAfterItsWatchWasKilledBeforeIt)
{
    for (const bool watchKilledFirst : {false, true}) {
        SCOPED_TRACE(watchKilledFirst ? "its watch killed before it" : "the helper killed");
        std::unique_ptr<OpenVpnClient> client;
        ASSERT_NO_FATAL_FAILURE(connectWithItsWatch(client));
        if (watchKilledFirst) {
            const pid_t first = helperProcessesIn(bed.clientNamespace()).watches.value(0);
            ASSERT_GT(first, 1) << "no watch to kill"; // kill(0) would end this run's own group
            ::kill(first, SIGKILL);
            EXPECT_TRUE(testing::soon([&] {
                const auto watches = helperProcessesIn(bed.clientNamespace()).watches;
                return watches.size() == 1 && watches.first() != first;
            })) << "a watch that ended under a tunnel is not started again";
        }
        bed.killHelper();
        client.reset();
        EXPECT_TRUE(testing::soon([&] { return tunnelsSettings(false); }, kWithinSecondsMs))
            << "left by a killed helper:\n"
            << state();
        EXPECT_TRUE(pingsIpv6()) << "IPv6 is not back";
        EXPECT_TRUE(testing::soon([&] { return testing::processesInNamespace(bed.clientNamespace()).isEmpty(); }))
            << "the watch or openvpn outlived the helper";
        ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    }
}

// A watch that its helper's end reached before it could take it: the kernel's signal came while
// it was loading (held blocked, as the helper starts it), or the helper had ended before the watch
// asked to be told (its parent is then another). It cleans up all the same, and ends.
TEST_F(HelperEndsOpenVpn, AWatchThatTheHelpersEndReachedBeforeItWasReadyCleansUp)
{
    // Starts the program that follows with its end signal held and, for "pending", already sent.
    const QString start = QStringLiteral("import os, signal, sys\n"
                                         "if sys.argv[1] == 'pending':\n"
                                         "    signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM])\n"
                                         "    os.kill(os.getpid(), signal.SIGTERM)\n"
                                         "os.execv(sys.argv[2], sys.argv[2:])\n");
    for (const bool signalled : {true, false}) {
        SCOPED_TRACE(signalled ? "the signal came while it loaded" : "the helper ended before it asked");
        std::unique_ptr<OpenVpnClient> client;
        QStringList helper;
        ASSERT_NO_FATAL_FAILURE(helper = connectWithItsWatch(client));
        ASSERT_FALSE(helper.isEmpty());
        const pid_t ended = pid_t(bed.helperProcessId());
        killHelperAndWatch(bed.clientNamespace());
        bed.killHelper();
        client.reset();
        ASSERT_TRUE(testing::soon([&] { return bed.openvpnProcessesInTheClientNamespace() == 0; }));
        ASSERT_TRUE(tunnelsSettings(true)) << "cleaned up by whom?\n" << state();

        // Started by this process, as the helper would start it: this process is its parent.
        const QString parent = QString::number(signalled ? ::getpid() : ended);
        const RunResult watch =
            bed.runInClient(QStringList{QStringLiteral(TANVEX_PYTHON_PATH), "-c", start,
                                        signalled ? QStringLiteral("pending") : QStringLiteral("none")} +
                            helper + QStringList{"--clean-up-after", parent});
        EXPECT_EQ(watch.code, 0) << watch.output.toStdString();
        EXPECT_TRUE(tunnelsSettings(false)) << "left: \n" << state() << "\n" << watch.output.toStdString();
        EXPECT_TRUE(pingsIpv6()) << "IPv6 is not back";
        ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    }
}

// Beside a helper whose tunnel is up, the service's clean-up given another socket (with the helper's
// folders), and a helper started on another socket with folders of its own, leave the tunnel alone:
// the routes and rules are the network namespace's, whichever socket a helper serves. The clean-up
// is refused, the start takes nothing out, and no route or rule of the hold goes meanwhile (the
// helper would put it back at once).
TEST_F(HelperEndsOpenVpn, ACleanUpOrAStartOnAnotherSocketLeavesTheTunnelOfAHelperThatServes)
{
    std::unique_ptr<OpenVpnClient> client;
    QStringList helper;
    ASSERT_NO_FATAL_FAILURE(helper = connectWithItsWatch(client));
    ASSERT_GT(helper.size(), 1);
    {
        SCOPED_TRACE("the clean-up");
        RoutingEvents events(bed.clientNamespace());
        ASSERT_NO_FATAL_FAILURE(events.start());
        const RunResult cleanUp =
            bed.runInClient(QStringList{QStringLiteral(TANVEX_HELPER_PATH)} +
                            onSocket(helper.mid(1), bed.path("elsewhere/tunnel.sock")) + QStringList{"--clean-up"});
        EXPECT_EQ(cleanUp.code, 3) << cleanUp.output.toStdString();
        EXPECT_TRUE(cleanUp.output.contains(QLatin1String("holds a tunnel"))) << cleanUp.output.toStdString();
        EXPECT_EQ(events.takenOut(), "");
        EXPECT_TRUE(tunnelsSettings(true)) << state();
    }
    {
        SCOPED_TRACE("another helper's start");
        RoutingEvents events(bed.clientNamespace());
        ASSERT_NO_FATAL_FAILURE(events.start());
        const QString log = bed.path("second.log");
        QProcess second;
        ASSERT_NO_FATAL_FAILURE(testing::startHelper(second, bed.clientNamespace(), QStringLiteral(TANVEX_HELPER_PATH),
                                                     bed.path("second/tunnel.sock"), bed.path("second"), {}, log, {}));
        testing::stopProcess(second);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(contentOf(log).contains("holds a tunnel")) << contentOf(log).toStdString();
        EXPECT_EQ(events.takenOut(), "");
        EXPECT_TRUE(tunnelsSettings(true)) << state();
    }
    EXPECT_FALSE(pingsIpv6()) << "IPv6 went around the tunnel";
}

// The routes and rules of the client's namespace: every route of every table, both families, but
// those the kernel makes for the addresses of the links (a link's IPv6 address comes when its
// duplicate detection is done), and the rules.
QString routesAndRules(const QString& ns)
{
    QString out;
    for (const char* family : {"-4", "-6"}) {
        for (const QString& line :
             testing::run(QStringLiteral("ip"), {"-n", ns, family, "route", "show", "table", "all"})
                 .output.split(u'\n')) {
            if (!line.contains(QLatin1String(" proto kernel "))) {
                out += line + u'\n';
            }
        }
        out += testing::run(QStringLiteral("ip"), {"-n", ns, family, "rule", "show"}).output;
    }
    return out;
}

// The IKEv2 bed with the client's default route through the responder's end: the helper holds the
// internet unreachable beside charon's table while the tunnel is up.
class HelperEndsIkev2 : public ::testing::Test {
protected:
    static constexpr const char* kIkev2Password = "ike s3cret";

    testing::Ikev2Testbed bed{{.serverLetter = 'c',
                               .clientLetter = 'd',
                               .subnet = 183,
                               .user = kUser,
                               .password = kIkev2Password,
                               .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                               .defaultRoute = true}};
    std::unique_ptr<platform::vpnprofile::VPNProfileManagerImpl> profiles;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (!IsSkipped()) {
            profiles = testing::ikev2Profiles(bed, kIkev2Password);
        }
    }
    void TearDown() override
    {
        profiles.reset();
        bed.stop();
    }

    [[nodiscard]] bool connects() { return testing::connectIkev2(*profiles, bed, QString::fromLatin1(kUser)); }
    // What the client-side charon holds of the helper's: IKE SAs, connections, secrets, authorities.
    [[nodiscard]] QStringList ours() const
    {
        QStringList out = bed.clientLeftovers();
        out.removeIf([](const QString& line) { return !line.contains(QLatin1String("tanvex-ikev2")); });
        return out;
    }
    [[nodiscard]] QString heldRoutes() const
    {
        QString out;
        for (const char* family : {"-4", "-6"}) {
            out += testing::run(QStringLiteral("ip"),
                                {"-n", bed.clientNamespace(), family, "route", "show", "table", "all", "proto", "167"})
                       .output;
        }
        return out.trimmed();
    }
};

// The helper and its watch killed together with the connection up (nothing of the helper's runs to
// clean up): the service's clean-up after the end, run as the unit runs it, leaves the routes and
// rules as they were before the connection and nothing of the helper's in charon. While a helper
// serves, the same clean-up touches nothing of its tunnel. The watch runs only while the
// connection is in charon.
TEST_F(HelperEndsIkev2, TheServicesCleanUpAfterTheHelperAndItsWatchWereKilledLeavesNothingOfTheirs)
{
    const QString routesBefore = routesAndRules(bed.clientNamespace());
    EXPECT_TRUE(helperProcessesIn(bed.clientNamespace()).watches.isEmpty()) << "a watch without a tunnel";
    ASSERT_TRUE(connects()) << bed.logs();
    EXPECT_TRUE(testing::soon([&] { return helperProcessesIn(bed.clientNamespace()).watches.size() == 1; }))
        << "no watch runs beside the connection";
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_TRUE(helperProcessesIn(bed.clientNamespace()).watches.isEmpty()) << "the watch outlived the connection";

    ASSERT_TRUE(connects()) << bed.logs();
    ASSERT_TRUE(testing::soon([&] { return helperProcessesIn(bed.clientNamespace()).watches.size() == 1; }));
    ASSERT_NE(heldRoutes(), QString()) << "no hold while connected";
    const QStringList helper = commandLineOf(pid_t(bed.helperProcessId()));
    ASSERT_GT(helper.size(), 1);
    profiles.reset();
    killHelperAndWatch(bed.clientNamespace());
    bed.killHelper();
    ASSERT_FALSE(ours().isEmpty()) << "nothing left to clean up";
    ASSERT_NE(heldRoutes(), QString());

    const RunResult cleanUp = runUnitCommand("ExecStopPost", bed.path("."), bed.clientNamespace(), helper.mid(1));
    EXPECT_EQ(cleanUp.code, 0) << cleanUp.output.toStdString();
    EXPECT_EQ(ours(), QStringList()) << "left in charon:\n" << bed.logs();
    EXPECT_EQ(heldRoutes(), QString());
    EXPECT_EQ(routesAndRules(bed.clientNamespace()).toStdString(), routesBefore.toStdString());
    EXPECT_FALSE(bed.hasVirtualAddress()) << "the tunnel outlived the clean-up";

    // A helper that serves: the clean-up leaves its connection alone, also one given another socket
    // (what the hold put in place is the network namespace's), and takes out no route or rule of it
    // meanwhile.
    ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    profiles = testing::ikev2Profiles(bed, kIkev2Password);
    ASSERT_TRUE(connects()) << bed.logs();
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "given another socket" : "on the helper's socket");
        RoutingEvents events(bed.clientNamespace());
        ASSERT_NO_FATAL_FAILURE(events.start());
        const RunResult refused =
            runUnitCommand("ExecStopPost", bed.path("."), bed.clientNamespace(),
                           elsewhere ? onSocket(helper.mid(1), bed.path("elsewhere/tunnel.sock")) : helper.mid(1));
        EXPECT_EQ(refused.code, 3) << refused.output.toStdString();
        EXPECT_TRUE(refused.output.contains(QLatin1String("nothing is cleaned up"))) << refused.output.toStdString();
        EXPECT_EQ(events.takenOut(), "");
        EXPECT_TRUE(bed.hasVirtualAddress()) << "the clean-up tore down a served tunnel";
        EXPECT_EQ(ours().filter(QStringLiteral("--list-sas")).size(), 1) << ours().join('\n').toStdString();
        EXPECT_NE(heldRoutes(), QString());
        EXPECT_EQ(profiles->status(), VPNStatus::connected);
    }
}

} // namespace
} // namespace tanvex::extension
