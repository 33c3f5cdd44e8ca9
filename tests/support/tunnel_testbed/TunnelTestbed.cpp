/*
 * Runs real network set-ups for tests: pairs of network namespaces joined by a veth link, an
 * openvpn server in one, the helper in the other, and optionally a mount namespace with its own
 * /etc. TunnelTestbed::start() builds them in order (namespaces, /etc, certificates, server,
 * helper) and stop() takes them down from the helper back to the namespaces. Steps that the
 * machine cannot do skip the test, and a skip returns from the inner function only, so callers
 * look at IsSkipped() before going on. The free functions below run commands, poll sockets and end
 * processes within time limits, for this bed and others.
 */
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include "platform/sysext/HelperStarter.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessageCodec.h"
#include "platform/tunnel/VPNManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <QElapsedTimer>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

namespace tanvex::testing {
namespace {

const QString kIp = QStringLiteral("ip");

} // namespace

// Only what `ip` prints on its standard output and reads as a process id counts. A namespace that
// another bed removed meanwhile makes `ip` complain on its error output, and a complaint read as a
// number gives 0, which kill() takes for this whole process group (the test runner included).
QList<pid_t> processesInNamespace(const QString& ns)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(kIp, {QStringLiteral("netns"), QStringLiteral("pids"), ns});
    QList<pid_t> out;
    // A command that does not start or finish in time counts as an empty namespace; it is killed
    // and reaped here, so no child outlives the call.
    if (!p.waitForStarted(kRealTimeLimitMs) || !p.waitForFinished(kRealTimeLimitMs)) {
        p.kill();
        p.waitForFinished(2000);
        return out;
    }
    const pid_t self = ::getpid();
    for (const auto& word : QString::fromUtf8(p.readAllStandardOutput())
                                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // toInt() must take the whole word: "4711" passes, while "4711:" leaves ok false and is
        // skipped. The test process leaves itself out, since removeNamespace() kills whatever is
        // listed.
        bool ok = false;
        const int pid = word.toInt(&ok);
        if (ok && pid > 0 && pid != self) {
            out.append(pid);
        }
    }
    return out;
}

namespace {

// The processes go first: `ip netns del` takes away the name, but the kernel keeps the namespace
// and its interfaces while a process still lives in it. The result of the deletion is not looked
// at, so a name that is already gone is no error.
void removeNamespace(const QString& ns)
{
    for (const pid_t pid : processesInNamespace(ns)) {
        ::kill(pid, SIGKILL);
    }
    run(kIp, {QStringLiteral("netns"), QStringLiteral("del"), ns});
}

// Namespaces that test processes left behind when they died. "tvxr…" is not a bed's: it is the
// namespace of the IKEv2 responder of `make run`, which may run beside the tests and removes what
// an earlier run of it left by itself.
void removeStaleNamespaces()
{
    // The digits after the letter are the process id of the test that made the namespace. For
    // "tvxi4711" the capture is 4711, and the namespace is removed if /proc/4711 does not exist;
    // while that process lives, a bed running in parallel keeps its own.
    static const QRegularExpression ours(QStringLiteral("^tvx[a-qs-z](\\d+)$"));
    const auto list = run(kIp, {QStringLiteral("netns"), QStringLiteral("list")});
    for (const auto& line : list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // `ip netns list` may add an id after the name, as in "tvxi4711 (id: 3)", so the first
        // word alone is matched.
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        const auto m = ours.match(name);
        if (m.hasMatch() && !QFile::exists(QStringLiteral("/proc/%1").arg(m.captured(1)))) {
            removeNamespace(name);
        }
    }
}

// Keeps the end of a log, where the reason of a failure usually stands; a text shorter than `size`
// comes back whole.
std::string tail(const QByteArray& text, qsizetype size = 3000)
{
    return text.right(size).toStdString();
}

} // namespace

OutsideTraffic::~OutsideTraffic()
{
    stop();
}

// Runs the counting script inside `ns` and returns once it has said "ready", so traffic that the
// test makes afterwards is not missed by a script still starting.
void OutsideTraffic::start(const QString& ns, const QStringList& excepted)
{
    QStringList command{QStringLiteral("netns"),
                        QStringLiteral("exec"),
                        ns,
                        QStringLiteral(TANVEX_TESTBED_PYTHON),
                        QStringLiteral(TANVEX_COUNT_OUTSIDE),
                        QStringLiteral("tvx")};
    for (const QString& address : excepted) {
        command << QStringLiteral("--except") << address;
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The output is gathered in m_output as it arrives. Connected before the start, so that the
    // first lines are included; since() and waitFor() read from this buffer.
    QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
    m_process.start(kIp, command);
    // The wait also ends when the process does, so a script that fails at once is reported at
    // once; the second check tells the two cases apart and shows what it printed.
    ASSERT_TRUE(waitUntil([&] { return m_output.contains("ready\n") || m_process.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(m_output.contains("ready\n")) << m_output.toStdString();
}

void OutsideTraffic::stop()
{
    stopProcess(m_process);
}

// `from` is a byte offset into the output gathered so far: a test notes the length before an
// action and then sees what was reported after it. An empty needle matches each line, and the
// "ready" line is never returned.
QList<QByteArray> OutsideTraffic::since(qsizetype from, const QByteArray& needle) const
{
    QList<QByteArray> out;
    for (const QByteArray& line : m_output.mid(from).split('\n')) {
        if (!line.isEmpty() && line != "ready" && line.contains(needle)) {
            out << line;
        }
    }
    return out;
}

bool OutsideTraffic::waitFor(qsizetype from, const QByteArray& needle)
{
    return waitUntil([&] { return !since(from, needle).isEmpty(); });
}

// Replaces what the file held, and returns false when it cannot be opened or takes fewer bytes
// than given. The file is closed on return, so a process started afterwards reads the whole
// content.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

NamespacePair::NamespacePair(char serverLetter, char clientLetter, int subnet)
{
    const auto pid = ::getpid();
    m_serverNs = QStringLiteral("tvx%1%2").arg(QLatin1Char(serverLetter)).arg(pid);
    m_clientNs = QStringLiteral("tvx%1%2").arg(QLatin1Char(clientLetter)).arg(pid);
    // The veth ends are named in the machine's own namespace until they move: the whole process id
    // keeps them apart from another bed's (interface names hold at most 15 characters).
    m_serverVeth = QStringLiteral("tvx%1v%2").arg(QLatin1Char(serverLetter)).arg(pid);
    m_clientVeth = QStringLiteral("tvx%1v%2").arg(QLatin1Char(clientLetter)).arg(pid);
    m_serverAddress = QStringLiteral("10.%1.0.1").arg(subnet);
    m_clientAddress = QStringLiteral("10.%1.0.2").arg(subnet);
}

NamespacePair::~NamespacePair()
{
    remove();
}

// Makes both namespaces and the link, then runs the commands in `more`, which can therefore count
// on the addresses and interfaces being there. A refusal by the machine skips the test instead of
// failing it.
void NamespacePair::make(const QList<QStringList>& more)
{
    removeStaleNamespaces();
    if (run(kIp, {QStringLiteral("netns"), QStringLiteral("add"), m_serverNs}).code != 0) {
        GTEST_SKIP() << "cannot create network namespaces here (ip netns add failed)";
    }
    // Set as soon as the first namespace exists, not after the last step: whatever fails below,
    // remove() then knows that there is something to take away.
    m_made = true;
    ASSERT_EQ(run(kIp, {QStringLiteral("netns"), QStringLiteral("add"), m_clientNs}).code, 0);
    // The order matters. The pair is created in the machine's namespace and each end moved to its
    // own; an interface loses its addresses and goes down when it moves, so addresses and "up"
    // come after the move.
    QList<QStringList> links{
        {"link", "add", m_serverVeth, "type", "veth", "peer", "name", m_clientVeth},
        {"link", "set", m_serverVeth, "netns", m_serverNs},
        {"link", "set", m_clientVeth, "netns", m_clientNs},
        {"-n", m_serverNs, "addr", "add", m_serverAddress + QStringLiteral("/24"), "dev", m_serverVeth},
        {"-n", m_clientNs, "addr", "add", m_clientAddress + QStringLiteral("/24"), "dev", m_clientVeth},
        {"-n", m_serverNs, "link", "set", m_serverVeth, "up"},
        {"-n", m_clientNs, "link", "set", m_clientVeth, "up"},
        {"-n", m_serverNs, "link", "set", "lo", "up"},
        {"-n", m_clientNs, "link", "set", "lo", "up"},
    };
    links += more;
    for (const auto& args : links) {
        const auto r = run(kIp, args);
        if (r.code != 0) {
            GTEST_SKIP() << "cannot join the namespaces with a veth pair: " << r.output.toStdString();
        }
    }
}

// For namespaces that another bed made: runs the extra commands alone and leaves m_made false, so
// remove() and the destructor do not touch them.
void NamespacePair::join(const QList<QStringList>& more)
{
    for (const auto& args : more) {
        const auto r = run(kIp, args);
        ASSERT_EQ(r.code, 0) << args.join(u' ').toStdString() << ": " << r.output.toStdString();
    }
}

// Clearing m_made lets stop() and the destructor both call this; the second call does nothing.
void NamespacePair::remove()
{
    if (m_made) {
        removeNamespace(m_serverNs);
        removeNamespace(m_clientNs);
        m_made = false;
    }
}

// One full exchange with the helper: connect, send a register request with id 1, wait for the
// first frame and check that it is the reply to a registration. On false, `why` says which of
// these steps failed.
bool helperAnswersRegistration(const QString& socketPath, QString& why)
{
    namespace ipc = platform::tunnel::ipc;
    QLocalSocket socket;
    bool ended = false;
    // The connections are made before connectToServer(), because a local socket can connect or
    // fail within that very call and its signal would be lost.
    QObject::connect(&socket, &QLocalSocket::errorOccurred, [&] { ended = true; });
    QObject::connect(&socket, &QLocalSocket::disconnected, [&] { ended = true; });
    ipc::FrameReader reader;
    // Empty means that no frame has come yet; a value holding an error means that the bytes
    // received did not form a frame. The two are reported differently below.
    std::optional<common::Result<QByteArray>> answer;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] {
        reader.append(socket.readAll());
        // The first result is kept: data that comes later is still appended to the reader but no
        // longer changes the answer.
        if (!answer) {
            answer = reader.next();
        }
    });
    QObject::connect(&socket, &QLocalSocket::connected, [&] {
        socket.write(ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{1, ipc::RegisterRequest{}})));
    });
    socket.connectToServer(socketPath);
    waitUntil([&] { return answer.has_value() || ended; });
    if (!answer) {
        why = socket.errorString();
        return false;
    }
    if (!*answer) {
        why = answer->error().message;
        return false;
    }
    const auto envelope = ipc::decodeHelperMessage(**answer);
    // A frame that decodes to some other message is a failure too, so a different server on the
    // same path does not pass for the helper.
    if (!envelope || !std::holds_alternative<ipc::RegisteredReply>(envelope->message)) {
        why = QStringLiteral("the helper did not answer the registration");
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

namespace {

// Repeats `attempt` a moment apart until it succeeds, `owner` ends or the bound passes. Each
// attempt ends on its own events (an answer, a refusal); only the pause between two is a timer.
bool retryUntil(const QProcess& owner, const std::function<bool(QString&)>& attempt, QString& why)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The attempt comes before both checks, so it runs at least once, and `why` then holds its
    // latest reason for the messages below to add to.
    while (!attempt(why)) {
        if (owner.state() == QProcess::NotRunning) {
            why = QStringLiteral("it ended: ") + why;
            return false;
        }
        // Checked between attempts only, so the total time can exceed the limit by the length of
        // the last attempt.
        if (elapsed.elapsed() > kRealTimeLimitMs) {
            why = QStringLiteral("no answer in time: ") + why;
            return false;
        }
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(50);
        // The pause is cut short when the owner ends. One more attempt then follows, and if it
        // fails the state check reports the end instead of waiting for the limit.
        waitUntil([&] { return !pause.isActive() || owner.state() == QProcess::NotRunning; });
    }
    return true;
}

} // namespace

void moveAddressInOneGo(const QString& ns, const QString& device, const QString& from, const QString& to,
                        const QString& gateway)
{
    QTemporaryFile batch;
    ASSERT_TRUE(batch.open());
    // The old one first: a primary address takes its secondaries with it.
    QByteArray steps = QStringLiteral("address del %1 dev %2\naddress add %3 dev %2\n").arg(from, device, to).toUtf8();
    // When an interface loses its last IPv4 address the kernel drops the routes over it, the
    // default route included, so it has to be added anew after the new address.
    if (!gateway.isEmpty()) {
        steps += QStringLiteral("route add default via %1 dev %2\n").arg(gateway, device).toUtf8();
    }
    ASSERT_EQ(batch.write(steps), steps.size());
    // `ip` opens the file by its name: bytes still in this object's buffer would be missing from
    // the batch.
    batch.flush();
    const RunResult r = run(kIp, {"-n", ns, "-batch", batch.fileName()});
    // Without -force `ip` stops at the first command that fails, so a refused step leaves the
    // later ones undone and gives a code other than 0.
    ASSERT_EQ(r.code, 0) << "the network's move was refused: " << steps.toStdString() << r.output.toStdString();
}

// Asks `done` every 50 ms until it is true or the limit has passed. The question comes before the
// time check, so a condition that already holds succeeds even with a limit of 0.
bool soon(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limitMs) {
            return false;
        }
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(50);
        waitUntil([&] { return !pause.isActive(); });
    }
    return true;
}

// Tests for a listener without speaking its protocol: nothing is sent, and the connection is
// dropped once it stands. A Unix socket that is bound but not yet listening refuses connections,
// so the mere existence of the file is not taken for success.
bool acceptsConnections(const QString& socketPath, QString& why)
{
    QLocalSocket socket;
    bool ended = false;
    QObject::connect(&socket, &QLocalSocket::errorOccurred, [&] { ended = true; });
    socket.connectToServer(socketPath);
    waitUntil([&] { return ended || socket.state() == QLocalSocket::ConnectedState; });
    if (socket.state() != QLocalSocket::ConnectedState) {
        why = socket.errorString();
        return false;
    }
    socket.abort();
    return true;
}

bool waitForHelper(const QProcess& helper, const QString& socketPath, QString& why)
{
    // The socket file appears when the helper binds, before it listens: only an answer to a
    // registration shows that it is ready.
    const bool ok = retryUntil(helper, [&](QString& e) { return helperAnswersRegistration(socketPath, e); }, why);
    if (!ok) {
        why = QStringLiteral("the helper did not answer a registration: ") + why;
    }
    return ok;
}

// The counterpart of waitForHelper() for servers that do not speak the helper's protocol. It gives
// up early when `owner`, the process expected to listen, has ended.
bool waitForListener(const QProcess& owner, const QString& socketPath, QString& why)
{
    const bool ok = retryUntil(owner, [&](QString& e) { return acceptsConnections(socketPath, e); }, why);
    if (!ok) {
        why = QStringLiteral("nothing accepted connections at %1: ").arg(socketPath) + why;
    }
    return ok;
}

// Returns the exit code with standard and error output in one text. The code is -1 when the
// program cannot start, does not finish or dies from a signal, so comparing with 0 covers these
// too. The limit counts separately for the start and for the run.
RunResult run(const QString& program, const QStringList& args, int limitMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(limitMs)) {
        return {-1, QStringLiteral("cannot start %1").arg(program)};
    }
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished(2000);
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Asks with SIGTERM first, so the program can clean up, and turns to SIGKILL after 8 seconds. `ip
// netns exec` replaces itself with the command it runs, so for processes started through it the
// signal reaches the program itself. A process that is not running is left alone.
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

// Returns the shell command that the program would show a user for restarting the helper on this
// socket, after checking that a test may run it. Failures are recorded with ADD_FAILURE and give
// an empty string, since gtest's ASSERT macros need a function returning void.
QString restartCommandFor(const QString& helperPath, const QString& socketPath, pid_t stopped)
{
    platform::sysext::SystemdHelperStarter::Options options;
    options.unitFolders = {};
    options.helper = helperPath;
    options.user = QStringLiteral("0");
    options.defaultSocket = socketPath;
    options.root = true;
    const platform::sysext::SystemdHelperStarter starter(options);
    if (!starter.listens()) {
        ADD_FAILURE() << "nothing listens at " << socketPath.toStdString();
        return {};
    }
    const QString command = starter.manualCommand();
    // The command will run as root, so it may kill the expected process only. The space before the
    // number and the "&&" after it pin the whole id: 471 does not match in " kill -KILL 4711 && ".
    // A kill by name could hit helpers outside the test.
    if (!command.contains(QStringLiteral(" kill -KILL %1 && ").arg(stopped)) ||
        command.contains(QLatin1String("pkill")) || command.contains(QLatin1String("sudo"))) {
        ADD_FAILURE() << "not a command to run here: " << command.toStdString();
        return {};
    }
    return command;
}

void startShellCommand(QProcess& shell, const QString& ns, const QString& command, const QString& logFile)
{
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.setStandardOutputFile(logFile, QIODevice::Append);
    // Makes the shell the leader of a new process group whose id is its own process id.
    // stopProcessGroup() relies on this to reach what the shell started, without signalling the
    // test runner.
    shell.setChildProcessModifier([] { ::setpgid(0, 0); });
    shell.start(kIp, {QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("/bin/sh"),
                      QStringLiteral("-c"), command});
    ASSERT_TRUE(shell.waitForStarted(kRealTimeLimitMs)) << shell.errorString().toStdString();
}

// For shells started by startShellCommand(): signals the whole group, so that a helper which the
// command started ends with its shell. SIGTERM comes first, then SIGKILL if the shell has not
// ended after 8 seconds.
void stopProcessGroup(QProcess& shell)
{
    if (shell.state() == QProcess::NotRunning) {
        return;
    }
    // Never 0 or 1: kill() would take those for this process's own group or for every process.
    const auto group = pid_t(shell.processId());
    if (group <= 1) {
        stopProcess(shell);
        return;
    }
    ::kill(-group, SIGTERM);
    if (!shell.waitForFinished(8000)) {
        ::kill(-group, SIGKILL);
        shell.waitForFinished(3000);
    }
}

TunnelTestbed::TunnelTestbed(Options options)
    : m_options(std::move(options)), m_namespaces(m_options.serverLetter, m_options.clientLetter, m_options.subnet)
{
    // Addresses are spaced by subnet so that they do not overlap: with subnet 100 the link is
    // 10.100, the tunnel of the UDP server 10.101, that of the TCP server 10.102 (see
    // startServer()) and the routed address 10.103.
    m_serverTunnelAddress = QStringLiteral("10.%1.0.1").arg(m_options.subnet + 1);
    m_routedServerAddress = QStringLiteral("10.%1.0.1").arg(m_options.subnet + 3);
    m_clientAddress = m_namespaces.clientAddress();
    m_socketPath = m_dir.filePath(QStringLiteral("helper.sock"));
}

TunnelTestbed::~TunnelTestbed()
{
    stop();
}

// Missing rights or programs skip the test before anything is made; what goes wrong later in the
// bed's own set-up is a failure.
void TunnelTestbed::start()
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to create network namespaces";
    }
    if (!QFile::exists(QStringLiteral("/usr/sbin/openvpn")) || !QFile::exists(QStringLiteral("/dev/net/tun"))) {
        GTEST_SKIP() << "needs /usr/sbin/openvpn and /dev/net/tun";
    }
    ASSERT_TRUE(m_dir.isValid());
    QList<QStringList> routing;
    // The routed server address and the far host sit on the server side's loopback, outside the
    // link's subnet. The client reaches them through its default route only, as it would reach
    // hosts beyond a real gateway.
    if (m_options.routed) {
        routing = {{"-n", m_namespaces.serverNamespace(), "addr", "add", m_routedServerAddress + QStringLiteral("/32"),
                    "dev", "lo"},
                   {"-n", m_namespaces.serverNamespace(), "addr", "add", farHost() + QStringLiteral("/32"), "dev",
                    "lo"},
                   {"-n", m_namespaces.clientNamespace(), "route", "add", "default", "via",
                    m_namespaces.serverAddress()}};
        if (m_options.twoAddresses) {
            routing.append({"-n", m_namespaces.serverNamespace(), "addr", "add",
                            secondServerAddress() + QStringLiteral("/32"), "dev", "lo"});
        }
    }
    ASSERT_NO_FATAL_FAILURE(m_namespaces.make(routing + m_options.links));
    // ASSERT_NO_FATAL_FAILURE does not notice a skip, so without this check the bed would go on
    // with namespaces that were not made.
    if (::testing::Test::IsSkipped()) {
        return;
    }
    // Has to run before the helper starts: restartHelper() puts the helper into this mount
    // namespace by the id of the process that holds it.
    if (m_options.privateEtc) {
        ASSERT_NO_FATAL_FAILURE(m_etc.start());
        if (::testing::Test::IsSkipped()) {
            return;
        }
    }
    // With certificates given from outside, only the CA is read, for caBlock(); otherwise
    // makePki() creates a set and fills m_caPem itself.
    if (!m_options.material) {
        ASSERT_NO_FATAL_FAILURE(makePki());
    } else {
        QFile ca(m_options.material->ca);
        ASSERT_TRUE(ca.open(QIODevice::ReadOnly)) << m_options.material->ca.toStdString();
        m_caPem = QString::fromLatin1(ca.readAll());
    }
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(restartHelper());
}

// Serves the first start and later ones alike, on the same socket and state folders, so a
// restarted helper finds what the previous one left. The previous one must have ended.
void TunnelTestbed::restartHelper()
{
    ASSERT_EQ(m_helper.state(), QProcess::NotRunning);
    if (!m_options.helperEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : m_options.helperEnvironment) {
            // Splits at the first '=' only: "NAME=a=b" sets NAME to "a=b". These entries add to
            // the test's own environment or replace values in it.
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        }
        m_helper.setProcessEnvironment(environment);
    }
    ASSERT_NO_FATAL_FAILURE(startHelper(m_helper, m_namespaces.clientNamespace(), m_options.helperPath, m_socketPath,
                                        m_dir.path(), m_options.helperArguments, {},
                                        m_options.privateEtc ? m_etc.enter() : QStringList()));
}

// SIGKILL gives the helper no chance to clean up, and the wait makes sure that it is gone before a
// test looks at what remains or calls restartHelper().
void TunnelTestbed::killHelper()
{
    if (m_helper.state() != QProcess::NotRunning) {
        m_helper.kill();
        m_helper.waitForFinished(kRealTimeLimitMs);
    }
}

// True only if the helper was running, ended after SIGTERM and returned 0. There is no SIGKILL
// here: one that does not end gives false and is left for stop().
bool TunnelTestbed::stopHelper()
{
    if (m_helper.state() == QProcess::NotRunning) {
        return false;
    }
    m_helper.terminate();
    const bool ended = waitUntil([&] { return m_helper.state() == QProcess::NotRunning; });
    return ended && m_helper.exitStatus() == QProcess::NormalExit && m_helper.exitCode() == 0;
}

RunResult TunnelTestbed::runInClient(const QStringList& command) const
{
    const QStringList enter = m_options.privateEtc ? m_etc.enter() : QStringList();
    // The mount namespace is entered first and the network namespace second: `ip netns exec` makes
    // a mount namespace of its own from the current one, so the command still sees the private
    // /etc.
    const QStringList inNamespace =
        QStringList{kIp, QStringLiteral("netns"), QStringLiteral("exec"), clientNamespace()} + command;
    const QStringList whole = enter + inNamespace;
    return run(whole.first(), whole.mid(1));
}

// The helper stops first, while the server and the link still exist, so it can take its tunnel
// down normally. The namespaces go last, because their removal kills what is still inside. Parts
// that are not running are passed over, so repeated calls do no harm.
void TunnelTestbed::stop()
{
    stopProcess(m_helper);
    stopProcess(m_server);
    stopProcess(m_tcpServer);
    m_etc.stop();
    m_namespaces.remove();
}

// Makes a CA, a server key with its signing request, and the certificate signed from it, in the
// bed's folder. The keys have no passphrase (-nodes), so openvpn can read them without asking, and
// the certificates last two days.
void TunnelTestbed::makePki()
{
    const QString openssl = QStringLiteral("openssl");
    const auto ok = [](const RunResult& r) { return r.code == 0; };
    ASSERT_TRUE(ok(
        run(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                      path("ca.key"), "-out", path("ca.crt"), "-days", "2", "-subj", "/CN=Tanvex Test CA", "-addext",
                      "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"})));
    ASSERT_TRUE(ok(run(openssl, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                 "-keyout", path("server.key"), "-out", path("server.csr"), "-subj", "/CN=server"})));
    // The client's configuration has "remote-cert-tls server", which refuses a certificate without
    // the serverAuth usage; a plain certificate from the same CA would not do.
    ASSERT_TRUE(writeFile(path("server.ext"), "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                              "extendedKeyUsage=serverAuth\n"));
    ASSERT_TRUE(ok(
        run(openssl, {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.crt"), "-CAkey", path("ca.key"),
                      "-CAcreateserial", "-out", path("server.crt"), "-days", "2", "-extfile", path("server.ext")})));
    QFile ca(path("ca.crt"));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    m_caPem = QString::fromLatin1(ca.readAll());
}

void TunnelTestbed::startServer()
{
    // The server side is test equipment: it may run its password check script.
    const QString check = path("check.sh");
    // With "via-file" openvpn passes a file name as the script's argument: the user name is on its
    // first line, the password on its second, and exit code 0 accepts the login. Both values go in
    // with one arg() call, so a "%2" inside the user name is not taken for a marker.
    if (m_options.accountsFile.isEmpty()) {
        ASSERT_TRUE(writeFile(check, QStringLiteral("#!/bin/sh\n"
                                                    "[ \"$(sed -n 1p \"$1\")\" = '%1' ] && "
                                                    "[ \"$(sed -n 2p \"$1\")\" = '%2' ] && exit 0\n"
                                                    "exit 1\n")
                                         .arg(QString::fromUtf8(m_options.user), QString::fromUtf8(m_options.password))
                                         .toUtf8()));
    } else {
        // Accepts a login that matches any account in the JSON file. The two empty strings
        // appended to the lines let a file with fewer than two lines still be unpacked, giving
        // empty values.
        ASSERT_TRUE(writeFile(path("check_accounts.py"),
                              "import json, sys\n"
                              "login, password = (open(sys.argv[2]).read().split('\\n') + ['', ''])[:2]\n"
                              "accounts = json.load(open(sys.argv[1]))['accounts']\n"
                              "sys.exit(0 if any(a.get('radius_login') == login and a.get('radius_password') == "
                              "password for a in accounts) else 1)\n"));
        // A wrapper, because openvpn adds just the file name; `exec` makes Python's exit code the
        // script's own.
        ASSERT_TRUE(writeFile(check, QStringLiteral("#!/bin/sh\nexec /usr/bin/python3 '%1' '%2' \"$1\"\n")
                                         .arg(path("check_accounts.py"), m_options.accountsFile)
                                         .toUtf8()));
    }
    // writeFile() creates the script without the execute bit, and openvpn runs it directly.
    QFile::setPermissions(check, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (m_options.material) {
        const ServerMaterial& m = *m_options.material;
        // Each arg() call fills the lowest markers left: protocol and address take %1 and %2, the
        // port %3, the pool %4 and the five paths %5 to %9. The text after that is a string of its
        // own and counts from %1 again.
        const auto config = [&](const char* proto, int port, int pool) {
            return QStringLiteral("dev tun\nproto %1\nlocal %2\nport %3\ntopology subnet\n"
                                  "server 10.%4.0.0 255.255.255.0\nca %5\ncert %6\nkey %7\ntls-crypt %8\n"
                                  "dh none\nauth-user-pass-verify %9 via-file\nscript-security 2\n")
                       .arg(QLatin1String(proto), serverAddress())
                       .arg(port)
                       .arg(pool)
                       .arg(m.ca, m.cert, m.key, m.tlsCrypt, check)
                       .toUtf8() +
                   QStringLiteral("tmp-dir %1\nkeepalive 2 10\nverb 3\n").arg(m_dir.path()).toUtf8() +
                   m_options.serverLines;
        };
        ASSERT_TRUE(writeFile(path("server.conf"), config("udp", 1194, m_options.subnet + 1)));
        ASSERT_TRUE(writeFile(path("server-tcp.conf"), config("tcp-server", 443, m_options.subnet + 2)));
        ASSERT_NO_FATAL_FAILURE(startServerProcess(m_server, path("server.conf")));
        ASSERT_NO_FATAL_FAILURE(startServerProcess(m_tcpServer, path("server-tcp.conf")));
        return;
    }
    // Clients show no certificate here; the login alone decides. With two addresses "multihome"
    // replaces "local", so the server listens on both and answers from the one the client used.
    // The short keepalive lets a client notice a dead server after about 10 seconds. The test's
    // serverLines come last.
    ASSERT_TRUE(writeFile(path("server.conf"),
                          QStringLiteral("dev tun\nproto udp\n%1\nport 1194\ntopology subnet\n"
                                         "server 10.%2.0.0 255.255.255.0\nca %3\ncert %4\nkey %5\ndh none\n"
                                         "verify-client-cert none\nusername-as-common-name\n"
                                         "auth-user-pass-verify %6 via-file\nscript-security 2\ntmp-dir %7\n"
                                         "keepalive 2 10\nverb 3\n")
                                  .arg(m_options.twoAddresses ? QStringLiteral("multihome")
                                                              : QStringLiteral("local ") + serverAddress())
                                  .arg(m_options.subnet + 1)
                                  .arg(path("ca.crt"), path("server.crt"), path("server.key"), check, m_dir.path())
                                  .toUtf8() +
                              m_options.serverLines));
    ASSERT_NO_FATAL_FAILURE(startServerProcess(m_server, path("server.conf")));
}

// Returns once openvpn reports that it is up, so a client started next does not meet a server
// still loading. If it ends before that, the log gathered so far goes into the failure message.
void TunnelTestbed::startServerProcess(QProcess& process, const QString& config)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kIp, {"netns", "exec", m_namespaces.serverNamespace(), "/usr/sbin/openvpn", "--config", config});
    ASSERT_TRUE(process.waitForStarted(kRealTimeLimitMs));
    QByteArray log;
    const bool ready = waitUntil([&] {
        log += process.readAll();
        return log.contains("Initialization Sequence Completed") || process.state() == QProcess::NotRunning;
    });
    ASSERT_TRUE(ready && log.contains("Initialization Sequence Completed")) << "the openvpn server did not come up:\n"
                                                                            << log.toStdString();
}

// Starts a helper in `ns` and returns once it answers a registration. `enter`, if not empty, is a
// command prefix that puts it in a mount namespace, and the arguments in `more` come last. Without
// a log file its output goes to the test's own.
void startHelper(QProcess& helper, const QString& ns, const QString& helperPath, const QString& socketPath,
                 const QString& folder, const QStringList& more, const QString& logFile, const QStringList& enter)
{
    if (logFile.isEmpty()) {
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.setStandardOutputFile(logFile, QIODevice::Append);
    }
    const QDir dir(folder);
    // Never the machine's charon: unless `more` names the bed's own, a socket where none listens.
    const QStringList command = enter +
                                QStringList{kIp,
                                            "netns",
                                            "exec",
                                            ns,
                                            helperPath,
                                            "--allow-user",
                                            "0",
                                            "--socket",
                                            socketPath,
                                            "--state-dir",
                                            dir.filePath(QStringLiteral("helper-state")),
                                            "--run-dir",
                                            dir.filePath(QStringLiteral("helper-run")),
                                            "--vici",
                                            dir.filePath(QStringLiteral("no-charon.vici"))} +
                                more;
    helper.start(command.first(), command.mid(1));
    ASSERT_TRUE(helper.waitForStarted(kRealTimeLimitMs));
    QString why;
    QByteArray log;
    const bool up = waitForHelper(helper, socketPath, why);
    // The log is read back from the file because output redirected there cannot be read through
    // the QProcess.
    if (!up && !logFile.isEmpty()) {
        QFile f(logFile);
        log = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ASSERT_TRUE(up) << why.toStdString() << "\n" << tail(log);
}

PrivateEtc::~PrivateEtc()
{
    stop();
}

// Keeps a mount namespace alive through a sleeping process. In it /etc is an overlay: reads fall
// through to the machine's files, writes land in a tmpfs that vanishes with the namespace.
void PrivateEtc::start()
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a mount namespace";
    }
    ASSERT_TRUE(m_dir.isValid());
    m_holder.setProcessChannelMode(QProcess::MergedChannels);
    // Gone with the test process, whatever ends it.
    m_holder.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_holder.start(QStringLiteral("unshare"),
                   // Slave: the network namespaces made later reach it; nothing mounted in it reaches the machine.
                   {"--mount", "--propagation", "slave", "sh", "-c",
                    "mount -t tmpfs tvx-etc \"$1\" && mkdir \"$1/upper\" \"$1/work\" && "
                    "mount -t overlay tvx-etc -o lowerdir=/etc,upperdir=\"$1/upper\",workdir=\"$1/work\" /etc && "
                    "echo ready && exec sleep 2147483647",
                    "sh", m_dir.path()});
    // The shell steps are chained with "&&", so "ready" is printed only after both mounts
    // succeeded. `unshare` and the shell each replace themselves with the next program, so the
    // process id known here ends up as the sleep's, which enter() and path() use.
    ASSERT_TRUE(m_holder.waitForStarted(kRealTimeLimitMs));
    QByteArray said;
    waitUntil([&] {
        said += m_holder.readAll();
        return said.contains("ready") || m_holder.state() == QProcess::NotRunning;
    });
    // A refused mount, as in some containers, says something about the machine and not about the
    // code under test, hence a skip with what the shell printed.
    if (!said.contains("ready")) {
        GTEST_SKIP() << "cannot lay an overlay over /etc in a mount namespace: " << said.toStdString();
    }
}

void PrivateEtc::stop()
{
    if (m_holder.state() != QProcess::NotRunning) {
        m_holder.kill();
        m_holder.waitForFinished(kRealTimeLimitMs);
    }
}

// A prefix for a command line, for example "nsenter --target 4711 --mount --". Valid only while
// the holder runs, and to be asked for again after another start(), since the process id changes.
QStringList PrivateEtc::enter() const
{
    return {QStringLiteral("nsenter"), QStringLiteral("--target"), QString::number(m_holder.processId()),
            QStringLiteral("--mount"), QStringLiteral("--")};
}

RunResult PrivateEtc::run(const QStringList& command) const
{
    const QStringList whole = enter() + command;
    // Qualified, because inside the class the plain name means this member and not the free
    // function.
    return testing::run(whole.first(), whole.mid(1));
}

// A way to a file of the private /etc from outside: /proc/4711/root shows the file system as the
// holder sees it, so a test can open the file without entering the namespace.
QString PrivateEtc::path(const QString& name) const
{
    return QStringLiteral("/proc/%1/root/etc/%2").arg(m_holder.processId()).arg(name);
}

// A complete client configuration except for the CA, which caBlock() gives separately, so a test
// can leave it out or use another. `extra` is appended as it is and needs its own line ends.
QByteArray TunnelTestbed::clientConfigBody(const QByteArray& extra) const
{
    return "client\ndev tun\nproto udp\nremote " + serverAddress().toLatin1() +
           " 1194\nnobind\nremote-cert-tls server\nauth-user-pass\nverb 3\n" + extra;
}

QByteArray TunnelTestbed::caBlock() const
{
    return "<ca>\n" + m_caPem.toLatin1() + "</ca>\n";
}

// True if the client's namespace has a device of type tun, whoever made it. A failed `ip`, for
// example once the namespace is gone, counts as no tunnel.
bool TunnelTestbed::tunnelExists() const
{
    const auto r = run(kIp, {"-n", clientNamespace(), "-o", "link", "show", "type", "tun"});
    return r.code == 0 && !r.output.trimmed().isEmpty();
}

int TunnelTestbed::openvpnProcessesInTheClientNamespace() const
{
    return int(clientOpenvpnProcesses().size());
}

QList<pid_t> TunnelTestbed::clientOpenvpnProcesses() const
{
    QList<pid_t> out;
    for (const pid_t pid : processesInNamespace(clientNamespace())) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // The kernel ends the name in comm with a newline, hence trimmed(). A process that ended
        // since the listing has no such file any more and is not counted.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "openvpn") {
            out << pid;
        }
    }
    return out;
}

void TunnelTestbed::stopServer()
{
    stopProcess(m_server);
    stopProcess(m_tcpServer);
    ASSERT_EQ(m_server.state(), QProcess::NotRunning);
}

// Uses the configuration files that startServer() wrote, so ports, pools and logins are as before.
// The servers must have been stopped first, as stopServer() does.
void TunnelTestbed::startServerAgain()
{
    ASSERT_NO_FATAL_FAILURE(startServerProcess(m_server, path("server.conf")));
    if (m_options.material) {
        ASSERT_NO_FATAL_FAILURE(startServerProcess(m_tcpServer, path("server-tcp.conf")));
    }
}

void TunnelTestbed::moveClientAddress(int host)
{
    moveClientAddress(0, host);
}

void TunnelTestbed::moveClientAddress(int network, int host)
{
    moveClientAddressTo(QStringLiteral("10.%1.%2.%3").arg(m_options.subnet).arg(network).arg(host), 24,
                        QStringLiteral("10.%1.%2.1").arg(m_options.subnet).arg(network));
}

// Must build the same name as the NamespacePair constructor; if one changes without the other,
// adding gateways fails.
QString TunnelTestbed::serverVeth() const
{
    return QStringLiteral("tvx%1v%2").arg(QLatin1Char(m_options.serverLetter)).arg(::getpid());
}

void TunnelTestbed::moveClientAddressTo(const QString& address, int prefixLength, const QString& gateway)
{
    const QString onServer = gateway + u'/' + QString::number(prefixLength);
    // The server side gets the new gateway before the client moves, so the client's new route has
    // someone to answer it. Gateways already added are remembered, because `ip addr add` refuses
    // an address that is there and a test may move back to an earlier network.
    if (gateway != m_namespaces.serverAddress() && !m_serverGateways.contains(onServer)) {
        const QStringList add{"-n", serverNamespace(), "addr", "add", onServer, "dev", serverVeth()};
        const auto r = run(kIp, add);
        ASSERT_EQ(r.code, 0) << add.join(u' ').toStdString() << ": " << r.output.toStdString();
        m_serverGateways.append(onServer);
    }
    ASSERT_NO_FATAL_FAILURE(moveAddressInOneGo(clientNamespace(), m_namespaces.clientVeth(), clientAddressWithPrefix(),
                                               address + u'/' + QString::number(prefixLength),
                                               m_options.routed ? gateway : QString()));
    // Recorded only after the move succeeded: the next move deletes the client's current address,
    // which must be the one really on the interface.
    m_clientAddress = address;
    m_clientPrefix = prefixLength;
}

// Puts a configuration straight into the helper's state folder, past the checks made when a
// profile is saved through the manager, and expects the start to refuse it with no openvpn process
// and no tunnel left.
void TunnelTestbed::expectStoredProfileRefusedAtStart(platform::tunnel::VPNManager& manager,
                                                      const QByteArray& config) const
{
    const QString stored = path("helper-state") + QStringLiteral("/openvpn-0.conf");
    ASSERT_TRUE(writeFile(stored, config));
    // The outer optional tells whether the callback came, the inner one holds its error; an empty
    // inner value means that the tunnel started, which the failure message shows as "(started)".
    std::optional<std::optional<QString>> startError;
    manager.connectVPN([&](std::optional<QString> e) { startError = e; });
    ASSERT_TRUE(waitUntil([&] { return startError.has_value(); }));
    EXPECT_TRUE(startError->value_or(QString()).contains(QLatin1String("The OpenVPN configuration was refused")))
        << startError->value_or(QStringLiteral("(started)")).toStdString();
    EXPECT_EQ(openvpnProcessesInTheClientNamespace(), 0) << "openvpn never runs for it";
    EXPECT_FALSE(tunnelExists());
    // Removed again, so that a later start in the same test does not find this profile.
    ASSERT_TRUE(QFile::remove(stored));
}

} // namespace tanvex::testing
