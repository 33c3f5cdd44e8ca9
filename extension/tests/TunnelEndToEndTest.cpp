// The whole tunnel on real programs: an openvpn server with a test PKI and user name/password
// checking in one network namespace, the helper in another, joined by a veth pair; the
// application side drives the helper over its socket. Needs root (CI runs as root); skips
// otherwise. Every wait is bounded and everything is cleaned up, also after a failure.

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/TunnelProviderPreferences.h"
#include "platform/tunnel/VPNManager.h"

#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using common::coroutines::processEventsUntil;
using namespace platform::tunnel;

constexpr const char* kServerAddress = "10.231.0.1";
constexpr const char* kClientAddress = "10.231.0.2";
// With `topology subnet`, openvpn takes the first host address of the network in the `server`
// directive of server.conf, so the two must change together. The client namespace has no other
// route to it, which is why a ping reply proves that packets cross the tunnel.
constexpr const char* kServerTunnelAddress = "10.232.0.1";
constexpr const char* kUser = "alice";
// The space, the double quote and the backslash are deliberate: a login succeeds only if each step
// between setCredentials and openvpn keeps them intact. A single quote can't be added, because
// check.sh holds the password between single quotes.
constexpr const char* kPassword = "s3cret \"pass\\word";

// `code` is -1 when the program could not start, ran out of time or crashed, so 0 means only a
// normal, successful exit.
struct RunResult {
    int code = -1;
    QString output;
};

// Runs a command to its end (at most `limitMs`).
RunResult run(const QString& program, const QStringList& args, int limitMs = 20000)
{
    // Blocks without running the event loop. With the default limit, the waits add up to 27 s at
    // worst: 5 to start, 20 to run, 2 after the kill.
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
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1
    // here.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Stops a process and waits for it (bounded).
void stopProcess(QProcess& p)
{
    // A process that was never started is also NotRunning, so TearDown can call this after SetUp
    // skipped early.
    if (p.state() == QProcess::NotRunning) {
        return;
    }
    p.terminate();
    if (!p.waitForFinished(8000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// Removes namespaces that earlier test processes left behind when they died.
void removeStaleNamespaces()
{
    // The digits are the pid of the test process that made the namespace, so this pattern must
    // follow the names that serverNs and clientNs get. For example, tvxs4321 belongs to process
    // 4321.
    static const QRegularExpression ours(QStringLiteral("^tvx[sc](\\d+)$"));
    const auto list = run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("list")});
    for (const auto& line : list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // `ip netns list` may print an id after the name, as in "tvxs4321 (id: 0)", so only the
        // first word is taken.
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        const auto m = ours.match(name);
        // A namespace whose maker still has a /proc entry is left alone, so test processes that
        // run at the same time don't remove each other's.
        if (m.hasMatch() && !QFile::exists(QStringLiteral("/proc/%1").arg(m.captured(1)))) {
            // Deleting a namespace removes only its name while processes still run in it, so these
            // are killed first.
            const auto pids = run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("pids"), name});
            for (const auto& pid : pids.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                ::kill(pid.trimmed().toInt(), SIGKILL);
            }
            run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("del"), name});
        }
    }
}

// Serves as both the manager's delegate and the receiver of the IPC connection, and keeps what
// arrives in order for the tests to examine.
struct Recorder final : VPNManagerDelegate, AppCommunication {
    std::vector<QString> frameworkLogs;
    std::vector<QString> failures;
    std::vector<QString> lines;
    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        frameworkLogs.push_back(log.value_or(QString()));
    }
    void VpnManagerConnectionFailed(const TunnelError&, const QString& d) override { failures.push_back(d); }
    // openvpn's log lines come in as the text of this call; sawLine searches them.
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override { lines.push_back(text); }
    [[nodiscard]] bool sawLine(const QString& needle) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(needle); });
    }
};

class TunnelEndToEnd : public ::testing::Test {
protected:
    // Declared first because socketPath is built from it. It is also destroyed last, after the
    // QProcess members whose programs use files in it.
    QTemporaryDir dir;
    QString serverNs = QStringLiteral("tvxs%1").arg(::getpid());
    QString clientNs = QStringLiteral("tvxc%1").arg(::getpid());
    // Linux allows 15 characters in an interface name. The remainder keeps these to 9 at most: pid
    // 4194303 gives tvxa94303.
    QString vethServer = QStringLiteral("tvxa%1").arg(::getpid() % 100000);
    QString vethClient = QStringLiteral("tvxb%1").arg(::getpid() % 100000);
    QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    QProcess server;
    QProcess helper;
    QString caPem;
    bool namespacesMade = false;

    void SetUp() override
    {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "the tunnel end-to-end test needs root to create network namespaces";
        }
        if (!QFile::exists(QStringLiteral("/usr/sbin/openvpn")) || !QFile::exists(QStringLiteral("/dev/net/tun"))) {
            GTEST_SKIP() << "the tunnel end-to-end test needs /usr/sbin/openvpn and /dev/net/tun";
        }
        removeStaleNamespaces();
        if (run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), serverNs}).code != 0) {
            GTEST_SKIP() << "cannot create network namespaces here (ip netns add failed)";
        }
        // Set as soon as the first namespace exists, so that TearDown also cleans up if making the
        // second one fails. Its `ip netns del` for a name that doesn't exist has no effect, and
        // the result is ignored.
        namespacesMade = true;
        ASSERT_EQ(run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), clientNs}).code, 0);
        // The order matters: the pair is made in the current namespace, then each end is moved,
        // and only then gets its address and is brought up, because a move to another namespace
        // drops addresses and takes the interface down.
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
                GTEST_SKIP() << "cannot join the namespaces with a veth pair: " << r.output.toStdString();
            }
        }
        // An ASSERT inside a called function returns from that function only; the wrapper makes
        // SetUp stop too. The server needs the files that makePki writes, and the client
        // configuration needs caPem.
        ASSERT_NO_FATAL_FAILURE(makePki());
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(startHelper());
    }

    void TearDown() override
    {
        // gtest runs TearDown after a skip or a failure in SetUp as well, so each step here copes
        // with things that were never made. The helper gets its chance to end in order before its
        // namespace is cleared.
        stopProcess(helper);
        stopProcess(server);
        if (namespacesMade) {
            for (const auto& ns : {serverNs, clientNs}) {
                // Catches processes that outlived the two stopped above, such as an openvpn
                // started by the helper. Once a namespace is gone, its veth end goes, and the peer
                // with it.
                const auto pids = run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("pids"), ns});
                for (const auto& pid : pids.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    ::kill(pid.trimmed().toInt(), SIGKILL);
                }
                run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("del"), ns});
            }
        }
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    void makePki()
    {
        const QString openssl = QStringLiteral("openssl");
        auto ok = [](const RunResult& r) { return r.code == 0; };
        // `-nodes` leaves the key without a passphrase, so openssl has nothing to prompt for. The
        // CA constraint and keyCertSign let this certificate sign the server's.
        ASSERT_TRUE(ok(run(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                     "-nodes", "-keyout", path("ca.key"), "-out", path("ca.crt"), "-days", "2", "-subj",
                                     "/CN=Tanvex Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                     "keyUsage=critical,keyCertSign,cRLSign"})));
        ASSERT_TRUE(
            ok(run(openssl, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                             path("server.key"), "-out", path("server.csr"), "-subj", "/CN=server"})));
        QFile ext(path("server.ext"));
        ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
        // The client configuration says `remote-cert-tls server`, which makes openvpn check the
        // key usage and the serverAuth purpose; without these extensions the client would refuse
        // the server.
        ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
        ext.close();
        ASSERT_TRUE(ok(run(openssl, {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.crt"), "-CAkey",
                                     path("ca.key"), "-CAcreateserial", "-out", path("server.crt"), "-days", "2",
                                     "-extfile", path("server.ext")})));
        QFile ca(path("ca.crt"));
        ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
        caPem = QString::fromLatin1(ca.readAll());
    }

    void startServer()
    {
        // The server side is test equipment: it may run its password check script.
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
        // Clients show no certificate here, so the password script alone decides who gets in;
        // `script-security 2` is what permits openvpn to run it. All six values go into one arg()
        // call, so a path that happens to contain "%2" isn't substituted again.
        conf.write(QStringLiteral("dev tun\nproto udp\nlocal %1\nport 1194\ntopology subnet\n"
                                  "server 10.232.0.0 255.255.255.0\nca %2\ncert %3\nkey %4\ndh none\n"
                                  "verify-client-cert none\nusername-as-common-name\n"
                                  "auth-user-pass-verify %5 via-file\nscript-security 2\ntmp-dir %6\n"
                                  "keepalive 2 10\nverb 3\n")
                       .arg(QLatin1String(kServerAddress), path("ca.crt"), path("server.crt"), path("server.key"),
                            path("check.sh"), dir.path())
                       .toUtf8());
        conf.close();
        server.setProcessChannelMode(QProcess::MergedChannels);
        // `ip netns exec` replaces itself with the program, so `server` is the openvpn process
        // itself and terminate() reaches it.
        server.start(QStringLiteral("ip"),
                     {"netns", "exec", serverNs, "/usr/sbin/openvpn", "--config", path("server.conf")});
        ASSERT_TRUE(server.waitForStarted(5000));
        QByteArray log;
        const bool ready = processEventsUntil(
            [&] {
                // Collected over all rounds, since the awaited text may arrive split between two
                // reads and the log is shown on failure.
                log += server.readAll();
                // An exit also ends the wait, so a bad configuration is reported at once instead
                // of after 20 s. `ready` alone therefore doesn't mean that the server is up.
                return log.contains("Initialization Sequence Completed") || server.state() == QProcess::NotRunning;
            },
            20000);
        ASSERT_TRUE(ready && log.contains("Initialization Sequence Completed"))
            << "the openvpn server did not come up:\n"
            << log.toStdString();
    }

    void startHelper()
    {
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        // User 0 is root, which the test runs as. The socket is a path in the file system, which
        // network namespaces don't separate, so the test can reach the helper from outside
        // clientNs.
        helper.start(QStringLiteral("ip"),
                     {"netns", "exec", clientNs, QStringLiteral(TANVEX_HELPER_PATH), "--allow-user", "0", "--socket",
                      socketPath, "--state-dir", path("helper-state"), "--run-dir", path("helper-run")});
        ASSERT_TRUE(helper.waitForStarted(5000));
        ASSERT_TRUE(processEventsUntil(
            [&] { return QFile::exists(socketPath) || helper.state() == QProcess::NotRunning; }, 10000));
        // The wait also ends when the helper exits, so the socket is checked again.
        ASSERT_TRUE(QFile::exists(socketPath)) << "the helper did not start listening";
    }

    // `extra` goes before the inline CA block and must end with a newline, or its last directive
    // would run into `<ca>`.
    QByteArray clientConfig(const QByteArray& extra = {}) const
    {
        return "client\ndev tun\nproto udp\nremote " + QByteArray(kServerAddress) +
               " 1194\nnobind\nremote-cert-tls server\nauth-user-pass\nverb 3\n" + extra + "<ca>\n" + caPem.toLatin1() +
               "</ca>\n";
    }

    // An empty result means that no answer came within 10 s, so a comparison with false accepts a
    // real refusal but not silence.
    std::optional<bool> configure(VPNManager& m, const QByteArray& config)
    {
        std::optional<bool> result;
        m.configureVPN(config, QStringLiteral("device"), QString(), [&](bool ok) { result = ok; });
        processEventsUntil([&] { return result.has_value(); }, 10000);
        return result;
    }

    bool tunnelExists() const
    {
        // `ip` exits with 0 and prints nothing when there is no tun interface, so the output has
        // to be checked as well as the code.
        const auto r = run(QStringLiteral("ip"), {"-n", clientNs, "-o", "link", "show", "type", "tun"});
        return r.code == 0 && !r.output.trimmed().isEmpty();
    }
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
    // Registered before the connection starts, so that openvpn's first lines are recorded too.
    ipc.registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
    ASSERT_TRUE(processEventsUntil([&] { return registered.has_value(); }, 10000));
    ASSERT_TRUE(*registered);

    manager.setCredentials(VPNCredentials{kUser, kPassword});
    ASSERT_EQ(configure(manager, clientConfig()), true);
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // error. A successful start is expected to leave the outer one empty.
    std::optional<std::optional<QString>> startError;
    const auto before = statuses.size();
    manager.connectVPN([&](std::optional<QString> e) { startError = e; });
    const bool connected = processEventsUntil(
        [&] {
            // The status may be disconnected before the attempt begins, so that counts as a failed
            // attempt only after two new entries. With `before` at 1, connecting and then
            // disconnected make 3, which is more than 2, and the wait ends early.
            return manager.vpnStatus() == VPNStatus::connected ||
                   (manager.vpnStatus() == VPNStatus::disconnected && statuses.size() > before + 1);
        },
        45000);
    ASSERT_TRUE(connected && manager.vpnStatus() == VPNStatus::connected)
        << "start error: " << (startError && *startError ? (*startError)->toStdString() : "none");
    EXPECT_FALSE(startError.has_value());
    ASSERT_GT(statuses.size(), before + 1);
    EXPECT_EQ(statuses[before], VPNStatus::connecting) << "the tunnel goes through connecting first";
    EXPECT_TRUE(tunnelExists());
    bool pinged = false;
    for (int attempt = 0; attempt < 5 && !pinged; ++attempt) {
        pinged =
            run(QStringLiteral("ip"), {"netns", "exec", clientNs, "ping", "-c", "1", "-W", "2", kServerTunnelAddress})
                .code == 0;
    }
    EXPECT_TRUE(pinged) << "no ping across the tunnel";
    EXPECT_TRUE(rec.sawLine(QStringLiteral("Initialization Sequence Completed")))
        << "openvpn's log reaches the application";

    bool down = false;
    // At least two entries must follow, disconnecting and then disconnected; the size check also
    // keeps the `size() - 2` index in range.
    const auto connectedAt = statuses.size();
    manager.disconnectVPN([&] { down = true; });
    ASSERT_TRUE(processEventsUntil([&] { return down; }, 20000));
    ASSERT_GE(statuses.size(), connectedAt + 2);
    EXPECT_EQ(statuses[statuses.size() - 2], VPNStatus::disconnecting);
    EXPECT_EQ(statuses.back(), VPNStatus::disconnected);
    EXPECT_FALSE(tunnelExists());
    EXPECT_TRUE(rec.failures.empty()) << "a requested stop is no failure";

    TunnelProviderPreferencesImpl prefs(manager);
    std::optional<std::optional<TunnelError>> last;
    prefs.loadAllFromPreferences([&](auto profiles, auto error) {
        // A failed ASSERT leaves only this lambda. `last` then stays empty, and the wait below
        // fails as well.
        ASSERT_FALSE(error.has_value());
        ASSERT_EQ(profiles.size(), 1U);
        profiles[0]->fetchLastDisconnectError([&](std::optional<TunnelError> e) { last = e; });
    });
    ASSERT_TRUE(processEventsUntil([&] { return last.has_value(); }, 10000));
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
    ASSERT_TRUE(processEventsUntil([&] { return registered.has_value(); }, 10000));

    manager.setCredentials(VPNCredentials{kUser, "wrong"});
    ASSERT_EQ(configure(manager, clientConfig()), true);
    const auto before = statuses.size();
    manager.connectVPN([](std::optional<QString>) {});
    // A new entry is required because the manager may already be disconnected before the attempt.
    ASSERT_TRUE(processEventsUntil(
        [&] { return statuses.size() > before && manager.vpnStatus() == VPNStatus::disconnected; }, 45000))
        << "the failed attempt did not end";
    // Searches only the statuses since connectVPN: a rejected login must not pass through
    // connected even briefly.
    EXPECT_TRUE(std::find(statuses.begin() + static_cast<long>(before), statuses.end(), VPNStatus::connected) ==
                statuses.end());
    EXPECT_TRUE(rec.sawLine(QStringLiteral("AUTH_FAILED")));
    ASSERT_FALSE(rec.failures.empty());

    std::optional<common::Result<ipc::LastDisconnectErrorReply>> last;
    manager.fetchLastDisconnectError([&](auto r) { last = r; });
    ASSERT_TRUE(processEventsUntil([&] { return last.has_value(); }, 10000));
    // Checks two layers in turn: the request itself succeeded, and the reply carries an error.
    ASSERT_TRUE(*last && (*last)->error);
    EXPECT_EQ((*last)->error->code, static_cast<std::int64_t>(ipc::TunnelErrorCode::AuthenticationFailed));
}

TEST_F(TunnelEndToEnd, AConfigurationWithAnUpDirectiveIsRefusedBeforeOpenvpnRuns)
{
    VPNManager manager(socketPath);
    Recorder rec;
    manager.setDelegate(&rec);
    manager.setCredentials(VPNCredentials{kUser, kPassword});
    // An `up` directive makes openvpn run a program, so the refusal has to come at configuration
    // time, with the directive named in the log.
    ASSERT_EQ(configure(manager, clientConfig("up /bin/sh\n")), false);
    ASSERT_FALSE(rec.frameworkLogs.empty());
    EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String("\"up\""))) << rec.frameworkLogs.back().toStdString();
    // The refused configuration must not be left in the state directory, where a later start could
    // find it.
    EXPECT_FALSE(QFile::exists(path("helper-state") + QStringLiteral("/openvpn.conf")));

    std::optional<std::optional<QString>> startError;
    manager.connectVPN([&](std::optional<QString> e) { startError = e; });
    ASSERT_TRUE(processEventsUntil([&] { return startError.has_value(); }, 10000));
    // Follows from the refusal: nothing was stored, so here, unlike in a successful start, the
    // callback must bring an error.
    EXPECT_TRUE(startError->value_or(QString()).contains(QLatin1String("no OpenVPN profile")));
    EXPECT_FALSE(tunnelExists());
}

} // namespace
} // namespace tanvex::extension
