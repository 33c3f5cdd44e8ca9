// The helper as its own program: stopped and started again under a program that is connected to
// it (the program's waits run on the virtual clock), and beside another helper on the same socket.
// Needs no root, but for the restart command (the helper it ends runs as root).

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "extension/SocketFolder.h"
#include "platform/sysext/HelperStarter.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace tanvex::extension {
namespace {

namespace tunnel = platform::tunnel;
using tanvex::testing::waitUntil;

// A helper of the test's user on `socketPath`, with its folders in `dir` and no charon.
QStringList helperArguments(const QTemporaryDir& dir, const QString& socketPath)
{
    return {QStringLiteral("--allow-user"), QString::number(::geteuid()),
            QStringLiteral("--socket"),     socketPath,
            QStringLiteral("--state-dir"),  dir.filePath(QStringLiteral("helper-state")),
            QStringLiteral("--run-dir"),    dir.filePath(QStringLiteral("helper-run")),
            QStringLiteral("--vici"),       dir.filePath(QStringLiteral("no-charon.vici"))};
}

// Sends `signal` to the process of `helper` while it runs; nothing once it has ended. (Of a process
// that has ended QProcess gives the id 0, and kill() takes 0 for this whole process group: the
// test runner and every test it runs, whose stopped processes would go on.)
void signalHelper(const QProcess& helper, int signal)
{
    if (const auto pid = pid_t(helper.processId()); pid > 0) {
        ::kill(pid, signal);
    }
}

// The helper restarts: within the first wait the program is connected to the new one and shows
// its state. (A stored profile makes that "disconnected"; without the helper it is "invalid".)
TEST(HelperRestart, TheProgramIsConnectedAgainAndShowsTheRestartedHelpersState)
{
    common::coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("run/tunnel.sock"));
    const QStringList arguments = helperArguments(dir, socketPath);
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto startHelper = [&] {
        helper.start(QStringLiteral(TANVEX_HELPER_PATH), arguments);
        ASSERT_TRUE(helper.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        QString why;
        ASSERT_TRUE(tanvex::testing::waitForHelper(helper, socketPath, why)) << why.toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(startHelper());

    tunnel::HelperClient::setHelperUid(::geteuid()); // the helper runs as the test's user, root or not
    tunnel::VPNManager manager(socketPath);
    manager.connectToHelper();
    std::optional<bool> stored;
    manager.configureVPN(QByteArray("client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n<ca>\n-----BEGIN "
                                    "CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----\n</ca>\n"),
                         QStringLiteral("device"), QString(), [&](const auto& outcome) { stored = outcome.stored(); });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    ASSERT_TRUE(*stored);
    ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::disconnected; }));

    helper.terminate();
    ASSERT_TRUE(waitUntil([&] { return helper.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::invalid; }));
    ASSERT_NO_FATAL_FAILURE(startHelper());

    clock->advanceBy(tunnel::HelperClient::kFirstRetryMs);
    EXPECT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::disconnected; }));
    helper.terminate();
    EXPECT_TRUE(waitUntil([&] { return helper.state() == QProcess::NotRunning; }));
}

// Hears what the program's tunnel adapter would.
struct HeardFromTheHelper final : tunnel::VPNManagerDelegate {
    std::vector<tunnel::TunnelNotice> notices;
    std::vector<std::int64_t> failureCodes;
    void VpnManagerNotice(tunnel::TunnelNotice notice) override { notices.push_back(notice); }
    void VpnManagerConnectionFailed(const tunnel::TunnelError& error, const QString&) override
    {
        failureCodes.push_back(error.code);
    }
};

// The helper shuts down (it says so to the users whose tunnel is up, then stops the tunnel) or is
// killed while the program's tunnel is up (here with a stand-in openvpn): the program is told once
// that the tunnel ended because the helper stopped.
TEST(HelperEnd, AProgramWhoseTunnelIsUpIsToldOnceThatTheHelperStopped)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "shut down");
        QTemporaryDir dir;
        const QString socketPath = dir.filePath(QStringLiteral("run/tunnel.sock"));
        const QString script = dir.filePath(QStringLiteral("fake-script"));
        const QString openvpn = dir.filePath(QStringLiteral("openvpn"));
        QFile wrapper(openvpn);
        ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(QStringLiteral("#!/bin/sh\nexec '%1' '%2' --fake-script '%3' \"$@\"\n")
                          .arg(QStringLiteral(TANVEX_PYTHON_PATH), QStringLiteral(TANVEX_FAKE_OPENVPN), script)
                          .toUtf8());
        wrapper.close();
        wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile fake(script);
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write("fake-mode: ok\nfake-user: alice\nfake-password-hex: " + QByteArray("pw").toHex() + "\n");
        fake.close();

        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QStringLiteral(TANVEX_HELPER_PATH), helperArguments(dir, socketPath)
                                                             << QStringLiteral("--openvpn") << openvpn);
        ASSERT_TRUE(helper.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        QString why;
        ASSERT_TRUE(tanvex::testing::waitForHelper(helper, socketPath, why)) << why.toStdString();
        auto stopHelper = qScopeGuard([&] {
            helper.kill();
            helper.waitForFinished(tanvex::testing::kRealTimeLimitMs);
        });

        tunnel::HelperClient::setHelperUid(::geteuid());
        tunnel::VPNManager manager(socketPath);
        HeardFromTheHelper heard;
        manager.setDelegate(&heard);
        manager.setCredentials(tunnel::VPNCredentials{"alice", "pw"});
        std::optional<bool> stored;
        manager.configureVPN(QByteArray("client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n<ca>\n-----BEGIN "
                                        "CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----\n</ca>\n"),
                             QStringLiteral("device"), QString(),
                             [&](const auto& outcome) { stored = outcome.stored(); });
        ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
        ASSERT_TRUE(*stored);
        manager.connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::connected; }));

        if (killed) {
            helper.kill();
        } else {
            helper.terminate();
        }
        ASSERT_TRUE(waitUntil([&] { return helper.state() == QProcess::NotRunning; }));
        ASSERT_TRUE(waitUntil([&] { return manager.vpnStatus() == tunnel::VPNStatus::invalid; }));
        EXPECT_EQ(heard.notices, std::vector{tunnel::TunnelNotice::HelperStopped});
        EXPECT_EQ(std::count(heard.failureCodes.begin(), heard.failureCodes.end(),
                             static_cast<std::int64_t>(tunnel::ipc::TunnelErrorCode::HelperStopping)),
                  1);
    }
}

// Qt reads a program's arguments as UTF-8: a folder named by other bytes would become another
// folder. The helper refuses such an argument and makes nothing.
TEST(HelperArguments, AnArgumentThatIsNotUtf8IsRefusedNotReadAsAnotherName)
{
    QTemporaryDir dir;
    QProcess helper;
    helper.setProgram(QStringLiteral("/bin/sh"));
    helper.setArguments({QStringLiteral("-c"),
                         QStringLiteral("exec \"$0\" --allow-user 0 --socket \"$1/run/tunnel.sock\" --state-dir "
                                        "\"$1/state\" --run-dir \"$1/run-$(printf '\\377')\""),
                         QStringLiteral(TANVEX_HELPER_PATH), dir.path()});
    helper.start();
    ASSERT_TRUE(helper.waitForFinished(tanvex::testing::kRealTimeLimitMs));
    EXPECT_EQ(helper.exitCode(), 2);
    EXPECT_TRUE(helper.readAllStandardError().contains("argument 8 is not UTF-8"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
        << "the helper made folders";
}

// Root writes profiles into the state folder and makes openvpn's management sockets in the run
// folder: one that another user owns or may write in (or whose folder on the way is such a one) is
// refused at the start, with the reason, and the helper serves nothing.
TEST(HelperFolders, AStateOrRunFolderThatAnotherUserOwnsOrMayWriteInIsRefusedAtTheStart)
{
    struct Case {
        const char* name;
        const char* folder; // the one made unsafe, under the test's folder
        const char* option;
        std::optional<uid_t> owner; // given to another user
        mode_t mode;
        const char* refusal;
    };
    const Case cases[] = {
        {"AStateFolderOfAnotherUser", "state", "--state-dir", 65534, 0700, "refusing the profile folder "},
        {"AStateFolderOthersMayWriteIn", "state", "--state-dir", std::nullopt, 0777, "refusing the profile folder "},
        {"AFolderOnTheWayOfAnotherUser", "theirs", "--state-dir", 65534, 0755, "refusing the profile folder "},
        {"ARunFolderOfAnotherUser", "run", "--run-dir", 65534, 0700, "refusing the run folder "},
        {"ARunFolderTheGroupMayWriteIn", "run", "--run-dir", std::nullopt, 0770, "refusing the run folder "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner && ::geteuid() != 0) {
            GTEST_SKIP() << "a folder of another user: needs root";
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString unsafe = dir.filePath(QLatin1String(c.folder));
        ASSERT_TRUE(QDir().mkpath(unsafe));
        ASSERT_EQ(::chmod(QFile::encodeName(unsafe).constData(), c.mode), 0);
        if (c.owner) {
            ASSERT_EQ(::chown(QFile::encodeName(unsafe).constData(), *c.owner, *c.owner), 0);
        }
        const QString given =
            QLatin1String(c.folder) == QLatin1String("theirs") ? unsafe + QStringLiteral("/state") : unsafe;
        QStringList arguments = helperArguments(dir, dir.filePath(QStringLiteral("sock/tunnel.sock")));
        arguments[arguments.indexOf(QLatin1String(c.option)) + 1] = given;
        QProcess helper;
        helper.start(QStringLiteral(TANVEX_HELPER_PATH), arguments);
        ASSERT_TRUE(helper.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        const QString socket = dir.filePath(QStringLiteral("sock/tunnel.sock"));
        EXPECT_TRUE(waitUntil([&] { return helper.state() == QProcess::NotRunning || QFileInfo::exists(socket); }));
        const bool ended = helper.state() == QProcess::NotRunning || helper.waitForFinished(1000);
        if (!ended) {
            tanvex::testing::stopProcess(helper);
        }
        ASSERT_TRUE(ended) << "the helper started";
        EXPECT_EQ(helper.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(helper.readAllStandardError());
        EXPECT_TRUE(said.contains(QLatin1String(c.refusal) + given + u':')) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sock/tunnel.sock")))) << "the helper listened";
    }
}

// A stopped process of this process group, as another test's may be (the tests of one run share
// the runner's group): whatever a test does to its own helpers, this one stays stopped.
class StoppedBystander {
public:
    StoppedBystander()
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            ::raise(SIGSTOP);
            while (true) {
                ::pause();
            }
        }
        int status = 0;
        m_stopped = m_pid > 0 && ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
    }
    ~StoppedBystander()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    StoppedBystander(const StoppedBystander&) = delete;
    StoppedBystander& operator=(const StoppedBystander&) = delete;

    // Stopped since it was made, not continued (the state change is looked at, not taken).
    [[nodiscard]] bool stillStopped() const
    {
        siginfo_t info{};
        return m_stopped && ::waitid(P_PID, id_t(m_pid), &info, WCONTINUED | WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }

private:
    pid_t m_pid = -1;
    bool m_stopped = false;
};

// Helpers started as a user starts them by hand, all with the same command line (the same socket,
// in a temporary folder).
class TwoHelpers : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("run/tunnel.sock"));
    const QStringList arguments = helperArguments(dir, socketPath);
    const StoppedBystander bystander;

    void TearDown() override
    {
        EXPECT_TRUE(bystander.stillStopped()) << "a stopped process of another test was continued";
    }

    void start(QProcess& helper)
    {
        helper.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        helper.start(QStringLiteral(TANVEX_HELPER_PATH), arguments);
        ASSERT_TRUE(helper.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        QString why;
        ASSERT_TRUE(tanvex::testing::waitForHelper(helper, socketPath, why)) << why.toStdString();
    }

    // The socket's node, as the file system tells it apart (0: none there).
    ino_t socketNode() const
    {
        struct stat st{};
        return ::lstat(QFile::encodeName(socketPath).constData(), &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : 0;
    }

    // Connects and lets go until the socket's backlog is full (a stopped helper takes nothing).
    bool fillBacklog() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        for (int i = 0; i < 100000; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            const bool full =
                ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == EAGAIN;
            ::close(fd); // the connection waits in the backlog until it is accepted
            if (full) {
                return true;
            }
        }
        return false;
    }
};

// A second helper does not take a served socket over, also not from a helper that takes no
// connections (stopped, its backlog full): it says why and ends with its own status, and the first
// keeps its socket and serves.
TEST_F(TwoHelpers, ASecondHelperOnAServedSocketRefusesAndTheFirstKeepsServing)
{
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "the first is stopped, its backlog full" : "the first serves");
        QProcess first;
        ASSERT_NO_FATAL_FAILURE(start(first));
        auto stopFirst = qScopeGuard([&] {
            signalHelper(first, SIGCONT);
            tanvex::testing::stopProcess(first);
        });
        const ino_t node = socketNode();
        if (stopped) {
            const auto pid = pid_t(first.processId());
            ASSERT_GT(pid, 0) << "the first helper does not run";
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
            ASSERT_TRUE(fillBacklog());
        }

        QProcess second;
        second.start(QStringLiteral(TANVEX_HELPER_PATH), arguments);
        ASSERT_TRUE(second.waitForStarted(tanvex::testing::kRealTimeLimitMs));
        ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 3);
        const QString said = QString::fromLocal8Bit(second.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("refusing to listen at %1: ").arg(socketPath)) &&
                    said.contains(QLatin1String(stopped ? "without taking connections (its backlog is full)"
                                                        : "listens at it")) &&
                    said.contains(QLatin1String("Another helper serves that socket")))
            << said.toStdString();

        EXPECT_EQ(socketNode(), node) << "the first helper's socket was replaced";
        signalHelper(first, SIGCONT);
        QString why;
        EXPECT_TRUE(tanvex::testing::waitForHelper(first, socketPath, why)) << why.toStdString();
    }
}

// Whether /proc/locks shows `pid` waiting for the lock on the file `inode`.
bool waitsForTheLock(qint64 pid, ino_t inode)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QRegularExpression waiting(
        QStringLiteral("^\\d+: -> FLOCK +ADVISORY +WRITE +%1 +[0-9a-f]+:[0-9a-f]+:%2 ").arg(pid).arg(inode));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        if (waiting.match(QString::fromLatin1(line)).hasMatch()) {
            return true;
        }
    }
    return false;
}

// Helpers that start at once on one path take turns. Here the test is the first: it has claimed the
// path and bound its socket, which does not listen yet (and so refuses connections, as one left
// behind does). A helper started now waits for the claim instead of taking that socket for one left
// behind, and once the first listens it finds it serving, says so and ends with its own status.
TEST_F(TwoHelpers, AHelperThatStartsWhileAnotherClaimsThePathWaitsAndThenRefuses)
{
    auto folder = SocketFolder::open(dir.filePath(QStringLiteral("run")));
    ASSERT_TRUE(folder) << folder.error().message.toStdString();
    auto claimed = folder->claim("tunnel.sock");
    ASSERT_TRUE(claimed) << claimed.error().message.toStdString();
    std::optional<SocketFolder::Claim> claim(std::move(*claimed));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    const auto bound = folder->bind(*claim, fd);
    ASSERT_TRUE(bound) << bound.error().message.toStdString();
    struct stat lock{};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath + QStringLiteral(".lock")).constData(), &lock), 0);

    QProcess second;
    second.start(QStringLiteral(TANVEX_HELPER_PATH), arguments);
    ASSERT_TRUE(second.waitForStarted(tanvex::testing::kRealTimeLimitMs));
    auto stopSecond = qScopeGuard([&] { tanvex::testing::stopProcess(second); });
    // Looked at again and again: nothing tells when the other starts to wait.
    ASSERT_TRUE(common::coroutines::processEventsUntil(
        [&] {
            return waitsForTheLock(second.processId(), lock.st_ino) || second.state() == QProcess::NotRunning ||
                   socketNode() != bound->inode;
        },
        tanvex::testing::kRealTimeLimitMs));
    ASSERT_EQ(socketNode(), bound->inode) << "the second helper took the first one's socket";
    ASSERT_EQ(second.state(), QProcess::Running) << second.readAllStandardError().toStdString();

    ASSERT_EQ(::listen(fd, 16), 0);
    claim.reset();
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 3);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("refusing to listen at %1: process %2 listens at it")
                                  .arg(socketPath)
                                  .arg(QCoreApplication::applicationPid())))
        << said.toStdString();
    EXPECT_EQ(socketNode(), bound->inode);
}

// Helpers started at the very same moment, again and again: each time exactly one serves and the
// other ends with its own status.
TEST_F(TwoHelpers, OfTwoHelpersStartedAtOnceExactlyOneServes)
{
    constexpr int kTries = 10;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE(attempt);
        QProcess helpers[2];
        for (QProcess& helper : helpers) {
            helper.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            helper.start(QStringLiteral(TANVEX_HELPER_PATH), arguments);
        }
        const auto stop = qScopeGuard([&] {
            for (QProcess& helper : helpers) {
                tanvex::testing::stopProcess(helper);
            }
        });
        // One ends; the other answers at the socket.
        ASSERT_TRUE(waitUntil(
            [&] { return helpers[0].state() == QProcess::NotRunning || helpers[1].state() == QProcess::NotRunning; }));
        QProcess& ended = helpers[0].state() == QProcess::NotRunning ? helpers[0] : helpers[1];
        QProcess& serving = &ended == &helpers[0] ? helpers[1] : helpers[0];
        EXPECT_EQ(ended.exitCode(), 3) << ended.readAllStandardError().toStdString();
        QString why;
        EXPECT_TRUE(tanvex::testing::waitForHelper(serving, socketPath, why)) << why.toStdString();
        EXPECT_EQ(serving.state(), QProcess::Running);
    }
}

// A helper that ends removes its socket only while it is the one it bound: one that another helper
// bound at that name since (the first's was taken away) is left, and that helper keeps serving.
TEST_F(TwoHelpers, AHelperThatEndsLeavesTheSocketAnotherBoundAtItsNameAlone)
{
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(start(first));
    auto stopFirst = qScopeGuard([&] { tanvex::testing::stopProcess(first); });
    ASSERT_TRUE(QFile::remove(socketPath));
    QProcess second;
    ASSERT_NO_FATAL_FAILURE(start(second));
    auto stopSecond = qScopeGuard([&] { tanvex::testing::stopProcess(second); });
    const ino_t node = socketNode();

    first.terminate();
    ASSERT_TRUE(waitUntil([&] { return first.state() == QProcess::NotRunning; }));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(socketNode(), node) << "the other helper's socket was removed";
    QString why;
    EXPECT_TRUE(tanvex::testing::helperAnswersRegistration(socketPath, why)) << why.toStdString();

    second.terminate();
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(socketNode(), 0U) << "a helper removes its own socket at its end";
}

// A stopped helper whose backlog is full takes no connection and gives no credentials: the restart
// command still ends that helper (found as the process that holds the socket) and starts it again.
TEST_F(TwoHelpers, AStoppedHelperWithAFullBacklogIsTheOneTheRestartCommandEnds)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the restart command ends a helper that root runs: needs root";
    }
    QProcess hung;
    ASSERT_NO_FATAL_FAILURE(start(hung));
    auto stopHung = qScopeGuard([&] {
        signalHelper(hung, SIGCONT);
        tanvex::testing::stopProcess(hung);
    });
    const auto pid = pid_t(hung.processId());
    ASSERT_GT(pid, 0) << "the helper does not run";
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(fillBacklog());

    platform::sysext::SystemdHelperStarter::Options options;
    options.unitFolders = {};
    options.helper = QStringLiteral(TANVEX_HELPER_PATH);
    options.user = QString::number(::geteuid());
    options.defaultSocket = socketPath;
    options.root = true;
    const platform::sysext::SystemdHelperStarter starter(options);
    ASSERT_TRUE(starter.listens());
    const QString command = starter.manualCommand();
    // Looked at before it runs: a command that ends other processes is not run here.
    ASSERT_TRUE(command.contains(QStringLiteral(" kill -KILL %1 && ").arg(pid)) &&
                !command.contains(QLatin1String("pkill")))
        << command.toStdString();

    // In a process group of its own, so that the helper it starts ends with the test.
    QProcess terminal;
    terminal.setProcessChannelMode(QProcess::ForwardedChannels);
    terminal.setChildProcessModifier([] { ::setpgid(0, 0); });
    terminal.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(terminal.waitForStarted(tanvex::testing::kRealTimeLimitMs));
    const auto group = pid_t(terminal.processId());
    auto stopTerminal = qScopeGuard([&] {
        ::kill(-group, SIGTERM);
        if (!terminal.waitForFinished(8000)) {
            ::kill(-group, SIGKILL);
            terminal.waitForFinished(3000);
        }
    });
    EXPECT_TRUE(waitUntil([&] { return hung.state() == QProcess::NotRunning; })) << "the stopped helper still runs";
    QString why;
    EXPECT_TRUE(tanvex::testing::waitForHelper(terminal, socketPath, why)) << why.toStdString();
}

} // namespace
} // namespace tanvex::extension
