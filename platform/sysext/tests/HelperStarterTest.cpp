// Starting the tunnel helper: through polkit where its unit is installed and pkexec is there (a
// stand-in pkexec here, which writes down what it was asked and answers as told), else the command
// the user runs by hand.
#include "platform/sysext/HelperStarter.h"

#include "common/core/coroutines/TestDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include <optional>

namespace tanvex::platform::sysext {
namespace {

using Outcome = HelperStarter::Outcome;

class HelperStarterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("units"))));
    }

    void installUnit()
    {
        QFile unit(folder.filePath(QStringLiteral("units/com.corvane.pyrelle.OpenVPN.service")));
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
        unit.write("[Service]\nExecStart=/bin/true\n");
    }

    // A pkexec that writes its arguments down and ends with `exitCode`.
    QString standInPkexec(int exitCode)
    {
        const QString path = folder.filePath(QStringLiteral("pkexec"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit %2\n")
                         .arg(asked(), QString::number(exitCode))
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QString asked() const { return folder.filePath(QStringLiteral("asked.txt")); }
    QStringList askedLines() const
    {
        QFile file(asked());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    SystemdHelperStarter::Options options(const QString& pkexec)
    {
        SystemdHelperStarter::Options o;
        o.unitFolders = {folder.filePath(QStringLiteral("missing")), folder.filePath(QStringLiteral("units"))};
        o.pkexec = pkexec;
        o.helper = QStringLiteral("/opt/tanvex build/extension/com.corvane.pyrelle.OpenVPN");
        o.user = QStringLiteral("alice");
        o.root = false;
        return o;
    }

    static Outcome startAndWait(SystemdHelperStarter& starter)
    {
        std::optional<Outcome> outcome;
        starter.start([&](Outcome o) { outcome = o; });
        EXPECT_FALSE(outcome.has_value()) << "the outcome came before start returned";
        EXPECT_TRUE(common::coroutines::processEventsUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome::Failed);
    }

    // A socket that takes connections into its backlog and never accepts them: a helper that was
    // stopped or hangs. Closed with the test.
    QString hungHelperSocket()
    {
        const QString path = folder.filePath(QStringLiteral("hung.sock"));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        EXPECT_LT(std::size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listening, 1), 0);
        return path;
    }
    void TearDown() override
    {
        if (listening >= 0) {
            ::close(listening);
        }
    }

    // The command by hand for a "helper" that is /bin/sh, run by root, at `socket`.
    QString shellRestartCommand(const QString& socket)
    {
        SystemdHelperStarter::Options o = options(standInPkexec(0));
        o.helper = QStringLiteral("/bin/sh");
        o.defaultSocket = socket;
        o.root = true;
        return SystemdHelperStarter(o).manualCommand();
    }

    QTemporaryDir folder;
    int listening = -1;
};

TEST_F(HelperStarterTest, AnInstalledUnitIsStartedThroughPolkit)
{
    installUnit();
    SystemdHelperStarter starter(options(standInPkexec(0)));

    EXPECT_EQ(startAndWait(starter), Outcome::Started);

    EXPECT_EQ(askedLines(), QStringList{QStringLiteral("systemctl start com.corvane.pyrelle.OpenVPN.service")});
    EXPECT_EQ(starter.manualCommand(), QStringLiteral("sudo systemctl start com.corvane.pyrelle.OpenVPN.service"));
}

TEST_F(HelperStarterTest, ARefusedOrFailedStartIsAFailure)
{
    installUnit();
    for (const int exitCode : {126, 127, 1}) {
        SCOPED_TRACE(exitCode);
        SystemdHelperStarter starter(options(standInPkexec(exitCode)));
        EXPECT_EQ(startAndWait(starter), Outcome::Failed);
    }
    EXPECT_EQ(askedLines().size(), 3);
}

TEST_F(HelperStarterTest, WithoutTheUnitTheHelpersOwnCommandIsRunByHand)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    o.socket = [] { return QStringLiteral("/run/user/1000/tanvex helper.sock"); };
    SystemdHelperStarter starter(o);

    EXPECT_EQ(startAndWait(starter), Outcome::ByHand);

    EXPECT_TRUE(askedLines().isEmpty()) << "pkexec was asked without a unit to start";
    EXPECT_EQ(starter.manualCommand(),
              QStringLiteral("sudo '/opt/tanvex build/extension/com.corvane.pyrelle.OpenVPN' --allow-user alice "
                             "--socket '/run/user/1000/tanvex helper.sock'"));
}

TEST_F(HelperStarterTest, WithoutPkexecTheUnitIsStartedByHand)
{
    installUnit();
    SystemdHelperStarter starter(options(folder.filePath(QStringLiteral("no-pkexec"))));

    EXPECT_EQ(startAndWait(starter), Outcome::ByHand);

    EXPECT_EQ(starter.manualCommand(), QStringLiteral("sudo systemctl start com.corvane.pyrelle.OpenVPN.service"));
}

TEST_F(HelperStarterTest, AHelperThatListensWithoutAnsweringIsRestarted)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    o.defaultSocket = hungHelperSocket();
    {
        SystemdHelperStarter byHand(o);
        EXPECT_TRUE(byHand.listens());
        // Also once its backlog is full.
        EXPECT_TRUE(byHand.listens());
        EXPECT_TRUE(byHand.listens());
    }
    installUnit();
    SystemdHelperStarter unit(o);
    EXPECT_EQ(startAndWait(unit), Outcome::Started);
    EXPECT_EQ(askedLines(), QStringList{QStringLiteral("systemctl restart com.corvane.pyrelle.OpenVPN.service")});
    EXPECT_EQ(unit.manualCommand(), QStringLiteral("sudo systemctl restart com.corvane.pyrelle.OpenVPN.service"));
}

// This test's own process listens, as root where the tests run as root: no helper of ours. The
// command stops nothing; the helper it starts takes the socket over.
TEST_F(HelperStarterTest, AListenerThatIsNotOurHelperIsNotStopped)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    o.defaultSocket = hungHelperSocket();
    SystemdHelperStarter byHand(o);
    ASSERT_TRUE(byHand.listens());

    EXPECT_EQ(byHand.manualCommand(),
              QStringLiteral("sudo '/opt/tanvex build/extension/com.corvane.pyrelle.OpenVPN' --allow-user alice"));
}

// A shell that listens at a socket (the socket made before it runs, with room for `backlog`
// connections, as its descriptor 9), says it runs and then runs `script` with `arguments`, its
// input a pipe that stays open (tell writes a line to it): a helper as the restart sees it, named
// "sh". Killed with the test.
class ListeningShell {
public:
    ListeningShell(const QString& path, int backlog, const QByteArray& script, const QList<QByteArray>& arguments = {})
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        // Started again by the restart, it has nothing to say it on.
        const QList<QByteArray> words =
            QList<QByteArray>{"sh", "-c", "{ printf x >&3; } 2>/dev/null; exec 3>&-; " + script, "sh"} + arguments;
        std::vector<char*> argv;
        for (const QByteArray& word : words) {
            argv.push_back(const_cast<char*>(word.constData()));
        }
        argv.push_back(nullptr);
        int ready[2];
        if (::pipe2(m_input, O_CLOEXEC) != 0 || ::pipe2(ready, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls. Input and the end of `ready` (as 3) are open across the
            // exec, and so is the socket; a failure is said on `ready`.
            if (::dup2(m_input[0], 0) == 0 && ::dup2(ready[1], 3) == 3 && ::fcntl(3, F_SETFD, 0) == 0) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(fd, backlog) == 0 && (fd == 9 || (::dup2(fd, 9) == 9 && ::close(fd) == 0))) {
                    ::execv("/bin/sh", argv.data());
                }
            }
            [[maybe_unused]] auto w = ::write(ready[1], "!", 1);
            ::_exit(10);
        }
        ::close(m_input[0]);
        ::close(ready[1]);
        // The shell itself says it runs: by then the kernel shows its name and arguments.
        char c = 0;
        pollfd said{ready[0], POLLIN, 0};
        m_listening = m_pid > 0 && ::poll(&said, 1, 30000) == 1 && ::read(ready[0], &c, 1) == 1 && c == 'x';
        ::close(ready[0]);
    }
    ~ListeningShell()
    {
        ::close(m_input[1]);
        if (m_pid > 0 && !ended()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ListeningShell(const ListeningShell&) = delete;
    ListeningShell& operator=(const ListeningShell&) = delete;

    [[nodiscard]] bool listening() const { return m_listening; }
    [[nodiscard]] pid_t pid() const { return m_pid; }
    bool tell(const QByteArray& line)
    {
        const QByteArray written = line + '\n';
        return ::write(m_input[1], written.constData(), std::size_t(written.size())) == written.size();
    }
    // Whether it has ended (reaped here).
    bool ended()
    {
        if (!m_reaped && m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_reaped = true;
        }
        return m_reaped;
    }

private:
    int m_input[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_listening = false;
    bool m_reaped = false;
};

// Runs `command` as a terminal would, with no input, in a process group of its own that ends with
// it; its exit code (-1: it did not end).
int runInTerminal(const QString& command)
{
    QProcess terminal;
    terminal.setChildProcessModifier([] { ::setpgid(0, 0); });
    terminal.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!terminal.waitForStarted()) {
        return -1;
    }
    const auto group = pid_t(terminal.processId());
    terminal.closeWriteChannel();
    const bool finished = terminal.waitForFinished(60000);
    if (group > 1) { // never this run's own process group, or every process
        ::kill(-group, SIGKILL);
    }
    if (!finished) {
        terminal.waitForFinished();
        return -1;
    }
    return terminal.exitCode();
}

// A hung helper whose backlog is full takes no connection and gives no credentials: it is still
// the one the command ends, found as the process that holds the socket listening there.
TEST_F(HelperStarterTest, AHelperWhoseBacklogIsFullIsStillTheOneTheRestartEnds)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the helper runs as root: needs root";
    }
    const QString path = folder.filePath(QStringLiteral("full.sock"));
    const QString started = folder.filePath(QStringLiteral("started"));
    ListeningShell hung(path, 1, "read line || touch " + QFile::encodeName(started));
    ASSERT_TRUE(hung.listening());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, QFile::encodeName(path).constData(), std::size_t(path.size()));
    bool full = false;
    for (int i = 0; i < 100 && !full; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        full = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == EAGAIN;
        ::close(fd); // the connection stays in the backlog until it is accepted
    }
    ASSERT_TRUE(full) << "the backlog did not fill";

    SystemdHelperStarter::Options o = options(standInPkexec(0));
    o.helper = QStringLiteral("/bin/sh");
    o.defaultSocket = path;
    o.root = true;
    SystemdHelperStarter byHand(o);
    ASSERT_TRUE(byHand.listens());
    const QString command = byHand.manualCommand();
    ASSERT_TRUE(command.contains(QStringLiteral("kill -KILL %1 && ").arg(hung.pid()))) << command.toStdString();

    EXPECT_EQ(runInTerminal(command), 0) << command.toStdString();
    EXPECT_TRUE(hung.ended()) << "the hung process still runs";
    EXPECT_TRUE(QFileInfo::exists(started)) << "it was not started again";
}

// The kernel keeps a process's arguments as bytes: one that is not UTF-8 (a folder's name) reaches
// the restarted helper as it was.
TEST_F(HelperStarterTest, TheRestartGivesTheHelperItsArgumentsByteForByte)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the helper runs as root: needs root";
    }
    const QString path = folder.filePath(QStringLiteral("helper.sock"));
    const QString seen = folder.filePath(QStringLiteral("seen"));
    const QByteArray runDir = QFile::encodeName(folder.path()) + "/run-\xff\xfe\xc3(\n";
    ListeningShell helper(path, 16, "read line || printf %s \"$1\" > " + QFile::encodeName(seen), {runDir});
    ASSERT_TRUE(helper.listening());

    const QString command = shellRestartCommand(path);
    ASSERT_TRUE(command.contains(QStringLiteral("kill -KILL %1 && ").arg(helper.pid()))) << command.toStdString();
    EXPECT_FALSE(command.contains(QChar::ReplacementCharacter)) << command.toStdString();

    EXPECT_EQ(runInTerminal(command), 0) << command.toStdString();
    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "it was not started again";
    EXPECT_EQ(file.readAll(), runDir);
}

// The command names the helper found through its socket's peer credentials by its number. Run
// late, it ends nothing when that number's process no longer holds the socket, or holds it as
// another user than root, though it bears the helper's name.
TEST_F(HelperStarterTest, ARestartRunLateEndsNoProcessThatHasNotTheHelpersSocketAsRoot)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the helper runs as root: needs root";
    }
    struct Case {
        const char* name;
        QByteArray then; // what the shell does once told
    };
    const Case cases[] = {
        {"ItLetGoOfTheSocket", "exec 9>&-; read line"},
        {"ItRunsAsAnotherUser", "exec setpriv --reuid=65534 --regid=65534 --clear-groups /bin/sh -c 'read line'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("helper-%1.sock").arg(QLatin1String(c.name)));
        const QString started = folder.filePath(QStringLiteral("started-%1").arg(QLatin1String(c.name)));
        ListeningShell helper(path, 16, "read line; " + c.then + "; touch " + QFile::encodeName(started));
        ASSERT_TRUE(helper.listening());
        const QString command = shellRestartCommand(path);
        ASSERT_TRUE(command.contains(QStringLiteral("kill -KILL %1 && ").arg(helper.pid()))) << command.toStdString();

        ASSERT_TRUE(helper.tell("go"));
        const QByteArray socketEntry = "/proc/" + QByteArray::number(helper.pid()) + "/fd/9";
        const QByteArray status = "/proc/" + QByteArray::number(helper.pid()) + "/status";
        const QByteArray comm = "/proc/" + QByteArray::number(helper.pid()) + "/comm";
        const auto read = [](const QByteArray& file) {
            QFile f(QFile::decodeName(file));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Changed, and named "sh" again (setpriv runs the shell anew).
        ASSERT_TRUE(common::coroutines::processEventsUntil(
            [&] {
                const bool changed = c.then.startsWith("exec 9") ? ::access(socketEntry.constData(), F_OK) != 0
                                                                 : read(status).contains("\nUid:\t65534\t65534");
                return changed && read(comm) == "sh\n";
            },
            60000))
            << "the shell did not change";

        EXPECT_NE(runInTerminal(command), 0) << command.toStdString();
        EXPECT_FALSE(helper.ended()) << "the process was ended";
        EXPECT_FALSE(QFileInfo::exists(started));
    }
}

TEST_F(HelperStarterTest, NoSocketOrAClosedOneIsAHelperThatDoesNotRun)
{
    SystemdHelperStarter::Options o = options(standInPkexec(0));
    EXPECT_FALSE(SystemdHelperStarter(o).listens()) << "no socket given";
    o.defaultSocket = folder.filePath(QStringLiteral("missing.sock"));
    EXPECT_FALSE(SystemdHelperStarter(o).listens());
    o.defaultSocket = hungHelperSocket();
    ::close(std::exchange(listening, -1)); // the file stays, nothing listens
    EXPECT_TRUE(QFileInfo::exists(o.defaultSocket));
    EXPECT_FALSE(SystemdHelperStarter(o).listens());
}

TEST(ShellWordTest, QuotesWhatTheShellWouldReadOtherwise)
{
    EXPECT_EQ(shellWord(QStringLiteral("alice")), QStringLiteral("alice"));
    EXPECT_EQ(shellWord(QStringLiteral("/usr/local/libexec/x.y")), QStringLiteral("/usr/local/libexec/x.y"));
    EXPECT_EQ(shellWord(QStringLiteral("a b")), QStringLiteral("'a b'"));
    EXPECT_EQ(shellWord(QStringLiteral("it's $(rm -rf ~)")), QStringLiteral("'it'\\''s $(rm -rf ~)'"));
    EXPECT_EQ(shellWord(QString()), QStringLiteral("''"));
}

TEST(HelperCommandTest, SudoOnlyForAUserWhoIsNotRootAndTheRestartStopsThatProcessAlone)
{
    const QStringList unit{QStringLiteral("systemctl"), QStringLiteral("start"), QStringLiteral("x.service")};
    EXPECT_EQ(commandFor(unit, false), QStringLiteral("sudo systemctl start x.service"));
    EXPECT_EQ(commandFor(unit, true), QStringLiteral("systemctl start x.service"));

    RunningHelper helper{4242,
                         {"/opt/tanvex build/com.corvane.pyrelle.OpenVPN", "--allow-user", "alice", "--vici",
                          "/run/bob's charon.vici"}};
    helper.startTime = 31337;
    // One script as root, the helper's command line its arguments.
    const QString arguments = QStringLiteral("' '/opt/tanvex build/com.corvane.pyrelle.OpenVPN' --allow-user alice "
                                             "--vici '/run/bob'\\''s charon.vici'");
    const QString asUser = restartCommand(helper, false);
    const QString asRoot = restartCommand(helper, true);
    EXPECT_TRUE(asUser.startsWith(QLatin1String("sudo sh -c '"))) << asUser.toStdString();
    EXPECT_TRUE(asRoot.startsWith(QLatin1String("sh -c '"))) << asRoot.toStdString();
    EXPECT_EQ(asUser, QStringLiteral("sudo ") + asRoot);
    for (const QString& command : {asUser, asRoot}) {
        EXPECT_TRUE(command.endsWith(arguments)) << command.toStdString();
        EXPECT_EQ(command.count(QLatin1String("sudo")), command == asUser ? 1 : 0);
        EXPECT_TRUE(command.contains(QLatin1String(" kill -KILL 4242 && "))) << command.toStdString();
        EXPECT_TRUE(command.contains(QLatin1String("grep -qxF com.corvane.pyr /proc/4242/comm")))
            << command.toStdString();
        EXPECT_TRUE(command.contains(QLatin1String("-f20)\" = 31337 ]"))) << command.toStdString();
        EXPECT_FALSE(command.contains(QLatin1String("socket:"))) << "no socket to look for";
    }
    // Only root sees which socket a process of root's holds: root looks before the kill.
    helper.heldSocket = 987;
    EXPECT_TRUE(restartCommand(helper, true).contains(QLatin1String("find /proc/4242/fd -lname \"socket:\\[987\\]\"")))
        << restartCommand(helper, true).toStdString();
}

// The restart kills the process by its number only while the number stands for the process it was
// made for (its start time), root's, bearing the helper's name and, where the command is told so,
// holding the helper's socket, and starts the helper only once it killed it: a command run late,
// when the number belongs to another process, kills nothing and starts no helper beside the one
// that may run by now. The "helper" here is /bin/sh, so the process to kill must be named "sh"; it
// waits on its input, so that nothing it started outlives it. It is root's only where the test
// runs as root.
TEST(HelperCommandTest, TheRestartKillsOnlyAProcessThatBearsTheHelpersName)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0); // inherited by the processes started here
    ASSERT_GE(socket, 0);
    const auto closeSocket = qScopeGuard([socket] { ::close(socket); });
    struct stat st{};
    ASSERT_EQ(::fstat(socket, &st), 0);
    const auto held = quint32(st.st_ino);
    struct Case {
        const char* name;
        QStringList process;
        quint32 heldSocket;
        bool startedThen; // the command is made for a process of the one's start time
        bool killed;
    };
    const bool root = ::geteuid() == 0;
    const QStringList shell{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("read line")};
    const Case cases[] = {
        {"TheHelper", shell, 0, true, root},
        {"TheHelperHoldingTheSocket", shell, held, true, root},
        {"AnotherProcessHoldingTheSocket", {QStringLiteral("sleep"), QStringLiteral("60")}, held, true, false},
        {"TheHelperNotHoldingTheSocket", shell, held + 1, true, false},
        {"AnotherHelperOfTheNumber", shell, held, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess running;
        running.start(c.process.first(), c.process.mid(1));
        ASSERT_TRUE(running.waitForStarted());
        const QString started = folder.filePath(QStringLiteral("started"));
        const auto pid = pid_t(running.processId());
        const std::optional<quint64> startTime = processStartTime(pid);
        ASSERT_TRUE(startTime.has_value());
        RunningHelper helper{pid, {"/bin/sh", "-c", "touch " + shellWord(started).toUtf8()}};
        helper.startTime = c.startedThen ? *startTime : *startTime - 1;
        helper.heldSocket = c.heldSocket;

        QProcess terminal;
        terminal.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), restartCommand(helper, true)});
        ASSERT_TRUE(terminal.waitForFinished());

        EXPECT_EQ(terminal.exitCode() == 0, c.killed);
        EXPECT_EQ(running.waitForFinished(c.killed ? 30000 : 0), c.killed);
        EXPECT_EQ(QFileInfo::exists(started), c.killed);
        running.kill();
        running.waitForFinished();
    }
}

// What the restart starts again is the very program the helper runs, and only where it ran: a file
// at the path its command line names that is another program (as a path may name, in the caller's
// mount namespace, where the helper was started in another), or the helper's program in a folder that
// another user may write in, is not run, and nothing is killed; nor is a helper of another network
// namespace restarted in this one. A helper of another mount namespace is, and the command says so.
// Each refusal says why. The "helper" is a shell, as above, run by root.
TEST(HelperCommandTest, TheRestartRunsOnlyTheProgramTheHelperRunsAndOnlyInItsNetworkNamespace)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the helper runs as root: needs root";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    // Another program named as the helper's, and the helper's program (a copy of the shell) in a
    // folder that everyone may write in.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("planted"))));
    const QString planted = folder.filePath(QStringLiteral("planted/sh"));
    const QString plantedRan = folder.filePath(QStringLiteral("planted-ran"));
    {
        QFile script(planted);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch " + shellWord(plantedRan).toUtf8() + "\n");
    }
    ASSERT_TRUE(QFile::setPermissions(planted, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("open"))));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath(QStringLiteral("open"))).constData(), 0777), 0);
    const QString copy = folder.filePath(QStringLiteral("open/sh"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sh"), copy));
    struct Case {
        const char* name;
        QStringList runs; // the helper's process
        QString named; // the program its command line names
        bool restarted;
        const char* says;
    };
    const QStringList reading{QStringLiteral("-c"), QStringLiteral("read line")};
    const Case cases[] = {
        {"AnotherProgramAtItsPath", QStringList{QStringLiteral("/bin/sh")} + reading, planted, false,
         "is not the program that process"},
        {"ItsProgramInAFolderOthersMayWriteIn", QStringList{copy} + reading, copy, false,
         "could be changed by another user than root"},
        {"AnotherNetworkNamespace",
         QStringList{QStringLiteral("unshare"), QStringLiteral("--net"), QStringLiteral("/bin/sh")} + reading,
         QStringLiteral("/bin/sh"), false, "runs in another network namespace: run this command in that one"},
        {"AnotherMountNamespace",
         QStringList{QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("/bin/sh")} + reading,
         QStringLiteral("/bin/sh"), true, "runs in another mount namespace: the helper is started again in this one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess running;
        running.start(c.runs.first(), c.runs.mid(1));
        ASSERT_TRUE(running.waitForStarted());
        const auto pid = pid_t(running.processId());
        // unshare runs the shell in its own place: wait until it does.
        ASSERT_TRUE(common::coroutines::processEventsUntil(
            [&] {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                return comm.open(QIODevice::ReadOnly) && comm.readAll() == "sh\n";
            },
            60000));
        const std::optional<quint64> startTime = processStartTime(pid);
        ASSERT_TRUE(startTime.has_value());
        const QString started = folder.filePath(QStringLiteral("started-%1").arg(QLatin1String(c.name)));
        RunningHelper helper{pid, {QFile::encodeName(c.named), "-c", "touch " + shellWord(started).toUtf8()}};
        helper.startTime = *startTime;

        QProcess terminal;
        terminal.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), restartCommand(helper, true)});
        ASSERT_TRUE(terminal.waitForFinished());
        const QString said = QString::fromLocal8Bit(terminal.readAllStandardError());
        EXPECT_EQ(terminal.exitCode() == 0, c.restarted) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.says))) << said.toStdString();
        EXPECT_EQ(running.waitForFinished(c.restarted ? 30000 : 0), c.restarted) << "killed or not as it should";
        EXPECT_EQ(QFileInfo::exists(started), c.restarted);
        EXPECT_FALSE(QFileInfo::exists(plantedRan)) << "the planted program ran as root";
        running.kill();
        running.waitForFinished();
    }
}

TEST(HelperCommandTest, EveryArgumentReachesTheProgramAsItWas)
{
    const QStringList arguments{QStringLiteral("plain"),
                                QString(),
                                QStringLiteral("two words"),
                                QStringLiteral("it's"),
                                QStringLiteral("$(touch x) `touch y` $HOME ~ *"),
                                QStringLiteral("a;b|c&d>e<f"),
                                QStringLiteral("back\\slash \"quoted\""),
                                QStringLiteral("line\nbreak"),
                                QStringLiteral("-n"),
                                QStringLiteral("x=y")};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess shell;
    shell.setWorkingDirectory(folder.path());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 commandFor(QStringList{QStringLiteral("printf"), QStringLiteral("[%s]")} + arguments, true)});
    ASSERT_TRUE(shell.waitForFinished());
    QString expected;
    for (const QString& argument : arguments) {
        expected += u'[' + argument + u']';
    }
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), expected);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
        << "the shell ran something of the arguments";
}

} // namespace
} // namespace tanvex::platform::sysext
